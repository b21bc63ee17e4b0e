/*
 * Shows the monthly quest's progress, VIP marker and number of claimable rewards on an icon, and
 * requests the quest layer when tapped. bindNode() loads the layout and keeps pointers to its
 * parts, and refreshView() fills them from stored state. A claim in the quest screen posts
 * "update_monthly_icon", which leads back to refreshView(). Parts the layout lacks stay null and
 * are skipped.
 */
#include "events/progression/monthlyquest/MonthlyQuestIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {

constexpr int kIconLayoutEntry = 3589;
constexpr int kCompleteRow = 142;
constexpr int kLoopStart = 1;
constexpr int kLoopEnd = 221;
constexpr float kLockedButtonY = -10.0f;
constexpr engine::Color3B kLockedTint{200, 200, 200};

} // namespace

std::shared_ptr<MonthlyQuestIcon> MonthlyQuestIcon::create() {
    return std::make_shared<MonthlyQuestIcon>();
}

MonthlyQuestIcon::MonthlyQuestIcon() : NodeEventIcon("MonthlyQuestIcon", {}) {
    engine::NotificationCenter::getInstance().addObserver(this, "update_monthly_icon",
                                                          [this] { onRefreshNotice(); });
}

MonthlyQuestIcon::~MonthlyQuestIcon() {
    // The observer's callback captures this, so it has to be removed before the object is gone.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void MonthlyQuestIcon::bindNode(engine::Node* iconNode, engine::Node* parent) {
    // Runs first so that a quest left from an earlier month is reset before its progress is drawn.
    LayerMonthlyQuest::checkMonth();
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            button_ = layout->getChildByName<engine::Widget>("btn");
            // The parts are looked up under the button when there is one, otherwise directly under
            // the layout.
            engine::Node* holder = button_ ? static_cast<engine::Node*>(button_) : layout.get();
            badge_ = holder->getChildByName("badge");
            progress_ = holder->getChildByName("progress");
            bar_ = progress_ ? progress_->getChildByName<engine::LoadingBar>("bar") : nullptr;
            progressText_ = progress_ ? textChild(progress_) : nullptr;
            vipMarker_ = holder->getChildByName("vip");
            timeline_ = engine::loadTimeline(path);
            if (timeline_) {
                layout->runAction(timeline_);
                timeline_->gotoFrameAndPause(0);
            }
            bindWidgetTouch(button_, shared_from_this(),
                            [this](engine::Widget* pressed, engine::TouchEventType type) {
                                // The press look follows every touch phase, while the tap itself
                                // counts only on release.
                                applyButtonPressLook(pressed, type);
                                if (type == engine::TouchEventType::Ended) {
                                    onTap();
                                }
                            });
        }
        // The locked look is applied at binding only; refreshView() does not take it back when the
        // unlock level is reached later.
        if (!LayerMonthlyQuest::isUnlocked()) {
            iconNode->setColor(kLockedTint);
            if (button_) {
                button_->setEnabled(false);
                button_->setPositionY(kLockedButtonY);
            }
            if (progress_) {
                progress_->setVisible(false);
            }
        }
    }
    NodeEventIcon::bindNode(iconNode, parent);
}

bool MonthlyQuestIcon::shouldShow() const {
    // Shown below the unlock level too, disabled.
    return true;
}

void MonthlyQuestIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int inTier = LayerMonthlyQuest::getFinished() % LayerMonthlyQuest::kLevelsPerTier;
    if (bar_) {
        bar_->setPercent(static_cast<float>(inTier) * 10.0f);
    }
    int month = getStoredInt("monthly_index", 0);
    // 0 means that no month is stored yet. The current one is saved here, so a plain refresh can
    // write to the store.
    if (month == 0) {
        month = currentMonth();
        setStoredInt("monthly_index", month);
    }
    if (progressText_) {
        // Compares the player's level, not the monthly count: for month 3 the limit is 800, so
        // level 801 shows the complete text and level 800 still shows the counter. The 64-bit
        // product cannot overflow for any stored month.
        const bool complete = int64_t{200} * month + 200 < LevelDataManager::getLevel();
        progressText_->setString(complete ? getStringById(kCompleteRow)
                                          : std::to_string(inTier) + "/10");
    }
    if (vipMarker_) {
        vipMarker_->setVisible(LayerMonthlyQuest::isVip());
    }
    // Also reloads the static claimed flags, so the badge follows the store.
    const int claimable = LayerMonthlyQuest::getClaimableCount();
    if (badge_) {
        badge_->setVisible(claimable > 0);
        if (engine::Text* text = textChild(badge_)) {
            text->setString(std::to_string(claimable));
        }
    }
    if (!timeline_) {
        return;
    }
    // With nothing to claim the animation rests at frame 0. Otherwise it loops, and a loop already
    // running is left alone, so frequent refreshes do not throw it back to its first frame.
    if (claimable < 1) {
        timeline_->gotoFrameAndPause(0);
    } else if (!timeline_->isPlaying() || !timeline_->isLooping()) {
        timeline_->gotoFrameAndPlay(kLoopStart, kLoopEnd, true);
    }
}

void MonthlyQuestIcon::onRefreshNotice() {
    refreshView();
}

void MonthlyQuestIcon::onTap() {
    // Checks the level again at the tap, independently of the button's disabled state set in
    // bindNode().
    if (!LayerMonthlyQuest::isUnlocked()) {
        return;
    }
    playSound(PopupBase::kClickSound);
    SceneHome::requestLayer(kLayerMonthlyQuest);
}
