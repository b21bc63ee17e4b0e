/*
 * Plays two short effects above the board: one flies a given node from a slot sprite along a curve
 * to a target and shows an effect where it lands, the other puts a bolt at a point and shakes the
 * board's tile container. Each init loads a layout and plays its timeline; the slot overlay also
 * stores its slot sprites there, which later flights read as start points. Flying nodes, streaks,
 * bolts and the shake's runner are children that remove themselves as the last step of their
 * sequence. The shaken container belongs to the board and is held weakly, so a strike does not
 * keep it alive.
 */
#include "board/LayerBubbleAdd3Boosters.h"

#include "board/LayerMahjongBoard.h"
#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kOverlayEntry = 1570;
constexpr int kSlotsEntry = 1573;
constexpr int kSlotPrefixEntry = 284;
constexpr int kSlotSpriteEntry = 55;
constexpr int kLightningEntry = 809;
constexpr int kBoltEntry = 812;
constexpr int kOverlayLastFrame = 110;
constexpr int kLightningLastFrame = 20;
constexpr int kBoltLastFrame = 33;
constexpr float kBoltSeconds = 0.55f;
constexpr float kTallScreenLift = 80.0f;
constexpr float kFlySeconds = 1.0f;
constexpr float kPieceStartScale = 0.35f;
constexpr float kPieceEndScale = 0.5f;
constexpr int kLandingFrames = 30;
constexpr float kLandingScale = 1.5f;
constexpr int kShakeSteps = 30;
constexpr float kShakeStepSeconds = 1.0f / 12.0f;
constexpr const char* kStreakTexture = "pumpkin/examination/inte_border.png";

// Loads the layout of an entry at the tall-screen lift and plays its timeline once.
std::shared_ptr<engine::Node> addLiftedLayout(engine::Node* parent, int entry, int lastFrame) {
    const std::string path = getEncString(entry);
    auto layout = engine::loadLayout(path);
    if (!layout) {
        return nullptr;
    }
    layout->setPositionY(isTallScreen() ? kTallScreenLift : 0.0f);
    parent->addChild(layout);
    if (auto timeline = engine::loadTimeline(path)) {
        layout->runAction(timeline);
        timeline->gotoFrameAndPlay(0, lastFrame, false);
    }
    return layout;
}

// rand() % 20 gives 0..19, so each axis lies in -10..9. The result is used as an absolute position
// around (0, 0), not added to the current one, so the steps of a shake cannot drift away.
engine::Vec2 randomShakeOffset() {
    return {static_cast<float>(std::rand() % 20 - 10), static_cast<float>(std::rand() % 20 - 10)};
}

} // namespace

// --- LayerBubbleAdd3Boosters --------------------------------------------------------------------

std::shared_ptr<LayerBubbleAdd3Boosters> LayerBubbleAdd3Boosters::create() {
    auto layer = std::make_shared<LayerBubbleAdd3Boosters>();
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

// Succeeds even when the layout or a slot is missing: that slot stays null and its flights start
// from (0, 0). The stored pointers do not own the sprites, so they hold only while the layout
// keeps them.
bool LayerBubbleAdd3Boosters::init() {
    auto layout = addLiftedLayout(this, kOverlayEntry, kOverlayLastFrame);
    if (layout) {
        engine::Node* holder = layout->getChildByName(getEncString(kSlotsEntry));
        for (int k = 0; k < kSlotCount && holder; ++k) {
            engine::Node* slot =
                holder->getChildByName(getEncString(kSlotPrefixEntry) + std::to_string(k));
            slots[static_cast<std::size_t>(k)] =
                slot ? slot->getChildByName<engine::Sprite>(getEncString(kSlotSpriteEntry))
                     : nullptr;
        }
    }
    runAfterDelay(
        this, [] { playSound("qx_adv_scared"); }, 1.0f);
    return true;
}

engine::Sprite* LayerBubbleAdd3Boosters::getSlot(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots[static_cast<std::size_t>(slot)] : nullptr;
}

void LayerBubbleAdd3Boosters::flyToTile(int slot, engine::Vec2 target,
                                        const std::shared_ptr<engine::Node>& piece) {
    using namespace engine;
    if (slot < 0 || slot >= kSlotCount || !piece) {
        return;
    }
    playSound("qx_sid_fetch");
    auto streak = MotionStreak::create(0.7f, 5.0f, 30.0f, Color3B::white(), kStreakTexture);
    streak->setBlendFunc(BlendFunc{kBlendOne, kBlendOne});
    streak->setVisible(false);
    addChild(streak);
    Sprite* slotSprite = slots[static_cast<std::size_t>(slot)];
    // The start is a world position but is used as a position in this layer, like target, so the
    // two agree as long as the layer itself is not moved or scaled.
    const Vec2 start = slotSprite ? slotSprite->convertToWorldSpace(Vec2{}) : Vec2{};
    piece->setScale(kPieceStartScale);
    piece->setPosition(start);
    addChild(piece);
    // Leftward flights bend by the mirrored control points; a target straight above or below
    // (equal x) counts as leftward.
    const bool rightward = target.x > start.x;
    const auto control = rightward ? curveControlPointAt : curveControlPointAtMirrored;
    const Vec2 c1 = control(start, target, 0.5f, 0.3f);
    const Vec2 c2 = control(start, target, 0.5f, 0.7f);
    // The streak runs the same curve for the same time as the piece, which is what keeps it on the
    // piece; change both together.
    streak->setPosition(start);
    streak->runAction(Sequence::create(
        Show::create(), BezierTo::create(kFlySeconds, c1, c2, target), RemoveSelf::create()));
    // The effect is a child of the layer, not of the piece, so it outlasts the piece's removal
    // right after landing. Capturing this relies on the piece staying a child of this layer during
    // its flight.
    auto land = CallFunc::create([this, target] {
        playSound("qx_pin_sure");
        if (Node* effect =
                playLayoutEffect(this, "ordinary/surf_playground.csb", kLandingFrames, target)) {
            effect->setScale(kLandingScale);
        }
    });
    piece->runAction(Sequence::create(Spawn::create(BezierTo::create(kFlySeconds, c1, c2, target),
                                                    ScaleTo::create(kFlySeconds, kPieceEndScale)),
                                      land, RemoveSelf::create()));
}

// --- LayerBubbleLightning -----------------------------------------------------------------------

std::shared_ptr<LayerBubbleLightning> LayerBubbleLightning::create() {
    auto layer = std::make_shared<LayerBubbleLightning>();
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool LayerBubbleLightning::init() {
    playSound("qx_sup_printer");
    addLiftedLayout(this, kLightningEntry, kLightningLastFrame);
    return true;
}

// A bolt that fails to load still leaves the sound and the shake; without a board or container
// only the shake is dropped.
void LayerBubbleLightning::strikeAt(engine::Vec2 position) {
    using namespace engine;
    const std::string path = getEncString(kBoltEntry);
    if (auto bolt = loadLayout(path)) {
        bolt->setPosition(position);
        addChild(bolt);
        if (auto timeline = loadTimeline(path)) {
            bolt->runAction(timeline);
            timeline->gotoFrameAndPlay(0, kBoltLastFrame, false);
        }
        bolt->runAction(Sequence::create(DelayTime::create(kBoltSeconds), RemoveSelf::create()));
    }
    playSound("qx_gra_setter");
    auto board = LayerMahjongBoard::instance.lock();
    Node* container = board ? board->getTileContainer() : nullptr;
    if (!container) {
        return;
    }
    // Each strike shakes on its own; a newer step stops an older step's move.
    std::weak_ptr<Node> weak = container->self();
    Sequence::Actions steps;
    // Every 1/12 s a new move of the same length starts, so 30 steps take 2.5 s. stopAllActions
    // ends whatever runs on the container, so no other action there survives a shake.
    for (int i = 0; i < kShakeSteps; ++i) {
        steps.push_back(DelayTime::create(kShakeStepSeconds));
        steps.push_back(CallFunc::create([weak] {
            if (auto c = weak.lock()) {
                c->stopAllActions();
                c->runAction(MoveTo::create(kShakeStepSeconds, randomShakeOffset()));
            }
        }));
    }
    // One more wait lets the last move finish before the container is put back at (0, 0), about
    // 2.58 s after the strike. With overlapping strikes an earlier reset is soon overridden by the
    // later strike's next step, whose own reset then comes last.
    steps.push_back(DelayTime::create(kShakeStepSeconds));
    steps.push_back(CallFunc::create([weak] {
        if (auto c = weak.lock()) {
            c->stopAllActions();
            c->setPosition(0.0f, 0.0f);
        }
    }));
    steps.push_back(RemoveSelf::create());
    // The steps run on a node of their own: on the container, the first stopAllActions would end
    // the whole sequence. The layer has to stay until the last step, which returns the container
    // to its place.
    auto runner = Node::create();
    addChild(runner);
    runner->runAction(Sequence::create(steps));
}
