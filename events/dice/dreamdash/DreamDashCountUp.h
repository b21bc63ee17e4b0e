#pragma once

namespace engine {
class BitmapText;
}

// A bitmap label counting up towards a target one tick at a time, ticking a sound while it runs;
// the board's stage coins and the stage map's round bonus count the same way.
class DreamDashCountUp {
public:
    void start();
    /// Advances the label one tick towards target; false once the count stands (or has no label).
    bool step(float dt, engine::BitmapText* label, int target);

private:
    float elapsed_ = 0.0f;
    bool sound_ = false;
    bool running_ = false;
};
