#pragma once

// The shell floors: a tower of 30 floors climbed in runs by picking one of four shells per
// floor; three hold a reward for the run's bank, one hides the ghost, which stops the climb
// until a continue is bought or the bank is given up. Its state is "shell_ticket",
// "shell_floor", "ghost_floor", "treat_idx", "shell_rewards" and "last_shell_showtime"; the
// screen carries the rules out and draws them.

#include "events/progression/shell/ShellFloorsRules.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class ScrollView;
class Text;
class Timeline;
} // namespace engine

class LayerShellEvent : public PopupBase {
public:
    static constexpr int kRunLength = 259200;
    static constexpr int kCloseTag = 0;
    static constexpr int kQuitFirstTag = 0;
    static constexpr int kDialogCloseTag = 1;
    static constexpr int kClaimTag = 2;
    static constexpr int kLoseAllTag = 3;
    static constexpr int kIconTagBase = 100;
    static constexpr const char* kQuitDialogName = "ui_shell_quit";
    static constexpr const char* kRewardsDialogName = "ui_shell_reward";
    // -1 until first read from "shell_endTime".
    static int endTime;

    // --- stored state (no screen needed) ---
    static int getLeftTime();
    /// The stored tickets, capped at 10.
    static int getTickets();
    static void addTickets(int n);
    /// Ends a run left by the previous event; its bank stays.
    static void resetData();
    /// In the run's first 14 s, or running with at least 10 tickets; and more than 900 s since
    /// the last automatic opening.
    static bool shouldAutoShow();
    static void markShown();
    static int getFloor();
    /// Starts a run, paying its price in the same batch; false (the coin store asked for,
    /// nothing written) when the coins do not cover it.
    static bool startRun();
    /// Buys the next continue, in one batch with its spend; false as startRun.
    static bool buyContinue();
    /// A safe pick's new floor and the bank it grew, stored together.
    static void storeClimb(int floor, const ShellBank& bank);
    /// Grants the bank (with the top bonus), empties it and ends the run, in one batch.
    static void claimBank(ShellBank& bank);
    /// Empties the bank and ends the run.
    static void giveUpBank(ShellBank& bank);

    LayerShellEvent();

    // --- the screen ---
    void onEnter() override;
    void loadRewardBank();
    void saveRewardBank();
    void applyLanguage();
    void refreshRewardBar(bool topForm);
    engine::Vec2 getRewardSlotPosition(int index, int spacing, int offset) const;
    static std::shared_ptr<engine::Node> createRewardNode(int kind);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    void onStartTouch();
    void pickShell(int shell);
    void onContinueTouch();
    void onGiveUpTouch();
    void onCloseTouch();
    void claimRewards();
    void showQuitDialog();
    void showLoseAllDialog();
    void showRewardsDialog();
    void onDialogButtonTouch(engine::Widget* button);

    const ShellBank& getRewardBank() const { return rewardBank_; }
    const ShellRewards& getRewards() const { return rewards_; }
    int getGhostShell() const { return ghostShell_; }
    bool isPicking() const { return picking_; }
    /// The ghost's continue panel is up.
    bool isGhostWaiting() const;
    engine::Node* getShellButton(int shell) const;
    engine::Widget* getMainButton() const { return mainButton_; }
    engine::Widget* getCloseButton() const { return closeButton_; }
    engine::Node* getContinuePanel() const { return continuePanel_; }
    engine::Widget* getContinueButton() const { return continueButton_; }
    engine::Widget* getGiveUpButton() const { return giveUpButton_; }
    engine::Node* getMarker() const { return marker_; }
    engine::ScrollView* getScroll() const { return scroll_; }
    engine::Node* getFloorNode(int index) const;
    engine::Node* getBarIcon(int kind) const;

private:
    struct Shell {
        engine::Node* node = nullptr;
        engine::Widget* button = nullptr;
        engine::Node* highlight = nullptr;
        engine::Node* tint = nullptr;
        engine::Node* rewardHolder = nullptr;
        std::shared_ptr<engine::Timeline> timeline;
    };

    void build();
    void bindShells(engine::Node* row);
    void bindMainButton(engine::Node* button);
    void bindContinuePanel(engine::Node* panel);
    void setTexts();
    void drawNoRun();
    void drawRun(int floor);
    void showShellsAnimated();
    void highlightFloor(int index);
    void placeMarker(int index);
    void setShellsEnabled(bool enabled);
    void showCollectCaption(bool bright);
    void showShellRewards(int pick, int kind);
    void flyPickedReward(int kind, engine::Node* pickedNode);
    void stepClimb(int kind, engine::Node* icon);
    void stepBank(int kind, engine::Vec2 target);
    void stepGhostOrSettle(int kind);
    void stepDone(int kind);
    void showContinuePanel();
    void hideContinuePanel();
    void closeScreen();
    engine::Node* openDialog(int entry, const char* name, int titleRow, int bodyRow);
    // How a dialog lists the bank: scale and spacing, and both when all 13 kinds are banked.
    struct BankListing {
        float scale;
        float fullScale;
        int spacing;
        int fullSpacing;
        engine::Vec2 offset;
    };
    void listBank(engine::Node* panel, const BankListing& listing);
    // The quit and lose-all dialogs' two buttons: confirm (with its tag) and keep playing.
    void bindConfirmButtons(engine::Node* panel, int confirmTag);
    void removeDialog(const char* name);
    void playDialogClose(const char* name);
    void onMainTimelineEvent(const std::string& event);

    bool built_ = false;
    bool picking_ = false;
    int pick_ = 0;
    ShellBank rewardBank_{};
    ShellRewards rewards_{};
    int ghostShell_ = 0;
    std::array<Shell, kShellCount> shells_{};
    std::array<engine::Node*, kShellKinds> barIcons_{};
    std::array<engine::Node*, 3> startTexts_{};
    engine::Node* decor_ = nullptr;
    engine::Node* startPanel_ = nullptr;
    engine::Node* tower_ = nullptr;
    engine::Node* shellRow_ = nullptr;
    engine::Node* continuePanel_ = nullptr;
    engine::Node* topPanel_ = nullptr;
    engine::Node* bar_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    engine::Widget* closeButton_ = nullptr;
    engine::Widget* mainButton_ = nullptr;
    engine::Widget* continueButton_ = nullptr;
    engine::Widget* giveUpButton_ = nullptr;
    engine::Node* startCaption_ = nullptr;
    engine::Node* brightCaption_ = nullptr;
    engine::Node* dimCaption_ = nullptr;
    engine::Node* pricePanel_ = nullptr;
    engine::Node* ticketPanel_ = nullptr;
    engine::Node* continueCoin_ = nullptr;
    engine::Text* continuePrice_ = nullptr;
    std::shared_ptr<engine::Timeline> quitTimeline_;
    std::shared_ptr<engine::Timeline> rewardsTimeline_;
};
