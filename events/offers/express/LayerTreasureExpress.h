#pragma once

// The treasure express: a day-long event whose screen runs a marker round a ring of 12 reward slots
// and loads each landing into the next of a train's 4 wagons. A spin costs 10 tickets; a full
// train is bought from the store or sent away for an empty one. Its state is the config string
// "treasure_express_config" (tickets, free trains, ring position, loaded wagons, the 4 wagon slots,
// the run counter); the screen only shows it.

#include "engine/Node.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {
class Timeline;
}

// --- rules -----------------------------------------------------------------------------------

inline constexpr int kExpressSlots = 12;
inline constexpr int kExpressWagons = 4;
inline constexpr int kExpressSpinCost = 10;
inline constexpr int kExpressTrainCoins = 2000;
/// The two coin slots of the ring.
inline constexpr int kExpressCoinSlotSmall = 8;
inline constexpr int kExpressCoinSlotLarge = 2;

/// The stored config read with every index range-checked: a ring position outside the ring reads
/// 0, the loaded wagons are clamped to 0..4; wagon slots stay as stored (a bad one is skipped).
struct ExpressState {
    int tickets = 0;
    int freeTrains = 0;
    int ring = 0;
    int filled = 0;
    std::array<int, kExpressWagons> wagons{};
    int run = 0;
};
ExpressState expressStateOf(const std::vector<int>& configs);

/// The draws of one spin, already reduced: ring 0..11, steer 0..99, coin 0..1.
struct ExpressDraws {
    int ring;
    int steer;
    int coin;
};
/// The spin's offset a (the marker makes a + 25 moves): the ring draw, steered onto a coin slot on
/// the third spin (when steer < 50) and on the fourth of a train that holds none yet.
int expressSpinOffset(const ExpressState& state, ExpressDraws draws);
/// Where the marker stops after moves single steps from slot from.
int expressLandingSlot(int from, int moves);
/// One of the first count wagons holds a coin slot.
bool expressWagonsHoldCoins(const ExpressState& state, int count);

/// What the new-train button does: free while a free train is left, else 2000 coins with more
/// than 2000 held, else the coin store.
enum class ExpressNewTrain { Free, Paid, NeedsCoins };
ExpressNewTrain expressNewTrainRule(int freeTrains, int coins);

/// The slot's reward kind and its amount for the run's parity; amount 0 outside the ring.
Item expressSlotReward(int slot, int run);

/// The tickets-won panel's run of its 10-ticket bar: the percent before and after the credit,
/// whether it laps through a full bar, and the seconds of each leg (one leg without a lap).
struct ExpressTicketBar {
    int before;
    int after;
    float fromPercent;
    float toPercent;
    bool moves;
    bool laps;
    float firstSeconds;
    float secondSeconds;
};
ExpressTicketBar expressTicketBar(int stored, int won);

// --- the event and its screen ----------------------------------------------------------------

class LayerTreasureExpress : public PopupBase {
public:
    static constexpr std::size_t kConfigCount = 9;
    static constexpr int kRunLength = 86400;
    static constexpr const char* kConfigKey = "treasure_express_config";
    /// String-table entry of the screen's node name.
    static constexpr int kNameEntry = 2543;
    static constexpr int kEvenProduct = 32;
    static constexpr int kOddProduct = 33;
    static constexpr int kEvenBuyMessage = 82;
    static constexpr int kOddBuyMessage = 83;
    static constexpr int kCloseTag = 0;
    static constexpr int kSpinTag = 1;
    static constexpr int kBuyTag = 2;
    static constexpr int kNewTrainTag = 3;
    static constexpr int kHelpTag = 4;

    static constexpr std::array<GameItem, kExpressSlots> rewardItems{
        GameItem::Rocket,  GameItem::Lightning,   GameItem::Coins,   GameItem::HintTiles,
        GameItem::Shuffle, GameItem::Hint,        GameItem::Shuffle, GameItem::RocketTiles,
        GameItem::Coins,   GameItem::BucketTiles, GameItem::Rocket,  GameItem::Hint};
    static constexpr std::array<int, kExpressSlots> rewardCount0{1, 2, 20000, 2, 1, 5,
                                                                 3, 2, 10000, 2, 3, 5};
    static constexpr std::array<int, kExpressSlots> rewardCount1{3, 4, 50000, 4, 3, 5,
                                                                 5, 4, 30000, 4, 5, 5};

    // -1 until first read from "treasure_express_endtime".
    static int endTime;
    static int getLeftTime();
    /// Starts a run: 10 tickets, one free train, the marker on slot 8, an empty train.
    static void reset();
    static ExpressState getState();
    /// tickets = max(tickets + n, 0), saved.
    static void addTickets(int n);
    static int getTickets() { return getState().tickets; }
    static int getFreeTrains() { return getState().freeTrains; }
    static int getRingPosition() { return getState().ring; }
    static int getFilledWagons() { return getState().filled; }
    static int getWagonSlot(int i);
    static int getRunCounter() { return getState().run; }
    static int getRewardCount(int slot);
    /// One wagon's credited reward.
    struct WagonLoad {
        int wagon;
        Item reward;
    };
    /// Credits the loaded wagons' rewards and empties the train in one store batch (the bought
    /// load is paid out once, and the train never stays full after its purchase); a wagon whose
    /// slot lies outside the ring is left out.
    static std::vector<WagonLoad> creditTrainLoad();

    /// Builds the screen the first time it goes on stage.
    void onEnter() override;
    /// Redraws an open screen from stored state.
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Takes 10 tickets and runs the marker, or shows why not.
    void spin();
    void stepMarker(int n);
    /// The train drives off and an empty one comes in (the stored train is already empty).
    void runNewTrain();
    engine::Timeline* getMarkerTimeline() const { return markerTimeline_.get(); }
    engine::Timeline* getTrainTimeline() const { return trainTimeline_.get(); }
    int refreshCount = 0; ///< redraws asked for from outside the screen
    bool isSpinning() const { return spinning_; }

private:
    void setUp();
    void redraw();
    void land();
    void playMarkerStep();
    void sendNewTrain();
    void showTip(int row);
    void popFullPanel();
    void setButtonsEnabled(std::initializer_list<int> tags, bool enabled);
    engine::Node* slotNode(int slot) const;

    bool built_ = false;
    bool spinning_ = false;
    int position_ = 0;
    std::array<engine::Node*, kExpressSlots> slots_{};
    std::array<engine::Node*, kExpressWagons> wagons_{};
    std::array<engine::Widget*, 5> buttons_{};
    engine::Node* marker_ = nullptr;
    engine::Node* train_ = nullptr;
    std::shared_ptr<engine::Timeline> markerTimeline_;
    std::shared_ptr<engine::Timeline> trainTimeline_;
    engine::Node* fullPanel_ = nullptr;
    engine::Node* tip_ = nullptr;
};
