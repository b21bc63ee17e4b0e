/*
 * Drives one card's slot in the stage layout: bindNode ties the card to slot, button and face,
 * touches go on to the board, and the board answers by calling the turning and flying methods. The
 * card lives as a child of the board while its visible parts belong to the layout, so they are
 * held weakly and looked up again at each use. Each movement plays one segment of the slot's
 * single timeline.
 */
#include "events/minigames/magicpair/NodeMagicPairCard.h"

#include "engine/Actions.h"
#include "engine/Timeline.h"
#include "events/minigames/magicpair/LayerMagicPairGame.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kCardTimelineEntry = 3468;
constexpr const char* kFacePrefix = "adverb/allocator/item";
constexpr float kFlyDelay = 0.633f;
constexpr float kFlySeconds = 0.8f;
constexpr float kFlyDistance = 200.0f;
constexpr float kFlyDrop = -200.0f;
constexpr float kFlyHeight = 500.0f;
constexpr std::uint8_t kFlyOpacity = 128;
constexpr const char* kFlySound = "qx_com_quite";

} // namespace

std::shared_ptr<NodeMagicPairCard> NodeMagicPairCard::create() {
    return std::make_shared<NodeMagicPairCard>();
}

// A missing slot, button or face leaves its weak pointer empty. The face must be stored before
// refreshView, which reads it back through getFace. The picture comes from the kind set at that
// moment, so a kind assigned later needs another refreshView.
void NodeMagicPairCard::bindNode(engine::Node* slot, LayerMagicPairGame* board, int index) {
    slot_ = slot ? slot->self() : nullptr;
    index_ = index;
    board_ = board ? board->self() : nullptr;
    timeline_ = runLayoutTimeline(slot, kCardTimelineEntry, kBackFrame);
    if (board) {
        board->addChild(self());
    }
    auto* button = slot ? slot->getChildByName<engine::Widget>("btn") : nullptr;
    auto* face = button ? button->getChildByName<engine::Sprite>("face") : nullptr;
    button_ = button ? std::static_pointer_cast<engine::Widget>(button->self()) : nullptr;
    face_ = face ? std::static_pointer_cast<engine::Sprite>(face->self()) : nullptr;
    bindWidgetTouch(button, self(), [this](engine::Widget* pressed, engine::TouchEventType type) {
        onButtonTouch(pressed, type);
    });
    faceUp = false;
    refreshView();
}

void NodeMagicPairCard::refreshView() {
    engine::Sprite* face = getFace();
    // Kinds count from 0 and pictures from 1: kind 0 shows item1.png and kind 14 item15.png.
    if (face && kind >= 0 && kind < kKinds) {
        face->setSpriteFrame(kFacePrefix + std::to_string(kind + 1) + ".png");
    }
}

void NodeMagicPairCard::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    auto board = std::static_pointer_cast<LayerMagicPairGame>(board_.lock());
    // A busy board takes no touch at all, not even the press look.
    if (!board || board->model().busy()) {
        return;
    }
    // The press look follows each touch phase, but a tap counts at the finger's release.
    applyButtonPressLook(button, type);
    if (type == engine::TouchEventType::Ended) {
        board->onCardTapped(this);
    }
}

void NodeMagicPairCard::turnFaceUp() {
    faceUp = true;
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kDealEnd, kFaceUpEnd, false);
    }
}

void NodeMagicPairCard::turnFaceDown() {
    faceUp = false;
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kFaceDownStart, kFaceDownEnd, false);
    }
}

void NodeMagicPairCard::showBack() {
    faceUp = false;
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kBackFrame, kDealEnd, false);
    }
}

// The actions run on the slot, not on this node, so the card object outlives its picture. The wait
// and the flight take 0.633 + 0.8 = 1.433 s, the time after which the board model's end check is
// due; change them together.
void NodeMagicPairCard::flyOff(int dir) {
    faceUp = false;
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kMatchedStart, kMatchedEnd, false);
    }
    engine::Node* slot = getSlot();
    if (!slot) {
        return;
    }
    // The sideways part is relative, the height absolute: a slot at x 300 with dir -1 lands at x
    // 100, y -200, whatever row it started in.
    const engine::Vec2 to{slot->getPositionX() + static_cast<float>(dir) * kFlyDistance, kFlyDrop};
    slot->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFlyDelay),
        engine::CallFunc::create([] { playSound(kFlySound); }),
        engine::Spawn::create(
            engine::JumpTo::create(kFlySeconds, to, kFlyHeight, 1),
            engine::RotateBy::create(kFlySeconds, static_cast<float>(dir) * 360.0f),
            engine::FadeTo::create(kFlySeconds, kFlyOpacity)),
        engine::RemoveSelf::create()));
}
