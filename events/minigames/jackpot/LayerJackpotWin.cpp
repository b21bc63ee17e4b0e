/*
 * Shows a won level's ticket arriving on the jackpot bar. create() credits the ticket first, then
 * init() reads the count it starts from, and update() moves the bar one ticket further each frame
 * until it unschedules itself. Separately, a delayed closingStep() trades five tickets for a free
 * drop. The two overlap, so the drawing works from the remembered start count and not from the
 * store.
 */
#include "events/minigames/jackpot/LayerJackpotWin.h"

#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/jackpot/JackpotRules.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kLayoutEntry = 3338;
constexpr int kTitleEntry = 3302;
constexpr int kTicketTextEntry = 3339;
constexpr int kBarEntry = 3340;
constexpr int kMarkerEntry = 3341;
constexpr int kBadgeEntry = 3336;
constexpr int kBadgeTextEntry = 3337;
constexpr int kTitleRow = 319;
constexpr int kTimelineEnd = 275;
constexpr float kFillRate = 0.5f;
constexpr const char* kUpdateKey = "jackpot_win_update";

// The tickets the bar starts from: one below the stored count (the won level's is on its way).
int startCount() {
    // The level's ticket is already stored: 3 stored starts the bar at 2, and 5 or more starts it
    // at 4. An empty store would give -1 and is raised to 0.
    const int stored = getStoredInt("jackpot_ticket", 0);
    return std::max(stored < kJackpotTicketCap ? stored - 1 : kJackpotTicketCap - 1, 0);
}

} // namespace

std::shared_ptr<engine::Node> LayerJackpotWin::create(int /*stars*/, int place) {
    if (SceneJackpot::getLeftTime() < 1) {
        return nullptr;
    }
    // Must come before createWidget(), whose init() takes one off the stored count to find the
    // bar's start.
    SceneJackpot::addTickets(1);
    auto widget = createWidget();
    auto* raw = widget.get();
    runAfterDelay(
        raw, [raw] { raw->closingStep(); }, closingDelay(place));
    return widget;
}

std::shared_ptr<LayerJackpotWin> LayerJackpotWin::createWidget() {
    auto widget = std::make_shared<LayerJackpotWin>();
    widget->init();
    return widget;
}

float LayerJackpotWin::closingDelay(int place) {
    // The panel at place 0 closes after 1.88 s, each further place 0.2 s later. At place 0 that is
    // before the two-second fill has ended.
    return static_cast<float>(place + 1) * 0.2f + 0.78333f + 0.9f;
}

bool LayerJackpotWin::init() {
    setContentSize({});
    auto root = engine::loadLayout(getEncString(kLayoutEntry));
    if (root) {
        addChild(root);
        if (auto timeline = runLayoutTimeline(root.get(), kLayoutEntry)) {
            timeline->gotoFrameAndPlay(0, kTimelineEnd, false);
        }
        titleText_ = dynamic_cast<engine::Text*>(childByEntry(root.get(), kTitleEntry));
        ticketText_ = dynamic_cast<engine::Text*>(childByEntry(root.get(), kTicketTextEntry));
        bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(root.get(), kBarEntry));
        marker_ = childByEntry(root.get(), kMarkerEntry);
        badge_ = childByEntry(root.get(), kBadgeEntry);
        badgeText_ = dynamic_cast<engine::Text*>(childByEntry(badge_, kBadgeTextEntry));
    }
    applyLanguage();
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
    return true;
}

void LayerJackpotWin::applyLanguage() {
    if (titleText_) {
        setTextById(titleText_, kTitleRow);
    }
    if (badge_) {
        badge_->setVisible(SceneJackpot::getFreeDrops() >= 1);
    }
    // Kept for the whole fill: the closing step may clear the tickets before the fill ends.
    startCount_ = startCount();
    const int c = startCount_;
    if (ticketText_) {
        ticketText_->setString(std::to_string(c) + "/5");
    }
    // Two tickets give 40 percent, which puts the marker at 88.8 of the 222 long track.
    const float percent = static_cast<float>(c) / 5.0f * 100.0f;
    if (bar_) {
        bar_->setPercent(percent);
    }
    if (marker_) {
        marker_->setPositionX(percent / 100.0f * kTrackWidth);
    }
}

void LayerJackpotWin::update(float dt) {
    progress_ += dt * kFillRate;
    // The last step is cut to exactly 1, so the final show() draws a whole ticket and the bar
    // doesn't run past it.
    if (progress_ > 1.0f) {
        unschedule(kUpdateKey);
        progress_ = 1.0f;
    }
    show(progress_);
}

void LayerJackpotWin::show(float p) {
    const int drops = SceneJackpot::getFreeDrops();
    if (badgeText_) {
        badgeText_->setString(std::to_string(drops));
    }
    if (badge_) {
        badge_->setVisible(drops >= 1);
    }
    const int c = startCount_;
    if (ticketText_) {
        // The cast drops the fraction, so the text keeps the old count during the fill and jumps
        // by one when p reaches 1.
        ticketText_->setString(std::to_string(c + static_cast<int>(p)) + "/5");
    }
    const float percent = (p + static_cast<float>(c)) / 5.0f * 100.0f;
    if (bar_) {
        bar_->setPercent(percent);
    }
    if (marker_) {
        marker_->setPositionX(percent / 100.0f * kTrackWidth);
    }
}

void LayerJackpotWin::closingStep() {
    if (SceneJackpot::getTickets() < kJackpotTicketCap) {
        return;
    }
    // The new drop and the cleared tickets are stored as one batch, so the tickets can't be
    // exchanged a second time.
    engine::KeyValueStore::instance().batch([this] {
        SceneJackpot::addFreeDrops(1);
        // A zero step redraws the badge with the new drop without moving the bar on.
        update(0.0f);
        SceneJackpot::addTickets(-SceneJackpot::getTickets());
    });
}
