/*
 * Draws the home scene's tournament icon from what LayerTournament's static functions answer,
 * keeping no figures of its own. bindNode loads the layout and looks up its children, refreshView
 * writes the countdown and the place into them, and a tap asks the home scene for the board layer.
 * The "update_monthly_icon" notification reaches the same redraw through onRefreshNotice, so its
 * sender needs no pointer to the icon.
 */
#include "events/progression/tournament/NodeTournamentIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/progression/tournament/LayerTournament.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {
constexpr int kIconLayoutEntry = 3583;
// Ranks count from 0: rank 28 is shown as place 29, and rank 29 hides the badge.
constexpr int kLastBadgeRank = 28;
} // namespace

std::shared_ptr<NodeTournamentIcon> NodeTournamentIcon::create() {
    return std::make_shared<NodeTournamentIcon>();
}

NodeTournamentIcon::NodeTournamentIcon()
    : NodeEventIcon("NodeTournamentIcon",
                    {&LayerTournament::getLeftTime, 1, LayerTournament::kRunLength + 1}) {
    engine::NotificationCenter::getInstance().addObserver(this, "update_monthly_icon",
                                                          [this] { onRefreshNotice(); });
}

NodeTournamentIcon::~NodeTournamentIcon() {
    // The observer's lambda holds a bare this; if it stayed registered, a later notification would
    // call into a destroyed icon.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void NodeTournamentIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    if (LayerTournament::getLeftTime() > 0) {
        LayerTournament::loadStars(false);
    }
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            rankBadge_ = layout->getChildByName("rank_badge");
            rankText_ = textChild(rankBadge_);
            countdown_ = textChild(layout->getChildByName("countdown"));
            timeline_ = engine::loadTimeline(path);
            if (timeline_) {
                layout->runAction(timeline_);
                timeline_->gotoFrameAndPlay(0, false);
            }
        }
    }
    // The base bind comes last, and also for a null iconNode; any redraw it makes finds the child
    // pointers already set.
    NodeEventIcon::bindNode(iconNode, holder);
}

void NodeTournamentIcon::refreshView() {
    NodeEventIcon::refreshView();
    if (countdown_) {
        setTextFitted(countdown_, formatCountdown(LayerTournament::getLeftTime()));
    }
    const int rank = LayerTournament::getPlayerRank();
    if (rankBadge_) {
        rankBadge_->setVisible(rank <= kLastBadgeRank);
    }
    if (rankText_ && rank <= kLastBadgeRank) {
        rankText_->setString(std::to_string(rank + 1));
    }
}

void NodeTournamentIcon::onRefreshNotice() {
    refreshView();
}

void NodeTournamentIcon::onTap() {
    playSound(PopupBase::kClickSound);
    SceneHome::requestLayer(kLayerTournament);
}
