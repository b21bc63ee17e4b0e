/*
 * Runs the first-purchase guide as a popup over the villa view. init builds the layout, tags its
 * buttons and adds the two skeleton actors; show then sets the hand, the text and the timeline for
 * a step. Taps arrive in onButtonTouch and branch by button tag: next opens the view's buy panel,
 * buy stores the purchase and starts its star fly, and skip goes straight to close. The villa view
 * and the home scene are held only weakly and are locked again at each use, since either may be
 * gone.
 */
#include "villa/LayerVillaGuide.h"

#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"
#include "villa/LayerVilla.h"
#include "villa/VillaRules.h"

#include <algorithm>

namespace {

constexpr const char* kPetSkeleton = "fox_follow/fox_usa/panda_pet.skel";
constexpr const char* kPetAtlas = "fox_follow/fox_usa/panda_pet.atlas";
constexpr const char* kHandSkeleton = "fox_follow/fox_equality/dq_doily_floord.skel";
constexpr const char* kHandAtlas = "fox_follow/fox_equality/dq_doily_floord.atlas";
constexpr float kPetScale = 0.8f;
constexpr engine::Vec2 kPetPosition{20.0f, 95.0f};
constexpr float kHandScale = 1.2f;
constexpr engine::Vec2 kHandPosition{357.0f, -148.0f};
constexpr float kHandRotation = -30.0f;
// The skip text's box.
constexpr engine::Size kSkipBox{150.0f, 36.0f};

// Where the guide stands, and where its hand points, per step.
constexpr engine::Vec2 kOverlayPosition{360.0f, 640.0f};
constexpr engine::Vec2 kShowHand{295.0f, -178.0f};
constexpr engine::Vec2 kMarkerHand{365.0f, -348.0f};
constexpr engine::Vec2 kDoneHand{250.0f, -178.0f};
constexpr engine::Vec2 kPanelHand{362.0f, -442.0f};
constexpr int kMarkerFrame = 5;
constexpr int kPanelEndFrame = 40;
constexpr int kDoneFrame = 60;
constexpr int kTallDoneFrame = 80;

std::shared_ptr<SceneHome> home() {
    return SceneHome::instance.lock();
}

} // namespace

std::shared_ptr<LayerVillaGuide> LayerVillaGuide::create() {
    auto guide = std::make_shared<LayerVillaGuide>();
    guide->init();
    return guide;
}

// A guide without its layout still shows nothing and closes through close().
bool LayerVillaGuide::init() {
    setName("LayerVillaGuide");
    playSound(kOpenSound);
    engine::Node* overlay = openLayout(getEncString(kLayoutEntry));
    if (!overlay) {
        return false;
    }
    // onButtonTouch switches on the tags given here and in setUpSkip; a button with a tag it does
    // not know would click and do nothing more.
    next_ = tagged(childByEntry(overlay, kNextEntry), kNextTag);
    buy_ = tagged(childByEntry(overlay, kBuyEntry), kBuyTag);
    bindButton(next_);
    bindButton(buy_);
    engine::Node* bubble = overlay->getChildByName("guide");
    setUpSkip(bubble);
    addActors(childByEntry(bubble, kActorsEntry));
    text_ = dynamic_cast<engine::Text*>(childByEntry(bubble, kTextEntry));
    return true;
}

void LayerVillaGuide::setUpSkip(engine::Node* bubble) {
    skip_ = tagged(childByEntry(bubble, kSkipEntry), kSkipTag);
    bindButton(skip_);
    auto* text = dynamic_cast<engine::Text*>(childByEntry(skip_, kSkipTextEntry));
    if (!text) {
        return;
    }
    setTextById(text, kSkipRow);
    text->setString(text->getString() + " >>");
    const engine::Size size = text->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        // The smaller ratio keeps both sides inside the box: a text of 300 by 36 gets min(0.5, 1)
        // = 0.5. A text smaller than the box is enlarged. The size test above keeps a zero side
        // out of the division.
        text->setScale(std::min(kSkipBox.width / size.width, kSkipBox.height / size.height));
    }
}

// Without a holder both actor pointers stay null, which is why show and place test hand_ before
// using it.
void LayerVillaGuide::addActors(engine::Node* holder) {
    if (!holder) {
        return;
    }
    auto pet = engine::SkeletonNode::create(kPetSkeleton, kPetAtlas, kPetScale);
    pet->setPosition(kPetPosition);
    pet->setAnimation(0, "idle1", true);
    holder->addChild(pet);
    // The local shared pointer ends with this function, so the raw pointer is good only as long as
    // the holder keeps its child.
    pet_ = pet.get();
    auto hand = engine::SkeletonNode::create(kHandSkeleton, kHandAtlas, kHandScale);
    hand->setPosition(kHandPosition);
    hand->setRotation(kHandRotation);
    hand->setAnimation(0, "animation", true);
    holder->addChild(hand);
    hand_ = hand.get();
}

void LayerVillaGuide::show(int step) {
    step_ = step;
    // Stored on showing, not on finishing, so a guide that is skipped at its first step still
    // counts as shown.
    setStoredBool("firstClearHouse", true);
    if (engine::Node* overlay = getRoot()) {
        overlay->setPosition(kOverlayPosition);
    }
    if (hand_) {
        hand_->setPosition(kShowHand);
    }
    engine::Timeline* timeline = getTimeline();
    switch (step) {
    case 1:
        place(kMarkerHand, kMarkerStepRow);
        // Start and end are the same frame, so the overlay holds still at the marker; the panel
        // step later plays on from this frame.
        if (timeline) {
            timeline->gotoFrameAndPlay(kMarkerFrame, kMarkerFrame, false);
        }
        return;
    case 3:
        // A tall screen keeps the overlay where the other steps have it.
        place(kDoneHand, kDoneStepRow);
        if (timeline) {
            timeline->gotoFrameAndPause(isTallScreen() ? kTallDoneFrame : kDoneFrame);
        }
        return;
    default:
        place(kPanelHand, kPanelStepRow);
        if (timeline) {
            timeline->gotoFrameAndPlay(kMarkerFrame, kPanelEndFrame, false);
        }
        return;
    }
}

void LayerVillaGuide::place(engine::Vec2 hand, int textRow) {
    if (hand_) {
        hand_->setPosition(hand);
    }
    if (text_) {
        setTextById(text_, textRow);
    }
}

void LayerVillaGuide::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const auto scene = home();
    // The lock set by onNext is enforced here: while it lasts, a release is dropped before its
    // click sound, so a quick second tap cannot buy. With no home scene alive, taps go through.
    if (scene && !scene->isTouchable()) {
        return;
    }
    playSound(kClickSound);
    switch (button->getTag()) {
    case kBuyTag:
        onBuy();
        return;
    case kNextTag:
        onNext();
        return;
    case kSkipTag:
    case kOtherSkipTag:
        close();
        return;
    default:
        return;
    }
}

// The panel opens as a tap on the marker opens it, and the guide moves on to point at it.
void LayerVillaGuide::onNext() {
    show(0);
    if (auto villa = LayerVilla::instance.lock()) {
        villa->openPanel();
    }
    const auto scene = home();
    if (!scene) {
        return;
    }
    // Touches stay off for kNextLockSeconds while the panel opens. The delayed call holds the
    // scene weakly, so it neither keeps a closed scene alive nor touches a dead one.
    scene->setTouchable(false);
    std::weak_ptr<SceneHome> weak = scene;
    // On the home scene, so that the guide's own removal cannot leave it untouchable.
    runAfterDelay(
        scene.get(),
        [weak] {
            if (auto s = weak.lock()) {
                s->setTouchable(true);
            }
        },
        kNextLockSeconds);
}

// Too few stars only close the panel and the guide stays. The piece and its stars are stored
// together before the fly, as for the view's own buy; a purchase already running is left alone.
void LayerVillaGuide::onBuy() {
    auto villa = LayerVilla::instance.lock();
    if (!villa || villa->isPurchaseRunning()) {
        return;
    }
    // Closed before the balance is checked, so the panel goes away whether or not the purchase
    // follows.
    villa->closePanel();
    // This one price is checked, stored and flown, so the stars that fly match the stars paid: 3
    // in villa 0.
    const int price = guideStarCost(villaInRange(LayerVilla::m_petIndex));
    if (LayerVilla::getStars() < price) {
        return;
    }
    close();
    // storePurchase also refuses a complete villa; the guide has then closed, but no star flies
    // and no piece is revealed.
    if (LayerVilla::storePurchase(price)) {
        villa->spendStarsAndPlace(price);
    }
}

void LayerVillaGuide::close() {
    closeResumingQueue(0, 0, false, kCloseSeconds);
}
