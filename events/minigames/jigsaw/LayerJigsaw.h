#pragma once

// [SECTION] Stored state of the jigsaw event (static, on its config vector)
// [SECTION] The event layer: full bars into dice as it opens, the roll on the 3D die, pieces,
//           milestone chests and the switch between the 3D die and its flat picture.

#include "events/minigames/jigsaw/JigsawRules.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class LoadingBar;
class Sprite3D;
class Text;
class Timeline;
} // namespace engine

class NodeOfferCountdown;

/// What a roll settled when it was stored: the popups that follow only show and fly it.
struct JigsawRollOutcome {
    enum class Kind { None, Item, Piece, ConvertedCoins };
    Kind kind = Kind::None;
    int face = -1;
    GameItem item = GameItem::Coins;
    int amount = 0;
    int piece = -1;
    bool convertPopup = false;
};

class LayerJigsaw : public PopupBase {
public:
    static constexpr std::size_t kConfigCount = kJigsawConfigCount;
    static constexpr std::size_t kDiceEntry = kJigsawDiceEntry;
    static constexpr std::size_t kGuideStepEntry = kJigsawGuideStepEntry;
    static constexpr int kRunLength = 86400;
    static constexpr int kNodeNameEntry = 1849;
    static constexpr int kCloseTag = 0;
    static constexpr int kRulesTag = 1;
    static constexpr int kShopTag = 2;
    static constexpr int kDiceTipTag = 3;
    static constexpr int kRollTag = 4;
    static constexpr int kFirstChestTag = 5;
    static constexpr int kPlayTag = 8;

    // --- stored state ------------------------------------------------------------------------
    // -1 until first read from "jigsaw_endtime".
    static int endTime;
    static std::vector<int> configs;
    /// The face of the roll in progress; -1 from the layer's building until its first roll.
    static int rewardIndex;
    static JigsawRollOutcome rollOutcome;

    static int getLeftTime();
    static void loadConfigs();
    static void saveConfigs();
    /// A new run: every entry 0 but the guide step, and two dice.
    static void reset();
    static int getTickets();
    static void addTickets(int n);
    static int getDice();
    static void addDice(int n);
    static int countUnlockedPieces();
    static bool isPieceUnlocked(int piece);
    static void setPieceUnlocked(int piece, bool unlocked);
    static int getLastFace();
    static void setLastFace(int face);
    static bool isConvertShown();
    static void setConvertShown(bool shown);
    static int getGuideStep();
    static void setGuideStep(int step);
    static void postShow2dDice();
    static void postShow3dDice();

    // --- the layer ---------------------------------------------------------------------------
    static std::shared_ptr<LayerJigsaw> create();
    /// Builds the layer the first time it goes on stage.
    void onEnter() override;
    void onCleanup() override;
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// The collect of a roll's reward popup: a piece plays its unlock, anything else flies from
    /// `from` (world space) on parent.
    void collectRollReward(engine::Node* parent, engine::Vec2 from);
    /// The conversion popup's collect: the held coins fly on the home scene (or are paid at once).
    void collectConvertedCoins(engine::Vec2 from);
    /// Plays the unlock of the piece a roll stored (or, with none stored, stores a random locked
    /// one first), then its milestone step.
    void unlockRandomPiece();
    void onShow2dDice();
    void onShow3dDice();

    engine::Sprite3D* getDie() const { return die_; }
    engine::Node* getDie2d() const { return die2d_; }
    engine::Node* getPiece(int i) const;
    engine::Node* getMarker(int i) const;
    engine::Button* getButton(int tag) const;
    engine::LoadingBar* getTicketBar() const { return ticketBar_; }
    engine::Text* getTicketText() const { return ticketText_; }
    engine::Text* getDiceText() const { return diceText_; }
    engine::Timeline* getChestTimeline(int chest) const;
    engine::Timeline* getDicePanelTimeline() const { return dicePanelTimeline_.get(); }
    engine::Timeline* getTicketPanelTimeline() const { return ticketPanelTimeline_.get(); }
    bool isBuilt() const { return built_; }

private:
    void build();
    void bindNodes(engine::Node* root);
    void buildDie();
    void placeForTallScreen(engine::Node* root);
    void applyTexts(engine::Node* root);
    void onTick();
    void roll();
    void settleRoll(int face);
    void holdChestOf(int pieces);
    void resultStep();
    void milestoneStep();
    void playTip(engine::Node* bubble);
    void openPopup(const std::shared_ptr<engine::Node>& popup, const std::string& name);

    bool built_ = false;
    std::array<engine::Node*, kJigsawPieceCount> pieces_{};
    std::array<engine::Node*, kJigsawPieceCount> markers_{};
    std::array<engine::Node*, 3> chestTips_{};
    std::array<std::shared_ptr<engine::Timeline>, 3> chestTimelines_{};
    std::array<engine::Button*, 9> buttons_{};
    engine::Node* holder_ = nullptr;
    engine::Node* shaker_ = nullptr;
    engine::Sprite3D* die_ = nullptr;
    engine::Node* die2d_ = nullptr;
    engine::LoadingBar* ticketBar_ = nullptr;
    engine::Text* ticketText_ = nullptr;
    engine::Text* diceText_ = nullptr;
    engine::Node* diceTip_ = nullptr;
    std::shared_ptr<engine::Timeline> dicePanelTimeline_;
    std::shared_ptr<engine::Timeline> ticketPanelTimeline_;
    std::shared_ptr<NodeOfferCountdown> badge_;
    // What the last roll settled, held until its popup flies it (or this layer goes and pays it).
    PendingReward held_;
    // The chest a stored piece reached, held until its popup takes it over.
    std::array<PendingReward, 3> heldChest_;
    const JigsawChest* pendingChest_ = nullptr;
    // A piece stored by a roll whose unlock has not been shown yet: it stays hidden until then.
    int pendingPiece_ = -1;
};
