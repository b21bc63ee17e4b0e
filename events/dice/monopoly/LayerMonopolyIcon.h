#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

// Shows while the monopoly runs, with its countdown and the dice waiting (held dice plus the dice
// the tickets will become), and opens the board on the holder.
class LayerMonopolyIcon : public NodeEventIcon {
public:
    static std::shared_ptr<LayerMonopolyIcon> create();
    LayerMonopolyIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;

protected:
    void onTap() override;

private:
    engine::Node* holder_ = nullptr;
    engine::Node* diceBadge_ = nullptr;
    engine::Text* diceText_ = nullptr;
    engine::Text* countdown_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
