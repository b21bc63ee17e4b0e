/*
 * Credits the level's tickets to the monkey run and shows the gain as a marker sliding along a
 * bar. init measures the progress before and after the credit, so the order of its steps matters:
 * the old state is drawn first, then the tickets are stored, then the marker moves and the numbers
 * follow. Creating the widget is what pays the tickets out, so one level must create it once.
 */
#include "events/minigames/monkeyrun/LayerMonkeyRunLevelWin.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/monkeyrun/ItemMonkeyRunTicket.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3479;
constexpr int kTitleRow = 349;
constexpr float kSlideDelay = 0.7f;
constexpr float kSlideSeconds = 1.0f;

// Stands in 1 for a next cost of 0, which keeps percentOf from dividing by zero and the text from
// reading "/0".
float nextCostOf(const MagicPairPlayable& p) {
    return p.nextCost == 0.0f ? 1.0f : p.nextCost;
}

// With 5 tickets left over and a next cost of 20 this gives 25.
float percentOf(const MagicPairPlayable& p) {
    return p.left / nextCostOf(p) * 100.0f;
}

} // namespace

std::shared_ptr<LayerMonkeyRunLevelWin> LayerMonkeyRunLevelWin::create() {
    auto widget = std::make_shared<LayerMonkeyRunLevelWin>();
    widget->init();
    return widget;
}

std::shared_ptr<engine::Node> LayerMonkeyRunLevelWin::createForColumn(int /*stars*/,
                                                                      int /*place*/) {
    // Returns before the widget exists, so a run that has ended gets neither a line nor a credit.
    if (LayerMonkeyRun::getLeftTime() <= 0) {
        return nullptr;
    }
    return create();
}

void LayerMonkeyRunLevelWin::init() {
    const std::string path = getEncString(kLayoutEntry);
    // If the layout fails to load, the marker, the badge and the text stay null and are skipped
    // below, while the tickets are still credited.
    if (std::shared_ptr<engine::Node> root = engine::loadLayout(path)) {
        addChild(root);
        timeline_ = engine::loadTimeline(path);
        if (timeline_) {
            root->runAction(timeline_);
            timeline_->gotoFrameAndPlay(0, timeline_->getDuration(), false);
        }
        setTextById(root->getChildByName<engine::Text>("title"), kTitleRow);
        marker_ = root->getChildByName("marker");
        ready_ = root->getChildByName("badge");
        leftText_ = root->getChildByName<engine::Text>("left");
    }
    // Must be read before addTickets, since both percentages come from the same stored tickets.
    oldPercent_ = percentOf(LayerMonkeyRun::getPlayableLevels());
    showProgress();
    if (marker_) {
        // The bar starts at x 0 and is 222 long, so 25 percent puts the marker at 55.5.
        marker_->setPositionX(oldPercent_ / 100.0f * kBarLength);
    }
    // A level without tickets leaves the store alone.
    if (ItemMonkeyRunTicket::count == 0) {
        newPercent_ = oldPercent_;
        return;
    }
    LayerMonkeyRun::addTickets(ItemMonkeyRunTicket::count);
    newPercent_ = percentOf(LayerMonkeyRun::getPlayableLevels());
    if (newPercent_ <= oldPercent_ || !marker_) {
        return;
    }
    // The numbers change when the marker arrives, 0.7 + 1.0 = 1.7 s after the start. The weak
    // pointer lets the callback notice that the widget has gone before it touches a member.
    std::weak_ptr<engine::Node> self = this->self();
    marker_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kSlideDelay),
        engine::MoveTo::create(kSlideSeconds,
                               {newPercent_ / 100.0f * kBarLength, marker_->getPositionY()}),
        engine::CallFunc::create([self, this] {
            if (self.lock()) {
                showProgress();
            }
        })));
}

// The ready mark, the playable stages and the tickets towards the next one, from the store.
void LayerMonkeyRunLevelWin::showProgress() {
    // The amounts are floats and are cut to whole numbers for display: 5 left of 20 reads "5/20".
    const MagicPairPlayable playable = LayerMonkeyRun::getPlayableLevels();
    if (ready_) {
        ready_->setVisible(LayerMonkeyRun::hasEnoughTickets());
        if (engine::Text* text = textChild(ready_)) {
            text->setString(std::to_string(static_cast<int>(playable.count)));
        }
    }
    if (leftText_) {
        leftText_->setString(std::to_string(static_cast<int>(playable.left)) + "/" +
                             std::to_string(static_cast<int>(nextCostOf(playable))));
    }
}
