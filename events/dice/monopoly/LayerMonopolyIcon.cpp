/*
 * Puts the monopoly's icon on screen and opens the board when it is tapped. bindNode() loads the
 * layout and keeps pointers into it, refreshView() redraws the badge and countdown from
 * LayerMonopoly's static counters, and onTap() adds the board to the holder saved at binding.
 */
#include "events/dice/monopoly/LayerMonopolyIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {
constexpr int kIconLayoutEntry = 3540;
} // namespace

std::shared_ptr<LayerMonopolyIcon> LayerMonopolyIcon::create() {
    return std::make_shared<LayerMonopolyIcon>();
}

LayerMonopolyIcon::LayerMonopolyIcon()
    : NodeEventIcon("LayerMonopolyIcon",
                    {&LayerMonopoly::getLeftTime, 1, LayerMonopoly::kRunLength + 1}) {}

void LayerMonopolyIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    holder_ = holder;
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        // If the layout does not load, the pointers stay null and refreshView() skips those parts.
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            diceBadge_ = layout->getChildByName("dice_badge");
            diceText_ = textChild(diceBadge_);
            countdown_ = textChild(layout->getChildByName("countdown"));
            timeline_ = runLayoutTimeline(layout.get(), kIconLayoutEntry);
        }
    }
    // The base is bound last, when the pointers that refreshView() reads are already set.
    NodeEventIcon::bindNode(iconNode, holder);
}

void LayerMonopolyIcon::refreshView() {
    NodeEventIcon::refreshView();
    // Tickets count before the board converts them: 1 die and 25 tickets show 7, as 25 holds two
    // rounds of 12.
    const int dice = diceWaiting(LayerMonopoly::getDiceCount(), LayerMonopoly::getTickets());
    if (diceBadge_) {
        diceBadge_->setVisible(dice > 0);
    }
    if (diceText_) {
        setTextFitted(diceText_, std::to_string(dice));
    }
    if (countdown_) {
        // A run that is over counts as zero rather than a negative countdown.
        setTextFitted(countdown_, formatCountdown(std::max(LayerMonopoly::getLeftTime(), 0)));
    }
}

void LayerMonopolyIcon::onTap() {
    playSound(PopupBase::kClickSound);
    // One board at a time: a board the arrival queue opened is the same node name.
    if (!holder_ || holder_->getChildByName(LayerMonopoly::kNodeName)) {
        return;
    }
    // The name given here is what the check above finds on the next tap.
    holder_->addChild(std::make_shared<LayerMonopoly>(), 0, LayerMonopoly::kNodeName);
}
