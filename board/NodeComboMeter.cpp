/*
 * Keeps a combo level from 1 to 10 and draws it with a bar, a needle and one text and mark per
 * level. A match enters through addMatch, which sets the level, the fill and the drain time. After
 * that update waits out the fill, has startDrain begin the drain and lowers percent frame by
 * frame; at 0 the level goes back to 1. The counting does not depend on bindNode, which supplies
 * only the look, so the drawing code checks for nodes that are absent.
 */
#include "board/NodeComboMeter.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/ProgressTimer.h"
#include "engine/Timeline.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kFirstMatchFill = 70.0f;
constexpr float kFullDrainSeconds = 15.0f;
constexpr float kFillSeconds = 0.2f;
constexpr float kPopSeconds = 0.1f;
constexpr float kDrainPopSeconds = 0.2f;
constexpr float kDegreesPerPercent = 3.6f;
constexpr int kShownFromPlayerLevel = 10;
constexpr int kTimelineEntry = 3003;
constexpr int kNameEntry = 2945;
constexpr int kBarPlaceEntry = 3005;
constexpr int kNeedleEntry = 3006;
constexpr int kMarkEntry = 3007;
constexpr int kNeedleZ = 10;
constexpr const char* kBarFrame = "smtp/allocator/help/twen_multiply.png";

// Drain time of a level reached from level 2 up: 2-3, 4-6, 7-9, 10.
struct DrainBand {
    int upToLevel;
    float seconds;
};
// Must stay in rising order, because drainSecondsOf takes the first band that fits: level 5 passes
// over 3, stops at 6 and gets 4.5 s. Level 2 is not looked up here; addMatch reaches it through a
// full bar, which gives 15 s.
constexpr std::array<DrainBand, 4> kDrainBands{{{3, 6.0f}, {6, 4.5f}, {9, 3.5f}, {10, 2.0f}}};

float drainSecondsOf(int level) {
    for (const DrainBand& band : kDrainBands) {
        if (level <= band.upToLevel) {
            return band.seconds;
        }
    }
    return kDrainBands.back().seconds;
}

void hideNode(const std::weak_ptr<engine::Node>& weak) {
    if (auto n = weak.lock()) {
        n->setVisible(false);
    }
}

} // namespace

std::shared_ptr<NodeComboMeter> NodeComboMeter::create() {
    auto meter = std::make_shared<NodeComboMeter>();
    meter->scheduleUpdate();
    return meter;
}

// The meter becomes a child of parent, while meterNode and its children are held weakly. If either
// pointer is null, nothing is bound.
void NodeComboMeter::bindNode(engine::Node* meterNode, engine::Node* parent) {
    if (!meterNode || !parent) {
        return;
    }
    node = meterNode->self();
    // Only the look depends on the player level: addMatch goes on counting and returning levels
    // while the node is hidden.
    meterNode->setVisible(LevelDataManager::getLevel() >= kShownFromPlayerLevel);
    if (auto timeline = engine::loadTimeline(getEncString(kTimelineEntry))) {
        meterNode->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    parent->addChild(self(), 0, getEncString(kNameEntry));
    // This child only marks a spot: it is hidden, and the bar created further down takes its
    // position.
    engine::Node* place = meterNode->getChildByName(getEncString(kBarPlaceEntry));
    if (place) {
        place->setVisible(false);
    }
    if (engine::Node* n = meterNode->getChildByName(getEncString(kNeedleEntry))) {
        n->setVisible(false);
        n->setLocalZOrder(kNeedleZ);
        needle = n->self();
    }
    const std::string markPrefix = getEncString(kMarkEntry);
    // The two names count differently: level 1 has the text "Text1" but the mark with suffix 0,
    // and both go into slot 0. A child that is not found leaves its slot empty, and the getters
    // then return null.
    for (int i = 0; i < kMaxLevel; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (engine::Node* t = meterNode->getChildByName("Text" + std::to_string(i + 1))) {
            texts[slot] = t->self();
        }
        if (engine::Node* m = meterNode->getChildByName(markPrefix + std::to_string(i))) {
            marks[slot] = m->self();
        }
    }
    bar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName(kBarFrame));
    bar->setPercentage(0.0f);
    if (place) {
        bar->setPosition(place->getPosition());
    }
    meterNode->addChild(bar);
    level = 1;
    drainTime = 0.0f;
    showOnlyLevel(1);
}

engine::Node* NodeComboMeter::getLevelText(int lvl) const {
    return lvl >= 1 && lvl <= kMaxLevel ? texts[static_cast<std::size_t>(lvl - 1)].lock().get()
                                        : nullptr;
}

engine::Node* NodeComboMeter::getLevelMark(int lvl) const {
    return lvl >= 1 && lvl <= kMaxLevel ? marks[static_cast<std::size_t>(lvl - 1)].lock().get()
                                        : nullptr;
}

void NodeComboMeter::showOnlyLevel(int lvl) {
    for (int i = 0; i < kMaxLevel; ++i) {
        hideNode(texts[static_cast<std::size_t>(i)]);
        hideNode(marks[static_cast<std::size_t>(i)]);
    }
    for (engine::Node* n : {getLevelText(lvl), getLevelMark(lvl)}) {
        if (n) {
            n->setVisible(true);
        }
    }
}

// Resetting the scale after stopping the old actions keeps a half-finished pop from carrying over
// into this one.
void NodeComboMeter::popOut(int lvl, float seconds) {
    for (engine::Node* n : {getLevelText(lvl), getLevelMark(lvl)}) {
        if (!n) {
            continue;
        }
        n->stopAllActions();
        n->setScale(1.0f);
        n->runAction(engine::Sequence::create(engine::ScaleTo::create(seconds, 1.1f),
                                              engine::Hide::create()));
    }
}

// Show comes after the first growth, so a hidden level appears at 1.1 and then shrinks into place.
// When popOut has just run for the same level, as on a match at level 10, stopAllActions cancels
// its Hide.
void NodeComboMeter::popIn(int lvl, bool settle) {
    for (engine::Node* n : {getLevelMark(lvl), getLevelText(lvl)}) {
        if (!n) {
            continue;
        }
        n->stopAllActions();
        n->setScale(1.0f);
        if (settle) {
            n->runAction(engine::Sequence::create(engine::ScaleTo::create(kPopSeconds, 1.1f),
                                                  engine::Show::create(),
                                                  engine::ScaleTo::create(kPopSeconds, 0.9f),
                                                  engine::ScaleTo::create(kPopSeconds, 1.0f)));
        } else {
            n->runAction(engine::Sequence::create(engine::ScaleTo::create(kDrainPopSeconds, 1.1f),
                                                  engine::Show::create(),
                                                  engine::ScaleTo::create(kPopSeconds, 1.0f)));
        }
    }
}

int NodeComboMeter::addMatch() {
    float v = 100.0f;
    if (level == 1) {
        // At level 1 a match adds 70 to what is left. On an empty bar that gives 70, a drain of
        // 10.5 s and still level 1; with 40 left it gives 110, cut to 100, which means level 2 and
        // 15 s.
        v = percent + kFirstMatchFill;
        if (v >= 100.0f) {
            level = 2;
            v = 100.0f;
        }
        drainTime = v / 100.0f * kFullDrainSeconds;
    } else {
        const int previous = level;
        level = std::min(level + 1, kMaxLevel);
        drainTime = drainSecondsOf(level);
        popOut(previous, kPopSeconds);
        popIn(level, true);
    }
    playSound("scorebar_" + std::to_string(level));
    // A match before the bar is empty stops the drain and fills the bar again.
    draining = false;
    fillTarget = v;
    fillLeft = kFillSeconds;
    // percent takes the new value at once although the bar on screen needs 0.2 s, so a second
    // match during the fill already builds on the full 70.
    percent = v;
    if (bar) {
        bar->stopAllActions();
        bar->runAction(engine::ProgressTo::create(kFillSeconds, v));
    }
    if (auto n = needle.lock()) {
        // A full bar is a full turn, so 70 becomes 252 degrees. The callback sets the exact angle
        // after RotateTo, so that turning back by the same amount over drainTime ends at 0.
        const float angle = v * kDegreesPerPercent;
        n->stopAllActions();
        n->setVisible(true);
        n->runAction(engine::Sequence::create(
            engine::RotateTo::create(kFillSeconds, angle),
            engine::CallFunc::create([raw = n.get(), angle] { raw->setRotation(angle); }),
            engine::RotateBy::create(drainTime, -angle), engine::Hide::create()));
    }
    return level;
}

void NodeComboMeter::startDrain() {
    draining = true;
    // The step from level 1 to 2 runs no pop in addMatch, so it is here that the text and mark of
    // level 2 replace those of level 1.
    if (node.lock()) {
        showOnlyLevel(level);
    }
}

void NodeComboMeter::update(float dt) {
    // During the fill the bar is left to ProgressTo. The update that ends the fill only starts the
    // drain; percent begins to fall with the next one.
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
    // The whole fill goes in drainTime: 70 in 10.5 s is about 6.7 per second, 100 in 2 s is 50.
    // Without a drain time the fill goes in one second, which avoids a division by zero.
    const float rate = drainTime > 0.0f ? fillTarget / drainTime : fillTarget;
    percent = std::max(0.0f, percent - rate * dt);
    if (bar) {
        bar->setPercentage(percent);
    }
    if (percent > 0.0f) {
        return;
    }
    draining = false;
    if (node.lock()) {
        // At level 1 both calls act on the same nodes, and popIn, being last, keeps them visible.
        // The level is reset only afterwards because popOut needs the old one.
        popOut(level, kDrainPopSeconds);
        popIn(1, false);
    }
    level = 1;
    playSound("combo_meter_decreasing");
}
