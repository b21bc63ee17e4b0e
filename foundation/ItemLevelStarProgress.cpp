/*
 * Fills the level's score bar toward the current score and lights a star mark as the bar passes
 * it. addScore only raises the static score; update then moves the bar by a fixed rate per second,
 * so bar and stars trail the score until it catches up. updateStars skips that wait and reads the
 * stars from the score at once. LevelDataManager::starScore has to hold the level's three scores
 * before bindNode places the marks.
 */
#include "foundation/ItemLevelStarProgress.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kTimelineEntry = 98;
constexpr int kPanelEntry = 99;
constexpr int kBarEntry = 100;
constexpr int kHeadEntry = 101;
constexpr int kMarkEntry = 102;
constexpr int kStarLightEntry = 103;
constexpr engine::Vec2 kStarLightPosition{21, 18};
constexpr int kStarLightLastFrame = 130;
// The head marker stays hidden while the bar is too short to carry it.
constexpr float kHeadShowPercent = 5.0f;
constexpr float kHeadOffset = 2.0f;

// Weak, so the last bound bar can be destroyed with its scene and getInstance then gives null.
std::weak_ptr<engine::Node> current;

// Place of mark i on the bar, with the third star's score as 100 percent: scores 100, 250 and 500
// give 20, 50 and 100.
float markPercent(std::size_t i) {
    const auto& s = LevelDataManager::starScore;
    return static_cast<float>(s[i]) / static_cast<float>(s[2]) * 100.0f;
}

} // namespace

int ItemLevelStarProgress::score = 0;
int ItemLevelStarProgress::starsCount = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    ItemLevelStarProgress::score = 0;
    ItemLevelStarProgress::starsCount = 0;
    current.reset();
});
} // namespace

ItemLevelStarProgress* ItemLevelStarProgress::getInstance() {
    // The lock ends with this statement, so the pointer lasts only as long as the scene holds the
    // bar.
    return static_cast<ItemLevelStarProgress*>(current.lock().get());
}

std::shared_ptr<ItemLevelStarProgress> ItemLevelStarProgress::create() {
    auto bar = std::make_shared<ItemLevelStarProgress>();
    bar->init();
    return bar;
}

bool ItemLevelStarProgress::init() {
    return true;
}

void ItemLevelStarProgress::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    current = self();
    score = 0;
    starsCount = 0;
    root_ = layoutRoot;
    timeline_ = runLayoutTimeline(layoutRoot, kTimelineEntry);
    holder->addChild(self());
    engine::Node* panel = childByEntry(layoutRoot, kPanelEntry);
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(panel, kBarEntry));
    if (bar_) {
        bar_->setPercent(0.0f);
    }
    head_ = childByEntry(panel, kHeadEntry);
    const auto& s = LevelDataManager::starScore;
    const std::string markPrefix = getEncString(kMarkEntry);
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        marks_[i] = panel ? panel->getChildByName(markPrefix + std::to_string(i + 1)) : nullptr;
        if (marks_[i]) {
            // Cut to a whole point: scores 100, 250 and 500 over a span of 198 put the marks at
            // 39, 99 and 198.
            marks_[i]->setPositionX(
                static_cast<float>(static_cast<int>(static_cast<float>(s[i]) / s[2] * kMarkSpan)));
        }
    }
    if (head_) {
        head_->setPositionX(0.0f);
        head_->setVisible(false);
    }
    scheduleUpdate();
}

void ItemLevelStarProgress::addScore(int n) {
    score += n;
}

void ItemLevelStarProgress::updateStars() {
    const auto& s = LevelDataManager::starScore;
    // The highest star is tested first, so the first hit is the full count. Below the first score
    // starsCount stays as it was.
    for (int i = 2; i >= 0; --i) {
        if (score >= s[static_cast<std::size_t>(i)]) {
            starsCount = i + 1;
            return;
        }
    }
}

int ItemLevelStarProgress::getStars() {
    return starsCount;
}

void ItemLevelStarProgress::reset() {
    score = 0;
    starsCount = 0;
    if (bar_) {
        bar_->setPercent(0.0f);
    }
    if (head_) {
        head_->setVisible(false);
        head_->setPositionX(-kHeadOffset);
    }
    for (engine::Node* mark : marks_) {
        if (mark) {
            // The lights are removed by name, so a replay can light each mark again without
            // stacking a second one on it.
            mark->removeChildByName(kStarLightName);
        }
    }
}

void ItemLevelStarProgress::update(float dt) {
    if (!bar_) {
        return;
    }
    const float target = static_cast<float>(score) / LevelDataManager::starScore[2] * 100.0f;
    const float p = bar_->getPercent();
    if (!(p < target)) {
        return;
    }
    if (head_ && target > kHeadShowPercent) {
        head_->setVisible(true);
    }
    // At 20 percent a second an empty bar needs five seconds to fill.
    const float np = p + dt * kFillPercentPerSecond;
    bar_->setPercent(np);
    if (head_) {
        const float width = bar_->getContentSize().width;
        head_->setPositionX(static_cast<float>(static_cast<int>(np / 100.0f * width)) +
                            kHeadOffset);
    }
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const float mark = markPercent(i);
        // The range excludes p and includes np, so a mark met exactly at the end of one frame is
        // not lit again in the next. A mark at 50 lights in the step from 49.9 to 50.2.
        if (!(mark > p && mark <= np)) {
            continue;
        }
        playSound("qx_com_screen");
        if (marks_[i]) {
            std::shared_ptr<engine::Node> light = engine::loadLayout(getEncString(kStarLightEntry));
            if (light) {
                light->setPosition(kStarLightPosition);
                marks_[i]->addChild(light, 0, kStarLightName);
                if (auto tl = engine::loadTimeline(getEncString(kStarLightEntry))) {
                    light->runAction(tl);
                    tl->gotoFrameAndPlay(0, kStarLightLastFrame, false);
                }
            }
        }
        // updateStars may already have set a higher count from the score; passing a lower mark
        // must not reduce it.
        starsCount = std::max(starsCount, static_cast<int>(i) + 1);
    }
}
