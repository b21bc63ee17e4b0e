#pragma once

// The dream dash: its event state (plain static functions over its keys in the store: the window,
// the dice and tickets, the timed-gift cycle) and, as instances, its board over the home scene: a
// stage's tools on the 30-cell loop, the throw of two dice, the piece's steps, the step coins into
// the stage's coin bar with its milestones, and the gift box and timed gift on the cells.
// The board's code is spread by topic over LayerDreamDash.cpp (state and building) and
// LayerDreamDash{Throw,Gifts,Controls,Milestones}.cpp, which share LayerDreamDashInternal.h.

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "events/dice/dreamdash/DreamDashCountUp.h"
#include "events/dice/dreamdash/DreamDashRules.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <memory>

namespace engine {
class BitmapText;
class LoadingBar;
class SkeletonNode;
class Text;
class Timeline;
} // namespace engine

class LayerDreamDash : public PopupBase {
public:
    static constexpr int kRunLength = 432000;
    static constexpr int kStartDice = 3;
    static constexpr int kGiftCycleSeconds = kDreamDashGiftCycle;
    // The event's popups open and close with this sound.
    static constexpr const char* kPopupSound = "qx_dum_train";
    // -1 until first read from "dream_endTime".
    static int endTime;
    // The next first-gift popup of the board is the purchase gift rather than the free one.
    static bool bFirstBuy;
    // Timed gifts paid since the game started; they come in giftRewardPool order.
    static int timedGiftRewardCount;

    // --- event state --------------------------------------------------------------------------
    static int getLeftTime();
    /// New event data for a run that starts now; the guide flags and unpaid bonus stay.
    static void resetData();
    /// "dice_count", default 3.
    static int getDiceCount();
    /// Stores n as it is, without a notice (the delivery of the dice packs).
    static void setDiceCount(int n);
    /// Adds n to "dice_count" (default 3), not below 0, and posts "add_dice_num".
    static void addDice(int n);
    /// "dream_ticket", default 0.
    static int getTickets();
    /// Turns every 12 tickets into 3 dice and keeps the rest of the tickets, in one store batch.
    static void convertTickets();
    /// In the run's first 15 s, or running with exactly 12 tickets; and more than 1020 s since
    /// the last opening.
    static bool shouldAutoShow();
    /// The stage map until its guide was seen, the board after.
    static void openDreamDash();
    /// Seconds left of the timed-gift cycle, or -1; above level 30 a call with no cycle running
    /// (or the last one ended 600 s ago or more) starts one and answers 600.
    static int getGiftLeftTime();
    /// The stored stage layout of the current stage, generated again (and stored) when it was
    /// never laid out or is broken.
    static DreamDashStageLayout loadStageLayout(int stage);

    // --- board ----------------------------------------------------------------------------------
    enum ButtonTag : int {
        kCloseTag = 1,
        kShopTag = 2,
        kRollTag = 3,
        kPlayTag = 4,
        kClaimRewardTag = 5,
        kCollectTag = 6,
        kHelpTag = 7,
        kClaimGiftTag = 8,
        kTutorialCloseTag = 9,
    };

    /// Builds the board the first time it goes on stage.
    void onEnter() override;
    void onCleanup() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// Lays out the current stage's tools (generating them when due) and puts back a running
    /// timed gift.
    void initStageView();
    /// One throw: a die spent, two faces, the steps started. Without a die it spends nothing,
    /// moves nothing and opens the dice shop.
    void rollDice();
    /// One step of the piece, or the arrival when no step is left.
    void stepPiece();
    /// The coins of the step just made.
    void flyStepCoins();
    /// The landing flight of a tool that pays an item, dice, coins or the coin prize.
    void flyReward(int kind, engine::Vec2 from, engine::Vec2 to);
    /// The end of a coin flight into the bar; the node's user data is its amount.
    void onCoinsArrived(engine::Node* coin);
    /// Puts the timed gift into the stage's gift slot, on its stored or a newly drawn cell.
    void placeTimedGift();
    /// Pays the timed gift through the one-reward popup.
    void collectTimedGift();
    /// Opens the gift box and pays its draw.
    void showGiftBox();
    /// Opens the dice shop on the board.
    void openShop();
    /// Redraws the coin-prize label.
    void refreshCoinPrize();
    void onTick(float dt);

    // --- controls -------------------------------------------------------------------------------
    /// Redraws the dice after dice came from elsewhere; brings the roll button back.
    void onDiceAdded();
    /// The comeback or purchase gift popup (one at a time).
    void onFirstGift();
    /// Shows the roll button (true) or the out-of-dice panel (false), animated.
    void setDiceButtonsLit(bool lit);
    /// The dice icon's animation: 1 opening, 2 idle, 3 a throw, 4 after it.
    void setDiceButtonState(int state);
    void showRollHint();
    /// Closes the board and opens the stage map.
    void close();
    void applyLanguage();
    void playHighlightEffect();
    void playProgressBarEffect();

    // --- milestones and stage completion --------------------------------------------------------
    /// The milestone popup: its rewards are drawn and held (the 1500 joins the stage's prize)
    /// as it opens; the claim only flies them.
    void showStageReward();
    /// The stage's coins held and the stage advance stored as it opens; the count-up shows the
    /// coins and the collect flies them.
    void showStageCompleteCongratulation();
    void onCountUpStep(float dt);
    void playBackgroundEffect(engine::Node* holder);
    void showUpgradeEffect();

    std::array<int, 3> rewardKinds{};
    std::array<int, 3> rewardCounts{};
    int countUpTarget = 0;
    int stageTotal = 0;

    // The board's model state.
    int stageIndex = 0;
    int roundIndex = 1;
    int cellIndex = 0;
    int landingCell = 0;
    int stepsLeft = 0;
    int pendingCoinFlights = 0;
    bool isMoving = false;
    bool isFirstThrow = false;
    int milestonesTaken = 0;
    int coinPrize = 0;
    std::array<int, kDreamDashToolSlots> toolCells{};
    std::array<int, kDreamDashToolSlots> toolKinds{};
    std::array<engine::Node*, 16> toolNodes{};
    bool giftPresent = false;
    int giftSlot = 0;
    // The faces of the last throw.
    int faceA = 0;
    int faceB = 0;

    engine::Node* getBoardRoot() const { return board_; }
    engine::Node* getPiece() const { return piece_; }
    engine::Node* getRollButton() const { return rollButton_; }
    engine::Node* getOutOfDicePanel() const { return noDice_; }
    engine::Node* getStepCoin(int i) const;
    engine::SkeletonNode* getDie(int i) const;
    engine::Node* getGiftBox() const { return giftBox_.lock().get(); }
    engine::Node* getStageReward() const { return stageReward_.lock().get(); }
    engine::Node* getCongratulation() const { return congratulation_.lock().get(); }
    engine::Text* getGiftCountdown() const { return giftText_; }
    engine::Text* getPrizeLabel() const { return prizeLabel_; }
    engine::Node* getGiftPopup() const { return giftPopup_.lock().get(); }
    engine::Node* getAirplane() const { return airplane_; }
    engine::Node* getHintBubble() const { return hintBubble_; }
    engine::Node* getFinger() const;
    engine::Node* getTutorial() const { return tutorial_; }
    /// The congratulation's count label.
    engine::BitmapText* getCountLabel() const { return countLabel_; }

private:
    void build();
    void bindControls();
    void bindCornerButtons();
    void bindDiceControls();
    void bindCongratulationPanel(engine::Node* panel);
    void show();
    void hideTutorial();
    void scheduleOpeningGifts();
    void showStageNodes();
    void placePiece();
    void redrawCounters();
    void throwDice();
    void arrive();
    void land(int kind, engine::Node* icon);
    void flyBarCoins(int kind, engine::Node* icon);
    void finishThrow(int total);
    void advanceStage();
    void claimStageReward(engine::Widget* button);
    void collectStageCoins(engine::Widget* button);
    void finishCountUp();
    void claimGift(engine::Widget* button);
    void closeTutorial();
    void showTutorial();
    void pulseDiceLabel();
    void flyAirplane();
    std::shared_ptr<engine::Node> openBoardPopup(int entry, int openEnd, int z);
    engine::Vec2 cellPoint(int index) const;
    engine::Vec2 toolPoint(int cell) const;
    void addGoldStar(int amount);

    bool built_ = false;
    engine::Node* board_ = nullptr;
    engine::Node* tools_ = nullptr;
    engine::Node* piece_ = nullptr;
    engine::Node* rollButton_ = nullptr;
    engine::Node* noDice_ = nullptr;
    engine::Node* coinBar_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::LoadingBar* ticketBar_ = nullptr;
    engine::Text* ticketText_ = nullptr;
    engine::Text* diceLabel_ = nullptr;
    engine::Text* prizeLabel_ = nullptr;
    engine::Text* totalLabel_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* giftText_ = nullptr;
    std::array<engine::Node*, 12> stepCoins_{};
    std::array<std::shared_ptr<engine::SkeletonNode>, 2> dice_{};
    std::weak_ptr<engine::Node> giftBox_;
    std::weak_ptr<engine::Node> stageReward_;
    std::weak_ptr<engine::Node> congratulation_;
    std::weak_ptr<engine::Node> giftPopup_;
    std::weak_ptr<engine::Node> highlight_;
    std::weak_ptr<engine::Node> rays_;
    std::shared_ptr<engine::Timeline> popupTimeline_;
    std::array<PendingReward, 3> heldRewards_{};
    PendingReward heldStageCoins_;
    engine::Node* hintBubble_ = nullptr;
    engine::Node* firstRollHint_ = nullptr;
    engine::Node* rollPrompt_ = nullptr;
    engine::Node* tutorial_ = nullptr;
    engine::Node* airplane_ = nullptr;
    engine::Node* shopButton_ = nullptr;
    engine::Node* diceIcon_ = nullptr;
    std::shared_ptr<engine::SkeletonNode> finger_;
    std::shared_ptr<engine::SkeletonNode> plane_;
    engine::BitmapText* countLabel_ = nullptr;
    engine::Node* countHolder_ = nullptr;
    engine::Node* prizeHolder_ = nullptr;
    engine::Node* collectButton_ = nullptr;
    DreamDashCountUp countUp_;
    bool secondPass_ = false;
};
