#include "board/NodeComboMeter.h"

#include "foundation/PlatformServices.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kFirstMatchFill = 70.0f;
constexpr float kFullDrainSeconds = 15.0f;
constexpr float kFillSeconds = 0.2f;

// Drain time of a level reached from level 2 up.
float drainSecondsOf(int level) {
    if (level <= 3) {
        return 6.0f;
    }
    if (level <= 6) {
        return 4.5f;
    }
    if (level <= 9) {
        return 3.5f;
    }
    return 2.0f;
}

} // namespace

std::shared_ptr<NodeComboMeter> NodeComboMeter::create() {
    auto meter = std::make_shared<NodeComboMeter>();
    meter->scheduleUpdate();
    return meter;
}

int NodeComboMeter::addMatch() {
    float v = 100.0f;
    if (level == 1) {
        v = percent + kFirstMatchFill;
        if (v >= 100.0f) {
            level = 2;
            v = 100.0f;
        }
        drainTime = v / 100.0f * kFullDrainSeconds;
    } else {
        level = std::min(level + 1, kMaxLevel);
        drainTime = drainSecondsOf(level);
    }
    playSound("scorebar_" + std::to_string(level));
    // A match before the bar is empty stops the drain and fills the bar again.
    draining = false;
    fillTarget = v;
    fillLeft = kFillSeconds;
    percent = v;
    return level;
}

void NodeComboMeter::startDrain() {
    draining = true;
}

void NodeComboMeter::update(float dt) {
    if (fillLeft > 0.0f) {
        fillLeft -= dt;
        if (fillLeft <= 0.0f) {
            percent = fillTarget;
            startDrain();
        }
        return;
    }
    if (!draining) {
        return;
    }
    const float rate = drainTime > 0.0f ? fillTarget / drainTime : fillTarget;
    percent = std::max(0.0f, percent - rate * dt);
    if (percent > 0.0f) {
        return;
    }
    draining = false;
    level = 1;
    playSound("combo_meter_decreasing");
}
