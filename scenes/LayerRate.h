#pragma once

// The popup that asks the player to rate the game on a few levels, at most once a run, until the
// rate button was pressed twice.

#include "foundation/PopupBase.h"

#include <array>
#include <memory>

class LayerRate : public PopupBase {
public:
    static constexpr const char* kPressCountKey = "good_time";
    static constexpr int kMaxPresses = 2;
    static constexpr std::array<int, 9> kOfferLevels{7, 20, 38, 49, 62, 79, 95, 123, 150};
    static constexpr int kRatePageMessage = 30;
    static constexpr int kCloseTag = 0;
    static constexpr int kLaterTag = 1;
    static constexpr int kRateTag = 2;

    static bool hasShow;

    /// The rule alone: an offer level, fewer than two presses, not shown in this run.
    static bool isOffered(int level, int presses, bool shown);
    static bool shouldShow();

    static std::shared_ptr<LayerRate> create();

    void refreshView() {}
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
