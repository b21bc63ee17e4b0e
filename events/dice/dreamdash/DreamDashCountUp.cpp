/*
 * Moves a label's number towards a target, with a sound at most once per 0.06 s. start() arms the
 * count, then step() is called until it returns false.
 */
#include "events/dice/dreamdash/DreamDashCountUp.h"

#include "events/dice/dreamdash/DreamDashRules.h"

#include "engine/Widgets.h"
#include "foundation/PlatformServices.h"

#include <cstdlib>
#include <string>

namespace {

constexpr float kSoundInterval = 0.06f;

} // namespace

void DreamDashCountUp::start() {
    elapsed_ = 0.0f;
    sound_ = true;
    running_ = true;
}

bool DreamDashCountUp::step(float dt, engine::BitmapText* label, int target) {
    elapsed_ += dt;
    if (elapsed_ >= kSoundInterval && sound_) {
        elapsed_ = 0.0f;
        playSound("qx_mul_tomb");
    }
    if (running_ && label) {
        // The label's own text is the count's state, so it must hold a plain number; atoi reads
        // other text as 0.
        const int shown = dreamDashCountUpStep(std::atoi(label->getString().c_str()), target);
        running_ = shown != target;
        label->setString(std::to_string(shown));
        if (running_) {
            return true;
        }
    }
    // Reached when the target is shown or there is no label; later calls stay silent until
    // start().
    running_ = false;
    sound_ = false;
    return false;
}
