/*
 * Builds the level-start popup, keeps it current with a one-second tick, and leads to a level by a
 * play button or by the roulette after a rewarded video. Opening it clears the static results,
 * isSelect and videoFinalBooster, which outlive the popup when the scene is replaced. One frame
 * counter drives both the picture on the video button and the roulette picture. Both routes into
 * the level end in tryStartLevel, whose flag lets only the first through. Once the roulette has
 * begun, button touches are ignored and its action sequence alone carries the popup on to the
 * level.
 */
#include "board/LayerPlayLevel.h"

#include "board/LayerLivesRefill.h"
#include "board/LayerMahjongBoard.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemPreLevelBooster.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"
#include "scenes/LayerLives.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHome.h"

#include <cstdlib>

namespace {

// String-table entries of the layouts and their nodes.
constexpr int kLayoutEntry = 2208;
constexpr int kRouletteLayoutEntry = 2230;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kControlsEntry = 437;
constexpr int kCloseEntry = 213;
constexpr int kPlayEntry = 2019;
constexpr int kVideoPanelEntry = 2215;
constexpr int kVideoButtonEntry = 2217;
constexpr int kVideoIconEntry = 1896;
constexpr int kPictureEntry = 97;
constexpr int kVideoCaptionEntry = 637;
constexpr int kTitleEntry = 300;
constexpr int kSlotsCaptionEntry = 2222;
constexpr int kBannerEntry = 2224;
constexpr int kBannerPanelEntry = 2225;
constexpr int kBannerTimeEntry = 358;
constexpr int kBannerIconEntry = 1772;
constexpr int kSlotsEntry = 1984;
constexpr int kSlotEntry = 2227;
constexpr int kEffectAnchorEntry = 531;

// Main-table rows.
constexpr int kLevelRow = 38;
constexpr int kButtonRow = 39;
constexpr int kSlotsCaptionRow = 40;
constexpr int kVideoCaptionRow = 43;

constexpr int kCloseTag = 0;
constexpr int kPlayTag = 1;
constexpr int kVideoTag = 2;

// Slots are numbered 0 to 3 and booster kinds 3 to 6, so slot 2 holds kind 5.
constexpr int kFirstBoosterKind = 3;
// Must equal the size of isSelect, slotNodes_ and slots_, which the header fixes at 4 and the
// loops here index without a further check.
constexpr int kSlotCount = 4;
constexpr int kAllSlotsShownLevel = 9;
constexpr float kPlayButtonLift = 15.0f;
constexpr float kGuideDelay = 0.33f;
constexpr float kSceneFadeSeconds = 0.6f;
constexpr int kRouletteLastFrame = 176;

// The roulette: it starts a moment after the overlay, turns every 0.1 s, stops on a random
// booster, sparkles and starts the level, about 3.7 s after the video.
constexpr float kRouletteStartDelay = 1.0f / 6.0f;
constexpr float kRouletteStepSeconds = 0.1f;
// At 0.1 s a step this gives about 21 picture changes before the stop.
constexpr float kRouletteSpinSeconds = 2.1333f;
constexpr float kRouletteEffectDelay = 0.21667f;
constexpr float kRouletteStartLevelDelay = 1.2f;
constexpr int kRouletteEffectZ = 100;
constexpr const char* kRouletteEffect = "alone/disa_genericity.plist";

// Returns null for a null parent, so lookups can be nested and a missing node anywhere in the
// chain simply gives null at the end. The suffix serves numbered siblings such as the slots,
// counted from 1 in the layout.
engine::Node* child(engine::Node* parent, int entry, const std::string& suffix = {}) {
    return parent ? parent->getChildByName(getEncString(entry) + suffix) : nullptr;
}

void showNode(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

GameItem slotKind(int slot) {
    return static_cast<GameItem>(kFirstBoosterKind + slot);
}

} // namespace

std::array<bool, 4> LayerPlayLevel::isSelect{};
int LayerPlayLevel::videoFinalBooster = -1;

namespace {
// The constant exists for its initialiser, which registers the reset while static objects are
// being set up; its value is never read.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerPlayLevel::isSelect = {};
    LayerPlayLevel::videoFinalBooster = -1;
});
} // namespace

// The double modulo keeps the step in 0 to 3 for negative counters too: -1 % 4 is -1, plus 4 is 3,
// which gives kind 6. Counter 5 gives step 1, kind 4.
GameItem LayerPlayLevel::boosterOfFrame(int frameCounter) {
    const int step = ((frameCounter % kSlotCount) + kSlotCount) % kSlotCount;
    return slotKind(step);
}

// Picture numbers start at 1 where steps start at 0: counter 5 is step 1 and gives the file ending
// in 102.png.
std::string LayerPlayLevel::pictureOfFrame(int frameCounter) {
    const int step = static_cast<int>(boosterOfFrame(frameCounter)) - kFirstBoosterKind;
    return "pumpkin/bitwise/booster_item_10" + std::to_string(step + 1) + ".png";
}

// The board is loaded before the scene is created, so the new scene finds it in place. If no scene
// comes back, the current one stays.
void LayerPlayLevel::startLevel() {
    LayerMahjongBoard::loadSavedBoard();
    if (auto scene = SceneGame::createScene()) {
        engine::Director::getInstance().replaceScene(scene, kSceneFadeSeconds);
    }
}

std::shared_ptr<LayerPlayLevel> LayerPlayLevel::create() {
    auto popup = std::make_shared<LayerPlayLevel>();
    if (!popup->init()) {
        return nullptr;
    }
    return popup;
}

// The video observer holds a raw pointer to this popup, so it has to be gone before the object is.
LayerPlayLevel::~LayerPlayLevel() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool LayerPlayLevel::init() {
    level_ = LevelDataManager::getLevel();
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(child(root, kDimHostEntry));
    playFrames(0, kOpenEnd);

    engine::Node* controls = child(child(root, kPanelEntry), kControlsEntry);
    // Two play buttons carry the same tag, this one and the one inside the video panel, so both
    // take the same branch in onButtonTouch. Only one of them is on view at a time.
    playButton_ = tagged(child(controls, kPlayEntry), kPlayTag);
    videoPanel_ = child(controls, kVideoPanelEntry);
    engine::Node* videoPlay = tagged(child(videoPanel_, kPlayEntry), kPlayTag);
    engine::Node* videoButton = tagged(child(videoPanel_, kVideoButtonEntry), kVideoTag);
    bindButton(tagged(child(controls, kCloseEntry), kCloseTag));
    bindButton(playButton_);
    bindButton(videoPlay);
    bindButton(videoButton);
    videoPicture_ =
        dynamic_cast<engine::Sprite*>(child(child(videoButton, kVideoIconEntry), kPictureEntry));

    // Decided once, at opening: a video that becomes ready later does not bring the panel up.
    // Level 100 gets the plain button even with a video ready; level 101 is the first that can get
    // the panel.
    const bool video = level_ >= kVideoPanelLevel && RewardedVideoWatcher::videoReady.load();
    showNode(videoPanel_, video);
    showNode(playButton_, !video);

    setTextById(dynamic_cast<engine::Text*>(child(videoPanel_, kVideoCaptionEntry)),
                kVideoCaptionRow);
    setTextFitted(textChild(child(controls, kTitleEntry)),
                  getStringById(kLevelRow) + " " + std::to_string(level_));
    for (engine::Node* button : {playButton_, videoPlay, videoButton}) {
        setTextById(textChild(button), kButtonRow);
    }
    setTextById(dynamic_cast<engine::Text*>(child(controls, kSlotsCaptionEntry)), kSlotsCaptionRow);

    banner_ = child(root, kBannerEntry);
    if (banner_ && isTallScreen()) {
        banner_->setPositionY(banner_->getPositionY() + kTallScreenOffset);
    }
    showNode(banner_, false);
    bannerTime_ = textChild(child(child(banner_, kBannerPanelEntry), kBannerTimeEntry));

    engine::Node* slotRow = child(controls, kSlotsEntry);
    bool everySlotReady = true;
    for (int i = 0; i < kSlotCount; ++i) {
        // Clears the choice left from the previous popup before the slot is created; refreshView
        // below switches it back on for a running unlimited timer.
        isSelect[static_cast<std::size_t>(i)] = false;
        engine::Node* node = child(slotRow, kSlotEntry, std::to_string(i + 1));
        slotNodes_[static_cast<std::size_t>(i)] = node;
        auto slot = ItemPreLevelBooster::create(slotKind(i));
        slot->bindNode(node, this);
        slots_[static_cast<std::size_t>(i)] = slot;
        // A slot counts as ready with at least one booster in stock or an unlimited timer running;
        // a single empty slot makes the result false.
        everySlotReady = everySlotReady && (ItemManager::getItemCount(slotKind(i)) >= 1 ||
                                            ItemManager::isUnlimitedActive(slotKind(i)));
    }
    // The plain play button sits 15 units higher below level 9, or when no slot lacks a booster.
    // The one in the video panel keeps its layout position.
    if (playButton_ && (level_ < kAllSlotsShownLevel || everySlotReady)) {
        playButton_->setPositionY(playButton_->getPositionY() + kPlayButtonLift);
    }

    // The guide layer cannot be known yet, because create() runs init() before the caller can
    // reach setGuideLayer. The delay gives the caller time to set it.
    runAfterDelay(
        this, [this] { runBoosterGuides(); }, kGuideDelay);

    // Forgets an earlier video win, so that it does not carry over into this level.
    videoFinalBooster = -1;
    frameCounter_ = 0;
    refreshView();
    engine::NotificationCenter::getInstance().addObserver(
        this, RewardedVideoWatcher::kWatchedNotice, [this] { onVideoFinished(); });
    // Each second moves the video button on to the next booster picture and brings the banner's
    // remaining time up to date.
    schedule(
        [this](float) {
            ++frameCounter_;
            refreshView();
        },
        1.0f, "on_tick");
    return true;
}

// Offers a guide only for a booster whose unlock level is exactly the current one, pointing at the
// slot's origin in world coordinates. Without a live guide layer it does nothing.
void LayerPlayLevel::runBoosterGuides() {
    std::shared_ptr<LayerGuide> guide = guide_.lock();
    if (!guide) {
        return;
    }
    for (int i = 0; i < kSlotCount; ++i) {
        engine::Node* node = slotNodes_[static_cast<std::size_t>(i)];
        if (node && ItemManager::getUnlockLevel(slotKind(i)) == level_) {
            guide->tryShowBoosterGuide(node->convertToWorldSpace({0.0f, 0.0f}),
                                       static_cast<int>(slotKind(i)));
        }
    }
}

void LayerPlayLevel::showPicture(engine::Sprite* picture) const {
    if (picture) {
        picture->setSpriteFrame(pictureOfFrame(frameCounter_));
    }
}

// Redraws everything that changes with time. It also writes to isSelect, so calling it can alter
// the player's choice and not just the view.
void LayerPlayLevel::refreshView() {
    showPicture(videoPicture_);
    for (const auto& slot : slots_) {
        if (slot) {
            slot->refreshView();
        }
    }
    bool unlimited = false;
    for (int i = 0; i < kSlotCount; ++i) {
        const GameItem kind = slotKind(i);
        if (!ItemManager::isItemUnlocked(kind) || !ItemManager::isUnlimitedActive(kind)) {
            continue;
        }
        // A running unlimited timer chooses its booster even if the slot was switched off.
        isSelect[static_cast<std::size_t>(i)] = true;
        unlimited = true;
        if (bannerTime_) {
            bannerTime_->setString(formatHms(ItemManager::getUnlimitedSecondsLeft(kind)));
        }
        // The banner has one time and one icon, so with several timers running the last slot wins:
        // with slots 0 and 2 active it shows the time and icon of slot 2.
        engine::Node* panel = child(banner_, kBannerPanelEntry);
        for (int icon = 0; icon < kSlotCount; ++icon) {
            showNode(child(panel, kBannerIconEntry, std::to_string(icon + 1)), icon == i);
        }
    }
    showNode(banner_, unlimited);
}

// Returns null for an index outside 0 to 3 as well as for a slot that was not created.
engine::Widget* LayerPlayLevel::getSlotButton(int slot) const {
    if (slot < 0 || slot >= kSlotCount || !slots_[static_cast<std::size_t>(slot)]) {
        return nullptr;
    }
    return slots_[static_cast<std::size_t>(slot)]->getButton();
}

// The flag is set before the scene change is requested and is never cleared, so a later call from
// a button or the roulette returns false without loading the board again.
bool LayerPlayLevel::tryStartLevel() {
    if (starting_) {
        return false;
    }
    starting_ = true;
    startLevel();
    return true;
}

// Acts on released touches only, and on none once the level is starting or the roulette has begun.
// The video and play branches return from the switch; the close tag falls through to the closing
// code below it.
void LayerPlayLevel::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || starting_ || rouletteStarted_) {
        return;
    }
    switch (button->getTag()) {
    case kVideoTag:
        // Lives are checked before the video is requested, so the player does not watch one and
        // then find the level barred.
        if (!LayerLives::canStartLevel()) {
            LayerLivesRefill::open(getParent());
            return;
        }
        playSound(kClickSound);
        RewardedVideoWatcher::requestVideo(VideoRequestType::PreLevelBooster);
        return;
    case kPlayTag:
        playSound(kClickSound);
        if (!LayerLives::canStartLevel()) {
            LayerLivesRefill::open(getParent());
            return;
        }
        tryStartLevel();
        return;
    default:
        break;
    }
    // A second tap during the closing frames must not queue the notices again.
    if (isClosing()) {
        return;
    }
    runAfterDelay(
        this, [] { engine::NotificationCenter::getInstance().post("show_3d_dice"); }, kRemoveDelay);
    closePopup(kCloseStart, kCloseEnd);
    if (returnHome_) {
        // The origin is stored before the notice is posted, so that it is already set for whoever
        // handles the notice.
        SceneHome::fromType = kEnterFromLevelLeft;
        engine::NotificationCenter::getInstance().post("go_to_level");
    }
}

// The watched notice does not say what the video was for, so the pending request is compared and
// videos asked for elsewhere are ignored.
void LayerPlayLevel::onVideoFinished() {
    if (RewardedVideoWatcher::pendingRequest != VideoRequestType::PreLevelBooster) {
        return;
    }
    playVideoBoosterRoulette();
}

void LayerPlayLevel::playVideoBoosterRoulette() {
    // One roulette per popup: a second watched video cannot start the level twice.
    if (rouletteStarted_ || starting_ || isClosing()) {
        return;
    }
    rouletteStarted_ = true;
    // The swap only changes what is seen under the overlay: the play button ignores touches from
    // here on because rouletteStarted_ is set.
    showNode(videoPanel_, false);
    showNode(playButton_, true);
    playSound("qx_int_operand");

    const std::string path = getEncString(kRouletteLayoutEntry);
    std::shared_ptr<engine::Node> overlay = engine::loadLayout(path);
    // With an empty node in place of a missing layout the lookups below give null and no picture
    // turns, but the booster is still drawn and the level still starts.
    if (!overlay) {
        overlay = engine::Node::create();
    }
    overlay->setPositionY(isTallScreen() ? kTallScreenOffset : 0.0f);
    addChild(overlay, 1, kRouletteName);
    addDimLayer(child(overlay.get(), kDimHostEntry));
    if (std::shared_ptr<engine::Timeline> timeline = engine::loadTimeline(path)) {
        overlay->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kRouletteLastFrame, false);
    }
    engine::Node* holder = child(overlay.get(), kPanelEntry);
    auto* picture =
        dynamic_cast<engine::Sprite*>(child(child(holder, kControlsEntry), kPictureEntry));
    engine::Node* effectAnchor = child(holder, kEffectAnchorEntry);
    showPicture(picture);

    // A separate child node carries the step timer and the sequence, so both belong to the popup's
    // node tree and can be dropped together by removing that one node at the end.
    auto aux = engine::Node::create();
    engine::Node* auxNode = aux.get();
    addChild(aux);
    auto spin = [this, picture] {
        ++frameCounter_;
        showPicture(picture);
    };
    // The step timer is stopped first, or a further step would move the picture off the result.
    // Counter and prize come from the same random number: 6 gives counter 2 and booster 5, and
    // counter 2 shows the picture of kind 5. Later one-second ticks still raise the counter but do
    // not redraw this picture.
    auto stop = [this, picture, auxNode] {
        auxNode->unschedule("roulette_step");
        const int r = std::rand();
        frameCounter_ = r % kSlotCount;
        videoFinalBooster = r % kSlotCount + kFirstBoosterKind;
        showPicture(picture);
    };
    auto sparkle = [effectAnchor] {
        if (auto* effect = addParticleEffect(effectAnchor, kRouletteEffect, {0.0f, 0.0f},
                                             {0.5f, 0.5f}, 1.0f)) {
            effect->setLocalZOrder(kRouletteEffectZ);
        }
    };
    // The delays add up one after another: stepping starts at about 0.17 s, stops at 2.3 s,
    // sparkles at 2.52 s and starts the level at 3.72 s.
    aux->runAction(engine::Sequence::create(
        engine::DelayTime::create(kRouletteStartDelay), engine::CallFunc::create([auxNode, spin] {
            auxNode->schedule([spin](float) { spin(); }, kRouletteStepSeconds, "roulette_step");
        }),
        engine::DelayTime::create(kRouletteSpinSeconds), engine::CallFunc::create(stop),
        engine::DelayTime::create(kRouletteEffectDelay), engine::CallFunc::create(sparkle),
        engine::DelayTime::create(kRouletteStartLevelDelay),
        engine::CallFunc::create([this] { tryStartLevel(); }), engine::RemoveSelf::create()));
}
