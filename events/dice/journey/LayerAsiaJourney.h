#pragma once

// The journey: its event state (one stored vector of 32 integers, "asiajourney_config", whose
// rules are JourneyRules) and, as instances, its board screen over the home scene.

#include "engine/Node.h"
#include "events/dice/journey/JourneyRules.h"
#include "foundation/PopupBase.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class FlyCredit;

namespace engine {
class ScrollView;
class Sprite;
class Text;
class LoadingBar;
class Timeline;
} // namespace engine

class LayerAsiaJourney : public PopupBase {
public:
    static constexpr std::size_t kConfigCount = kJourneyConfigCount;
    static constexpr int kRunLength = 432000;
    static constexpr const char* kConfigKey = "asiajourney_config";

    // --- event state --------------------------------------------------------------------------
    /// The stored vector as last loaded; every operation loads it first and saves after a write.
    static std::vector<int> configs;
    /// -1 until first read from "asiajourney_endtime".
    static int endTime;
    /// A roll is being animated; the board and the building screen ignore their buttons.
    static bool isRunning;
    static constexpr const std::array<int, kJourneyFaceCount>& diceSides = kJourneyDiceSides;
    static constexpr const std::array<int, kJourneyFaceCount>& superDiceSides =
        kJourneySuperDiceSides;

    /// Reads the stored vector, with out-of-range values back at their defaults (reported).
    static void loadConfigs();
    static void saveConfigs();
    /// A new run: 2 dice, the piece at the start, a fresh task; guide steps and boosts kept.
    static void reset();
    static int getLeftTime();
    static bool shouldAutoShow();
    static void markShown();

    static int getTickets();
    /// Adds n tickets, not below 0.
    static void addTickets(int n);
    static int getDice();
    /// Adds n dice, not below 0; saves, then posts "aisa_dice_changed" even when unchanged.
    static void addDice(int n);
    /// Turns every twelve tickets into three dice (done as the board opens).
    static void convertTickets();
    static int getLastFace();
    /// Stores face i when it is 0..7.
    static void setLastFace(int i);
    static int getFaceValue(int i);
    static int getPosition();
    static void setPosition(int p);

    static int getExtraCoinsSecondsLeft();
    /// Seconds left of the super-dice boost while 1..35999, else 0.
    static int getSuperDiceSecondsLeft();
    static void extendExtraCoins();
    static void extendSuperDice();

    /// Progress of building i (0 for i above 7).
    static int getBuildingProgress(int i);
    static void setBuildingProgress(int i, int v);
    static int getCoinBank();
    static void setCoinBank(int coins);

    /// Draws a new 28-hour task; posts "aisa_task_changed".
    static void newTask();
    static int getTaskType();
    static int getTaskTarget();
    static int getTaskProgress();
    static void setTaskProgress(int n);
    /// Counts n towards a task of this kind; posts "aisa_task_changed" when the kind matches.
    static void addTaskProgress(EAsiaJourneyTaskType kind, int n);
    static int getTaskSecondsLeft();
    static int getTasksDone();
    static void setTasksDone(int n);
    static int getBuildingRewardSecondsLeft(int i);
    static void startBuildingRewardTimer(int i);

    static int getGuideStep();
    static void setGuideStep(int step);
    static int getTaskPopupGuideStep();
    static void setTaskPopupGuideStep(int step);
    static int getBalloonGuideStep();
    static void setBalloonGuideStep(int step);

    // --- board screen ---------------------------------------------------------------------------
    enum ButtonTag : int {
        kCloseTag = 0,
        kRollTag = 1,
        kPlayTag = 2,
        kBuildTag = 3,
        kHelpTag = 4,
        kGuideTag = 5,
    };

    ~LayerAsiaJourney() override;
    /// Builds the board the first time it goes on stage (tickets become dice first).
    void onEnter() override;
    /// The roll guard and the home scene's touches never stay blocked by a board that went away.
    void onCleanup() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws asked for from outside
    void refreshRollPanel();
    void showRollReady();
    void onDiceChanged();
    void scrollToPiece(float duration);
    /// Shows the coin marks of the plain cells one after another.
    void revealCoinCells();
    int coinRevealCount = 0; ///< reveals so far
    /// Adds to the coin bank at once and animates its icon.
    void addBankCoins(int amount);
    /// The bank icon's pulse and its texts redrawn, for coins already in the bank.
    void showBankPulse();
    /// Opens the dice shop that fits the boost on offer (the board is out of dice).
    void openOutOfDiceShop();

    // --- rolls and moves ----------------------------------------------------------------------
    /// Spends a die and jumps it; its face moves the piece or feeds the last building.
    void roll();
    /// Sets up the move of face value v from the piece's cell and starts it.
    void moveForward(int v);
    /// One jump or slide, or the landing when no step is left.
    void moveOneStep();
    /// The roll on the last cell: v tokens fly into the last building.
    void feedLastBuilding(int v);
    /// Cells the balloon would carry the piece from its cell.
    int getBalloonReach() const;
    /// The balloon prize, from a world position: the piece rides to its reach.
    void rideBalloon(engine::Vec2 from);
    int jumpSteps = 0;
    int slideSteps = 0;
    float slideDuration = kJourneyStepSeconds;
    int runSoundId = 0;

    /// One of the 32 die pictures by the last face, the super dice and the style; nothing for a
    /// face above 7.
    static void setDiePicture(engine::Sprite* sprite, bool style);
    static void setBuildingPicture(engine::Sprite* sprite, int building);
    /// A coin pop-up at node: the coins and the coin task's progress are stored at once; the
    /// pop-up and its flight to the coin counter only show them.
    static void popCoins(engine::Node* node, int amount);
    /// Coins won but not yet shown: their pending credit and the coin task's progress are
    /// stored together when they are held; the pop-up that shows them records where they fly from.
    struct CoinHold {
        std::shared_ptr<FlyCredit> credit;
        std::shared_ptr<std::weak_ptr<engine::Node>> from;
    };
    static CoinHold holdCoins(int amount);
    /// The pop-up of held coins at node; they fly to the coin counter 1.25 s later. Without a
    /// node on stage they are paid at once.
    static void popHeldCoins(engine::Node* node, int amount, const CoinHold& held);
    /// A roll cut short gives the journey's buttons and the home scene's touches back.
    static void releaseRollGuard();

    std::array<engine::Node*, kJourneyCellCount> cellNodes{};
    std::array<int, kJourneyCellCount> cellTypes{};
    std::array<std::shared_ptr<engine::Timeline>, kJourneyCellCount> cellTimelines{};

    engine::Node* getPiece() const { return piece_; }
    engine::Node* getBuildPanel() const { return buildPanel_; }
    engine::Timeline* getDiePanelTimeline() const { return diePanelTimeline_.get(); }
    engine::Timeline* getLowerTimeline() const { return lowerTimeline_.get(); }
    engine::Timeline* getBuildPanelTimeline() const { return buildPanelTimeline_.get(); }
    engine::Sprite* getDieSprite() const { return dieSprite_; }
    engine::Node* getDie() const { return die_; }
    engine::Node* getBankIcon() const { return bankIcon_; }
    engine::Sprite* getBuildPicture() const { return buildPicture_; }
    engine::ScrollView* getScrollView() const { return scroll_; }

private:
    static int field(std::size_t index);
    static void setField(std::size_t index, int value);

    void build();
    void bindTagged(engine::Node* button, int tag);
    void readCells(engine::Node* board);
    void buildTopGroups(engine::Node* root);
    void buildRollPanel(engine::Node* root);
    void buildLastCell();
    void redraw();
    void redrawCells(int position);
    void redrawBank();
    void showNoDice();
    void onGuideTarget();
    void onRollLanded();
    void finishMove();
    void land();
    float landOnBuilding(int p, int building, bool& guided);
    void onTokenArrived(int shown, bool last, bool full);
    void startBigWin();

    bool built_ = false;
    engine::Node* root_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    engine::Node* piece_ = nullptr;
    engine::Node* bankPanel_ = nullptr;
    engine::Node* bankIcon_ = nullptr;
    engine::Text* bankText_ = nullptr;
    engine::Text* lastBankText_ = nullptr;
    engine::Node* diePanel_ = nullptr;
    engine::Node* die_ = nullptr;
    engine::Node* rollButton_ = nullptr;
    engine::Node* buildButton_ = nullptr;
    engine::Node* tokenTarget_ = nullptr;
    engine::Node* burst_ = nullptr;
    engine::Sprite* dieSprite_ = nullptr;
    engine::Text* diceCount_ = nullptr;
    engine::Node* hintBubble_ = nullptr;
    engine::Node* lower_ = nullptr;
    engine::LoadingBar* ticketBar_ = nullptr;
    engine::Text* ticketText_ = nullptr;
    engine::Node* buildPanel_ = nullptr;
    engine::Sprite* buildPicture_ = nullptr;
    engine::Node* guideTarget_ = nullptr;
    engine::Node* extraCoinsWidget_ = nullptr;
    engine::Node* superDiceWidget_ = nullptr;
    engine::Node* finishedBadge_ = nullptr;
    engine::Node* lastBubble_ = nullptr;
    engine::LoadingBar* lastProgress_ = nullptr;
    engine::Text* lastProgressText_ = nullptr;
    std::shared_ptr<engine::Timeline> diePanelTimeline_;
    std::shared_ptr<engine::Timeline> dieFaceTimeline_;
    std::shared_ptr<engine::Timeline> lowerTimeline_;
    std::shared_ptr<engine::Timeline> buildPanelTimeline_;
    std::shared_ptr<engine::Timeline> pieceTimeline_;
    std::shared_ptr<engine::Timeline> lastCellTimeline_;
};
