#pragma once

// One row of the tournament board: the controller of a row layout at a board position.

#include "engine/Node.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class NodeTournamentRow : public engine::Node {
public:
    static std::shared_ptr<NodeTournamentRow> create();
    /// Adds itself to holder, runs the row's timeline and draws the entry at position.
    void bindNode(engine::Node* rowNode, engine::Node* holder, int position);
    void refreshView();
    int getPosition() const { return position_; }
    engine::Node* getRowNode() const { return row_; }

private:
    int position_ = 0;
    engine::Node* row_ = nullptr;
    engine::Text* name_ = nullptr;
    engine::Node* reward_ = nullptr;
    engine::Text* rewardText_ = nullptr;
    engine::Text* stars_ = nullptr;
    engine::Node* highlight_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
