#pragma once

// The reward of a finished build: the coins count up, the button flies them to the merge screen's
// coin counter and starts the next build. The coins in flight and the next build (or, after the
// last build, the mark that its reward was claimed) are stored in one batch at the tap.

#include "merge/MergePopup.h"

#include <memory>

namespace engine {
class BitmapText;
}

class LayerMergeBuildReward : public MergePopup {
public:
    static constexpr int kNodeNameEntry = 3047;

    /// The coins of the next popup, set by the build screen before it adds one.
    static int rewardCoins;

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeBuildReward> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// One step of the count-up; the coin text's tag counts them.
    void countUpStep();

    engine::BitmapText* coinText = nullptr;
    engine::Widget* button = nullptr;

private:
    bool init();
    void claim();
};
