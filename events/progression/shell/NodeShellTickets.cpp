/*
 * Awards one shell ticket and animates a bar from the previous count to the new one.
 * createForColumn() stores the ticket first, then init() draws the starting state and schedules
 * update(), which advances the fill until it is complete. The drawing rereads the stored count on
 * every frame.
 */
#include "events/progression/shell/NodeShellTickets.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kLayoutEntry = 3559;
constexpr int kTimelineEnd = 275;
constexpr int kTitleRow = 254;
constexpr float kFillPerSecond = 0.5f;

} // namespace

std::shared_ptr<NodeShellTickets> NodeShellTickets::create() {
    auto bar = std::make_shared<NodeShellTickets>();
    bar->init();
    return bar;
}

std::shared_ptr<engine::Node> NodeShellTickets::createForColumn(int /*stars*/, int /*place*/) {
    // No ticket is given and no bar is made once the event has ended or 10 tickets are held.
    if (LayerShellEvent::getLeftTime() < 1 || LayerShellEvent::getTickets() > 9) {
        return nullptr;
    }
    // Must come before create(), because show() treats the stored count as already including this
    // ticket.
    LayerShellEvent::addTickets(1);
    return create();
}

void NodeShellTickets::init() {
    const std::string path = getEncString(kLayoutEntry);
    if (std::shared_ptr<engine::Node> root = engine::loadLayout(path)) {
        addChild(root);
        timeline_ = engine::loadTimeline(path);
        if (timeline_) {
            root->runAction(timeline_);
            timeline_->gotoFrameAndPlay(0, kTimelineEnd, false);
        }
        if (engine::Node* panel = root->getChildByName("panel")) {
            setTextById(panel->getChildByName<engine::Text>("title"), kTitleRow);
            count_ = panel->getChildByName<engine::Text>("count");
            bar_ = panel->getChildByName<engine::LoadingBar>("bar");
            full_ = panel->getChildByName("full");
            marker_ = panel->getChildByName("marker");
        }
    }
    progress_ = 0.0f;
    // Draws the old count at once, before the first update.
    show(0.0f);
    scheduleUpdate();
}

void NodeShellTickets::show(float fill) {
    const int t = getStoredInt("shell_ticket", 10);
    if (full_) {
        full_->setVisible(t >= 10);
    }
    // The count before this level's ticket, filled towards the one after it.
    const int h = t < 10 ? t - 1 : 9;
    if (count_) {
        count_->setString(std::to_string(h + static_cast<int>(std::floor(fill))) + "/10");
    }
    const float percent = (fill + static_cast<float>(h)) / 10.0f * 100.0f;
    if (bar_) {
        bar_->setPercent(percent);
    }
    if (marker_) {
        marker_->setPositionX(percent / 100.0f * kBarLength);
    }
}

void NodeShellTickets::update(float dt) {
    progress_ += dt * kFillPerSecond;
    // At 0.5 per second the fill takes about two seconds. The test precedes the clamp, since
    // afterwards progress_ can never exceed 1; the clamp stops a long frame from overshooting the
    // new count.
    const bool done = progress_ > 1.0f;
    progress_ = std::min(progress_, 1.0f);
    show(progress_);
    if (done) {
        unscheduleUpdate();
    }
}
