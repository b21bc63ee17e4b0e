/*
 * Draws the wish wheel's event icon and opens the wheel on a tap. bindNode loads the layout and
 * keeps pointers to its parts, refreshView fills them from the wheel's time left and ticket count,
 * and onTap adds the wheel beside the icon. A missing layout or part leaves its pointer null, and
 * refreshView passes over it.
 */
#include "events/minigames/wishwheel/WishWheelIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/minigames/wishwheel/WishWheelRules.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kIconLayoutEntry = 3488;
constexpr const char* kSalesTable = "display_sales.csv";
constexpr int kLabelRow = 13;
constexpr int kLoopStart = 1;
constexpr int kLoopEnd = 120;
} // namespace

std::shared_ptr<WishWheelIcon> WishWheelIcon::create() {
    return std::make_shared<WishWheelIcon>();
}

WishWheelIcon::WishWheelIcon()
    : NodeEventIcon("WishWheelIcon",
                    {&LayerWishWheel::getLeftTime, 0, LayerWishWheel::kRunLength + 1}) {}

// The layout's parts are looked up before the base class binds, so they are already in place for
// whatever the base call sets off.
void WishWheelIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            countdown_ = textChild(layout->getChildByName("countdown"));
            badge_ = layout->getChildByName("badge");
            textLabel_ = layout->getChildByName("label_text");
            pictureLabel_ = layout->getChildByName("label_pic");
            setTextFitted(dynamic_cast<engine::Text*>(textLabel_),
                          CsvTextTable::getString(kSalesTable, kLabelRow));
            timeline_ = engine::loadTimeline(path);
            if (timeline_) {
                layout->runAction(timeline_);
                // Frame 0 to 0 without looping is the rest state that refreshView tests for.
                timeline_->gotoFrameAndPlay(0, 0, false);
            }
        }
    }
    NodeEventIcon::bindNode(iconNode, holder);
}

void WishWheelIcon::refreshView() {
    NodeEventIcon::refreshView();
    const bool english = getLanguageIndex() == 0;
    if (pictureLabel_) {
        pictureLabel_->setVisible(english);
    }
    if (countdown_) {
        setTextFitted(countdown_, formatCountdown(std::max(LayerWishWheel::getLeftTime(), 0)));
    }
    const int tickets = LayerWishWheel::getTickets();
    // With 10 tickets to a spin, 9 tickets hide the badge, 10 show 1 and 27 show 2.
    const bool spins = tickets >= wishwheel::kTicketsPerSpin;
    // Below one spin the text label hides in every language.
    if (textLabel_) {
        textLabel_->setVisible(!english && spins);
    }
    if (badge_) {
        badge_->setVisible(spins);
        if (engine::Text* count = textChild(badge_); spins && count) {
            count->setString(std::to_string(tickets / wishwheel::kTicketsPerSpin));
        }
    }
    if (!timeline_) {
        return;
    }
    // The timeline is touched only when the state changes; starting the loop at each refresh would
    // throw it back to frame 1 every time.
    const bool atRest = timeline_->getCurrentFrame() == 0 && !timeline_->isLooping();
    if (spins && atRest) {
        timeline_->gotoFrameAndPlay(kLoopStart, kLoopEnd, true);
    } else if (!spins && !atRest) {
        timeline_->gotoFrameAndPlay(0, 0, false);
    }
}

void WishWheelIcon::onTap() {
    engine::Node* parent = getParent();
    const std::string name = getEncString(LayerWishWheel::kNameEntry);
    // The wheel is added under a fixed name, so a second tap finds the open one and adds no other.
    if (parent && !parent->getChildByName(name)) {
        parent->addChild(std::make_shared<LayerWishWheel>(), 0, name);
    }
}
