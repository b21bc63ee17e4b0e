#pragma once

// One card of the magic pair board. The node stays at the board's origin and runs the card's slot
// of the stage layout: its timeline (deal, turn up, turn down, matched), its button and its face.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Sprite;
class Timeline;
} // namespace engine

class LayerMagicPairGame;

class NodeMagicPairCard : public engine::Node {
public:
    static constexpr int kKinds = 15;
    // The card timeline's segments.
    static constexpr int kBackFrame = 1;
    static constexpr int kDealEnd = 31;
    static constexpr int kFaceUpEnd = 76;
    static constexpr int kFaceDownStart = 90;
    static constexpr int kFaceDownEnd = 135;
    static constexpr int kMatchedStart = 151;
    static constexpr int kMatchedEnd = 189;

    static std::shared_ptr<NodeMagicPairCard> create();
    /// Runs the card timeline on slot at its back frame, joins the board and takes the slot's
    /// button touches.
    void bindNode(engine::Node* slot, LayerMagicPairGame* board, int index);
    /// Shows the face of the card's kind (a kind above 14 keeps the picture).
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    void turnFaceUp();
    void turnFaceDown();
    void showBack();
    /// Matched: the slot jumps off to the side of dir (-1 or +1), turning and fading, and goes.
    void flyOff(int dir);

    int kind = 0;
    bool faceUp = false;
    int getIndex() const { return index_; }
    /// The slot and its button and face; null once the slot flew off and went.
    engine::Node* getSlot() const { return slot_.lock().get(); }
    engine::Widget* getButton() const { return button_.lock().get(); }
    engine::Sprite* getFace() const { return face_.lock().get(); }
    engine::Timeline* getTimeline() const { return timeline_.get(); }

private:
    // The slot belongs to the stage layout, which frees it when it has flown off.
    std::weak_ptr<engine::Node> slot_;
    std::weak_ptr<engine::Widget> button_;
    std::weak_ptr<engine::Sprite> face_;
    std::shared_ptr<engine::Timeline> timeline_;
    std::weak_ptr<engine::Node> board_;
    int index_ = 0;
};
