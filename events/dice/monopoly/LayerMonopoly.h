#pragma once

#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class LoadingBar;
class SkeletonNode;
class Text;
class Timeline;
} // namespace engine

/// The animation of the board's three bottom controls: come in, go, stand, idle.
enum class BuildCashBoardStatus { In = 0, Out = 1, Hold = 2, Idle = 3 };

// The monopoly board. Its event state lives in statics and stored keys, so the scheduler, the
// inventory, the icon and the arrival queue read it without an open board.
class LayerMonopoly : public PopupBase {
public:
    enum Tag {
        kTagHelp = 0,
        kTagClose = 1,
        kTagThrow = 2,
        kTagPlay = 3,
        kTagBuild = 4,
        kTagClaim = 5
    };

    static constexpr int kRunLength = 432000;
    /// The node name of the board on the home scene; one board at a time.
    static constexpr const char* kNodeName = "layerMonopoly";
    static constexpr const char* kRandomRewardName = "ui_monopoly_rand_reward";
    static constexpr const char* kRoundCompleteName = "ui_dream_dash_level_complete";
    static constexpr const char* kBuildingEffectName = "nodeBuilding";
    static constexpr int kRoundPrize = 40000;
    // -1 until first read from "monopoly_endTime".
    static int endTime;
    // Set by the build flow while its reward popup shows.
    static std::uint8_t isMonopoly;

    /// Seconds left while 1..432000, else -1.
    static int getLeftTime();
    /// A new round: token home, no cash, buildings or extra coins, at least 3 dice.
    static void reset();
    static int getDiceCount();
    /// Adds n to the dice, not below 0.
    static void addDice(int n);
    static int getTickets();
    /// Adds n to the tickets, without a bound.
    static void addTickets(int n);
    static int getUserPos();
    static int getCash();
    static int getBuiltCount();
    static int getExtraCoins();
    /// Every 12 stored tickets become 3 stored dice; the rest stay tickets.
    static void convertStoredTickets();
    /// In the run's first 172814 s, or running with exactly 12 tickets; and more than 720 s
    /// since the last automatic opening.
    static bool shouldAutoShow();
    static void markShown();

    LayerMonopoly();
    void addCash(int n);
    void addExtraCoins(int n);

    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Chooses the bottom control from the dice, the cash and the buildings.
    void refreshButtons();
    /// Draws the build board over the next plot; none once all twelve stand.
    void refreshBuildBoard(BuildCashBoardStatus status);
    void showOutOfDice(BuildCashBoardStatus status);
    void setDiceButtonState(BuildCashBoardStatus status);
    /// Texts, and a full redraw from the stored state.
    void applyLanguage();
    void refreshDiceLabel(int mode);
    void onTick();
    /// One step of the walk, or the landing once no steps are left.
    void stepToken();
    /// The plane cell: twelve more steps.
    void flyPlane();
    /// The popup of cells 3 and 14; its gain is stored as it opens.
    void showRandomReward();
    /// A reward popup of the board has closed: the round prize once all twelve stand, and the
    /// controls redrawn.
    void onRewardClosed();
    void showRoundComplete();
    /// From the throw until the landing is handled; the board does not close meanwhile.
    bool isMoving() const { return moving_; }

    engine::Node* getCloseButton() const { return closeButton_; }
    engine::Node* getHelpButton() const { return helpButton_; }
    engine::Node* getDiceButton() const { return diceButton_; }
    engine::Node* getOutOfDicePanel() const { return panel_; }
    engine::Node* getPlayButton() const { return playButton_; }
    engine::Node* getBuildBoard() const;
    engine::Node* getCell(int i) const;
    engine::Node* getToken() const { return token_; }
    engine::Timeline* getPanelTimeline() const { return panelTimeline_.get(); }
    engine::Timeline* getDiceButtonTimeline() const { return diceTimeline_.get(); }
    engine::Text* getCountdownText() const { return countdown_; }
    engine::Text* getDiceCountText() const { return diceCount_; }
    engine::Node* getRoundComplete() const;

    int stepsLeft = 0;

private:
    void build();
    void bindBars();
    void bindBoardArea();
    void createDice();
    void placeTokenOn(int cell);
    void refreshTicketPanel();
    void close();
    void throwDice();
    void animateDiceButton();
    void rollDice(int left, int right);
    void arriveAt(int cell);
    void land(int cell);
    void payLanding(int cell);
    void showStepCash(int cell, int cash);
    void redrawCounters();
    void refreshAfterLanding();
    void buildNext();
    void raiseBuilding(int built);
    void openBuildReward();
    void claimRoundPrize();
    void startNewRound();
    engine::Vec2 designPoint(engine::Vec2 point) const;

    bool built_ = false;
    bool moving_ = false;
    bool building_ = false;
    bool claiming_ = false;
    // The building's rewards, held from the build tap until its popup flies them.
    std::array<PendingReward, 3> buildRewards_{};
    std::shared_ptr<engine::Timeline> roundTimeline_;
    int panelChanges_ = 0;
    int diceButtonChanges_ = 0;
    engine::Node* topBar_ = nullptr;
    engine::Node* bottomBar_ = nullptr;
    engine::Node* closeButton_ = nullptr;
    engine::Node* helpButton_ = nullptr;
    engine::Node* diceButton_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* playButton_ = nullptr;
    engine::Node* token_ = nullptr;
    engine::Node* diceGroup_ = nullptr;
    engine::Node* buildGroup_ = nullptr;
    engine::Text* caption_ = nullptr;
    engine::Text* extraCoins_ = nullptr;
    engine::Text* cash_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* diceLabel_ = nullptr;
    engine::Text* diceCount_ = nullptr;
    engine::Text* message_ = nullptr;
    engine::Text* ticketLabel_ = nullptr;
    engine::Text* playLabel_ = nullptr;
    engine::LoadingBar* ticketBar_ = nullptr;
    std::array<engine::Node*, 24> cells_{};
    std::array<engine::Node*, 12> buildings_{};
    std::array<engine::Node*, 12> plots_{};
    std::array<engine::SkeletonNode*, 2> dice_{};
    std::shared_ptr<engine::Timeline> diceTimeline_;
    std::shared_ptr<engine::Timeline> panelTimeline_;
    std::shared_ptr<engine::Timeline> tokenTimeline_;
    std::shared_ptr<engine::Timeline> buildBoardTimeline_;
};
