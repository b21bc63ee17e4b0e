// [SECTION] Creation: layout, cards, locked notice
// [SECTION] Refresh: cards, red dot, scroll
// [SECTION] Taps: close, cards
// [SECTION] Gift: the next villa's unlock and the switch to it

#include "villa/GameVillaView.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ItemVillaProgressBar.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"
#include "villa/LayerVilla.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kLockSkeleton = "fox_follow/fox_popular/building_lock.skel";
constexpr const char* kLockAtlas = "fox_follow/fox_popular/building_lock.atlas";
constexpr const char* kSweepSkeleton = "fox_follow/fox_overload/sweep_light.skel";
constexpr const char* kSweepAtlas = "fox_follow/fox_overload/sweep_light.atlas";
constexpr const char* kUnlockParticles[] = {"leave/ub_imm_happen.plist",
                                            "leave/ub_pan_memory.plist"};

// The map sits higher on a tall screen than the other popups do.
constexpr float kTallRaise = 160.0f;
// Opening plays frames 0 to 20 of the layout and closing plays 80 to 100. kRemoveAfter goes to
// closePopup together with the closing frames, so the two have to be changed together.
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr float kRemoveAfter = 0.33f;

constexpr int kNoticeZ = 20;
constexpr engine::Vec2 kNoticePosition{360.0f, 640.0f};
constexpr engine::Vec2 kTallNoticePosition{360.0f, 720.0f};
constexpr int kNoticeFrames = 120;

constexpr engine::Color3B kLockedTint{180, 180, 180};
constexpr int kEffectZ = 9;

// The gift's steps, each after the one before.
constexpr float kUnlockAfter = 0.1f;
constexpr float kOpenLockAfter = 0.33f;
constexpr float kSweepAfter = 0.2667f;
constexpr float kSwitchAfter = 6.5f;
constexpr float kLockFadeSeconds = 0.8f;

// Reads one villa's three stored values in the order that VillaMapFlags takes them. A key that was
// not stored yet counts as locked, not completed and index 0. For villa 2 the first key is
// "unlock_pet_2".
VillaMapFlags storedFlags(int villa) {
    return {getStoredBool(villaKey("unlock_pet_%d", villa), false),
            getStoredBool(villaKey("complete_pet_%d", villa), false),
            getStoredInt(villaKey("furnitureIndex_%d", villa), 0)};
}

// A point of villa v's card row in the list.
engine::Vec2 cardRowPoint(engine::Vec2 first, int villa) {
    // The rows run downwards: villa 0 gives the point itself, villa 2 a point two card spacings
    // lower with the same x.
    return {first.x, first.y - kVillaMapCardSpacing * static_cast<float>(villa)};
}

} // namespace

// =================================================================================================
// [SECTION] Creation: layout, cards, locked notice
// =================================================================================================

std::shared_ptr<GameVillaView> GameVillaView::create() {
    auto view = std::make_shared<GameVillaView>();
    view->init();
    return view;
}

// Missing nodes are skipped: the gift still ends in the switch to the new villa.
bool GameVillaView::init() {
    setName(LayerVilla::kGameVillaViewName);
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (root) {
        root->setPositionY(isTallScreen() ? kTallRaise : 0.0f);
        playFrames(0, kOpenEnd);
    }
    addDimLayer(childByEntry(root, kDimEntry));
    engine::Node* panel = childByEntry(root, kPanelEntry);
    closeButton_ = childByEntry(childByEntry(panel, kContentEntry), kCloseEntry);
    if (closeButton_) {
        closeButton_->setTag(kCloseTag);
        bindButton(closeButton_);
    }
    list_ = dynamic_cast<engine::ScrollView*>(childByEntry(panel, kListEntry));
    if (list_) {
        list_->setScrollBarWidth(0.0f);
        redDot_ = childByEntry(list_, kRedDotEntry);
    }
    // The cards have to be found before refreshView, which draws through the pointers kept in
    // cards_ and may also start the gift on them.
    for (int villa = 0; villa < kVillaCount; ++villa) {
        findCard(villa);
    }
    addLockedNotice();
    refreshView();
    return root != nullptr;
}

// Fills cards_[villa] with the nodes that the later drawing uses, and sets the texts that stay the
// same. Layout names count from one, so villa 0 looks for the card whose name ends in 1. A card
// that is not in the layout keeps its null pointers, and the drawing methods test for them.
void GameVillaView::findCard(int villa) {
    Card& card = cards_[static_cast<std::size_t>(villa)];
    engine::Node* node =
        list_ ? list_->getChildByName(getEncString(kCardEntry) + std::to_string(villa + 1))
              : nullptr;
    card.button = dynamic_cast<engine::Widget*>(node);
    if (!node) {
        return;
    }
    // The tag is the villa's index from zero, which onButtonTouch uses to tell the cards apart.
    node->setTag(villa);
    bindButton(node);
    card.lock = node->getChildByName("lock");
    if (card.lock) {
        auto skeleton = engine::SkeletonNode::create(kLockSkeleton, kLockAtlas, 1.0f);
        skeleton->setAnchorPoint({0.5f, 0.5f});
        card.lock->addChild(skeleton);
        // The plain pointer is enough because the lock node holds the skeleton as its child.
        // playUnlock uses it to start the opening animation.
        card.lockSkeleton = skeleton.get();
    }
    card.done = childByEntry(node, kDoneEntry);
    if (auto* doneText = dynamic_cast<engine::Text*>(childByEntry(card.done, kDoneTextEntry))) {
        setTextById(doneText, kDoneRow);
    }
    card.picture = childByEntry(node, kPictureEntry);
    card.progress = childByEntry(node, kProgressEntry);
    // Hidden until showProgress turns it on, so a card that is not in progress shows no count.
    if (card.progress) {
        card.progress->setVisible(false);
    }
    card.progressText =
        dynamic_cast<engine::Text*>(childByEntry(card.progress, kProgressTextEntry));
    card.bar = dynamic_cast<engine::LoadingBar*>(childByEntry(card.progress, kProgressBarEntry));
    if (auto* title = dynamic_cast<engine::Text*>(childByEntry(node, kTitleEntry))) {
        setTextFitted(title, getStringById(kTitleRow) + " " + std::to_string(villa + 1));
    }
}

// Loads the notice and its timeline from the same layout file and leaves the timeline paused at
// frame 0, where it waits for onCardTapped to play it. Without the layout, notice_ and
// noticeTimeline_ stay null and a tap on a locked card only makes its sound.
void GameVillaView::addLockedNotice() {
    const std::string path = getEncString(kNoticeEntry);
    std::shared_ptr<engine::Node> notice = engine::loadLayout(path);
    if (!notice) {
        return;
    }
    notice->setPosition(isTallScreen() ? kTallNoticePosition : kNoticePosition);
    // A child of the view and not of the list, so it stays in place while the cards scroll.
    addChild(notice, kNoticeZ);
    notice_ = notice.get();
    noticeTimeline_ = engine::loadTimeline(path);
    if (noticeTimeline_) {
        notice_->runAction(noticeTimeline_);
        noticeTimeline_->gotoFrameAndPause(0);
    }
    if (engine::Node* other = childByEntry(notice_, kNoticeHiddenEntry)) {
        other->setVisible(false);
    }
    engine::Node* guide = childByEntry(notice_, kNoticeTextPanelEntry);
    guide = guide ? guide->getChildByName("guide") : nullptr;
    if (auto* text = dynamic_cast<engine::Text*>(childByEntry(guide, kTextEntry))) {
        setTextById(text, kLockedRow);
    }
}

const GameVillaView::Card* GameVillaView::getCard(int villa) const {
    return villa >= 0 && villa < kVillaCount ? &cards_[static_cast<std::size_t>(villa)] : nullptr;
}

// =================================================================================================
// [SECTION] Refresh: cards, red dot, scroll
// =================================================================================================

void GameVillaView::refreshView() {
    // max_ is read anew at each refresh. The gift steps and the red dot use it as an array index
    // without a further test, so it has to stay the result of villaInRange.
    max_ = villaInRange(getStoredInt("maxPetIndex", 0));
    // One reading of the flag serves both the start of the gift and the drawing of the cards.
    // playGift only queues its steps, so the flag is still set when scrollList reads it below.
    const bool gift = ItemVillaProgressBar::bShowVillaGift;
    if (gift) {
        playGift();
    }
    if (redDot_) {
        redDot_->setVisible(getStoredBool("show_villa_red_dot", false));
        // The dot is a child of the list, so its position is in the list's coordinates and it
        // scrolls along with the cards.
        redDot_->setPosition(kVillaMapRedDot[static_cast<std::size_t>(max_)]);
    }
    if (!getStoredBool("guide_villa2", false) && max_ == 1) {
        setStoredBool("guide_villa2", true);
    }
    for (int villa = 0; villa < kVillaCount; ++villa) {
        showCard(villa, villaMapCard(villa, storedFlags(villa), max_, gift));
    }
    scrollList();
}

// Applies the state worked out by villaMapCard to the nodes of one card. The progress is hidden
// first and shown again only for a villa in progress, so a card that has left that state loses its
// old bar.
void GameVillaView::showCard(int villa, const VillaMapCard& card) {
    const Card& nodes = cards_[static_cast<std::size_t>(villa)];
    if (nodes.progress) {
        nodes.progress->setVisible(false);
    }
    if (nodes.lock) {
        nodes.lock->setVisible(card.locked);
    }
    if (nodes.picture) {
        nodes.picture->setColor(card.locked ? kLockedTint : engine::Color3B::white());
    }
    if (nodes.done) {
        nodes.done->setVisible(card.complete);
    }
    if (card.inProgress) {
        showProgress(villa, card.placed, card.count);
    }
}

void GameVillaView::showProgress(int villa, int placed, int count) {
    const Card& nodes = cards_[static_cast<std::size_t>(villa)];
    if (nodes.progress) {
        nodes.progress->setVisible(true);
    }
    if (nodes.progressText) {
        // Two ints of up to 11 characters, the slash and the closing zero make exactly 24.
        char text[24];
        std::snprintf(text, sizeof text, "%d/%d", placed, count);
        nodes.progressText->setString(text);
    }
    // A count of zero would divide by zero, so the bar then keeps its value. With 3 of 8 pieces
    // placed, 300 / 8 gives 37.5 percent; the division is done in floats to keep the fraction.
    if (nodes.bar && count > 0) {
        nodes.bar->setPercent(static_cast<float>(placed * 100) / static_cast<float>(count));
    }
}

void GameVillaView::scrollList() {
    if (!list_) {
        return;
    }
    const VillaMapScroll scroll = villaMapScroll(max_, ItemVillaProgressBar::bShowVillaGift);
    if (scroll.toBottom) {
        list_->scrollToBottom(scroll.seconds, true);
    } else {
        list_->scrollToTop(scroll.seconds, true);
    }
}

// =================================================================================================
// [SECTION] Taps: close, cards
// =================================================================================================

// While the gift plays, every release is ignored, so that it always ends in its switch.
void GameVillaView::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (!button || type != engine::TouchEventType::Ended) {
        return;
    }
    // The gift's last step clears bShowVillaGift and sets switching_ in the same call, so no tap
    // gets through between the end of the gift and the new scene.
    if (ItemVillaProgressBar::bShowVillaGift || switching_) {
        return;
    }
    // Cards and the close button share this handler. kCloseTag is 10, outside the card range 0 to
    // 4, and has to stay outside it if villas are added.
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        closePopup(kCloseStart, kCloseEnd, true, kRemoveAfter);
        return;
    }
    if (tag >= 0 && tag < kVillaCount) {
        onCardTapped(tag);
    }
}

// Asks the store, not the drawn card, whether the villa is unlocked. An unlocked one switches the
// scene; a locked one replays the notice from frame 0, so a second tap starts it over.
void GameVillaView::onCardTapped(int villa) {
    playSound(kClickSound);
    if (getStoredBool(villaKey("unlock_pet_%d", villa), false)) {
        switchToVilla(villa);
        return;
    }
    if (noticeTimeline_) {
        noticeTimeline_->gotoFrameAndPlay(0, kNoticeFrames, false);
    }
}

// The new home scene shows the villa through LayerVilla::prepareVillaData.
void GameVillaView::switchToVilla(int villa) {
    switching_ = true;
    // Stored before the scene is created, because the new home scene picks its villa from the
    // store.
    setStoredInt("villa2InIndex", villa);
    setStoredBool("show_villa_red_dot", false);
    if (auto home = SceneHome::createScene()) {
        engine::Director::getInstance().replaceScene(home, SceneHome::kFadeSeconds);
    }
}

// =================================================================================================
// [SECTION] Gift: the next villa's unlock and the switch to it
// =================================================================================================

void GameVillaView::playGift() {
    // An empty child node carries the sequence and removes itself at the end, which keeps the
    // gift's timing apart from the actions run on the view itself.
    auto carrier = engine::Node::create();
    addChild(carrier);
    auto step = [this](void (GameVillaView::*fn)()) {
        return engine::CallFunc::create([this, fn] { (this->*fn)(); });
    };
    carrier->runAction(engine::Sequence::create(
        engine::DelayTime::create(kUnlockAfter), step(&GameVillaView::playUnlock),
        engine::DelayTime::create(kOpenLockAfter), step(&GameVillaView::openLock),
        engine::DelayTime::create(kSweepAfter), step(&GameVillaView::playSweepLight),
        engine::DelayTime::create(kSwitchAfter), engine::CallFunc::create([this] {
            // Cleared only here, after the last delay: until then the flag is what makes
            // onButtonTouch ignore releases.
            ItemVillaProgressBar::bShowVillaGift = false;
            switchToVilla(max_);
        }),
        engine::RemoveSelf::create()));
}

// The finished villa gets its mark; the new one shows its progress from no piece, whatever its
// stored count.
void GameVillaView::playUnlock() {
    if (list_) {
        for (const char* particles : kUnlockParticles) {
            if (engine::Node* effect =
                    addParticleEffect(list_, particles, cardRowPoint(kVillaMapUnlockAt, max_),
                                      engine::Vec2{0.5f, 0.5f}, 1.0f)) {
                effect->setLocalZOrder(kEffectZ);
            }
        }
    }
    // For max_ 0 there is no villa before it; getCard(-1) returns null and this part is skipped.
    if (const Card* finished = getCard(max_ - 1)) {
        if (finished->done) {
            finished->done->setVisible(true);
        }
        if (finished->progress) {
            finished->progress->setVisible(false);
        }
    }
    showProgress(max_, 0, villaPieceCount(max_));
    const Card& unlocked = cards_[static_cast<std::size_t>(max_)];
    if (unlocked.lockSkeleton) {
        unlocked.lockSkeleton->setAnimation(0, "animation", false);
    }
}

// Starts 0.33 seconds after the lock's animation and takes another 0.8 seconds. The lock is hidden
// about 1.13 seconds after its animation began, while the picture goes from the locked tint to
// white over the same 0.8 seconds.
void GameVillaView::openLock() {
    const Card& unlocked = cards_[static_cast<std::size_t>(max_)];
    if (unlocked.lock) {
        unlocked.lock->runAction(engine::Sequence::create(
            engine::DelayTime::create(kLockFadeSeconds), engine::Hide::create()));
    }
    if (unlocked.picture) {
        unlocked.picture->runAction(
            engine::TintTo::create(kLockFadeSeconds, engine::Color3B::white()));
    }
}

// Plays once over the new villa's card, about 0.27 seconds into the picture's change to white. It
// is placed in the list's coordinates, so it follows the card while the list scrolls.
void GameVillaView::playSweepLight() {
    if (!list_) {
        return;
    }
    auto sweep = engine::SkeletonNode::create(kSweepSkeleton, kSweepAtlas, 1.0f);
    sweep->setAnchorPoint({0.5f, 0.5f});
    sweep->setPosition(cardRowPoint(kVillaMapSweepAt, max_));
    sweep->setAnimation(0, "animation", false);
    list_->addChild(sweep, kEffectZ);
}
