/*
 * Binds a board position to a row layout and draws it from LayerTournament's static functions.
 * bindNode writes the place number once and keeps raw pointers to the other children; refreshView
 * rewrites those at every call, skipping a child the layout lacks. The row node is not owned here,
 * so it must outlive any refresh.
 */
#include "events/progression/tournament/NodeTournamentRow.h"

#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/progression/tournament/LayerTournament.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <string>

namespace {
constexpr int kRowLayoutEntry = 3581;
// Positions 0 to 9, places 1 to 10, show their reward.
constexpr int kRewardedRanks = 10;

engine::Text* textNamed(engine::Node* parent, const char* name) {
    // A null parent answers null, so a row without a reward node gets a null reward text too.
    return parent ? parent->getChildByName<engine::Text>(name) : nullptr;
}
} // namespace

std::shared_ptr<NodeTournamentRow> NodeTournamentRow::create() {
    return std::make_shared<NodeTournamentRow>();
}

void NodeTournamentRow::bindNode(engine::Node* rowNode, engine::Node* holder, int position) {
    position_ = position;
    row_ = rowNode;
    if (holder) {
        // Joining the holder comes before the row check: a null row at the first bind still leaves
        // this controller in the tree, with nothing to draw.
        holder->addChild(self());
    }
    if (!row_) {
        return;
    }
    timeline_ = engine::loadTimeline(getEncString(kRowLayoutEntry));
    if (timeline_) {
        row_->runAction(timeline_);
        timeline_->gotoFrameAndPlay(0, false);
    }
    if (engine::Text* rank = textNamed(row_, "rank")) {
        rank->setString(std::to_string(position + 1));
    }
    name_ = textNamed(row_, "name");
    reward_ = row_->getChildByName("reward");
    rewardText_ = textNamed(reward_, "Text");
    stars_ = textNamed(row_, "stars");
    highlight_ = row_->getChildByName("highlight");
    refreshView();
}

void NodeTournamentRow::refreshView() {
    if (highlight_) {
        highlight_->setVisible(position_ == LayerTournament::getPlayerRank());
    }
    if (name_) {
        setTextFitted(name_, LayerTournament::getEntryName(position_));
    }
    if (reward_) {
        reward_->setVisible(position_ >= 0 && position_ < kRewardedRanks);
    }
    if (rewardText_) {
        rewardText_->setString(
            CsvTextTable::formatThousands(LayerTournament::getRankReward(position_)));
    }
    if (stars_) {
        stars_->setString(std::to_string(LayerTournament::getOpponentStars(position_)));
    }
}
