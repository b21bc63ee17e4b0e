#pragma once

// The lives model every caller goes through: at most five lives, one regenerated per period
// while fewer remain, and a timed state of unlimited lives. Every operation reads and writes the
// store at once; nothing is kept in memory. An instance is the small popup of the home lives
// widget that shows the count and the countdown.

#include "foundation/PopupBase.h"

#include <memory>

class LayerLives : public PopupBase {
public:
    static constexpr int kMaxLives = 5;
    static constexpr int kBasePeriodSeconds = 1800;

    static int getLives();
    /// Stores n clamped to 0..5; a drop that leaves exactly 4 starts the regeneration period.
    static void setLives(int n);
    /// Credits the lives regenerated so far; the seconds to the next life, or -1 for no countdown.
    static int updateRegeneration();
    /// Seconds per regenerated life, shortened by the regeneration percent of the inventory.
    static int regenerationPeriod();
    static bool isUnlimited();
    static int getUnlimitedLeftTime();
    /// Extends unlimited lives by seconds (from now when they have run out) and fills the lives.
    static void addUnlimitedTime(int seconds);
    /// A level may start (and the lives popup rather than the refill popup opens).
    static bool canStartLevel() { return isUnlimited() || getLives() > 0; }

    // --- the popup ---
    static constexpr const char* kNodeName = "LayerLives";
    static constexpr int kOpenEnd = 20;
    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;

    static std::shared_ptr<LayerLives> create();
    bool init();
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    engine::Text* countdownText_ = nullptr;
    engine::Text* nextCaption_ = nullptr;
    engine::Text* fullCaption_ = nullptr;
    engine::Text* livesText_ = nullptr;
    engine::Node* speedBadge_ = nullptr;
};
