/*
 * Credits the tickets of the won level to the event, then plays that gain on a 10-ticket bar. The
 * bar's figures are worked out from the stored total before the credit, so the animation only
 * replays a change that is already saved. Marker, bar and number label run as separate action
 * sequences behind one shared start delay, and a closing callback writes the exact end values.
 */
#include "events/offers/express/LayerTreasureExpressTicketsWon.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/express/NodeExpressTicketCounter.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3533;
constexpr const char* kTable = "display_treasure_express.csv";
constexpr int kTitleRow = 0;
constexpr int kOpenEnd = 275;

// Maps a bar percentage to an x inside the bar, whose child the marker is: 50 percent gives 111 of
// the 222 width.
float markerX(float percent) {
    return percent / 100.0f * LayerTreasureExpressTicketsWon::kBarWidth;
}

// Shows only the part of the total that has not yet made up a full spin: 37 tickets read "7/10"
// and 30 read "0/10".
std::string progressText(int tickets) {
    return std::to_string(tickets % kExpressSpinCost) + "/" + std::to_string(kExpressSpinCost);
}

} // namespace

// Both arguments are ignored. With no time left, init never runs, so the level's count is neither
// credited nor zeroed here.
std::shared_ptr<engine::Node> LayerTreasureExpressTicketsWon::createForLevelWin(int, int) {
    if (LayerTreasureExpress::getLeftTime() <= 0) {
        return nullptr;
    }
    return create();
}

std::shared_ptr<LayerTreasureExpressTicketsWon> LayerTreasureExpressTicketsWon::create() {
    auto panel = std::make_shared<LayerTreasureExpressTicketsWon>();
    panel->init();
    return panel;
}

void LayerTreasureExpressTicketsWon::init() {
    // Must come before addTickets: the stored total is the bar's starting point, and read
    // afterwards it would already hold the gain.
    const ExpressTicketBar run =
        expressTicketBar(LayerTreasureExpress::getTickets(), NodeExpressTicketCounter::count);
    // The only place where the tiles' tickets reach the event; taken from the level's count so
    // that a column built again cannot pay them twice.
    LayerTreasureExpress::addTickets(run.after - run.before);
    NodeExpressTicketCounter::count = 0;

    const std::string path = getEncString(kLayoutEntry);
    std::shared_ptr<engine::Node> layout = engine::loadLayout(path);
    // The tickets are stored by now, so a layout that fails to load costs only the display.
    if (!layout) {
        return;
    }
    addChild(layout);
    if (std::shared_ptr<engine::Timeline> timeline = engine::loadTimeline(path)) {
        layout->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kOpenEnd, false);
    }
    progress_ = layout->getChildByName<engine::Text>("progress");
    bar_ = layout->getChildByName<engine::LoadingBar>("bar");
    marker_ = bar_ ? bar_->getChildByName("marker") : nullptr;
    badge_ = layout->getChildByName("badge");
    setTextFitted(layout->getChildByName<engine::Text>("title"),
                  CsvTextTable::getString(kTable, kTitleRow));
    if (badge_) {
        // The badge counts whole spins, so it stays hidden up to 9 tickets and shows 1 from 10.
        badge_->setVisible(run.before > 9);
        setTextFitted(textChild(badge_), std::to_string(run.before / kExpressSpinCost));
    }
    setTextFitted(progress_, progressText(run.before));
    if (bar_) {
        bar_->setPercent(run.fromPercent);
    }
    if (marker_) {
        marker_->setPositionX(markerX(run.fromPercent));
    }
    if (!run.moves) {
        return;
    }
    // MoveTo and Place set both coordinates, so the marker's own height is passed along to keep it
    // level.
    const float y = marker_ ? marker_->getPosition().y : 0.0f;
    const int after = run.after;
    auto finish = engine::CallFunc::create([this, after] { setFinal(after); });
    engine::Sequence::Actions markerSteps{engine::DelayTime::create(kStartDelay)};
    engine::Sequence::Actions barSteps{engine::DelayTime::create(kStartDelay)};
    if (!run.laps) {
        runLabel(run.fromPercent, run.toPercent);
        markerSteps.push_back(engine::MoveTo::create(1.0f, {markerX(run.toPercent), y}));
        barSteps.push_back(engine::ProgressTo::create(1.0f, run.toPercent));
    } else {
        // On a lap the label counts only up to the full bar; the finish callback then writes the
        // remainder.
        runLabel(run.fromPercent, 100.0f);
        markerSteps.push_back(engine::MoveTo::create(run.firstSeconds, {kBarWidth, y}));
        // Jumps back to the left edge for the second leg, as ProgressFromTo does for the bar by
        // starting at 0.
        markerSteps.push_back(engine::Place::create({0.0f, y}));
        markerSteps.push_back(
            engine::MoveTo::create(run.secondSeconds, {markerX(run.toPercent), y}));
        barSteps.push_back(engine::ProgressTo::create(run.firstSeconds, 100.0f));
        barSteps.push_back(engine::ProgressFromTo::create(run.secondSeconds, 0.0f, run.toPercent));
    }
    // Placed last so that the final text and badge appear once the bar has stopped.
    barSteps.push_back(finish);
    if (marker_) {
        marker_->runAction(engine::Sequence::create(markerSteps));
    }
    if (bar_) {
        bar_->runAction(engine::Sequence::create(barSteps));
    } else {
        // Without a bar the panel itself carries the sequence, because the finish callback sits at
        // its end.
        runAction(engine::Sequence::create(barSteps));
    }
}

void LayerTreasureExpressTicketsWon::runLabel(float from, float to) {
    if (!progress_) {
        return;
    }
    // The label's tag serves as the step counter, so it has to start at 0; each step raises it by
    // one, up to 20.
    progress_->setTag(0);
    engine::Text* label = progress_;
    auto step = engine::CallFunc::create([label, from, to] {
        const int k = label->getTag() + 1;
        label->setTag(k);
        // Linear steps, cut down to whole tickets: from 30 to 70 percent, step 10 gives 50 and
        // shows "5/10".
        const float percent = from + (to - from) * static_cast<float>(k) / kLabelSteps;
        label->setString(std::to_string(static_cast<int>(percent / 10.0f)) + "/" +
                         std::to_string(kExpressSpinCost));
    });
    label->runAction(engine::Sequence::create(
        engine::DelayTime::create(kStartDelay),
        engine::Repeat::create(
            engine::Sequence::create(engine::DelayTime::create(1.0f / 21.0f), step),
            static_cast<unsigned>(kLabelSteps))));
}

void LayerTreasureExpressTicketsWon::setFinal(int tickets) {
    if (badge_) {
        badge_->setVisible(tickets > 9);
        setTextFitted(textChild(badge_), std::to_string(tickets / kExpressSpinCost));
    }
    if (progress_) {
        // The label's 20 steps of 1/21 second take the same time however short the bar's leg is,
        // so a late step could otherwise overwrite the final text.
        progress_->stopAllActions();
    }
    setTextFitted(progress_, progressText(tickets));
}
