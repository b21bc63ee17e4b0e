// [SECTION] Statics: stars, the villa to show, the purchase batch
// [SECTION] Creation: layout, nodes, visibilities
// [SECTION] Buttons: press, release, panel, not-enough popup
// [SECTION] Purchase: star fly, reveal, completion
// [SECTION] Marker and camera
// [SECTION] Pet and touches

#include "villa/LayerVilla.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/ItemVillaProgressBar.h"
#include "foundation/ItemVillaStars.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"
#include "villa/GameVillaView.h"
#include "villa/VillaRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr const char* kClickSound = "qx_pol_moment";
constexpr const char* kStarArriveSound = "qx_cak_order";
constexpr const char* kRevealSound = "qx_cha_unwinding";
constexpr const char* kStarFrame = "pumpkin/examination/inte_pronoun.png";
constexpr const char* kArrivalEffect = "ms_year_rough.csb";
constexpr int kArrivalEffectFrames = 42;
constexpr const char* kArrivalParticles = "leave/ub_acc_healthy.plist";
constexpr const char* kHandSkeleton = "fox_follow/fox_equality/dq_doily_floord.skel";
constexpr const char* kHandAtlas = "fox_follow/fox_equality/dq_doily_floord.atlas";
constexpr const char* kPetSkeleton = "fox_follow/fox_usa/panda_pet.skel";
constexpr const char* kPetAtlas = "fox_follow/fox_usa/panda_pet.atlas";

constexpr int kNotEnoughZ = 20;
constexpr int kNotEnoughFrames = 120;
constexpr float kNotEnoughLockSeconds = 2.0f;
constexpr engine::Vec2 kNotEnoughPosition{360.0f, 640.0f};
constexpr int kNotEnoughLines = 3;

// The loaded layout sits below the flying stars, whose z orders run from kStarZ down to kStarZ -
// 14, that is from 20 to 6.
constexpr int kLayoutZ = 2;
// Resting scale of a piece in the layout. The press bounce and the normal pop-in both end on it,
// so a change here also has to reach the other scales in popInPiece().
constexpr float kPieceScale = 1.428f;
constexpr engine::Color3B kPressedTint{213, 213, 213};
constexpr float kBounceHeight = 15.0f;
constexpr float kBounceSeconds = 0.15f;
constexpr float kSquashSeconds = 0.1f;

// Frames of the panel timeline: 0 to 45 opens it, 45 to 145 loops while it is open, 150 is the
// resting closed frame, and 155 to 175 plays the closing. closePanel() relies on the closing
// frames lying above the closed frame to tell the two states apart.
constexpr int kPanelOpenEnd = 45;
constexpr int kPanelLoopEnd = 145;
constexpr int kPanelClosedFrame = 150;
constexpr int kPanelCloseStart = 155;
constexpr int kPanelCloseEnd = 175;
constexpr int kMarkerLoopEnd = 130;
constexpr int kMarkerLoopTag = 1296;

// Upper limit of stars that fly for one payment. A higher price is still charged in full, but
// shows only this many sprites.
constexpr int kStarSprites = 15;
constexpr int kStarZ = 20;
constexpr float kStarGlobalZ = 10.0f;
constexpr float kStarStartScale = 0.37f;
constexpr float kStarEndScale = 0.3f;
constexpr float kStarStagger = 0.12f;
constexpr float kStarFlySeconds = 0.8f;
// The purchase after the first star sets off: the marker goes at 1 s, the home is touchable
// again 0.6 s later, and the reveal follows 0.2 s after that.
constexpr float kMarkerHideAfter = 1.0f;
constexpr float kTouchableAfter = 0.6f;
constexpr float kRevealAfter = 0.2f;
constexpr float kCompletionAfter = 0.05f;
constexpr float kCameraMoveSeconds = 0.5f;

constexpr float kFadeSeconds = 1.0f;
constexpr float kOldNodeSeconds = 1.0f;

constexpr float kHandScale = 1.2f;
constexpr engine::Vec2 kHandPosition{3.0f, -4.0f};
constexpr float kHandRotation = -30.0f;
constexpr engine::Vec2 kPetSkeletonPosition{65.0f, 166.0f};
constexpr engine::Vec2 kBubblePosition{270.0f, 270.0f};
constexpr int kBubbleZ = 20;
constexpr int kTipFrames = 220;
constexpr float kTipSeconds = 3.8333333f;
constexpr engine::Size kTipBox{330.0f, 75.0f};
constexpr float kIdlePeriod = 16.833332f;
constexpr float kDanceSeconds = 1.53333f;
constexpr float kSmileSeconds = 1.333333f;
// The pet's touch box around its position.
constexpr engine::Size kPetBox{130.0f, 200.0f};

std::string placedKey(int villa) {
    return villaKey("furnitureIndex_%d", villa);
}

// The stored count is passed through placedInRange() before use, because callers compare it with
// the piece count and use it as the index of the next piece. Nothing stored counts as no piece
// placed.
int readPlaced(int villa) {
    return placedInRange(villa, getStoredInt(placedKey(villa), 0));
}

int readMax() {
    return villaInRange(getStoredInt("maxPetIndex", 0));
}

// The scene is held weakly, so this returns null when there is no home scene. Callers keep the
// returned pointer for as long as they use the scene.
std::shared_ptr<SceneHome> home() {
    return SceneHome::instance.lock();
}

/// The popup that says the stars do not pay for the piece; it stays on the home scene and is
/// played again on each short tap.
class VillaNotEnoughPopup : public PopupBase {
public:
    // Only a missing layout makes this fail. A missing close button or text is skipped, and the
    // popup can still be shown.
    bool init() {
        engine::Node* root = openLayout(getEncString(LayerVilla::kNotEnoughLayoutEntry));
        if (!root) {
            return false;
        }
        root->setPosition(kNotEnoughPosition.x,
                          kNotEnoughPosition.y + (isTallScreen() ? kTallScreenOffset : 0.0f));
        if (engine::Node* close = childByEntry(root, LayerVilla::kNotEnoughCloseEntry)) {
            close->setVisible(false);
        }
        engine::Node* guide = childByEntry(root, LayerVilla::kNotEnoughPanelEntry);
        guide = guide ? guide->getChildByName("guide") : nullptr;
        auto* text = dynamic_cast<engine::Text*>(childByEntry(guide, LayerVilla::kTextEntry));
        if (text) {
            setTextByIdLines(text, LayerVilla::kNotEnoughRow, kNotEnoughLines);
        }
        return true;
    }
    void show() { playFrames(0, kNotEnoughFrames); }
};

} // namespace

// =================================================================================================
// [SECTION] Statics: stars, the villa to show, the purchase batch
// =================================================================================================

std::weak_ptr<LayerVilla> LayerVilla::instance;
// init() copies this index into villa_, while the static price and purchase functions keep reading
// m_petIndex. The two must name the same villa while a view is alive, or the view would compare
// stars with one price and charge for another villa.
int LayerVilla::m_petIndex = 0;
bool LayerVilla::isShow = true;

int LayerVilla::getStars() {
    return getStoredInt(kStarsKey, 0);
}

void LayerVilla::setStars(int stars) {
    setStoredInt(kStarsKey, stars);
}

// The live view stays reachable: `instance` names it for as long as it exists.
void LayerVilla::prepareVillaData() {
    setStoredBool("unlock_pet_0", true);
    setStoredBool("show_villa_red_dot", false);
    // A picked villa is used once: the key goes back to -1 after reading, so the next call falls
    // through to the highest villa reached unless a new pick is stored. The second read looks at
    // the raw value, so an out-of-range pick is cleared as well.
    const int picked = pickedVillaInRange(getStoredInt("villa2InIndex", -1));
    if (getStoredInt("villa2InIndex", -1) != -1) {
        setStoredInt("villa2InIndex", -1);
    }
    m_petIndex = picked != -1 ? picked : readMax();
    // isShow turns false only when nothing was picked and the last villa is complete. The touch
    // handlers and shouldShowGuide() all do nothing while it is false.
    isShow = picked != -1 || !getStoredBool(villaKey("complete_pet_%d", kVillaCount - 1), false);
}

int LayerVilla::getFurnitureStarCost() {
    return furnitureStarCost(villaInRange(m_petIndex));
}

bool LayerVilla::shouldShowGuide() {
    // The guide needs at least 3 stars, whatever the current villa's price is.
    return isShow && getStars() > 2 && !getStoredBool("firstClearHouse", false);
}

bool LayerVilla::storePurchase() {
    return storePurchase(furnitureStarCost(villaInRange(m_petIndex)));
}

// Works out the result first and writes afterwards, so a refused purchase leaves the store
// untouched. It changes stored data only; spendStarsAndPlace() must follow to bring a live view up
// to date.
bool LayerVilla::storePurchase(int price) {
    const int villa = villaInRange(m_petIndex);
    const VillaPurchase purchase =
        purchaseNextPiece({villa, getStars(), readPlaced(villa), readMax()}, price);
    if (!purchase.bought) {
        return false;
    }
    // Stars, piece count and completion flags belong together, so they are written in one batch.
    // For example, a piece bought for 3 stars out of 10 should not leave 7 stars stored beside the
    // old piece count.
    engine::KeyValueStore::instance().batch([&] {
        setStars(purchase.after.stars);
        setStoredInt(placedKey(villa), purchase.after.placed);
        // This return leaves just the batch's lambda. A purchase that does not finish the villa
        // skips the completion keys, and the function still reports true.
        if (!purchase.completes) {
            return;
        }
        setStoredBool(villaKey("complete_pet_%d", villa), true);
        setStoredInt("maxPetIndex", purchase.after.max);
        // purchase.after.max is the highest villa after the payment, so this unlocks that villa,
        // while the completion flag above belongs to the villa just paid for.
        setStoredBool(villaKey("unlock_pet_%d", purchase.after.max), true);
        if (purchase.redDot) {
            setStoredBool("show_villa_red_dot", true);
        }
    });
    return true;
}

// =================================================================================================
// [SECTION] Creation: layout, nodes, visibilities
// =================================================================================================

std::shared_ptr<LayerVilla> LayerVilla::create() {
    // The layer must be owned by a shared_ptr before init() runs, because init() and bindButton()
    // call shared_from_this().
    auto layer = std::make_shared<LayerVilla>();
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

LayerVilla::~LayerVilla() {
    // The observer added in init() captures this, so it has to be gone before the object is.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// The order matters: villa_, count_ and placed_ are set before findNodes(), which sizes its lists
// by count_, and the nodes must be found before their visibility, price, marker and camera can be
// set.
bool LayerVilla::init() {
    setName("LayerVilla");
    instance = std::static_pointer_cast<LayerVilla>(shared_from_this());
    // The index is stored in clamped form and read back, so the stored key, m_petIndex and villa_
    // all agree from here on.
    setStoredInt("petIndex", villaInRange(m_petIndex));
    m_petIndex = villaInRange(getStoredInt("petIndex", 0));
    villa_ = m_petIndex;
    count_ = villaPieceCount(villa_);
    max_ = readMax();
    placed_ = readPlaced(villa_);

    std::shared_ptr<engine::Node> root = engine::loadLayout(villaInfo(villa_).layout);
    if (!root) {
        // Without a layout an empty node stands in for it, so root_ is never null and the lookups
        // below simply find no children.
        root = engine::Node::create();
    }
    root->setPositionY(root->getPositionY() + villaInfo(villa_).layoutRaise);
    addChild(root, kLayoutZ);
    root_ = root.get();
    findNodes();
    applyPlacedVisibility();
    engine::Node* priceButton =
        childByEntry(childByEntry(buyButton_, kBuyInnerEntry), kPriceButtonEntry);
    if (auto* price = dynamic_cast<engine::Text*>(childByEntry(priceButton, kPriceTextEntry))) {
        price->setString(std::to_string(furnitureStarCost(villa_)));
    }
    playPetIdle();
    schedule([this](float dt) { onTick(dt); }, 1.0f / 60.0f, "villa_tick");
    // Mode 1 places the view at once, so the villa appears already framed instead of sliding into
    // place.
    focusCamera(1);
    // Also hides the marker and the panel of a complete villa.
    showNextPieceMarker();
    engine::NotificationCenter::getInstance().addObserver(this, "show_villa_view",
                                                          [this] { onShowVillaView(); });
    return true;
}

// Collects the nodes the rest of the class works on and gives each button its tag. The tag is all
// that onFurnitureButton() gets to know about a button, so pieces use their index as tag, and the
// linked parts, marker, panel and pet use tags of their own.
void LayerVilla::findNodes() {
    view_ = childByEntry(root_, kViewEntry);
    bindButton(childByEntry(root_, kCloseEntry), kCloseTag);
    for (int i = 0; i < count_; ++i) {
        engine::Node* piece =
            view_ ? view_->getChildByName("furniture_" + std::to_string(i)) : nullptr;
        // A missing piece is still pushed as null, and so is a missing old node below. Both lists
        // therefore have count_ entries, and index i means the same piece in each of them.
        pieces_.push_back(piece);
        bindButton(piece, i);
        engine::Node* old = hasOldNode(villa_, i) && view_
                                ? view_->getChildByName("furniture_old_" + std::to_string(i))
                                : nullptr;
        oldNodes_.push_back(old);
    }
    for (const LinkedPart& part : kLinkedParts) {
        if (part.villa != villa_) {
            continue;
        }
        engine::Node* node = childByEntry(view_, part.entry);
        linked_.push_back({part.tag, part.entry, node});
        bindButton(node, part.tag);
    }
    marker_ = childByEntry(view_, kMarkerEntry);
    // The marker and the button inside it are looked up with the same entry, one level apart. The
    // outer node is moved and hidden, while the inner one takes touches and runs the looping
    // timelines. The panel's buy button is found the same way.
    markerButton_ = dynamic_cast<engine::Widget*>(childByEntry(marker_, kMarkerEntry));
    bindButton(markerButton_, markerTag(villa_));
    panel_ = childByEntry(view_, kPanelEntry);
    buyButton_ = dynamic_cast<engine::Widget*>(childByEntry(panel_, kMarkerEntry));
    bindButton(buyButton_, buyTag(villa_));
    engine::Node* inner = childByEntry(buyButton_, kBuyInnerEntry);
    // The inner node gets the same tag as the buy button around it, so a tap that lands on either
    // leads to the same decision.
    bindButton(inner, buyTag(villa_));
    panelText_ = dynamic_cast<engine::Text*>(childByEntry(inner, kTextEntry));
    bindButton(childByEntry(inner, kPriceButtonEntry), priceTag(villa_));
    if (panel_) {
        panelTimeline_ = engine::loadTimeline(getEncString(kPanelTimelineEntry));
        if (panelTimeline_) {
            panel_->runAction(panelTimeline_);
            // The timeline is attached first and then parked on the closed frame, so the panel
            // starts closed and openPanel() can play it from frame 0.
            panelTimeline_->gotoFrameAndPause(kPanelClosedFrame);
        }
    }
    if (marker_) {
        auto hand = engine::SkeletonNode::create(kHandSkeleton, kHandAtlas, kHandScale);
        hand->setPosition(kHandPosition);
        hand->setRotation(kHandRotation);
        hand->setAnimation(0, "animation", true);
        marker_->addChild(hand);
        hand_ = hand.get();
    }
    pet_ = dynamic_cast<engine::Widget*>(childByEntry(view_, kPetEntry));
    bindButton(pet_, kPetTag);
    if (pet_) {
        pet_->setScale(1.0f);
        auto skeleton = engine::SkeletonNode::create(kPetSkeleton, kPetAtlas, 1.0f);
        skeleton->setPosition(kPetSkeletonPosition);
        pet_->addChild(skeleton);
        petSkeleton_ = skeleton.get();
        if (auto bubble = engine::loadLayout(getEncString(kBubbleEntry))) {
            bubble->setPosition(kBubblePosition);
            pet_->addChild(bubble, kBubbleZ);
            bubble_ = bubble.get();
            bubbleTimeline_ = engine::loadTimeline(getEncString(kBubbleEntry));
            if (bubbleTimeline_) {
                bubble->runAction(bubbleTimeline_);
                bubbleTimeline_->gotoFrameAndPause(0);
            }
            bubbleText_ = dynamic_cast<engine::Text*>(
                childByEntry(bubble->getChildByName("guide"), kTextEntry));
        }
    }
}

// Accepts null, so lookups can be handed over unchecked. The tag is set before the handler is
// bound, because the handler decides by the tag alone.
void LayerVilla::bindButton(engine::Node* button, int tag) {
    if (!button) {
        return;
    }
    button->setTag(tag);
    bindWidgetTouch(
        button, shared_from_this(),
        [this](engine::Widget* w, engine::TouchEventType type) { onFurnitureButton(w, type); });
}

void LayerVilla::applyPlacedVisibility() {
    for (int i = 0; i < count_; ++i) {
        if (pieces_[static_cast<std::size_t>(i)]) {
            pieces_[static_cast<std::size_t>(i)]->setVisible(pieceShown(villa_, i, placed_));
        }
        if (engine::Node* old = oldNodes_[static_cast<std::size_t>(i)]) {
            // An old node shows until its piece is placed. With placed_ at 2, the old nodes of
            // pieces 0 and 1 are hidden and those from 2 onwards stay visible.
            old->setVisible(i >= placed_);
        }
    }
    // The first villa's linked parts stay as its layout has them.
    for (const Linked& part : linked_) {
        if (part.node && villa_ != 0) {
            part.node->setVisible(linkedPartShownAtLoad({villa_, part.tag, part.entry}, placed_));
        }
    }
    // Sub-parts concern the first villa only. Below the threshold they keep the visibility the
    // layout gave them; from it on they are switched on here, since the reveal that showed them
    // does not run again on loading.
    if (villa_ != 0 || placed_ < kSubPartsShownFrom) {
        return;
    }
    for (int piece : kSubPartPieces) {
        for (int entry : kSubPartEntries) {
            if (engine::Node* sub = childByEntry(getPiece(piece), entry)) {
                sub->setVisible(true);
            }
        }
    }
}

engine::Node* LayerVilla::getPiece(int piece) const {
    // Any number may be passed, which callers use: button tags that are not pieces, or placed - 1
    // when nothing is placed, give null instead of an access outside the list.
    return piece >= 0 && piece < count_ ? pieces_[static_cast<std::size_t>(piece)] : nullptr;
}

engine::Node* LayerVilla::getOldNode(int piece) const {
    return piece >= 0 && piece < count_ ? oldNodes_[static_cast<std::size_t>(piece)] : nullptr;
}

engine::Node* LayerVilla::linkedPart(int entry) const {
    for (const Linked& part : linked_) {
        if (part.entry == entry) {
            return part.node;
        }
    }
    return nullptr;
}

// =================================================================================================
// [SECTION] Buttons: press, release, panel, not-enough popup
// =================================================================================================

bool LayerVilla::isHomeTouchable() const {
    auto scene = home();
    // Without a home scene nothing can lock the buttons, so they count as touchable.
    return !scene || scene->isTouchable();
}

void LayerVilla::setHomeTouchable(bool touchable) const {
    if (auto scene = home()) {
        scene->setTouchable(touchable);
    }
}

// While the home is locked, during the first part of a purchase or under the not-enough popup,
// touches are dropped here. A canceled touch only undoes the press tint; a touch that ends on the
// button also plays the sound and acts.
void LayerVilla::onFurnitureButton(engine::Widget* button, engine::TouchEventType type) {
    if (!button || !isHomeTouchable()) {
        return;
    }
    const int tag = button->getTag();
    switch (type) {
    case engine::TouchEventType::Began:
        onPiecePressed(tag);
        return;
    case engine::TouchEventType::Moved:
        return;
    case engine::TouchEventType::Canceled:
        onPieceReleased(tag);
        return;
    case engine::TouchEventType::Ended:
        break;
    }
    onPieceReleased(tag);
    playSound(kClickSound);
    // The pet's tag goes on to decideVillaTap() after the tip is shown, so one tap can both show a
    // tip and close the panel if the rules say so.
    if (tag == kPetTag) {
        showPetTip();
    }
    switch (decideVillaTap(villa_, tag, placed_, panelOpen_)) {
    case VillaTap::Buy:
        buy();
        return;
    case VillaTap::OpenPanel:
        openPanel();
        return;
    case VillaTap::ClosePanel:
        closePanel();
        return;
    case VillaTap::None:
        return;
    }
}

void LayerVilla::onPiecePressed(int tag) {
    if (!bouncesOnPress(villa_, tag)) {
        return;
    }
    engine::Node* piece = getPiece(tag);
    bouncePiece(piece);
    if (piece && tintedOnPress(villa_, tag)) {
        piece->setColor(kPressedTint);
    }
    // Some pieces are drawn as two nodes. The linked part bounces together with its piece so they
    // do not come apart, but it is tinted only if the link asks for it.
    if (const PressLink* link = pressLinkOf(villa_, tag)) {
        engine::Node* part = linkedPart(link->entry);
        bouncePiece(part);
        if (part && link->tinted) {
            part->setColor(kPressedTint);
        }
    }
}

void LayerVilla::onPieceReleased(int tag) {
    if (!bouncesOnPress(villa_, tag)) {
        return;
    }
    if (engine::Node* piece = getPiece(tag)) {
        // White is the neutral tint, so this restores the normal colors. It is harmless for a
        // piece that was never tinted, which is why the release does not repeat the tint checks.
        piece->setColor(engine::Color3B::white());
    }
    if (const PressLink* link = pressLinkOf(villa_, tag)) {
        if (engine::Node* part = linkedPart(link->entry)) {
            part->setColor(engine::Color3B::white());
        }
    }
}

void LayerVilla::bouncePiece(engine::Node* node) {
    auto* widget = dynamic_cast<engine::Widget*>(node);
    if (!widget) {
        return;
    }
    // The widget is disabled for the whole bounce of 0.15 + 0.15 + 0.1 + 0.1 = 0.5 s, so a new
    // press cannot stack a second bounce on it. The two moves cancel out and the last scale is the
    // resting one, so position and size end where they belong.
    widget->setEnabled(false);
    widget->runAction(engine::Sequence::create(
        engine::MoveBy::create(kBounceSeconds, engine::Vec2{0.0f, kBounceHeight}),
        engine::MoveBy::create(kBounceSeconds, engine::Vec2{0.0f, -kBounceHeight}),
        engine::ScaleTo::create(kSquashSeconds, 1.55f, 1.35f),
        engine::ScaleTo::create(kSquashSeconds, kPieceScale),
        engine::CallFunc::create([widget] { widget->setEnabled(true); })));
}

void LayerVilla::openPanel() {
    if (hand_) {
        hand_->setVisible(false);
    }
    if (panelText_) {
        setTextById(panelText_, kPanelRow);
    }
    if (panelTimeline_) {
        panelTimeline_->gotoFrameAndPlay(0, kPanelOpenEnd, false);
    }
    // The loop is attached to markerButton_ and not to the panel, which is why closePanel() and
    // reveal() stop the actions of that button.
    scheduleTimelineLoop(markerButton_, panelTimeline_, kPanelOpenEnd, kPanelLoopEnd, 0);
    panelOpen_ = true;
}

// A closed panel keeps its closing frames playing: a second close in the same tap (a button over
// the close button) must not cut them.
void LayerVilla::closePanel() {
    if (panelTimeline_) {
        // For example, a second close while frame 160 is playing finds panelOpen_ false and 160
        // not below 150, so the closing runs on to 175. A closed panel standing on an earlier
        // frame is put on the closed frame directly.
        if (panelOpen_) {
            panelTimeline_->gotoFrameAndPlay(kPanelCloseStart, kPanelCloseEnd, false);
        } else if (panelTimeline_->getCurrentFrame() < kPanelClosedFrame) {
            panelTimeline_->gotoFrameAndPause(kPanelClosedFrame);
        }
    }
    stopNodeActions(markerButton_);
    panelOpen_ = false;
}

// One purchase at a time: the next buy waits until the marker stands at the next piece.
void LayerVilla::buy() {
    closePanel();
    // The home becomes touchable again before the reveal has played, so the touch lock alone does
    // not cover the whole purchase. This flag does, and it keeps a second payment from restarting
    // the stars and the sequence that runs on one of them.
    if (purchaseRunning_) {
        return;
    }
    // The price is checked apart from storePurchase(), because only a lack of stars should bring
    // up the popup. A purchase refused for another reason, such as a villa with no piece left,
    // ends silently.
    const bool shortOfStars = getStars() < furnitureStarCost(villa_);
    if (shortOfStars || !storePurchase()) {
        if (shortOfStars) {
            showNotEnough();
        }
        return;
    }
    // The payment is already stored when the animation starts, so leaving the villa halfway loses
    // neither the piece nor the stars spent.
    spendStarsAndPlace();
}

void LayerVilla::showNotEnough() {
    auto scene = home();
    if (!scene) {
        return;
    }
    const std::string name = getEncString(kNotEnoughNameEntry);
    // The popup is found again by its name, so repeated taps replay the same one instead of piling
    // up copies.
    auto* popup = scene->getChildByName<VillaNotEnoughPopup>(name);
    if (!popup) {
        auto created = std::make_shared<VillaNotEnoughPopup>();
        if (!created->init()) {
            return;
        }
        scene->addChild(created, kNotEnoughZ, name);
        popup = created.get();
    }
    popup->show();
    scene->setTouchable(false);
    // The delayed call holds the scene weakly. It neither keeps the scene alive nor touches it
    // once it is gone.
    std::weak_ptr<SceneHome> weak = scene;
    runAfterDelay(
        popup,
        [weak] {
            if (auto s = weak.lock()) {
                s->setTouchable(true);
            }
        },
        kNotEnoughLockSeconds);
}

// =================================================================================================
// [SECTION] Purchase: star fly, reveal, completion
// =================================================================================================

void LayerVilla::makeStars() {
    // The sprites are made at the first purchase and reused later. Each new payment resets their
    // actions, visibility, position and scale.
    if (!stars_.empty()) {
        return;
    }
    for (int i = 0; i < kStarSprites; ++i) {
        auto star = engine::Sprite::createWithSpriteFrameName(kStarFrame);
        star->setGlobalZOrder(kStarGlobalZ);
        star->setVisible(false);
        addChild(star, kStarZ - i);
        stars_.push_back(star.get());
    }
}

engine::Vec2 LayerVilla::homeStarsPoint() const {
    auto scene = home();
    engine::Node* counter = scene ? scene->getIconNode(kHomeStarsEntry) : nullptr;
    if (!counter || !counter->getParent()) {
        // Without a counter to start from, the stars come from the screen corner at (kScreenWidth,
        // kScreenHeight).
        return {kScreenWidth, kScreenHeight};
    }
    // The counter's world point already includes the tall screen's raise of the top bar.
    return counter->getParent()->convertToWorldSpace(counter->getPosition());
}

void LayerVilla::spendStarsAndPlace() {
    spendStarsAndPlace(furnitureStarCost(villa_));
}

// Call it after the payment is stored, since it reads the new piece count back. In a villa of 5
// pieces the last payment gives placed_ = 5, so purchaseOpensMap_ becomes true if this was the
// highest villa reached and not the last one there is.
void LayerVilla::spendStarsAndPlace(int price) {
    placed_ = readPlaced(villa_);
    // max_ is still the highest villa before this payment: its last piece opens the map.
    purchaseOpensMap_ = placed_ >= count_ && villa_ == max_ && villa_ < kVillaCount - 1;
    max_ = readMax();
    purchaseRunning_ = true;
    makeStars();
    setHomeTouchable(false);
    const engine::Vec2 from = homeStarsPoint();
    // Both ends are world points but are used as positions inside this layer, so they match only
    // while the layer sits at the origin without scaling. Without a marker button the stars end
    // where they start.
    const engine::Vec2 to =
        markerButton_ && markerButton_->getParent()
            ? markerButton_->getParent()->convertToWorldSpace(markerButton_->getPosition())
            : from;
    for (engine::Sprite* star : stars_) {
        star->stopAllActions();
        star->setVisible(false);
        star->setPosition(from);
        star->setScale(kStarStartScale);
    }
    firstStarArrived_ = false;
    // One sprite flies per star paid, within the 15 available: a price of 3 sends 3, a price of 20
    // sends 15. At least one flies even for a price of 0, so the arrival still refreshes the
    // counter.
    const int flying = std::clamp(price, 1, kStarSprites);
    for (int i = 0; i < flying; ++i) {
        flyStar(i, from, to);
    }
    runPurchaseSequence();
}

void LayerVilla::flyStar(int index, engine::Vec2 from, engine::Vec2 to) {
    engine::Sprite* star = stars_[static_cast<std::size_t>(index)];
    const auto [first, second] = starFlyControls(from, to);
    // Show comes before the delay, so waiting stars are already visible at the starting point.
    // Star i leaves at 0.12 * i seconds and lands 0.8 s later: the first lands at 0.8 s, a
    // fifteenth leaves at 1.68 s and lands at 2.48 s.
    star->runAction(engine::Sequence::create(
        engine::Show::create(), engine::DelayTime::create(kStarStagger * static_cast<float>(index)),
        engine::Spawn::create(engine::BezierTo::create(kStarFlySeconds, first, second, to),
                              engine::ScaleTo::create(kStarFlySeconds, kStarEndScale)),
        engine::CallFunc::create([this, to] { onStarArrived(to); }), engine::Hide::create()));
}

void LayerVilla::onStarArrived(engine::Vec2 at) {
    playSound(kStarArriveSound);
    // The burst and particles play once per payment, at the first landing, while the sound and the
    // counter refresh come with every star. spendStarsAndPlace() resets the flag for the next
    // payment.
    if (!firstStarArrived_) {
        firstStarArrived_ = true;
        if (engine::Node* effect =
                playLayoutEffect(this, kArrivalEffect, kArrivalEffectFrames, at)) {
            effect->setLocalZOrder(kLayoutZ);
        }
        if (engine::Node* particles =
                addParticleEffect(this, kArrivalParticles, at, engine::Vec2{0.5f, 0.5f}, 1.0f)) {
            particles->setLocalZOrder(kLayoutZ);
        }
    }
    if (auto scene = home()) {
        if (auto* counter = scene->getChildByName<ItemVillaStars>(
                getEncString(ItemVillaStars::kNodeNameEntry))) {
            counter->refreshView();
        }
    }
}

// The steps after the first star sets off, timed from its start.
void LayerVilla::runPurchaseSequence() {
    const int placed = placed_;
    auto step = [](std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); };
    // The first star doubles as the clock: this sequence runs on it beside its own flight, which
    // is over by 0.8 s. Stopping that star's actions midway would drop the remaining steps and
    // leave purchaseRunning_ set, which blocks further purchases.
    stars_.front()->runAction(engine::Sequence::create(
        engine::DelayTime::create(kMarkerHideAfter), step([this] {
            if (marker_) {
                marker_->setVisible(false);
            }
        }),
        engine::DelayTime::create(kTouchableAfter), step([this] {
            setHomeTouchable(true);
            if (auto scene = home()) {
                for (const auto& child : scene->getChildren()) {
                    if (auto* bar = dynamic_cast<ItemVillaProgressBar*>(child.get())) {
                        bar->refreshLater();
                    }
                }
            }
        }),
        engine::DelayTime::create(kRevealAfter), engine::Hide::create(), step([this] { reveal(); }),
        engine::DelayTime::create(revealWait(villa_, placed)), step([this] {
            stopNodeActions(markerButton_);
            // The marker goes first, because it reads placed_ again and the camera is chosen by
            // that count. Mode 2 then slides the view to the next piece.
            showNextPieceMarker();
            focusCamera(2);
        }),
        engine::DelayTime::create(kCompletionAfter), step([this] { finishPurchase(); })));
}

void LayerVilla::reveal() {
    playSound(kRevealSound);
    stopNodeActions(markerButton_);
    if (panelTimeline_) {
        panelTimeline_->gotoFrameAndPause(kPanelClosedFrame);
    }
    // placed_ already counts the new piece, so the piece to reveal has index p - 1: with p = 3 it
    // is piece 2. The reveal tables are keyed by the count p and not by the index.
    const int p = placed_;
    if (engine::Node* piece = getPiece(p - 1)) {
        const PieceReveal how = pieceReveal(villa_, p);
        if (how.popIn) {
            popInPiece(piece, how.delay, false);
        } else {
            piece->stopAllActions();
            // Opacity goes to 0 before the piece is made visible, otherwise it would flash at full
            // strength before the fade starts.
            piece->setOpacity(0);
            piece->setVisible(true);
            piece->runAction(engine::FadeIn::create(kFadeSeconds));
        }
    }
    revealExtras(p);
    removeOldNode(p - 1);
}

void LayerVilla::revealExtras(int placed) {
    for (const RevealExtra& extra : kRevealExtras) {
        if (extra.villa != villa_ || extra.placed != placed) {
            continue;
        }
        // The table row picks the node by its negative fields: no piece means a linked part, a
        // piece without an entry means the whole piece, and both together mean a child inside the
        // piece.
        engine::Node* node = extra.piece < 0   ? linkedPart(extra.entry)
                             : extra.entry < 0 ? getPiece(extra.piece)
                                               : childByEntry(getPiece(extra.piece), extra.entry);
        if (!node) {
            continue;
        }
        switch (extra.effect) {
        case RevealEffect::PopIn:
        case RevealEffect::PopInSmall:
            popInPiece(node, extra.delay, extra.effect == RevealEffect::PopInSmall);
            break;
        case RevealEffect::FadeIn:
            node->setOpacity(0);
            node->setVisible(true);
            node->runAction(engine::FadeIn::create(kFadeSeconds));
            break;
        case RevealEffect::FadeOutAndHide:
            node->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                                     engine::Hide::create()));
            break;
        }
    }
    if (villa_ == 0) {
        return;
    }
    for (const Linked& part : linked_) {
        // Linked parts whose tag lies below the placed count appear at once, except those the
        // table has just animated, since showing them here would spoil their delayed pop-in or
        // fade.
        if (part.node && part.tag < placed &&
            !revealAnimatesLinkedPart(villa_, placed, part.entry)) {
            part.node->setVisible(true);
        }
    }
}

void LayerVilla::removeOldNode(int piece) {
    // Many pieces replace nothing, so a null old node is a normal case.
    engine::Node* old = getOldNode(piece);
    if (!old) {
        return;
    }
    // Both branches take 1 s. Despite the function's name, the node first stays in full view for
    // that second and then vanishes in one step, whereas the other branch fades it over the same
    // time.
    if (oldNodeHidesAtOnce(villa_, piece)) {
        old->runAction(engine::Sequence::create(engine::DelayTime::create(kOldNodeSeconds),
                                                engine::Hide::create()));
    } else {
        old->runAction(engine::Sequence::create(engine::FadeOut::create(kOldNodeSeconds),
                                                engine::Hide::create()));
    }
}

void LayerVilla::popInPiece(engine::Node* node, float delay, bool small) {
    // The larger numbers are the small ones times kPieceScale: 0.52 * 1.428 gives 0.743 and 1.14 *
    // 1.428 gives about 1.627. The small form is for nodes that rest at scale 1, such as children
    // that already inherit the scale of their piece.
    const float rest = small ? 1.0f : kPieceScale;
    node->stopAllActions();
    node->setVisible(false);
    node->setScale(small ? 0.52f : 0.743f);
    auto grow = [](float seconds, float sx, float sy, float degrees) {
        return engine::Spawn::create(engine::ScaleTo::create(seconds, sx, sy),
                                     engine::RotateTo::create(seconds, degrees));
    };
    // After the delay the node grows past its resting size, more in height than in width, and
    // settles in 0.2 + 0.14 + 0.17 = 0.51 s with its rotation back at 0.
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(),
        small ? grow(0.2f, 1.14f, 1.44f, 3.0f) : grow(0.2f, 1.627f, 2.056f, 3.0f),
        small ? grow(0.14f, 1.06f, 1.18f, 1.67f) : grow(0.14f, 1.514f, 1.685f, 1.67f),
        grow(0.17f, rest, rest, 0.0f)));
}

// The completion itself was stored with the payment; what is left is the gift and the map.
void LayerVilla::finishPurchase() {
    purchaseRunning_ = false;
    if (!purchaseOpensMap_) {
        return;
    }
    purchaseOpensMap_ = false;
    // The flag is set before the notification goes out, so whatever reacts to it already finds the
    // gift due.
    ItemVillaProgressBar::bShowVillaGift = true;
    engine::NotificationCenter::getInstance().post("show_villa_view");
}

void LayerVilla::onShowVillaView() {
    engine::Node* parent = getParent();
    // The name doubles as a guard: if the notification arrives again while the map is open, no
    // second map is added.
    if (!parent || parent->getChildByName(kGameVillaViewName)) {
        return;
    }
    parent->addChild(GameVillaView::create(), 0, kGameVillaViewName);
}

// =================================================================================================
// [SECTION] Marker and camera
// =================================================================================================

void LayerVilla::showNextPieceMarker() {
    // Pieces are placed in index order, so the count of placed pieces is also the index of the
    // next one. At count_ nothing is left to buy, and both marker and panel are hidden.
    placed_ = readPlaced(villa_);
    if (placed_ >= count_) {
        if (marker_) {
            marker_->setVisible(false);
        }
        if (panel_) {
            panel_->setVisible(false);
        }
        return;
    }
    if (marker_) {
        marker_->setVisible(true);
        marker_->setPosition(markerPosition(villa_, placed_));
    }
    if (panel_) {
        panel_->setPosition(panelPosition(villa_, placed_));
    }
    engine::Node* guides =
        markerButton_ ? markerButton_->getChildByName("node_guide_" + std::to_string(villa_ + 1))
                      : nullptr;
    for (int i = 0; guides && i < count_; ++i) {
        if (engine::Node* picture = guides->getChildByName("guide_" + std::to_string(i))) {
            picture->setVisible(i == placed_);
        }
    }
    refreshHand();
    restartMarkerLoop();
}

void LayerVilla::refreshHand() {
    if (hand_) {
        // The comparison is strict: at a price of 3, 6 stars keep the hand hidden and 7 show it.
        hand_->setVisible(getStoredBool("firstClearHouse", false) &&
                          getStars() > 2 * furnitureStarCost(villa_));
    }
}

void LayerVilla::restartMarkerLoop() {
    if (!markerButton_) {
        return;
    }
    // The previous loop is removed by its tag before a fresh one is attached, so two timelines
    // never drive the button at once and its other actions are left alone.
    markerButton_->stopActionByTag(kMarkerLoopTag);
    markerTimeline_ = engine::loadTimeline(getEncString(kMarkerTimelineEntry));
    if (markerTimeline_) {
        markerTimeline_->setTag(kMarkerLoopTag);
        markerButton_->runAction(markerTimeline_);
        markerTimeline_->gotoFrameAndPlay(0, kMarkerLoopEnd, true);
    }
}

void LayerVilla::focusCamera(int mode) {
    const std::string xKey = villaKey("villa_game_cat_pos_x_%d", villa_);
    const std::string yKey = villaKey("villa_game_cat_pos_y_%d", villa_);
    const engine::Vec2 fallback = kCameraDefaults[static_cast<std::size_t>(villa_)].pet;
    // An x of -1 marks a position that was never saved; then both coordinates are seeded with the
    // villa's default.
    if (getStoredInt(xKey, -1) == -1) {
        engine::KeyValueStore::instance().batch([&] {
            setStoredInt(xKey, static_cast<int>(fallback.x));
            setStoredInt(yKey, static_cast<int>(fallback.y));
        });
    }
    const VillaCamera& camera = villaCamera(villa_, placed_);
    engine::Vec2 petAt{static_cast<float>(getStoredInt(xKey, static_cast<int>(fallback.x))),
                       static_cast<float>(getStoredInt(yKey, static_cast<int>(fallback.y)))};
    // On the first call the camera's own pet position replaces the saved one in the store. Later
    // calls, after a purchase, read the store, so the pet stays where the player dropped it.
    if (firstCameraPending_) {
        firstCameraPending_ = false;
        petAt = camera.pet;
        engine::KeyValueStore::instance().batch([&] {
            setStoredInt(xKey, static_cast<int>(petAt.x));
            setStoredInt(yKey, static_cast<int>(petAt.y));
        });
    }
    if (pet_) {
        pet_->setPosition(clampPetPosition(villa_, petAt));
    }
    if (!view_) {
        return;
    }
    const engine::Vec2 target = cameraViewPosition(camera, isTallScreen());
    if (mode == 1) {
        view_->setPosition(target);
        return;
    }
    view_->runAction(engine::MoveTo::create(kCameraMoveSeconds, target));
}

// =================================================================================================
// [SECTION] Pet and touches
// =================================================================================================

void LayerVilla::playPetIdle() {
    idleTimer_ = 0.0f;
    idlePeriod_ = kIdlePeriod;
    if (!petSkeleton_) {
        return;
    }
    // Setting the first animation replaces what track 0 was playing, and the others queue behind
    // it. The final idle1 loops to fill the time until onTick() restarts the series after
    // idlePeriod_ seconds.
    petSkeleton_->setAnimation(0, "idle1", false);
    petSkeleton_->addAnimation(0, "idle2", false);
    petSkeleton_->addAnimation(0, "idle1", false);
    petSkeleton_->addAnimation(0, "idle3", false);
    petSkeleton_->addAnimation(0, "idle1", true);
}

void LayerVilla::onTick(float dt) {
    idleTimer_ += dt;
    // The timer keeps counting during a dance or smile, but the idle series waits for petBusy_ to
    // clear so it does not cut the reaction short.
    if (idleTimer_ >= idlePeriod_ && !petBusy_) {
        playPetIdle();
    }
}

void LayerVilla::showPetTip() {
    if (tipShowing_ || !bubble_) {
        return;
    }
    tipShowing_ = true;
    if (bubbleTimeline_) {
        bubbleTimeline_->gotoFrameAndPlay(0, kTipFrames, false);
    }
    const int r = std::rand() % kPetTipCount;
    if (bubbleText_) {
        // The bit for row r tells whether the tip is stored as two lines, which are then fitted to
        // the bubble; the other tips are a single row.
        if (hasVillaBit(kTwoLineTips, r)) {
            setTextByIdLines(bubbleText_, kPetTipFirstRow + r, 2);
            fitTextToBox(bubbleText_, kTipBox);
        } else {
            setTextById(bubbleText_, kPetTipFirstRow + r);
        }
    }
    // The delay is attached to the bubble and not to the pet, so the stopAllActions() on pet_ in
    // reactToPetTap() does not reach it and tipShowing_ is cleared in time.
    runAfterDelay(
        bubble_, [this] { tipShowing_ = false; }, kTipSeconds);
}

bool LayerVilla::petContains(engine::Vec2 world) const {
    if (!pet_ || !pet_->getParent()) {
        return false;
    }
    const engine::Vec2 at = pet_->getParent()->convertToWorldSpace(pet_->getPosition());
    // The box is centered on the pet's position. For a pet at (300, 400) it spans x from 235 to
    // 365 and y from 300 to 500.
    return engine::Rect(at.x - kPetBox.width / 2, at.y - kPetBox.height / 2, kPetBox.width,
                        kPetBox.height)
        .containsPoint(world);
}

void LayerVilla::reactToPetTap() {
    if (petBusy_ || !pet_) {
        return;
    }
    petBusy_ = true;
    // This has to come before the delay below is attached to the same node, or it could remove the
    // very step that clears petBusy_.
    pet_->stopAllActions();
    const bool dance = std::rand() % 2 == 1;
    if (petSkeleton_) {
        petSkeleton_->setAnimation(0, dance ? "dance" : "smile", false);
    }
    runAfterDelay(
        pet_,
        [this] {
            playPetIdle();
            petBusy_ = false;
        },
        dance ? kDanceSeconds : kSmileSeconds);
}

bool LayerVilla::onTouchBegan(const engine::Touch& touch) {
    if (!isShow) {
        return false;
    }
    if (petContains(touch.getLocation())) {
        dragging_ = true;
        reactToPetTap();
    }
    // The touch is claimed even when it misses the pet, so that a drag elsewhere can move the
    // view.
    return true;
}

void LayerVilla::onTouchMoved(const engine::Touch& touch) {
    if (!isShow) {
        return;
    }
    const engine::Vec2 delta = touch.getDelta();
    if (dragging_ && pet_) {
        // The pet follows the finger by the movement since the last event, clamped at each step,
        // so it cannot leave its allowed area.
        pet_->setPosition(clampPetPosition(villa_, pet_->getPosition() + delta));
        return;
    }
    if (view_) {
        // A camera slide may still be running from focusCamera(). It is stopped so that it does
        // not pull the view away from the finger.
        view_->stopAllActions();
        view_->setPosition(clampViewPosition(view_->getPosition() + delta, view_->getContentSize(),
                                             view_->getAnchorPoint(), isTallScreen()));
    }
}

void LayerVilla::onTouchEnded(const engine::Touch&) {
    if (!isShow) {
        return;
    }
    if (dragging_ && pet_) {
        // The position is saved once, when the drag ends, and cut to whole numbers: 182.7 is
        // stored as 182. focusCamera() reads these keys after the next purchase.
        engine::KeyValueStore::instance().batch([&] {
            setStoredInt(villaKey("villa_game_cat_pos_x_%d", villa_),
                         static_cast<int>(pet_->getPositionX()));
            setStoredInt(villaKey("villa_game_cat_pos_y_%d", villa_),
                         static_cast<int>(pet_->getPositionY()));
        });
    }
    dragging_ = false;
}
