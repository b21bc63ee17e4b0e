// [SECTION] constants
// [SECTION] init
// [SECTION] the core guide, the tap guide and the text guide
// [SECTION] building blocks: text, tap areas, fingers, cut-out
// [SECTION] taps: the actions by tag, the simulated tap
// [SECTION] steps of the home scene and its features
// [SECTION] journey steps
// [SECTION] merge steps
// [SECTION] tile board and level-start steps

#include "scenes/LayerGuide.h"

#include "board/LayerMahjongBoard.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemPreLevelBooster.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "merge/SceneMerge.h"
#include "villa/LayerBuild.h"

#include <cstdio>

// [SECTION] constants ----------------------------------------------------------------------------

namespace {

// The numbers passed to getEncString select the names by which the layout and its nodes are looked
// up. init() tolerates a name that finds no node: the pointer stays null, and the methods below
// test it before use.
constexpr int kLayoutEntry = 966;
constexpr int kMaskPanelEntry = 181;
constexpr int kExtraPanelEntry = 970;
constexpr int kBubbleEntry = 437;
constexpr int kExtraButtonEntry = 971;
constexpr int kSecondButtonEntry = 973;
constexpr int kTargetButtonEntry = 74;
constexpr int kThirdButtonEntry = 974;
constexpr int kSecondFingerEntry = 978;
constexpr int kFingerMoveEntry = 986;
constexpr int kBoosterSlotEntry = 158;
// The same entry as kTargetButtonEntry, kept apart because it is looked up in another layout:
// there it names the guide's main tap area, here the button inside the booster slot copy.
constexpr int kBoosterSlotButtonEntry = 74;

constexpr const char* kFingerName = "guide";
// Both the rendered picture from cutOut() and the live slot copy from tryShowBoosterGuide() carry
// this name, so closeGuide() removes either one without knowing which guide was on show.
constexpr const char* kCutOutName = "nodeContentNew";
constexpr const char* kFingerMoveName = "fingerMove";
constexpr const char* kFingerSkeleton = "fox_follow/fox_uneasy/dq_doily_beenies.skel";
constexpr const char* kFingerAtlas = "fox_follow/fox_uneasy/dq_doily_beenies.atlas";
constexpr const char* kFingerAnimation = "animation";
constexpr const char* kTapSound = "qx_pol_moment";

// Out of 255, so the black layer hides about 78 percent of the scene (200 / 255 = 0.78).
constexpr std::uint8_t kMaskOpacity = 200;
// Rendering a node marks its transform for refresh; the tiny scale change forces it.
constexpr float kRefreshScale = 0.999999f;
// A tap area this large covers the whole screen: any tap answers the guide.
constexpr float kTapAnywhere = 100.0f;
// Where a finished two-target tap guide parks its second tap area: right of the screen.
constexpr float kParkedX = 820.0f;
// In design points, added to y: the finger of the first board guide stands 70 above the tap area,
// and keeps that distance when it moves to the second one.
constexpr float kBoardFingerLift = 70.0f;

// Rows passed to CsvTextTable::getString count within one of these tables, while mainText() reads
// by id through getStringById. Row 61 here is the balloon guide's text, but mainText(61) is the
// level quest guide's.
constexpr const char* kJourneyTable = "display_asia_journey.csv";
constexpr const char* kFlowerSaleTable = "display_flower_sale.csv";
constexpr const char* kExpressTable = "display_treasure_express.csv";

int tallOr(int tall, int normal) {
    return isTallScreen() ? tall : normal;
}

std::string mainText(int row) {
    return getStringById(row);
}

// Coordinates relative to the anchor point make (0, 0) the anchor itself, so the result is where
// the node's position lies on screen whatever its size or anchor.
engine::Vec2 anchorWorld(const engine::Node* node) {
    return node->convertToWorldSpaceAR({0.0f, 0.0f});
}

// The stored step of a key: due when it is at `from`; storing `to` comes first.
bool advanceStep(const char* key, int from, int to) {
    // A key never stored reads as step 0, so a first guide needs no setup. For "level_quest" with
    // 0 to 1, the first call finds 0, stores 1 and returns true; the next finds 1 and returns
    // false. Because a success writes, callers put this test last in their conditions: a step must
    // not be used up when another condition fails.
    if (getStoredInt(key, 0) != from) {
        return false;
    }
    setStoredInt(key, to);
    return true;
}

// Searches depth first, testing each child before its own children, and returns the first slot of
// that kind. The start node itself is not tested. The tree keeps ownership, so the pointer is good
// only while the popup lives.
ItemPreLevelBooster* findBoosterSlot(engine::Node* node, GameItem kind) {
    for (const auto& child : node->getChildren()) {
        auto* slot = dynamic_cast<ItemPreLevelBooster*>(child.get());
        if (slot && slot->getKind() == kind) {
            return slot;
        }
        if (ItemPreLevelBooster* found = findBoosterSlot(child.get(), kind)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// Weak, so this pointer does not keep a removed guide alive; users have to lock it and handle an
// empty result.
std::weak_ptr<LayerGuide> LayerGuide::instance;

namespace {
// Defined only for the side effect of its initializer, which registers the reset during static
// initialization; hence the unused variable is marked as intended.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerGuide::instance = {}; });
} // namespace

// [SECTION] init ---------------------------------------------------------------------------------

std::shared_ptr<LayerGuide> LayerGuide::create() {
    // The object needs its shared owner before init() runs, because init() calls self() to fill
    // the instance pointer. That work could not move into the constructor.
    auto guide = std::make_shared<LayerGuide>();
    if (!guide->init()) {
        return nullptr;
    }
    return guide;
}

// Looks up every node once and keeps raw pointers; the nodes belong to the layout tree under this
// layer. It returns true even when the layout is missing, so create() still hands out a usable
// layer. The instance is set before the layout loads, so it can be found in that case too.
bool LayerGuide::init() {
    instance = std::static_pointer_cast<LayerGuide>(self());
    // A snapshot: it keeps the level at creation even if the player's level rises while this layer
    // lives.
    levelAtInit = LevelDataManager::getLevel();
    auto root = engine::loadLayout(getEncString(kLayoutEntry));
    if (!root) {
        // Without its layout the guide stays an empty, hidden layer: every guide does nothing.
        setVisible(false);
        return true;
    }
    guideRoot = root.get();
    addChild(root);
    maskPanel =
        dynamic_cast<engine::Widget*>(guideRoot->getChildByName(getEncString(kMaskPanelEntry)));
    if (maskPanel) {
        // The dark layer is built in code at the panel's size and added as its child. Panel and
        // mask have separate jobs: the panel's enabled state decides whether taps are blocked, the
        // mask's opacity only how dark the scene looks.
        auto layer = engine::ColorLayer::create({0, 0, 0, kMaskOpacity});
        layer->setContentSize(maskPanel->getContentSize());
        mask = layer.get();
        maskPanel->addChild(layer);
    }
    timeline = engine::loadTimeline(getEncString(kLayoutEntry));
    if (timeline) {
        guideRoot->runAction(timeline);
        // Start and end frame are both 0 and there is no loop, so the timeline only puts the
        // layout into its first frame.
        timeline->gotoFrameAndPlay(0, 0, false);
    }
    bubble = guideRoot->getChildByName(getEncString(kBubbleEntry));
    text = bubble ? bubble->getChildByName<engine::Text>("Text") : nullptr;
    extraPanel = guideRoot->getChildByName(getEncString(kExtraPanelEntry));
    extraButton = extraPanel
                      ? extraPanel->getChildByName<engine::Button>(getEncString(kExtraButtonEntry))
                      : nullptr;
    targetButton = guideRoot->getChildByName<engine::Button>(getEncString(kTargetButtonEntry));
    secondButton = guideRoot->getChildByName<engine::Button>(getEncString(kSecondButtonEntry));
    thirdButton = guideRoot->getChildByName<engine::Button>(getEncString(kThirdButtonEntry));
    // All four buttons share one handler, and the tag a button carries at the moment of the tap
    // selects the action. Each guide therefore sets the tag again through placeTapArea().
    for (engine::Button* button : {targetButton, secondButton, thirdButton, extraButton}) {
        if (button) {
            button->addTouchEventListener(
                [this](engine::Widget* sender, engine::TouchEventType type) {
                    onGuideTouch(sender, type);
                });
        }
    }
    if (targetButton) {
        targetButton->setTag(1);
    }
    if (extraButton) {
        extraButton->setTag(0);
    }
    if (mask) {
        mask->setOpacity(kMaskOpacity);
    }
    setVisible(false);
    return true;
}

// [SECTION] the core guide, the tap guide and the text guide -------------------------------------

void LayerGuide::showGuide(const std::string& string, int lines, int textY, int fingerRotation,
                           engine::Vec2 fingerOffset, engine::Node* first, engine::Node* second,
                           engine::Node* third) {
    // Null targets are dropped before the first one is chosen. With first null and second set, the
    // list holds only second, and the tap area and finger go there.
    std::vector<engine::Node*> targets;
    for (engine::Node* target : {first, second, third}) {
        if (target) {
            targets.push_back(target);
        }
    }
    showGuideForNodes(string, lines, textY, fingerRotation, fingerOffset, targets);
}

void LayerGuide::showGuideForNodes(const std::string& string, int lines, int textY,
                                   int fingerRotation, engine::Vec2 fingerOffset,
                                   const std::vector<engine::Node*>& targets) {
    // Nothing is changed on this early return, so a guide already on show stays as it was. A null
    // targetButton also covers the case where the layout did not load.
    if (targets.empty() || !targets.front() || !targetButton) {
        return;
    }
    const engine::Vec2 p = tapAreaPositionOf(targets.front());
    setText(string, lines, textY);
    if (mask) {
        // Opacity and visibility are both restored, because earlier guides may have changed
        // either: showTextGuide() sets the opacity to 0 and the first board guide hides the mask.
        mask->setOpacity(kMaskOpacity);
        mask->setVisible(true);
    }
    if (maskPanel) {
        maskPanel->setEnabled(true);
    }
    if (extraButton) {
        extraButton->setVisible(false);
    }
    placeTapArea(targetButton, p, 1.0f, kTagPassOn);
    placeFinger(kFingerName, p + fingerOffset, fingerRotation);
    // The picture is rendered before the targets' scale is touched below, so it shows them at
    // their real size.
    cutOut(targets);
    for (engine::Node* target : targets) {
        target->setScale(target->getScaleX() * kRefreshScale, target->getScaleY() * kRefreshScale);
    }
    setVisible(true);
}

void LayerGuide::showTapGuide(const std::string& string, int lines, int textY, int fingerRotation,
                              engine::Vec2 fingerOffset, engine::Node* first,
                              engine::Node* second) {
    // Guides two targets at once, each with its own tap area and finger; the player may tap them
    // in either order. Both targets and both buttons are required, as the guide ends only when
    // both fingers are gone.
    if (!first || !second || !targetButton || !secondButton) {
        return;
    }
    showGuide(string, lines, textY, fingerRotation, fingerOffset, first, second);
    // showGuide() has just tagged this button kTagPassOn, which would close the whole guide on the
    // first tap. The new tag has to be set after that call.
    placeTapArea(targetButton, tapAreaPositionOf(first), 1.0f, kTagTapFirst);
    const engine::Vec2 secondAt = tapAreaPositionOf(second);
    // Setting the position also brings back a button that finishTapGuide() parked off screen after
    // an earlier guide.
    placeTapArea(secondButton, secondAt, 1.0f, kTagTapSecond);
    placeFinger(getEncString(kSecondFingerEntry), secondAt + fingerOffset, fingerRotation);
}

void LayerGuide::showTextGuide(const std::string& string, int lines, int textY) {
    // The button is not shown here; it is tested as a sign that the layout was loaded.
    if (!targetButton) {
        return;
    }
    setText(string, lines, textY);
    if (mask) {
        mask->setOpacity(0);
    }
    // With every tap area hidden, no tap reaches onGuideTouch(), so the text does not close itself
    // on a tap as the other guides do.
    for (engine::Button* button : {targetButton, secondButton, thirdButton, extraButton}) {
        if (button) {
            button->setVisible(false);
        }
    }
    // The board below stays playable while the text shows.
    if (maskPanel) {
        maskPanel->setEnabled(false);
    }
    setVisible(true);
}

// [SECTION] building blocks: text, tap areas, fingers, cut-out -----------------------------------

void LayerGuide::showOwnGuide(const OwnGuide& guide) {
    // The configurable variant of showGuideForNodes(): tag, tap area size and place, finger and
    // scale handling come from the OwnGuide. It makes the mask visible but leaves its opacity
    // alone, so a step that clears the opacity has to restore it when it ends.
    if (guide.targets.empty() || !guide.targets.front() || !targetButton) {
        return;
    }
    engine::Node* first = guide.targets.front();
    setText(guide.text, guide.lines, guide.textY);
    if (extraButton) {
        extraButton->setVisible(false);
    }
    if (mask) {
        mask->setVisible(true);
    }
    if (maskPanel) {
        maskPanel->setEnabled(true);
    }
    // tapAtTargetPosition takes the target's position in its own parent without conversion, so it
    // fits only targets whose parent space matches that of the tap area. Otherwise the position is
    // converted through world space.
    const engine::Vec2 targetAt =
        guide.tapAtTargetPosition ? first->getPosition() : tapAreaPositionOf(first);
    // tapPoint moves only the tap area. The finger still starts from the target:
    // tryShowMergeOrderGuide2() puts the tap area at (640, 360), while the finger stands 130 above
    // the order row.
    placeTapArea(targetButton, guide.tapAtPoint ? guide.tapPoint : targetAt, guide.tapScale,
                 guide.tag);
    if (guide.finger) {
        placeFinger(kFingerName, targetAt + guide.fingerOffset, guide.fingerRotation);
    }
    cutOut(guide.targets);
    for (engine::Node* target : guide.targets) {
        if (!target || guide.targetScale == TargetScale::Keep) {
            continue;
        }
        // Set overwrites both axes with almost 1 and so suits only targets normally shown at scale
        // 1; a target at 0.8 would jump in size. Multiply keeps the target's own scale, and Keep
        // leaves it untouched.
        if (guide.targetScale == TargetScale::Set) {
            target->setScale(kRefreshScale);
        } else {
            target->setScale(target->getScaleX() * kRefreshScale,
                             target->getScaleY() * kRefreshScale);
        }
    }
    setVisible(true);
}

void LayerGuide::setText(const std::string& string, int lines, int textY) {
    if (text) {
        setTextLines(text, string, lines);
    }
    if (bubble) {
        bubble->setPositionY(static_cast<float>(textY));
    }
}

void LayerGuide::placeTapArea(engine::Button* button, engine::Vec2 position, float scale, int tag) {
    if (!button) {
        return;
    }
    button->setVisible(true);
    // Opacity 0 makes the button invisible while it stays visible to the engine and so can still
    // be tapped.
    button->setOpacity(0);
    button->setScale(scale);
    button->setPosition(position);
    button->setTag(tag);
}

// Reuses the finger of that name if there is one and only moves and turns it; its scale is not
// reset. Callers that pass a rotation pair it with the offset: 0 with a finger above the target,
// 180 below, -90 to the left and 90 to the right. Change the two together.
engine::Node* LayerGuide::placeFinger(const std::string& name, engine::Vec2 position,
                                      int rotation) {
    engine::Node* finger = getChildByName(name);
    if (!finger) {
        auto skeleton = engine::SkeletonNode::create(kFingerSkeleton, kFingerAtlas, 1.0f);
        skeleton->setAnimation(0, kFingerAnimation, true);
        finger = skeleton.get();
        // Order 2 keeps the finger above the cut-out at order 1, and both above the layout with
        // its mask, which was added without an order.
        addChild(skeleton, 2, name);
    }
    finger->setPosition(position);
    finger->setRotation(static_cast<float>(rotation));
    return finger;
}

void LayerGuide::cutOut(const std::vector<engine::Node*>& targets) {
    // Redraws the targets into a texture as large as the visible screen, so each lands at its own
    // screen position and the picture, centred on the screen, covers the originals exactly. It is
    // a snapshot: a target that moves or animates afterwards is not followed.
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    cutOutTexture = engine::RenderTexture::create(static_cast<int>(visible.width),
                                                  static_cast<int>(visible.height));
    cutOutTexture->begin();
    for (engine::Node* target : targets) {
        cutOutTexture->visit(target);
    }
    cutOutTexture->end();
    auto picture = cutOutTexture->createSprite();
    picture->setPosition(visible.width / 2, visible.height / 2);
    // A render texture's rows run bottom to top, so without the flip the picture would be upside
    // down.
    picture->setFlippedY(true);
    addChild(picture, 1, kCutOutName);
}

engine::Vec2 LayerGuide::tapAreaPositionOf(engine::Node* target) const {
    // A button's position is read in its parent's space, so the target's anchor goes to world
    // space and back into the space of targetButton's parent. The other tap areas and the fingers
    // use the same result, which relies on their parents' spaces lining up with it.
    const engine::Vec2 world = anchorWorld(target);
    engine::Node* parent = targetButton ? targetButton->getParent() : nullptr;
    return parent ? parent->convertToNodeSpace(world) : world;
}

// [SECTION] taps: the actions by tag, the simulated tap ------------------------------------------

void LayerGuide::closeGuide(bool removeFinger) {
    // Only the layer is hidden; text, tags and positions stay until the next guide overwrites
    // them. The second finger of a tap guide is not removed here, as the two tap cases do that
    // themselves.
    removeChildByName(kCutOutName);
    if (removeFinger) {
        removeChildByName(kFingerName);
    }
    setVisible(false);
}

void LayerGuide::onGuideTouch(engine::Widget* sender, engine::TouchEventType type) {
    // Acts on release only, so one press gives one action, and a touch that is cancelled does
    // nothing.
    if (type != engine::TouchEventType::Ended || !sender) {
        return;
    }
    playSound(kTapSound);
    // Held: a tap passed on may lead to this guide's removal.
    const auto keepAlive = self();
    switch (sender->getTag()) {
    case kTagBooster:
        // The tap goes straight to the slot object in the popup, not through a simulated touch, so
        // it does not depend on where the slot lies on screen.
        closeGuide(true);
        deliverBoosterTap();
        break;
    case kTagOpenMerge:
        removeChildByName(kCutOutName);
        removeChildByName(kFingerName);
        // The merge scene becomes a sibling of this guide under the same parent. It is opened
        // directly here, without passing a tap on to the icon.
        if (engine::Node* parent = getParent()) {
            if (auto merge = SceneMerge::create()) {
                parent->addChild(merge, 0, "SceneMerge");
            }
        }
        setVisible(false);
        break;
    case kTagClose:
        closeGuide(true);
        break;
    case kTagPassOn:
        // Closing comes first: with the tap area still on show, the simulated tap would land on it
        // again instead of on the target. The point is the button's anchor, not the place touched,
        // so even a tap area scaled to 100 passes on a tap at the spot where it was placed.
        closeGuide(true);
        simulateTap(anchorWorld(sender));
        break;
    case kTagCloseKeepFinger:
        closeGuide(false);
        break;
    case kTagMergeOrder:
        // This tag serves two taps. The first finds step 2, stores 3, changes the text and leaves
        // the guide open; the second finds 3, so it falls through to the closing lines.
        if (advanceStep("merge_order_guide", 2, 3)) {
            if (text) {
                setTextByIdLines(text, 468, 3);
            }
            break;
        }
        removeChildByName(kCutOutName);
        setVisible(false);
        break;
    case kTagMergeStorage:
        showMergeStorageDrag(sender);
        break;
    case kTagTapFirst:
        // Removing its own finger marks this target as done. If the other finger is still there,
        // the other target is still to be tapped and the guide stays; otherwise this was the last
        // one. The next case mirrors it.
        removeChildByName(kFingerName);
        // Hidden before the tap is passed on, so that the simulated touch does not hit this same
        // button.
        sender->setVisible(false);
        passTapThroughMask(sender);
        if (!getChildByName(getEncString(kSecondFingerEntry))) {
            finishTapGuide();
        }
        break;
    case kTagTapSecond:
        removeChildByName(getEncString(kSecondFingerEntry));
        sender->setVisible(false);
        passTapThroughMask(sender);
        if (!getChildByName(kFingerName)) {
            finishTapGuide();
        }
        break;
    case kTagBoardFirst:
        // First of the two board taps: the first tile gets its tap, then the second tap area
        // appears and the finger moves to it. That area carries kTagPassOn, so the second tap
        // closes the guide and goes on to the second tile.
        if (targetButton) {
            targetButton->setVisible(false);
        }
        passTapThroughMask(sender);
        if (secondButton) {
            secondButton->setVisible(true);
            if (engine::Node* finger = getChildByName(kFingerName)) {
                finger->setPosition(secondButton->getPosition() +
                                    engine::Vec2{0.0f, kBoardFingerLift});
            }
        }
        LayerMahjongBoard::setGuideShown(kGuideLevel1, 1);
        break;
    default:
        break;
    }
}

void LayerGuide::passTapThroughMask(engine::Widget* sender) {
    // Used when the guide stays on show after the tap. The panel would swallow the simulated
    // touch, so it is disabled just for that call; this relies on simulateTap() delivering both
    // touch phases before it returns.
    const engine::Vec2 at = anchorWorld(sender);
    if (maskPanel) {
        maskPanel->setEnabled(false);
    }
    simulateTap(at);
    if (maskPanel) {
        maskPanel->setEnabled(true);
    }
}

void LayerGuide::finishTapGuide() {
    removeChildByName(kCutOutName);
    setVisible(false);
    if (secondButton) {
        // Only x changes. The next placeTapArea() sets the full position again, so parking does
        // not affect later guides.
        secondButton->setPositionX(kParkedX);
    }
    if (guideRoot) {
        if (auto* panel = dynamic_cast<engine::Widget*>(
                guideRoot->getChildByName(getEncString(kMaskPanelEntry)))) {
            panel->setEnabled(true);
        }
    }
}

void LayerGuide::deliverBoosterTap() {
    // The popup is held weakly, so it may be gone by the time of the tap; then nothing happens.
    // While it exists, the lock keeps it alive through the slot's handler.
    auto popup = levelStartPopup.lock();
    if (!popup) {
        return;
    }
    if (ItemPreLevelBooster* slot = findBoosterSlot(popup.get(), boosterKind)) {
        slot->onButtonTouch(nullptr, engine::TouchEventType::Ended);
    }
}

void LayerGuide::showMergeStorageDrag(engine::Widget* sender) {
    // Called for both taps of the storage guide. At step 1 it stores 2, swaps text and finger for
    // a looping drag animation, clears the mask and returns with the guide open. The next tap
    // finds step 2 and runs the closing lines at the end.
    if (advanceStep("merge_storage_guide", 1, 2)) {
        if (text) {
            setTextByIdLines(text, 401, 2);
        }
        removeChildByName(kFingerName);
        if (auto drag = engine::loadLayout(getEncString(kFingerMoveEntry))) {
            drag->setPosition(sender->getPosition() +
                              engine::Vec2{isTallScreen() ? 80.0f : 0.0f, 0.0f});
            drag->setScale(1.3f);
            drag->setRotation(60.0f);
            if (auto dragTimeline = engine::loadTimeline(getEncString(kFingerMoveEntry))) {
                drag->runAction(dragTimeline);
                dragTimeline->gotoFrameAndPlay(0, 120, true);
            }
            addChild(drag, 1, kFingerMoveName);
        }
        if (mask) {
            mask->setOpacity(0);
        }
        return;
    }
    removeChildByName(kCutOutName);
    removeChildByName(kFingerMoveName);
    if (mask) {
        // Needed because showOwnGuide() does not set the opacity: the next guide shown through it
        // would otherwise have no dark background.
        mask->setOpacity(kMaskOpacity);
    }
    setVisible(false);
}

void LayerGuide::simulateTap(engine::Vec2 point) {
    auto& director = engine::Director::getInstance();
    engine::GLView* view = director.getOpenGLView();
    // Without a window view there is no pixel mapping to undo, so the touch is dispatched directly
    // in design points.
    if (!view) {
        director.dispatchTouch(engine::TouchPhase::Began, 0, point);
        director.dispatchTouch(engine::TouchPhase::Ended, 0, point);
        return;
    }
    // Design points with y up to the view's pixels with y down.
    const float designHeight = director.getVisibleSize().height;
    // The view takes raw pixels, so the design scaling is applied in reverse here. With a design
    // height of 1280 and a scale of 1.5, a point at y 1000 becomes (1280 - 1000) * 1.5 = 420
    // pixels from the top.
    const float x = point.x * view->getScaleX();
    const float y = (designHeight - point.y) * view->getScaleY();
    view->handleTouchesBegin(0, x, y);
    view->handleTouchesEnd(0, x, y);
}

// [SECTION] steps of the home scene and its features ---------------------------------------------

bool LayerGuide::tryShowLevelQuestGuide(engine::Node* questWidget) {
    // The pattern of the tryShow methods that store progress on showing: test the target and the
    // feature, store the step, then show. As the step is stored before the player taps, the guide
    // does not come back if the game is closed while it is open.
    if (!questWidget || !ItemQuest::isUnlocked() || !advanceStep("level_quest", 0, 1)) {
        return false;
    }
    showGuide(mainText(61), 3, 780, 180, {0.0f, -117.0f}, questWidget);
    return true;
}

bool LayerGuide::tryShowMergeGuide1(engine::Node* mergeIcon) {
    if (!mergeIcon || getStoredInt("merge_guide", 0) != 0 || SceneMerge::getLeftTime() < 1) {
        return false;
    }
    setStoredInt("merge_guide", 1);
    OwnGuide guide;
    guide.text = mainText(396);
    guide.lines = 2;
    guide.textY = tallOr(425, 505);
    guide.targets = {mergeIcon};
    guide.tapScale = 2.0f;
    guide.tag = kTagOpenMerge;
    // Together with the tag, this puts a double-size tap area on the icon, and a tap there opens
    // the merge scene from onGuideTouch().
    guide.tapAtTargetPosition = true;
    guide.fingerOffset = {0.0f, static_cast<float>(tallOr(250, 90))};
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowMonthlyGuide1(engine::Node* monthlyIcon) {
    if (!monthlyIcon || getStoredInt("monthly_guide", 0) != 0 || !LayerMonthlyQuest::isUnlocked()) {
        return false;
    }
    setStoredInt("monthly_guide", 1);
    OwnGuide guide;
    guide.text = mainText(94);
    guide.lines = 2;
    guide.textY = 500;
    guide.targets = {monthlyIcon};
    guide.fingerOffset = {-90.0f, 0.0f};
    guide.fingerRotation = -90;
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowTreasureExpressGuide1(engine::Node* expressIcon) {
    if (!expressIcon || getStoredInt("te_guide", 0) != 0 ||
        LayerTreasureExpress::getLeftTime() < 1) {
        return false;
    }
    setStoredInt("te_guide", 1);
    OwnGuide guide;
    guide.text = CsvTextTable::getString(kExpressTable, 1);
    guide.lines = 2;
    guide.textY = 360;
    guide.targets = {expressIcon};
    guide.fingerOffset = {90.0f, 0.0f};
    guide.fingerRotation = 90;
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowJigsawGuide1(engine::Node* jigsawIcon) {
    // Jigsaw guides share one step counter kept by LayerJigsaw: this one needs 0 and stores 1, the
    // second needs 1 and the third 2. A later guide cannot appear before the earlier ones.
    if (!jigsawIcon || LayerJigsaw::getGuideStep() != 0 || LayerJigsaw::getLeftTime() < 1) {
        return false;
    }
    LayerJigsaw::setGuideStep(1);
    showGuide(CsvTextTable::getString(kFlowerSaleTable, 7), 2, 360, 90, {110.0f, 0.0f}, jigsawIcon);
    return true;
}

bool LayerGuide::tryShowBuildPosterGuide(engine::Node* poster) {
    // The poster and the build node show the same text, but each has its own flag, so seeing one
    // does not suppress the other.
    if (!poster || LayerBuild::isButtonGuideShown()) {
        return false;
    }
    LayerBuild::setButtonGuideShown();
    showGuide(mainText(294), 2, 430, 0, {0.0f, 110.0f}, poster);
    return true;
}

bool LayerGuide::tryShowBuildGuide(engine::Node* buildNode) {
    if (!buildNode || LayerBuild::isBuildGuideShown()) {
        return false;
    }
    LayerBuild::setBuildGuideShown();
    showGuide(mainText(294), 2, 430, 0, {0.0f, 110.0f}, buildNode);
    return true;
}

bool LayerGuide::tryShowMonthlyGuide2(engine::Node* target) {
    // Continues the key that tryShowMonthlyGuide1() moved to 1, so it cannot show before the icon
    // guide. A tap anywhere only closes it and is not passed on to the target.
    if (!target || !advanceStep("monthly_guide", 1, 2)) {
        return false;
    }
    OwnGuide guide;
    guide.text = mainText(95);
    guide.lines = 2;
    guide.textY = 360;
    guide.targets = {target};
    guide.tapScale = kTapAnywhere;
    guide.tag = kTagClose;
    guide.fingerOffset = {0.0f, -120.0f};
    guide.fingerRotation = 180;
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowTreasureExpressGuide2(engine::Node* target) {
    if (!target || LayerTreasureExpress::getLeftTime() < 1 || !advanceStep("te_guide", 1, 2)) {
        return false;
    }
    OwnGuide guide;
    guide.text = CsvTextTable::getString(kExpressTable, 2);
    guide.lines = 1;
    guide.textY = 350;
    guide.targets = {target};
    guide.fingerOffset = {0.0f, -90.0f};
    guide.fingerRotation = 180;
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowTreasureExpressGuide3(engine::Node* target) {
    if (!target || LayerTreasureExpress::getLeftTime() < 1 || !advanceStep("te_guide", 2, 3)) {
        return false;
    }
    OwnGuide guide;
    guide.text = CsvTextTable::getString(kExpressTable, 4);
    guide.lines = 2;
    guide.textY = 250;
    guide.targets = {target};
    guide.tapScale = kTapAnywhere;
    guide.tag = kTagClose;
    guide.fingerOffset = {0.0f, 90.0f};
    guide.targetScale = TargetScale::Multiply;
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowJigsawGuide2(engine::Node* target) {
    if (!target || LayerJigsaw::getGuideStep() != 1) {
        return false;
    }
    LayerJigsaw::setGuideStep(2);
    showGuide(CsvTextTable::getString(kFlowerSaleTable, 8), 2, 640, 0, {0.0f, 110.0f}, target);
    return true;
}

bool LayerGuide::tryShowJigsawGuide3(engine::Node* target) {
    if (!target || LayerJigsaw::getGuideStep() != 2) {
        return false;
    }
    LayerJigsaw::setGuideStep(3);
    showGuide(CsvTextTable::getString(kFlowerSaleTable, 12), 1, 640, 0, {0.0f, 110.0f}, target);
    return true;
}

// [SECTION] journey steps ------------------------------------------------------------------------

void LayerGuide::showJourneyGuide(const std::string& string, int textY, int fingerRotation,
                                  engine::Vec2 fingerOffset, engine::Node* first,
                                  engine::Node* second, float tapScale) {
    // showGuide() always sets the tap area to scale 1, so the wanted scale is applied afterwards.
    // The tag stays kTagPassOn: even where any tap answers the guide, the target itself receives a
    // tap at its anchor.
    showGuide(string, 2, textY, fingerRotation, fingerOffset, first, second);
    if (targetButton) {
        targetButton->setScale(tapScale);
    }
}

bool LayerGuide::tryShowJourneyGuide1(engine::Node* target) {
    // Main journey guides run as a chain on one counter, 0 to 6: each needs the step its
    // predecessor stored. The directory and balloon guides have counters of their own and do not
    // take part in it.
    if (!target || LayerAsiaJourney::getGuideStep() != 0) {
        return false;
    }
    LayerAsiaJourney::setGuideStep(1);
    // Has to come before the guide is shown, since a hidden target would leave the cut-out empty.
    target->setVisible(true);
    // The finger waits off screen: the text alone explains the board.
    showJourneyGuide(CsvTextTable::getString(kJourneyTable, 54), tallOr(720, 640), 0,
                     {0.0f, 1000.0f}, target, nullptr, kTapAnywhere);
    // Must follow showJourneyGuide(), which sets the mask back to its dark opacity. The following
    // guide darkens the scene again by the same route.
    if (mask) {
        mask->setOpacity(0);
    }
    return true;
}

bool LayerGuide::tryShowJourneyGuide2(engine::Node* target) {
    if (!target || LayerAsiaJourney::getGuideStep() != 1) {
        return false;
    }
    LayerAsiaJourney::setGuideStep(2);
    showJourneyGuide(CsvTextTable::getString(kJourneyTable, 55), tallOr(720, 640), 180,
                     {0.0f, -110.0f}, target, nullptr, kTapAnywhere);
    return true;
}

bool LayerGuide::tryShowJourneyGuide3(engine::Node* target) {
    if (!target || LayerAsiaJourney::getGuideStep() != 2) {
        return false;
    }
    LayerAsiaJourney::setGuideStep(3);
    showJourneyGuide(CsvTextTable::getString(kJourneyTable, 56), tallOr(720, 640), 0,
                     {0.0f, 110.0f}, target, nullptr, 1.0f);
    return true;
}

bool LayerGuide::tryShowJourneyGuide4(engine::Node* first, engine::Node* second) {
    // Only the first target is required. A null second one is dropped by showGuide(), and the
    // cut-out then shows the first alone.
    if (!first || LayerAsiaJourney::getGuideStep() != 3) {
        return false;
    }
    LayerAsiaJourney::setGuideStep(4);
    showJourneyGuide(CsvTextTable::getString(kJourneyTable, 58), 360, 0, {0.0f, 110.0f}, first,
                     second, 2.0f);
    return true;
}

bool LayerGuide::tryShowJourneyGuide5(engine::Node* first, engine::Node* second) {
    if (!first || LayerAsiaJourney::getGuideStep() != 4) {
        return false;
    }
    LayerAsiaJourney::setGuideStep(5);
    showJourneyGuide(CsvTextTable::getString(kJourneyTable, 59), tallOr(720, 640), 0,
                     {0.0f, 110.0f}, first, second, kTapAnywhere);
    return true;
}

bool LayerGuide::tryShowJourneyGuide6(engine::Node* first, engine::Node* second) {
    if (!first || LayerAsiaJourney::getGuideStep() != 5) {
        return false;
    }
    LayerAsiaJourney::setGuideStep(6);
    showJourneyGuide(CsvTextTable::getString(kJourneyTable, 60), tallOr(780, 700), 0,
                     {0.0f, 110.0f}, first, second, kTapAnywhere);
    return true;
}

bool LayerGuide::tryShowJourneyDirectoryGuide(engine::Node* target) {
    if (!target || LayerAsiaJourney::getTaskPopupGuideStep() != 0) {
        return false;
    }
    LayerAsiaJourney::setTaskPopupGuideStep(1);
    showJourneyGuide(CsvTextTable::getString(kJourneyTable, 57), tallOr(860, 780), 0,
                     {0.0f, 1400.0f}, target, nullptr, kTapAnywhere);
    return true;
}

bool LayerGuide::tryShowJourneyBalloonGuide(engine::Node* target) {
    if (!target || LayerAsiaJourney::getBalloonGuideStep() != 0) {
        return false;
    }
    LayerAsiaJourney::setBalloonGuideStep(1);
    showJourneyGuide(CsvTextTable::getString(kJourneyTable, 61), 600, 0, {0.0f, 1000.0f}, target,
                     nullptr, kTapAnywhere);
    return true;
}

// [SECTION] merge steps --------------------------------------------------------------------------

bool LayerGuide::tryShowMergeGuide3(engine::Node* firstCell, engine::Node* secondCell) {
    // Step 1, stored by tryShowMergeGuide1(), is not enough: the key must already stand at 2. A
    // missing second cell is left out of the cut-out and does not stop the guide.
    if (!firstCell || !advanceStep("merge_guide", 2, 3)) {
        return false;
    }
    OwnGuide guide;
    guide.text = mainText(397);
    guide.lines = 2;
    guide.textY = 560;
    guide.targets = {firstCell};
    if (secondCell) {
        guide.targets.push_back(secondCell);
    }
    guide.tapScale = 3.0f;
    guide.tag = kTagClose;
    guide.fingerOffset = {-90.0f, 0.0f};
    guide.fingerRotation = -90;
    guide.targetScale = TargetScale::Keep;
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowMergeStorageGuide1(engine::Node* storageIcon) {
    // Stores 1, the value showMergeStorageDrag() expects at the first tap; the tap area covers the
    // screen, so both taps of that sequence can land anywhere.
    if (!storageIcon || !advanceStep("merge_storage_guide", 0, 1)) {
        return false;
    }
    OwnGuide guide;
    guide.text = mainText(400);
    guide.lines = 2;
    guide.textY = 550;
    guide.targets = {storageIcon};
    guide.tapScale = kTapAnywhere;
    guide.tag = kTagMergeStorage;
    guide.fingerOffset = {-100.0f, 0.0f};
    guide.fingerRotation = -90;
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowMergeOrderGuide1(engine::Node* ordersIcon) {
    if (!ordersIcon || !advanceStep("merge_order_guide", 0, 1)) {
        return false;
    }
    showGuide(mainText(398), 1, 480, 0, {0.0f, 110.0f}, ordersIcon);
    return true;
}

bool LayerGuide::tryShowMergeOrderGuide2(engine::Node* orderRow) {
    if (!orderRow || !advanceStep("merge_order_guide", 1, 2)) {
        return false;
    }
    OwnGuide guide;
    guide.text = mainText(399);
    guide.lines = 2;
    guide.textY = 850;
    guide.targets = {orderRow};
    guide.tapScale = kTapAnywhere;
    guide.tag = kTagMergeOrder;
    guide.tapAtPoint = true;
    guide.tapPoint = {640.0f, 360.0f};
    guide.fingerOffset = {0.0f, 130.0f};
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowMergeBuildGuide1(engine::Node* buildIcon) {
    if (!buildIcon || !advanceStep("merge_build_guide", 0, 1)) {
        return false;
    }
    showGuide(mainText(402), 2, 520, 0, {0.0f, 110.0f}, buildIcon);
    return true;
}

bool LayerGuide::tryShowMergeBuildGuide2(engine::Node* target) {
    if (!target || !advanceStep("merge_build_guide", 1, 2)) {
        return false;
    }
    OwnGuide guide;
    guide.text = mainText(403);
    guide.lines = 2;
    guide.textY = 680;
    guide.targets = {target};
    guide.fingerOffset = {0.0f, 180.0f};
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowMergeBuildGuide3(engine::Node* target) {
    if (!target || !advanceStep("merge_build_guide", 2, 3)) {
        return false;
    }
    OwnGuide guide;
    guide.text = mainText(404);
    guide.lines = 2;
    guide.textY = 520;
    guide.targets = {target};
    guide.tapScale = kTapAnywhere;
    guide.tag = kTagCloseKeepFinger;
    guide.tapAtPoint = true;
    guide.tapPoint = {360.0f, 640.0f};
    guide.finger = false;
    showOwnGuide(guide);
    return true;
}

bool LayerGuide::tryShowMergeBuyItemGuide(engine::Node* item, engine::Node* buyButton) {
    // One guide for both item and price: the item is required, the buy button joins the cut-out if
    // present. The bubble's height depends on the item's anchor: at y 800 it goes to 260, at
    // exactly 640 or lower to 720.
    if (!item || !advanceStep("merge_buy_item_guide", 0, 1)) {
        return false;
    }
    OwnGuide guide;
    guide.text = mainText(405);
    guide.lines = 4;
    // The bubble keeps clear of the item: below it when the item sits in the upper half.
    guide.textY = anchorWorld(item).y > 640.0f ? 260 : 720;
    guide.targets = {item};
    if (buyButton) {
        guide.targets.push_back(buyButton);
    }
    guide.tapScale = kTapAnywhere;
    guide.tag = kTagCloseKeepFinger;
    guide.tapAtPoint = true;
    guide.tapPoint = {640.0f, 360.0f};
    guide.finger = false;
    showOwnGuide(guide);
    return true;
}

// [SECTION] tile board and level-start steps -----------------------------------------------------

bool LayerGuide::tryShowTileBoardGuide0(engine::Node* firstTile, engine::Node* secondTile) {
    // Builds its own display without showGuide(): no cut-out and no dark mask, so the whole board
    // stays clearly visible, while the enabled panel still keeps taps off all but the guided tile.
    if (!firstTile || !secondTile || !targetButton || !secondButton ||
        LayerMahjongBoard::isGuideShown(kGuideLevel1)) {
        return false;
    }
    // The flag is set by the first guided tap, so a level left before it shows the guide again.
    setText(mainText(151), 1, tallOr(1080, 1000));
    if (extraButton) {
        extraButton->setVisible(false);
    }
    if (mask) {
        mask->setOpacity(kMaskOpacity);
        mask->setVisible(false);
    }
    if (maskPanel) {
        maskPanel->setEnabled(true);
    }
    const engine::Vec2 first = tapAreaPositionOf(firstTile);
    placeTapArea(targetButton, first, 1.0f, kTagBoardFirst);
    placeTapArea(secondButton, tapAreaPositionOf(secondTile), 1.0f, kTagPassOn);
    // Placed now but hidden until the first tile has been tapped, which forces the order of the
    // two taps. placeTapArea() makes the button visible, so hiding it comes after that call.
    secondButton->setVisible(false);
    placeFinger(kFingerName, first + engine::Vec2{0.0f, kBoardFingerLift}, 0);
    setVisible(true);
    return true;
}

void LayerGuide::showBoardTextGuideB() {
    showTextGuide(mainText(152), 2, tallOr(1080, 1000));
}

void LayerGuide::showBoardTextGuideA() {
    showTextGuide(mainText(153), 2, tallOr(1080, 1000));
}

bool LayerGuide::tryShowTileBoardGuide7(engine::Node* firstTile, engine::Node* secondTile) {
    if (!firstTile || !secondTile || LayerMahjongBoard::isGuideShown(kGuideLevel16)) {
        return false;
    }
    LayerMahjongBoard::setGuideShown(kGuideLevel16, 1);
    showTapGuide(mainText(158), 3, 150, 180, {0.0f, -90.0f}, firstTile, secondTile);
    for (const std::string& name : {std::string(kFingerName), getEncString(kSecondFingerEntry)}) {
        if (engine::Node* finger = getChildByName(name)) {
            // Smaller fingers for this guide only: each tap removes its finger, and placeFinger()
            // then builds a new one for the next guide instead of reusing the shrunken node.
            finger->setScale(0.5f);
        }
    }
    return true;
}

bool LayerGuide::tryShowTileBoardGuide8(engine::Node* firstTile, engine::Node* secondTile) {
    if (!firstTile || !secondTile || LayerMahjongBoard::isGuideShown(kGuideLevel17)) {
        return false;
    }
    LayerMahjongBoard::setGuideShown(kGuideLevel17, 1);
    showTapGuide(mainText(160), 3, 150, 180, {0.0f, -90.0f}, firstTile, secondTile);
    for (const std::string& name : {std::string(kFingerName), getEncString(kSecondFingerEntry)}) {
        if (engine::Node* finger = getChildByName(name)) {
            finger->setScale(0.5f);
        }
    }
    return true;
}

void LayerGuide::showBottomGuide(engine::Node* boosterSlot, int textRow, int lines) {
    // Stores no step, so it shows every time it is called with a slot; the caller decides how
    // often that is.
    if (!boosterSlot) {
        return;
    }
    showGuide(mainText(textRow), lines, 500, 0, {0.0f, 110.0f}, boosterSlot);
}

bool LayerGuide::tryShowBoosterGuide(engine::Vec2 point, int kind) {
    char key[32];
    // One key per kind, so each booster is introduced once: kind 3 gives "booster_guide3". The 32
    // bytes suffice for any int: 13 letters and signs, at most 11 characters for the number and
    // the end mark make 25.
    std::snprintf(key, sizeof key, "booster_guide%d", kind);
    // The button is tested before advanceStep(), so a guide that cannot be shown does not use up
    // its step.
    if (!targetButton || !advanceStep(key, 0, 1)) {
        return false;
    }
    // Remembered for the tap: deliverBoosterTap() searches the popup for the slot of this kind.
    boosterKind = static_cast<GameItem>(kind);
    setText(mainText(54), 2, tallOr(970, 810));
    if (extraButton) {
        extraButton->setVisible(false);
    }
    if (mask) {
        mask->setVisible(true);
    }
    if (maskPanel) {
        maskPanel->setEnabled(true);
    }
    engine::Node* parent = targetButton->getParent();
    const engine::Vec2 at = parent ? parent->convertToNodeSpace(point) : point;
    placeTapArea(targetButton, at, 1.0f, kTagBooster);
    placeFinger(kFingerName, at + engine::Vec2{0.0f, -70.0f}, 180);
    // A live copy of the slot stands in for the cut-out; its controller goes with it.
    if (auto copy = engine::loadLayout(getEncString(kBoosterSlotEntry))) {
        auto slot = ItemPreLevelBooster::create(boosterKind);
        if (slot) {
            slot->bindNode(copy.get(), copy.get());
        }
        if (auto* button =
                copy->getChildByName<engine::Widget>(getEncString(kBoosterSlotButtonEntry))) {
            // The copy is only for show. Its button is disabled so that it does not take the touch
            // meant for the guide's tap area.
            button->setEnabled(false);
        }
        // Converted into this layer's space because the copy is a child of the layer, while the
        // tap area above needed the space of its own parent.
        copy->setPosition(convertToNodeSpace(point));
        addChild(copy, 1, kCutOutName);
    }
    setVisible(true);
    return true;
}
