#pragma once

// The home scene's tournament icon: shown while a run lasts, with its countdown and, from place
// 29 up, the player's place on a badge. A tap opens the board.

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class NodeTournamentIcon : public NodeEventIcon {
public:
    static std::shared_ptr<NodeTournamentIcon> create();
    NodeTournamentIcon();
    ~NodeTournamentIcon() override;
    /// Loads the opponents' stars when bound during a run, then binds as every event icon.
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;
    void onRefreshNotice();
    engine::Node* getRankBadge() const { return rankBadge_; }

protected:
    void onTap() override;

private:
    engine::Node* rankBadge_ = nullptr;
    engine::Text* rankText_ = nullptr;
    engine::Text* countdown_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
