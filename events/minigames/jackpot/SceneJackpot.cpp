/*
 * Runs the jackpot's ball drop from tap to reward. onDropTouch() locks the buttons, releaseBall()
 * spends the price and holds a refund for it, and then either a pocket contact or the centre catch
 * in update() leads to grantPocketReward(), which swaps the refund for the reward. The reward
 * panel's timeline ends in resetBall(), which unlocks the board. A drop that pays nothing goes
 * through endUnpaidDrop() instead and gets its price back. busy_ marks the drop under way,
 * rewardShown_ that it has been paid, and free drops won meanwhile wait in deferredGrants_.
 */
#include "events/minigames/jackpot/SceneJackpot.h"

// [SECTION] constants
// [SECTION] stored state
// [SECTION] scene and creation
// [SECTION] bodies and motions
// [SECTION] panels (lucky bar, guest card, skeletons, video, reward panel)
// [SECTION] drop, release and reset
// [SECTION] contacts, catch and watchdog
// [SECTION] rewards and confetti
// [SECTION] lucky bar, store, video, close and texts

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsWorld.h"
#include "engine/Timeline.h"
#include "events/minigames/jackpot/JackpotRules.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/LayerLives.h"
#include "scenes/SceneBase.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// [SECTION] constants --------------------------------------------------------------------------

namespace {

constexpr int kLayoutEntry = 3300;
constexpr int kCloseEntry = 3301;
constexpr int kTitleEntry = 3302;
constexpr int kBoardEntry = 3303;
constexpr int kBallEntry = 3304;
constexpr int kPegsEntry = 3305;
constexpr int kPegGlowsEntry = 3306;
constexpr int kSpinnerEntry = 3307;
constexpr int kRotatingBoxEntry = 3308;
constexpr int kBarEntry = 3309;
constexpr int kBlockEntry = 3310;
constexpr int kRightWallEntry = 3311;
constexpr int kLeftWallEntry = 3312;
constexpr int kBodyEntry = 3313;
constexpr int kCupEntry = 3314;
constexpr int kDropEntry = 3315;
constexpr int kFreeFaceEntry = 3316;
constexpr int kCoinFaceEntry = 3317;
constexpr int kLuckyPanelEntry = 3319;
constexpr int kLuckyButtonEntry = 3320;
constexpr int kLuckyBarEntry = 3321;
constexpr int kGuestCardEntry = 3322;
constexpr int kGuestNameEntry = 3323;
constexpr int kGuestPlaceholderEntry = 3324;
constexpr int kVideoButtonEntry = 3325;
constexpr int kRewardPanelEntry = 3326;
constexpr int kRewardTitleEntry = 3327;
constexpr int kDecorationOneEntry = 3328;
constexpr int kDecorationTwoEntry = 3329;
constexpr int kPanelButtonEntry = 3330;
constexpr int kSkeletonHolderOneEntry = 3331;
constexpr int kSkeletonHolderTwoEntry = 3332;
constexpr int kRowTextPrefixEntry = 3333;
constexpr int kBladePrefixEntry = 3342;
constexpr int kCoinCounterEntry = 1195;
// Names the board's layout keeps as they are.
constexpr const char* kAmountLabel = "mub";
constexpr const char* kPegFormat = "dot_";
constexpr const char* kPocketFormat = "panel_";
constexpr const char* kRewardIconFormat = "success_";

constexpr int kTimelineEnd = 130;
// Must equal the shift in jackpotPocketAt(), which compares the ball's scene position with
// rectangles raised by the same amount.
constexpr float kTallShift = 80.0f;
constexpr int kPegCount = 42;
constexpr int kPocketBodies = 9;
constexpr int kRewardIcons = 17;
constexpr float kPressedGrey = 180.0f;
constexpr std::uint8_t kGrey = 180;
constexpr std::uint8_t kLuckyGrey = 150;
constexpr const engine::Color3B kWhite{255, 255, 255};

// Tags of the bodies' nodes, as the contact rule reads them.
constexpr int kBallTag = 0;
// Pegs carry their own number, 1 to 42, as tag, so a contact's tag leads directly to the peg's
// glow. The two blades take 43 and 44; more pegs or blades would run into the tags that follow.
constexpr int kLastPegTag = 42;
constexpr int kFirstBladeTag = 43;
constexpr int kRotatingBoxTag = 45;
constexpr int kBarTag = 46;
constexpr int kBlockTag = 47;
constexpr int kRightWallTag = 48;
constexpr int kLeftWallTag = 49;
// Contacts with tags 1 to 49 make the hit sound. The cup, at 50, lies outside the range and stays
// silent.
constexpr int kLastSoundTag = 49;
constexpr int kCupTag = 50;

constexpr float kBaseDensity = 0.1f;
constexpr float kBallDensity = 6.0f;
constexpr float kBallMass = 250.0f;
constexpr float kBallRestitution = 1.1f;
constexpr float kObstacleRestitution = 0.8f;
constexpr float kFriction = 0.5f;
constexpr std::uint32_t kContactMask = 1;

const std::vector<engine::Vec2> kBladePoints{
    {-16.26f, 32.14f},  {-10.85f, 31.14f},  {18.99f, 0.7f},     {19.99f, -2.3f},  {19.59f, -5.1f},
    {-11.26f, -34.74f}, {-16.27f, -34.94f}, {-19.07f, -31.73f}, {-19.07f, 27.96f}};
const std::vector<engine::Vec2> kBarPoints{
    {-94.0f, 21.0f}, {-94.0f, -21.0f}, {92.0f, -21.0f}, {92.0f, 21.0f}, {-94.0f, 21.0f}};
const std::vector<engine::Vec2> kWallPoints{
    {212.58f, 190.65f}, {212.58f, 160.65f}, {188.4f, 120.12f}, {205.47f, 83.5f},
    {188.4f, 49.02f},   {205.47f, 12.4f},   {188.4f, -27.06f}, {205.47f, -60.83f},
    {188.4f, -97.45f},  {207.0f, -133.71f}};
const std::vector<engine::Vec2> kCupPoints{{-23.97f, 27.0f}, {-21.0f, 15.0f}, {-14.0f, 7.0f},
                                           {0.0f, 2.0f},     {13.0f, 7.0f},   {20.0f, 15.0f},
                                           {22.5f, 27.0f}};
constexpr engine::Vec2 kRightWallOffset{150.0f, 72.0f};
constexpr engine::Vec2 kLeftWallOffset{-150.0f, 72.0f};

// Pocket j and 10 - j share a chain; 5 is the centre.
const std::array<std::vector<engine::Vec2>, 5> kPocketChains{{
    {{2.8f, 191.82f},
     {2.8f, 66.82f},
     {44.5f, 1.82f},
     {44.5f, 118.82f},
     {47.5f, 123.82f},
     {50.5f, 118.82f}},
    {{3.22f, 158.5f},
     {3.22f, 32.5f},
     {44.22f, 0.5f},
     {44.22f, 119.5f},
     {47.22f, 124.5f},
     {50.22f, 119.5f}},
    {{2.63f, 141.27f},
     {2.63f, 18.27f},
     {43.63f, 1.27f},
     {43.63f, 120.27f},
     {47.0f, 125.27f},
     {50.5f, 120.27f}},
    {{2.49f, 133.05f},
     {2.0f, 12.04f},
     {44.0f, 2.04f},
     {44.0f, 122.04f},
     {46.2f, 127.04f},
     {48.5f, 122.04f}},
    {{0.94f, 204.29f},
     {0.94f, -19.0f},
     {42.94f, -19.0f},
     {42.94f, 204.3f},
     {45.94f, 209.3f},
     {48.94f, 204.3f}},
}};
constexpr std::array<engine::Vec2, kPocketBodies> kPocketOffsets{{{-15.65f, -55.21f},
                                                                  {-16.65f, -44.21f},
                                                                  {-15.65f, -40.21f},
                                                                  {-15.65f, -39.21f},
                                                                  {-13.1f, -78.04f},
                                                                  {15.65f, -39.21f},
                                                                  {15.65f, -40.21f},
                                                                  {16.65f, -44.21f},
                                                                  {15.65f, -55.21f}}};

// Motions.
constexpr float kSpinnerTurn = 180.0f;
constexpr float kSpinnerSeconds = 3.5f;
constexpr float kBoxTurn = 720.0f;
constexpr float kBoxSeconds = 4.0f;
constexpr engine::Vec2 kCupStart{-111.0f, -574.41f};
// From x -111 the cup reaches 237 and returns, 1.5 s each way or 232 units a second. On its way it
// crosses the chute at x 53 to 78.
constexpr float kCupTravel = 348.0f;
constexpr float kCupSeconds = 1.5f;

// Drop and camera.
constexpr float kZoomSeconds = 1.5f;
// Added to the home position's z, so the zoom is relative to wherever the scene's camera started.
constexpr float kZoomDepth = -300.0f;
constexpr float kZoomBackSeconds = 0.33f;
constexpr float kReleaseDelay = 0.3f;
constexpr int kEffectZ = 100;
constexpr engine::Vec2 kCentreAnchor{0.5f, 0.5f};
// This point lies inside the catch window itself, so the ball would be caught again in the next
// frame if ballCaught_ were not set.
constexpr engine::Vec2 kCatchEntry{65.0f, -395.0f};
constexpr engine::Vec2 kCupBottom{65.0f, -595.0f};
constexpr float kDeliveryInterval = 1.0f;

// Rewards.
constexpr float kFreeFaceRefresh = 3.0f;
constexpr engine::Vec2 kPanelTitleStart{29.45f, 646.82f};
constexpr engine::Vec2 kPanelTitleEnd{29.45f, 466.82f};

// Confetti.
constexpr int kConfettiPairs = 70;
constexpr engine::Vec2 kConfettiStart{0.0f, 200.0f};
constexpr const char* kConfettiImage = "alone/braz_nylon.png";
constexpr std::array<engine::Color3B, 6> kConfettiColours{{{158, 234, 63},
                                                           {70, 128, 236},
                                                           {235, 208, 67},
                                                           {244, 68, 115},
                                                           {236, 126, 67},
                                                           {66, 235, 154}}};
constexpr float kConfettiFall = 5.0f;

// Guest card.
constexpr int kGuestCount = 30;
constexpr int kGuestNameRow = 332;
constexpr std::array<const char*, 3> kGuestPictures{"lead/hard/login/surf_const.png",
                                                    "lead/hard/login/surf_placeholder.png",
                                                    "lead/hard/login/tran_ocean.png"};

// Rows of the main table and how many lines each breaks into, by where their text sits.
struct RowText {
    int row;
    int lines;
};
constexpr std::array<RowText, 13> kRowTexts{{{319, 1},
                                             {320, 1},
                                             {321, 1},
                                             {322, 1},
                                             {323, 1},
                                             {324, 2},
                                             {325, 1},
                                             {326, 2},
                                             {327, 1},
                                             {328, 1},
                                             {329, 4},
                                             {330, 2},
                                             {331, 1}}};

constexpr const char* kUpdateKey = "jackpot_update";

engine::Button* buttonAt(engine::Node* parent, int entry) {
    return dynamic_cast<engine::Button*>(childByEntry(parent, entry));
}

engine::Text* labelOf(engine::Node* face) {
    return face ? face->getChildByName<engine::Text>(kAmountLabel) : nullptr;
}

std::string numbered(const char* prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

// Every node under root (itself included) of that name.
void forEachNamed(engine::Node* root, const std::string& name,
                  const std::function<void(engine::Node*)>& fn) {
    if (!root) {
        return;
    }
    if (root->getName() == name) {
        fn(root);
    }
    // The walk goes on below a match and does not stop at the first one, so a name that occurs
    // several times in the layout is handled at each place.
    for (const auto& child : root->getChildren()) {
        forEachNamed(child.get(), name, fn);
    }
}

// Enabling restores white and disabling paints the given grey, so the look can't drift from the
// state. Any tint left over from a press is overwritten too.
void setWidgetState(engine::Widget* widget, bool enabled, std::uint8_t grey) {
    if (!widget) {
        return;
    }
    widget->setEnabled(enabled);
    widget->setColor(enabled ? kWhite : engine::Color3B{grey, grey, grey});
}

// Applied to every body built here. Pocket bodies call it directly because attachBody() would
// replace the tags their layout gives them. The contact test mask is what asks the physics world
// to report touches, on which the glows, the sounds and the pocket rewards depend.
void setBodyMaterial(engine::PhysicsBody* body, float restitution) {
    body->setRestitution(restitution);
    body->setFriction(kFriction);
    body->setContactTestBitmask(kContactMask);
}

void attachBody(engine::Node* node, const std::shared_ptr<engine::PhysicsBody>& body, int tag,
                float restitution) {
    // A piece the layout lacks gets no body, and the rest of the board is still built.
    if (!node || !body) {
        return;
    }
    setBodyMaterial(body.get(), restitution);
    node->setTag(tag);
    node->setPhysicsBody(body);
}

std::shared_ptr<engine::PhysicsBody> staticBody() {
    return engine::PhysicsBody::create(engine::PhysicsBodyType::Static);
}

constexpr engine::PhysicsMaterial material(float restitution) {
    return {kBaseDensity, restitution, kFriction};
}

// The pressed look of the board's buttons: grey while held, white again on release or cancel.
void applyTint(engine::Widget* sender, engine::TouchEventType type) {
    if (!sender) {
        return;
    }
    // Every event other than Began paints white, a move included.
    const bool pressed = type == engine::TouchEventType::Began;
    const auto grey = static_cast<std::uint8_t>(kPressedGrey);
    sender->setColor(pressed ? engine::Color3B{grey, grey, grey} : kWhite);
}

} // namespace

// [SECTION] stored state -----------------------------------------------------------------------

int SceneJackpot::endTime = -1;

namespace {
// The initializer is there for its side effect, registering the reset before the program's main
// code runs; the flag itself is not read.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { SceneJackpot::endTime = -1; });
} // namespace

int SceneJackpot::getLeftTime() {
    return eventLeftTime(endTime, "jackpot_endTime", kRunLength);
}

int SceneJackpot::getFreeDrops() {
    return getStoredInt("dropFreeCount", 0);
}

void SceneJackpot::addFreeDrops(int n) {
    // Widened before adding, then held at 0 or above: taking 3 from a count of 2 stores 0.
    const long long drops = static_cast<long long>(getFreeDrops()) + n;
    setStoredInt("dropFreeCount", static_cast<int>(std::clamp<long long>(drops, 0, INT_MAX)));
}

int SceneJackpot::getTickets() {
    // The store may hold more than five, but callers see at most five, so a surplus never counts
    // towards a second free drop.
    return std::min(getStoredInt("jackpot_ticket", 0), kJackpotTicketCap);
}

void SceneJackpot::addTickets(int n) {
    // Starts from the capped count, so a stored 7 plus 1 becomes 6. This is also why adding
    // -getTickets() lands on exactly 0 whatever was stored: 5 - 5 for a stored 7, 3 - 3 for a
    // stored 3.
    const long long tickets = static_cast<long long>(getTickets()) + n;
    setStoredInt("jackpot_ticket",
                 static_cast<int>(std::clamp<long long>(tickets, INT_MIN, INT_MAX)));
}

// Makes the same exchange as the level-win panel's closing step. Whichever runs first clears the
// tickets, and the other then finds fewer than five and does nothing. One call gives at most one
// drop.
bool SceneJackpot::convertTickets() {
    if (getTickets() < kJackpotTicketCap) {
        return false;
    }
    engine::KeyValueStore::instance().batch([] {
        addFreeDrops(1);
        addTickets(-getTickets());
    });
    return true;
}

// Needs a running event, at least two free drops, and either no showing so far or one more than
// 780 s ago. With a showing at 1000, a call at 1780 still refuses and one at 1781 agrees.
bool SceneJackpot::shouldAutoShow() {
    const int now = nowSeconds();
    if (getLeftTime() <= 0 || getFreeDrops() < kJackpotMinAutoShowDrops) {
        return false;
    }
    const int shown = getStoredInt("last_jack_showtime", 0);
    return shown == 0 || static_cast<long long>(now) - shown > kJackpotAutoShowWait;
}

void SceneJackpot::markShown() {
    setStoredInt("last_jack_showtime", nowSeconds());
}

// [SECTION] scene and creation -----------------------------------------------------------------

std::shared_ptr<engine::Scene> SceneJackpot::createScene() {
    auto scene = engine::Scene::create();
    scene->setName(kNodeName);
    auto world = engine::PhysicsWorld::create({0.0f, kGravityY});
    scene->setPhysicsWorld(world);
    auto layer = std::make_shared<SceneJackpot>();
    // The world and camera fields must be filled before init(), which adds the contact listener
    // just when world_ is set. They are plain pointers to objects the scene owns, and the layer is
    // the scene's child.
    layer->world_ = world.get();
    layer->camera_ = scene->getDefaultCamera();
    layer->cameraHome_ = scene->getCameraPosition();
    scene->addChild(layer, 0, kNodeName);
    layer->init();
    return scene;
}

SceneJackpot* SceneJackpot::inScene(engine::Node* scene) {
    return scene ? dynamic_cast<SceneJackpot*>(scene->getChildByName(kNodeName)) : nullptr;
}

// Builds the layer without giving it a physics world or camera. init() and the camera moves check
// for both, so such a layer shows the board but gets no contact reports.
std::shared_ptr<SceneJackpot> SceneJackpot::create() {
    auto layer = std::make_shared<SceneJackpot>();
    layer->init();
    return layer;
}

bool SceneJackpot::init() {
    // Every opening counts as a showing, whether by tap or by itself, so the wait for the next
    // automatic opening starts afresh here.
    markShown();
    auto root = engine::loadLayout(getEncString(kLayoutEntry));
    if (!root) {
        // An empty node stands in for a layout that can't be loaded, so root_ is valid for the
        // rest of the set-up.
        root = engine::Node::create();
    }
    addChild(root);
    root_ = root.get();
    if (auto timeline = runLayoutTimeline(root.get(), kLayoutEntry)) {
        timeline->gotoFrameAndPlay(0, kTimelineEnd, false);
    }
    board_ = childByEntry(root_, kBoardEntry);
    ball_ = childByEntry(board_, kBallEntry);
    cup_ = childByEntry(board_, kCupEntry);
    pegs_ = childByEntry(board_, kPegsEntry);
    pegGlows_ = childByEntry(board_, kPegGlowsEntry);
    closeButton_ = buttonAt(root_, kCloseEntry);
    dropButton_ = buttonAt(root_, kDropEntry);
    freeFace_ = childByEntry(dropButton_, kFreeFaceEntry);
    coinFace_ = childByEntry(dropButton_, kCoinFaceEntry);
    freeLabel_ = labelOf(freeFace_);
    if (isTallScreen()) {
        root_->setPositionY(root_->getPositionY() + kTallShift);
    }
    // Comes before the set-up calls below, because it also finds the lucky, video and panel
    // buttons and the reward panel they work on.
    bindButtons();
    showDropFace();
    if (engine::Text* coinLabel = labelOf(coinFace_)) {
        coinLabel->setString(std::to_string(kJackpotDropPrice));
    }
    if (engine::Node* counter = childByEntry(root_, kCoinCounterEntry)) {
        if (isTallScreen()) {
            // This comes on top of the rise the counter inherits from root_, which has already
            // been moved.
            counter->setPositionY(counter->getPositionY() + kTallShift);
        }
        ItemCoins::create()->bindNode(counter, this);
    }
    setUpLuckyPanel();
    setUpGuestCard();
    buildBodies();
    startMotions();
    setUpSkeletons();
    setUpVideoButton();
    setUpRewardPanel();

    auto& notices = engine::NotificationCenter::getInstance();
    // The callbacks capture this directly; onCleanup() removes them again under the same owner.
    notices.addObserver(this, "show_coins_store", [this] { onShowCoinsStore(); });
    notices.addObserver(this, RewardedVideoWatcher::kWatchedNotice, [this] { onVideoFinished(); });
    if (world_) {
        world_->addContactListener(
            [this](const engine::PhysicsContact& contact) { onContactBegin(contact); }, this);
    }
    // Claims every touch that reaches the layer and swallows it, so nothing beneath the scene's
    // own buttons reacts to it.
    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    engine::Director::getInstance().getEventDispatcher().addListener(listener, this);

    // A child at x appears at 720 - x here, so confetti placed at 100 shows at 620. Giving both
    // halves the same numbers therefore makes a mirrored shower.
    auto mirror = engine::Node::create();
    mirror->setPosition({720.0f, 0.0f});
    mirror->setScaleX(-1.0f);
    addChild(mirror);
    mirror_ = mirror.get();
    playSound("qx_cla_harvard");
    // One step with no elapsed time settles the cup's last position before the scheduled updates
    // begin.
    update(0.0f);
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
    applyLanguage();
    addChild(RewardedVideoWatcher::create());
    return true;
}

void SceneJackpot::onCleanup() {
    // The observers and the contact listener hold a bare this, so both are taken off before the
    // base class cleans up; a notice after that would call into a layer on its way out.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    if (world_) {
        world_->removeContactListeners(this);
    }
    engine::Layer::onCleanup();
}

void SceneJackpot::bindButtons() {
    auto self = shared_from_this();
    auto bind = [&](engine::Button* button,
                    void (SceneJackpot::*handler)(engine::Widget*, engine::TouchEventType)) {
        bindWidgetTouch(button, self, [this, handler](engine::Widget* w, engine::TouchEventType t) {
            // A drop under way blocks all five buttons bound here at one place, before the tint.
            // The handlers below therefore run from a touch just while the board is idle, and only
            // on Ended.
            if (busy_) {
                return;
            }
            applyTint(w, t);
            if (t == engine::TouchEventType::Ended) {
                (this->*handler)(w, t);
            }
        });
    };
    bind(dropButton_, &SceneJackpot::onDropTouch);
    bind(closeButton_, &SceneJackpot::onCloseTouch);
    // The button members are assigned inside the call, so binding a button and remembering it
    // happen together.
    bind(luckyButton_ = buttonAt(childByEntry(root_, kLuckyPanelEntry), kLuckyButtonEntry),
         &SceneJackpot::onLuckyTimeTouch);
    bind(videoButton_ = buttonAt(root_, kVideoButtonEntry), &SceneJackpot::onWatchVideoTouch);
    rewardPanel_ = childByEntry(root_, kRewardPanelEntry);
    bind(panelButton_ = buttonAt(rewardPanel_, kPanelButtonEntry),
         &SceneJackpot::onRewardPanelTouch);
}

// Pegs are numbered from 1. The result is null for a number the layout lacks, and callers check
// it.
engine::Node* SceneJackpot::getPeg(int n) const {
    return pegs_ ? pegs_->getChildByName(numbered(kPegFormat, n)) : nullptr;
}

engine::Node* SceneJackpot::getPegGlow(int n) const {
    return pegGlows_ ? pegGlows_->getChildByName(numbered(kPegFormat, n)) : nullptr;
}

engine::Node* SceneJackpot::getRewardIcon(int k) const {
    return rewardPanel_ ? rewardPanel_->getChildByName(numbered(kRewardIconFormat, k)) : nullptr;
}

// [SECTION] bodies and motions -----------------------------------------------------------------

void SceneJackpot::buildBodies() {
    if (ball_) {
        auto ball = engine::PhysicsBody::createCircle(0.45f * ball_->getContentSize().width,
                                                      {kBallDensity, kBallRestitution, kFriction});
        ball->setMass(kBallMass);
        // Without gravity the ball hangs at its rest position until releaseBall() switches it on;
        // resetBall() switches it off again.
        ball->setGravityEnable(false);
        ball->setRotationEnable(false);
        attachBody(ball_, ball, kBallTag, kBallRestitution);
    }
    for (int n = 1; n <= kPegCount; ++n) {
        if (engine::Node* peg = getPeg(n)) {
            auto body = staticBody();
            // The circle is smaller than the picture, 0.3 of its width as radius where half would
            // reach the edge, so the ball visibly overlaps a peg's rim before it bounces.
            body->addCircle(0.3f * peg->getContentSize().width, material(kObstacleRestitution));
            attachBody(peg, body, n, kObstacleRestitution);
        }
        if (engine::Node* glow = getPegGlow(n)) {
            glow->setVisible(false);
        }
    }
    if (engine::Node* spinner = childByEntry(board_, kSpinnerEntry)) {
        for (int blade = 0; blade < 2; ++blade) {
            engine::Node* node = spinner->getChildByName(
                numbered(getEncString(kBladePrefixEntry).c_str(), blade + 1));
            // Blade nodes are numbered from 1 but tags count from the first blade's, giving 43 and
            // 44.
            attachBody(node,
                       engine::PhysicsBody::createEdgePolygon(kBladePoints,
                                                              material(kObstacleRestitution), 2.0f),
                       kFirstBladeTag + blade, kObstacleRestitution);
        }
    }
    if (engine::Node* box = childByEntry(board_, kRotatingBoxEntry)) {
        const engine::Size size = box->getContentSize();
        attachBody(box,
                   engine::PhysicsBody::createEdgeBox({size.width * 0.9f, size.height * 0.9f},
                                                      material(kObstacleRestitution), 2.0f),
                   kRotatingBoxTag, kObstacleRestitution);
    }
    attachBody(
        childByEntry(board_, kBarEntry),
        engine::PhysicsBody::createEdgeChain(kBarPoints, material(kObstacleRestitution), 1.0f),
        kBarTag, kObstacleRestitution);
    if (engine::Node* block = childByEntry(board_, kBlockEntry)) {
        auto body = staticBody();
        body->addBox(block->getContentSize(), material(kObstacleRestitution));
        attachBody(block, body, kBlockTag, kObstacleRestitution);
    }
    attachBody(childByEntry(board_, kRightWallEntry),
               engine::PhysicsBody::createEdgeChain(kWallPoints, material(kObstacleRestitution),
                                                    2.0f, kRightWallOffset),
               kRightWallTag, kObstacleRestitution);
    attachBody(childByEntry(board_, kLeftWallEntry),
               engine::PhysicsBody::createEdgeChain(kWallPoints, material(kObstacleRestitution),
                                                    2.0f, kLeftWallOffset),
               kLeftWallTag, kObstacleRestitution);
    for (int j = 1; j <= kPocketBodies; ++j) {
        engine::Node* panel = board_ ? board_->getChildByName(numbered(kPocketFormat, j)) : nullptr;
        engine::Node* body = childByEntry(panel, kBodyEntry);
        if (!body) {
            continue;
        }
        // The right-hand pockets are the left-hand ones mirrored, as their offsets are.
        std::vector<engine::Vec2> chain =
            kPocketChains[static_cast<std::size_t>(std::min(j, 10 - j) - 1)];
        if (j > 5) {
            for (engine::Vec2& point : chain) {
                point.x = -point.x;
            }
        }
        auto shape =
            engine::PhysicsBody::createEdgeChain(chain, material(kObstacleRestitution), 2.0f,
                                                 kPocketOffsets[static_cast<std::size_t>(j - 1)]);
        // Their tags stay as the layout has them.
        setBodyMaterial(shape.get(), kObstacleRestitution);
        body->setPhysicsBody(shape);
    }
    // Zero restitution keeps the ball from bouncing off the cup, unlike the obstacles above.
    attachBody(childByEntry(cup_, kBodyEntry),
               engine::PhysicsBody::createEdgeChain(kCupPoints, material(0.0f), 2.0f), kCupTag,
               0.0f);
}

void SceneJackpot::startMotions() {
    // Each motion turns there and back by the same angle, so the rotation returns to its start
    // each round and can't add up. The box makes two full turns in 4 s before it reverses.
    auto turn = [](float seconds, float degrees, bool cubic) -> std::shared_ptr<engine::Action> {
        auto there = engine::RotateBy::create(seconds, degrees);
        auto back = engine::RotateBy::create(seconds, -degrees);
        if (cubic) {
            return engine::RepeatForever::create(
                engine::Sequence::create(engine::EaseCubicActionInOut::create(there),
                                         engine::EaseCubicActionInOut::create(back)));
        }
        return engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseSineInOut::create(there), engine::EaseSineInOut::create(back)));
    };
    if (engine::Node* spinner = childByEntry(board_, kSpinnerEntry)) {
        spinner->runAction(turn(kSpinnerSeconds, kSpinnerTurn, true));
    }
    if (engine::Node* box = childByEntry(board_, kRotatingBoxEntry)) {
        box->runAction(turn(kBoxSeconds, kBoxTurn, false));
    }
    if (cup_) {
        cup_->setPosition(kCupStart);
        cup_->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(kCupSeconds, {kCupTravel, 0.0f}),
                                     engine::MoveBy::create(kCupSeconds, {-kCupTravel, 0.0f}))));
        // Starts equal to the cup's position, so the first comparison of the two sees a cup at
        // rest and not a jump from some other value.
        lastCupX_ = cup_->getPositionX();
    }
    if (ball_) {
        ball_->setPosition(ballRestPosition);
    }
}

// [SECTION] panels (lucky bar, guest card, skeletons, video, reward panel) ----------------------

void SceneJackpot::setUpLuckyPanel() {
    engine::Node* panel = childByEntry(root_, kLuckyPanelEntry);
    luckyBar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(panel, kLuckyBarEntry));
    if (luckyBar_) {
        // The stored index is the number of steps already filled: 2 draws 50.5 percent.
        luckyBar_->setPercent(jackpotLuckyPercent(getStoredInt("goodPercentIndex", 0)));
    }
    const bool waiting = jackpotLuckyWaiting(getStoredInt("JackpotGoodTime", 0), nowSeconds());
    setWidgetState(luckyButton_, !waiting, kLuckyGrey);
}

void SceneJackpot::setUpGuestCard() {
    engine::Node* card = childByEntry(root_, kGuestCardEntry);
    int guest = getStoredInt("guestIndex", -1);
    // The default of -1 marks a player without a number. A fresh one from 0 to 29 is drawn and
    // stored, so the card shows the same guest each time; a stored number outside the range is
    // replaced the same way.
    if (guest < 0 || guest >= kGuestCount) {
        guest = std::rand() % kGuestCount;
        setStoredInt("guestIndex", guest);
    }
    guestName_ = dynamic_cast<engine::Text*>(childByEntry(card, kGuestNameEntry));
    if (guestName_) {
        setTextFitted(guestName_, getStringById(kGuestNameRow) + " " + std::to_string(guest));
    }
    if (engine::Node* placeholder = childByEntry(card, kGuestPlaceholderEntry)) {
        // The number also picks the picture: guest 17 gets index 17 % 3 = 2, the third one.
        auto picture = engine::Sprite::create(kGuestPictures[static_cast<std::size_t>(guest % 3)]);
        picture->setScale(1.2f);
        picture->setPosition(placeholder->getPosition());
        placeholder->setVisible(false);
        card->addChild(picture);
    }
}

void SceneJackpot::setUpSkeletons() {
    if (engine::Node* holder = childByEntry(root_, kSkeletonHolderOneEntry)) {
        auto mascot = engine::SkeletonNode::create("fox_follow/fox_toilet/jackpot.skel",
                                                   "fox_follow/fox_toilet/jackpot.atlas", 1.14f);
        mascot->setAnchorPoint(kCentreAnchor);
        mascot->setPosition({0.0f, -230.0f});
        holder->addChild(mascot);
        // front() on an empty list would be undefined, so a skeleton without animations stays as
        // it is.
        if (!mascot->getAnimations().empty()) {
            mascot->setAnimation(0, mascot->getAnimations().front().name, false);
        }
    }
    if (engine::Node* holder = childByEntry(root_, kSkeletonHolderTwoEntry)) {
        auto box = engine::SkeletonNode::create("fox_follow/fox_virtual/jackpot_box.skel",
                                                "fox_follow/fox_virtual/jackpot_box.atlas", 1.0f);
        box->setPosition({-130.0f, 0.0f});
        holder->addChild(box);
        auto* skeleton = box.get();
        // The animation starts together with the box becoming visible, two seconds in; started
        // earlier, it would run unseen. The captured skeleton is a child of the holder that runs
        // the action.
        holder->runAction(
            engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(2.0f),
                                     engine::Show::create(), engine::CallFunc::create([skeleton] {
                                         skeleton->setAnimation(0, "box_show_up", false);
                                     })));
    }
}

void SceneJackpot::setUpVideoButton() {
    if (!videoButton_) {
        return;
    }
    // Runs again after each finished jackpot video. The skeleton is created once, and later calls
    // just bring its animation and the button in line with whether a video is ready.
    if (!videoSkeleton_) {
        auto skeleton = engine::SkeletonNode::create("fox_follow/fox_third/ADvideo.skel",
                                                     "fox_follow/fox_third/ADvideo.atlas", 1.0f);
        skeleton->setAnchorPoint(kCentreAnchor);
        skeleton->setPosition({92.0f, 18.0f});
        skeleton->setScale(0.7f);
        videoButton_->addChild(skeleton);
        videoSkeleton_ = skeleton.get();
    }
    auto* skeleton = static_cast<engine::SkeletonNode*>(videoSkeleton_);
    const bool ready = RewardedVideoWatcher::videoReady.load();
    skeleton->setAnimation(0, "animation", ready);
    // With no video ready the time scale of 0 freezes the animation at its start, while the button
    // is greyed and disabled.
    skeleton->setTimeScale(ready ? 1.0f : 0.0f);
    setWidgetState(videoButton_, ready, kLuckyGrey);
}

void SceneJackpot::setUpRewardPanel() {
    if (!rewardPanel_) {
        return;
    }
    rewardPanel_->setVisible(false);
    for (int k = 1; k <= kRewardIcons; ++k) {
        if (engine::Node* icon = getRewardIcon(k)) {
            icon->setVisible(false);
        }
    }
    if (panelButton_) {
        const engine::Size size = panelButton_->getContentSize();
        panelButton_->addChild(engine::ColorLayer::create({0, 0, 0, 200}, size.width, size.height));
        // Stays disabled until animateRewardPanel() reaches its reset step, so a reward can't be
        // dismissed before the board is ready again.
        panelButton_->setEnabled(false);
    }
}

// [SECTION] drop, release and reset ------------------------------------------------------------

void SceneJackpot::showDropFace() {
    // Exactly one face is meant to show: the free one with its count from one drop on, the price
    // otherwise. Both follow the stored count, so this has to be called after the count changes.
    const int drops = getFreeDrops();
    if (freeFace_) {
        freeFace_->setVisible(drops >= 1);
    }
    if (coinFace_) {
        coinFace_->setVisible(drops < 1);
    }
    if (freeLabel_) {
        freeLabel_->setString(std::to_string(drops));
    }
}

void SceneJackpot::setDropAndCloseEnabled(bool enabled) {
    setWidgetState(dropButton_, enabled, kGrey);
    setWidgetState(closeButton_, enabled, kGrey);
}

void SceneJackpot::onDropTouch(engine::Widget*, engine::TouchEventType) {
    // Both flags still stand from the previous drop. They must be cleared here, or the new ball
    // would neither be paid by a pocket nor caught in the chute.
    rewardShown_ = false;
    ballCaught_ = false;
    if (camera_) {
        camera_->stopAllActions();
        camera_->runAction(engine::MoveTo::create(
            kZoomSeconds, engine::Vec3{cameraHome_.x, cameraHome_.y, cameraHome_.z + kZoomDepth}));
    }
    // The payment is just checked here. The spend follows in releaseBall(), 0.3 s later, so a tap
    // alone costs nothing.
    if (jackpotDropPayment(getFreeDrops(), ItemCoins::getCoins()) != JackpotPayment::None) {
        // Set before the delay, so that no other button can act between the tap and the release.
        busy_ = true;
        playSound("qx_che_metadata");
        setWidgetState(dropButton_, false, kGrey);
        if (ball_ && board_) {
            if (auto* effect = addParticleEffect(board_, "leave/ub_con_twentyfirst.plist",
                                                 ball_->getPosition(), kCentreAnchor, 2.0f)) {
                effect->setLocalZOrder(kEffectZ);
            }
        }
    } else {
        // busy_ is not set on this path, and that matters: onShowCoinsStore() ignores the notice
        // while a drop is under way.
        engine::NotificationCenter::getInstance().post("show_coins_store");
    }
    // Clears whatever motion the last drop left. Gravity is still off, so the ball stays in place
    // until it is released.
    if (engine::PhysicsBody* body = ball_ ? ball_->getPhysicsBody() : nullptr) {
        body->setRestitution(kBallRestitution);
        body->setRotationEnable(true);
        body->setVelocity({});
        body->setAngularVelocity(0.0f);
    }
    runAfterDelay(
        this, [this] { releaseBall(); }, kReleaseDelay);
}

void SceneJackpot::releaseBall() {
    engine::PhysicsBody* body = ball_ ? ball_->getPhysicsBody() : nullptr;
    const int drops = getFreeDrops();
    // Decided anew, as the balances may have changed since the tap. Free drops go first: with 1
    // drop and 10000 coins the drop is spent and the coins stay.
    const JackpotPayment payment = jackpotDropPayment(drops, ItemCoins::getCoins());
    if (payment != JackpotPayment::None) {
        // The spend and its refund are stored together: a drop that never pays gives it back.
        refundOwner_ = engine::Node::create();
        addChild(refundOwner_);
        engine::KeyValueStore::instance().batch([&] {
            if (payment == JackpotPayment::FreeDrop) {
                setStoredInt("dropFreeCount", drops - 1);
                refund_ = PendingReward::hold(refundOwner_.get(), GameItem::JackpotFreeDrops, 1);
            } else {
                ItemCoins::addCoins(-kJackpotDropPrice);
                refund_ =
                    PendingReward::hold(refundOwner_.get(), GameItem::Coins, kJackpotDropPrice);
            }
        });
        // The watchdog in update() measures from the release, not from the tap.
        dropClock_ = 0.0f;
        if (body) {
            body->setGravityEnable(true);
        }
        if (payment == JackpotPayment::FreeDrop) {
            if (freeFace_ && coinFace_) {
                // Uses the count before the spend minus one: 3 drops leave the free face showing
                // 2, while the last one brings the price back.
                coinFace_->setVisible(drops - 1 <= 0);
                freeFace_->setVisible(drops - 1 > 0);
            }
            if (freeLabel_) {
                freeLabel_->setString(std::to_string(drops - 1));
            }
        }
        setDropAndCloseEnabled(false);
    }
    // Pegs lit by the previous drop stay lit through its reward and go dark here, when the next
    // ball starts.
    for (int n = 1; n <= kPegCount; ++n) {
        if (engine::Node* glow = getPegGlow(n)) {
            glow->setVisible(false);
        }
    }
}

void SceneJackpot::resetBall() {
    if (ball_) {
        // Gravity goes off before the ball is moved back, so it doesn't start to fall again from
        // its rest position.
        if (engine::PhysicsBody* body = ball_->getPhysicsBody()) {
            body->setGravityEnable(false);
            body->setAngularVelocity(0.0f);
            body->setVelocity({});
        }
        // A catch leaves a slide action and a hidden ball behind; both are undone here, as a
        // running slide would pull the ball away from its rest position.
        ball_->stopAllActions();
        ball_->setVisible(true);
        ball_->setPosition(ballRestPosition);
    }
    setDropAndCloseEnabled(true);
    // Opens the buttons' touch gate again. Enabling the drop and close buttons is not enough,
    // since bindButtons() ignores touches while busy_ is set.
    busy_ = false;
    if (getFreeDrops() >= 1) {
        showDropFace();
    }
    // Has to stay last. It may start another reward show, which sets rewardShown_ and the panel's
    // actions, and that show must begin from a board already at rest.
    showDeferredGrants();
}

// [SECTION] contacts, catch and watchdog -------------------------------------------------------

void SceneJackpot::onContactBegin(const engine::PhysicsContact& contact) {
    if (!contact.nodeA || !contact.nodeB) {
        return;
    }
    const int a = contact.nodeA->getTag();
    const int b = contact.nodeB->getTag();
    // The tag of whatever the ball touched: tags 0 and 17 give 17 in either order, while 5 and 7
    // give -1 because the ball is not among them.
    const int other = a == kBallTag ? b : (b == kBallTag ? a : -1);
    if (other >= 1 && other <= kLastPegTag) {
        if (engine::Node* glow = getPegGlow(other)) {
            glow->setVisible(true);
        }
    }
    if (other >= 1 && other <= kLastSoundTag) {
        playSound("qx_liv_build_in");
    }
    // One drop pays once. After the first pocket contact rewardShown_ is set, and further contacts
    // of the same ball light pegs and sound but grant nothing.
    if ((rewardPanel_ && rewardPanel_->isVisible()) || rewardShown_ || !ball_) {
        return;
    }
    engine::PhysicsBody* body = ball_->getPhysicsBody();
    // The pocket rectangles are in scene space, so the body's world position is used, or the
    // node's own converted to world space. The ball's plain node position is relative to the board
    // and would not match.
    const engine::Vec2 at = body ? body->getPosition() : ball_->convertToWorldSpaceAR({});
    // Where the ball is decides the reward, not the tag of what it touched. The centre chute gives
    // -1 here; the catch in update() pays for it.
    const int pocket = jackpotPocketAt(at, isTallScreen());
    if (pocket >= 0) {
        playSound("qx_get_blue");
        grantPocketReward(pocket);
    }
}

void SceneJackpot::update(float dt) {
    deliveryClock_ += dt;
    // Purchases are looked for about once a second instead of each frame.
    if (deliveryClock_ >= kDeliveryInterval) {
        deliverPendingPurchases();
        deliveryClock_ = 0.0f;
    }
    // Here the ball's position relative to the board is the right one, because the catch window is
    // given in board space. The two flags let a drop be caught once and keep an already paid one
    // out.
    if (ball_ && !ballCaught_ && !rewardShown_ && jackpotInCatchWindow(ball_->getPosition())) {
        catchBall();
    }
    // Guards a released drop that has not paid yet. When it takes too long or the ball leaves the
    // board, the drop ends with a refund; without this a stuck ball would keep the buttons locked.
    if (busy_ && refund_.isHeld() && !rewardShown_) {
        dropClock_ += dt;
        if (dropClock_ >= kDropWatchdogSeconds || ballOffBoard()) {
            endUnpaidDrop();
        }
    }
    if (cup_) {
        // Recorded last, so catchBall() above still compares the cup with its place in the
        // previous frame and can tell which way it moves.
        lastCupX_ = cup_->getPositionX();
    }
}

void SceneJackpot::catchBall() {
    const float cupX = cup_ ? cup_->getPositionX() : 0.0f;
    ballCaught_ = true;
    // The catch is the drop's payment: no contact pays while the ball slides into the cup.
    rewardShown_ = true;
    // The physics body is stopped first, because from here a move action guides the ball and
    // gravity would work against it.
    if (engine::PhysicsBody* body = ball_->getPhysicsBody()) {
        body->setGravityEnable(false);
        body->setVelocity({});
        body->setAngularVelocity(0.0f);
    }
    const float seconds = jackpotCatchSeconds(cupX, lastCupX_);
    // Wherever the ball entered between x 53 and 78, it slides down the middle, at x 65.
    ball_->setPosition(kCatchEntry);
    ball_->runAction(engine::MoveTo::create(seconds, kCupBottom));
    // The reward is credited when the slide ends. Until then the refund stays held, so the drop's
    // price is still covered while the ball is sliding.
    runAfterDelay(
        this, [this] { grantPocketReward(kJackpotCentrePocket); }, seconds);
}

bool SceneJackpot::ballOffBoard() const {
    if (!board_ || !ball_) {
        return false;
    }
    // Board coordinates run on both sides of the board's origin (the ball rests above it, the
    // cup moves below it), so its content rectangle is taken centred there.
    const engine::Size size = board_->getContentSize();
    const engine::Vec2 p = ball_->getPosition();
    // A board 700 wide counts x from -350 to 350 as on the board. If the board or ball is missing
    // the test says no, which leaves the clock to end the drop.
    return std::abs(p.x) > size.width / 2.0f || std::abs(p.y) > size.height / 2.0f;
}

void SceneJackpot::endUnpaidDrop() {
    // Removing the holder pays the held refund back in its own batch.
    if (refundOwner_) {
        refundOwner_->removeFromParent();
        refundOwner_.reset();
    }
    // The held handle is replaced before the reset, so the watchdog sees no refund left to pay.
    refund_ = PendingReward();
    resetBall();
    // No reward panel runs on this path to move the camera back, so it is put straight home; a
    // zoom still running is stopped first or it would carry on.
    if (camera_) {
        camera_->stopAllActions();
        camera_->setPosition3D(cameraHome_);
    }
    // Needed as well as the reset, because the refund may have changed the number of free drops
    // the button shows.
    showDropFace();
}

// [SECTION] rewards and confetti ---------------------------------------------------------------

void SceneJackpot::grantPocketReward(int pocket) {
    // A drop is under way from its release to its reset, its own reward show included.
    if (pocket == kJackpotFreeDropPocket && busy_) {
        // A free drop from the video or the lucky bar must not touch the running drop's refund or
        // start a show over it, so it takes its own path.
        grantFreeDropDuringDrop();
        return;
    }
    // Releasing the refund and crediting the reward form one batch, so a drop ends up either
    // refunded or paid. Split in two, an interruption between them could lose the price or pay
    // twice.
    engine::KeyValueStore::instance().batch([&] {
        refund_.release();
        creditPocket(pocket);
    });
    refundOwner_.reset();
    // Comes after the credit, which draws the random booster whose icon is shown.
    showPocketReward(pocket);
}

void SceneJackpot::grantFreeDropDuringDrop() {
    // Stored at once; its show waits until the drop has ended, so it never cuts the drop's own.
    addFreeDrops(1);
    ++deferredGrants_;
}

void SceneJackpot::showDeferredGrants() {
    // Shows one waiting grant per call. The show itself ends in resetBall(), which calls this
    // again, so two grants appear one after the other until the count is 0. The drops were stored
    // when they were won; nothing is credited here.
    if (deferredGrants_ <= 0) {
        return;
    }
    --deferredGrants_;
    lastPocket_ = kJackpotFreeDropPocket;
    showPocketReward(kJackpotFreeDropPocket);
}

void SceneJackpot::creditPocket(int pocket) {
    // Remembers the draw so that showPocketReward() shows the icon of the very booster that was
    // given; -1 stands for a pocket without a draw. A draw of 2 gives RocketTiles and icon 11.
    randomBooster_ = -1;
    int draw = 0;
    // Looks up the kind first, so a random number is drawn just for the pockets that need one.
    if (kJackpotPocketRewards[static_cast<std::size_t>(std::clamp(pocket, 0, 9))].kind ==
        JackpotRewardKind::RandomBooster) {
        draw = std::rand() % 4;
        randomBooster_ = draw;
    }
    const JackpotPocketReward reward = jackpotPocketReward(pocket, draw);
    switch (reward.kind) {
    case JackpotRewardKind::Item:
    case JackpotRewardKind::RandomBooster:
        ItemManager::addItem(reward.item, reward.amount);
        break;
    case JackpotRewardKind::UnlimitedLives:
        LayerLives::addUnlimitedTime(reward.amount);
        break;
    case JackpotRewardKind::Coins:
        ItemCoins::addCoins(reward.amount);
        break;
    case JackpotRewardKind::FreeDrop:
        addFreeDrops(reward.amount);
        break;
    }
}

void SceneJackpot::showPocketReward(int pocket) {
    // From here contacts pay nothing more, and the watchdog and the catch leave this drop alone
    // until the next tap on the drop button.
    rewardShown_ = true;
    lastPocket_ = pocket;
    const int booster = randomBooster_;
    if (ball_) {
        if (engine::PhysicsBody* body = ball_->getPhysicsBody()) {
            if (pocket == kJackpotCentrePocket) {
                body->setAngularVelocity(0.0f);
            }
            body->setVelocity({});
        }
        // The ball has slid into the cup by now and disappears there; resetBall() makes it visible
        // again.
        if (pocket == kJackpotCentrePocket) {
            ball_->setVisible(false);
        }
    }
    // Hides the icon of the previous reward, since popRewardIcon() reveals one and hides none.
    for (int k = 1; k <= kRewardIcons; ++k) {
        if (engine::Node* icon = getRewardIcon(k)) {
            icon->setVisible(false);
        }
    }
    if (ball_ && board_) {
        if (auto* effect = addParticleEffect(board_, "leave/ub_equ_retrieve.plist",
                                             ball_->getPosition(), kCentreAnchor, 2.0f)) {
            effect->setLocalZOrder(kEffectZ);
        }
    }
    // Pockets with a fixed reward ignore the draw, so turning -1 into 0 does no harm there. Pocket
    // 3 with draw 1 gives icon 10.
    popRewardIcon(jackpotPocketReward(pocket, std::max(booster, 0)).icon);
    if (pocket == kJackpotFreeDropPocket) {
        runAfterDelay(
            this, [this] { showDropFace(); }, kFreeFaceRefresh);
    }
    animateRewardPanel();
}

void SceneJackpot::popRewardIcon(int k) {
    engine::Node* icon = getRewardIcon(k);
    if (!icon) {
        return;
    }
    // The icon waits 1.62 s, by which time the panel is visible, then grows from 0.1 to 1.3 and
    // settles at 1. It counts on the caller having hidden it.
    icon->setScale(0.1f);
    icon->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.2f), engine::DelayTime::create(0.41667f),
        engine::Show::create(), engine::ScaleTo::create(0.18f, 1.3f),
        engine::ScaleTo::create(0.18f, 1.0f)));
}

void SceneJackpot::animateRewardPanel() {
    // The reset normally runs as a step of the panel's timeline. Without a panel it has to happen
    // at once, or busy_ would stay set and the buttons locked.
    if (!rewardPanel_) {
        resetBall();
        return;
    }
    // The panel's parts run on their own actions, started together with the panel's. The panel
    // appears at 1.0 s, the title at 1.42 s, this decoration at 1.53 s and the second at 1.72 s.
    // Changing one delay moves that part against the others.
    if (engine::Node* first = childByEntry(rewardPanel_, kDecorationOneEntry)) {
        first->setVisible(false);
        first->setScale(0.1f);
        first->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f), engine::DelayTime::create(0.53333f),
            engine::Show::create(),
            engine::Spawn::create(engine::ScaleTo::create(0.1f, 1.0f),
                                  engine::RotateBy::create(4.0f, 720.0f))));
    }
    if (engine::Node* second = childByEntry(rewardPanel_, kDecorationTwoEntry)) {
        second->setVisible(false);
        second->setScale(0.1f);
        second->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.3f), engine::DelayTime::create(0.41667f),
            engine::Show::create(), engine::ScaleTo::create(0.18f, 1.3f),
            engine::ScaleTo::create(0.18f, 1.0f)));
    }
    if (engine::Node* title = childByEntry(rewardPanel_, kRewardTitleEntry)) {
        title->setVisible(false);
        title->setScale(5.0f);
        title->setPosition(kPanelTitleStart);
        // The title flies in while it shrinks from 5 to 0.6, settles at 1, and is gone about 2.5 s
        // after the start. The zero-length fade makes it vanish at once, and the next show's
        // fade-in brings it back.
        title->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f), engine::DelayTime::create(0.41667f),
            engine::Show::create(),
            engine::Spawn::create(engine::FadeIn::create(0.25f),
                                  engine::ScaleTo::create(0.41667f, 0.6f),
                                  engine::MoveTo::create(0.41667f, kPanelTitleEnd)),
            engine::ScaleTo::create(0.16667f, 1.0f), engine::DelayTime::create(0.5f),
            engine::FadeOut::create(0.0f)));
    }
    // Ends what is left of an earlier show, whose closing fade and hide would otherwise take this
    // panel away. This also applies when a waiting grant starts its show from the reset step
    // below.
    rewardPanel_->stopAllActions();
    // Bursts come at 0.5 s, the panel, confetti rain and camera return at 1.0 s, and the board's
    // reset at 1.6 s. If not tapped away, the panel fades from 2.6 s and is hidden at 3.1 s.
    rewardPanel_->runAction(engine::Sequence::create(
        engine::Hide::create(), engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { playConfettiBursts(); }), engine::DelayTime::create(0.5f),
        engine::Show::create(), engine::CallFunc::create([this] {
            playSound("qx_bui_clean");
            playConfettiRain();
            if (camera_) {
                camera_->stopAllActions();
                camera_->runAction(engine::MoveTo::create(kZoomBackSeconds, cameraHome_));
            }
        }),
        engine::FadeIn::create(0.5f), engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] {
            // The reset comes before the button is enabled: it clears busy_, without which the tap
            // on the panel would be ignored.
            resetBall();
            if (panelButton_) {
                panelButton_->setEnabled(true);
            }
        }),
        engine::DelayTime::create(1.0f), engine::FadeOut::create(0.5f), engine::Hide::create()));
}

void SceneJackpot::onRewardPanelTouch(engine::Widget*, engine::TouchEventType) {
    // Disabled first, so a second tap can't start the fade again.
    if (panelButton_) {
        panelButton_->setEnabled(false);
    }
    if (ball_) {
        ball_->setPosition(ballRestPosition);
    }
    setDropAndCloseEnabled(true);
    if (rewardPanel_) {
        // Drops the remaining wait of the panel's own timeline, so the panel closes on the tap.
        // The board was already reset before this button could be pressed.
        rewardPanel_->stopAllActions();
        rewardPanel_->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.5f), engine::Hide::create()));
    }
}

void SceneJackpot::playConfettiBursts() {
    // Attached to the scene where there is one, so the bursts don't depend on the layer's own
    // transform.
    engine::Node* scene = getParent() ? getParent() : this;
    // Both heights rise by 160 on tall screens. The columns at 200 and 520 lie evenly around the
    // middle, x 360.
    const float low = isTallScreen() ? 220.0f : 60.0f;
    const float high = isTallScreen() ? 520.0f : 360.0f;
    for (float x : {200.0f, 520.0f}) {
        addParticleEffect(scene, "leave/ub_shi_salesgirl.plist", {x, high}, kCentreAnchor, 3.2f);
        addParticleEffect(scene, "leave/ub_loc_spread.plist", {x, low}, kCentreAnchor, 1.0f);
    }
}

void SceneJackpot::playConfettiRain() {
    playSound("qx_hid_hooray_cheer");
    engine::Node* scene = getParent() ? getParent() : this;
    for (int i = 0; i < kConfettiPairs; ++i) {
        // The ten numbers are drawn once per pair and handed to both sprites. Drawing inside
        // addConfettiSprite() would make the two sides fly differently. The 70 pairs make 140
        // sprites, each of which removes itself.
        std::array<int, 10> draws{};
        for (int& d : draws) {
            d = std::rand();
        }
        addConfettiSprite(scene, i, draws);
        addConfettiSprite(mirror_, i, draws);
    }
}

// One confetto of pair i from its ten draws: scale x and y, turn, distance, its two boosts,
// angle kind and angle, flight spread, spin and sway; the mirrored one repeats the same draws.
void SceneJackpot::addConfettiSprite(engine::Node* parent, int pair, const std::array<int, 10>& r) {
    if (!parent) {
        return;
    }
    auto sprite = engine::Sprite::create(kConfettiImage);
    sprite->setPosition(kConfettiStart);
    // Scales run from 0.30 to 0.49, separately for width and height, which varies the shape as
    // well as the size.
    sprite->setScaleX(0.3f + static_cast<float>(r[0] % 20) / 100.0f);
    sprite->setScaleY(0.3f + static_cast<float>(r[1] % 20) / 100.0f);
    sprite->setRotation(static_cast<float>(r[2] % 360));
    sprite->setVisible(false);
    sprite->setColor(kConfettiColours[static_cast<std::size_t>(pair % 6)]);
    float distance = static_cast<float>(r[3] % 900);
    // Draws 0 to 4 stretch the distance fivefold and 5 to 9 twofold, so about one in ten flies
    // far: a distance of 300 becomes 1500 or 600.
    const int boost = r[4] % 100;
    if (boost <= 4) {
        distance *= 5.0f;
    } else if (boost <= 9) {
        distance *= 2.0f;
    }
    // Nine in ten get an angle from 25 to 64 degrees, the rest a wider one from 20 to 69.
    const float angle =
        r[5] % 100 > 9 ? static_cast<float>(r[6] % 40 + 25) : static_cast<float>(r[6] % 50 + 20);
    // Farther flights take longer: a distance of 450 with a seventh draw of 5 gives 0.35 + 0.05 =
    // 0.4 s.
    const float flight = distance * 0.7f / 900.0f + static_cast<float>(r[7] % 10) * 0.01f;
    const float radians = angle * 3.14159265f / 180.0f;
    // The angle is measured from straight up, hence sine for x and cosine for y: 600 at 30 degrees
    // goes 300 across and 520 up.
    const engine::Vec2 out{distance * std::sin(radians), distance * std::cos(radians)};
    const float spin = static_cast<float>(r[8] % 720 - 360);
    // The sideways drift grows with the distance flown, up to about 100 either way at 900.
    const float sway = distance / 900.0f * static_cast<float>(r[9] % 200 - 100);
    // Reuses draws 1 to 3 instead of taking new ones, so ten numbers are enough for a pair. Each
    // axis turns between -1800 and 1799 degrees.
    const engine::Vec3 tumble{static_cast<float>(r[1] % 3600 - 1800),
                              static_cast<float>(r[2] % 3600 - 1800),
                              static_cast<float>(r[3] % 3600 - 1800)};
    // After a short hidden moment the sprite shoots out and slows down, then falls 1000 units in 5
    // s while it tumbles and fades. The last step removes it, so confetti doesn't pile up over
    // many drops.
    sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.05f), engine::Show::create(),
        engine::Spawn::create(
            engine::EaseCubicActionOut::create(engine::MoveBy::create(flight, out)),
            engine::RotateBy::create(flight, spin)),
        engine::Spawn::create(
            engine::EaseSineIn::create(engine::MoveBy::create(kConfettiFall, {sway, -1000.0f})),
            engine::RotateBy::create(kConfettiFall, tumble),
            engine::FadeOut::create(kConfettiFall)),
        engine::RemoveSelf::create()));
    parent->addChild(sprite);
}

// [SECTION] lucky bar, store, video, close and texts --------------------------------------------

void SceneJackpot::onLuckyTimeTouch(engine::Widget*, engine::TouchEventType) {
    playSound("qx_pol_moment");
    const int now = nowSeconds();
    // The stored time is checked again here, so the rule holds even if the button's state is out
    // of date.
    if (jackpotLuckyWaiting(getStoredInt("JackpotGoodTime", 0), now)) {
        return;
    }
    setWidgetState(luckyButton_, false, kLuckyGrey);
    // Steps already filled, forced into 0..3. From 1 the bar goes to 50.5 percent and 2 is stored;
    // from 3 it fills up, 0 is stored and a free drop is given.
    const int k = std::clamp(getStoredInt("goodPercentIndex", 0), 0, 3);
    if (luckyBar_) {
        luckyBar_->setPercent(jackpotLuckyPercent(k + 1));
    }
    const bool full = k > 2;
    // The step, its free drop and its time are one batch.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt("goodPercentIndex", full ? 0 : k + 1);
        setStoredInt("JackpotGoodTime", now);
        // During a drop the free drop is stored now and shown after the drop; otherwise it is
        // credited directly and shown below, once the batch is done.
        if (full && busy_) {
            grantFreeDropDuringDrop();
        } else if (full) {
            creditPocket(kJackpotFreeDropPocket);
        }
    });
    if (!full) {
        return;
    }
    if (luckyBar_) {
        // The stored index is already back at 0; this just runs the picture from 100.5 percent
        // down to match it.
        luckyBar_->runAction(engine::ProgressFromTo::create(2.5f, jackpotLuckyPercent(4), 0.0f));
    }
    if (!busy_) {
        showPocketReward(kJackpotFreeDropPocket);
    }
}

void SceneJackpot::onWatchVideoTouch(engine::Widget*, engine::TouchEventType) {
    // Asked again at the tap, because the video may have gone since the button was last drawn.
    if (!RewardedVideoWatcher::videoReady.load()) {
        return;
    }
    playSound("qx_pol_moment");
    RewardedVideoWatcher::requestVideo(VideoRequestType::JackpotFreeDrop);
}

void SceneJackpot::onVideoFinished() {
    // The notice says that some video was watched; one requested for another purpose must not pay
    // a free drop here.
    if (RewardedVideoWatcher::pendingRequest != VideoRequestType::JackpotFreeDrop) {
        return;
    }
    setUpVideoButton();
    // Goes through the common grant, so a video that ends during a drop has its reward show put
    // off until the ball is done.
    grantPocketReward(kJackpotFreeDropPocket);
}

void SceneJackpot::onShowCoinsStore() {
    // Keeps the store from opening over a running drop.
    if (busy_) {
        return;
    }
    LayerCoinStore::open(getParent() ? getParent() : this);
}

void SceneJackpot::deliverPendingPurchases() {
    // Without a parent scene nothing is delivered this time; update() tries again a second later.
    if (engine::Node* scene = getParent()) {
        SceneBase::deliverCoinPack(scene, false);
    }
}

void SceneJackpot::onCloseTouch(engine::Widget*, engine::TouchEventType) {
    playSound("qx_win_traverse");
    // Stops the update first, so no purchase delivery or catch runs while the scene is being left.
    unschedule(kUpdateKey);
    // A second tap during the change of scene would enter the home scene twice.
    setWidgetState(closeButton_, false, kGrey);
    SceneHome::enterFrom(kEnterFromOtherScene);
}

void SceneJackpot::applyLanguage() {
    const std::string prefix = getEncString(kRowTextPrefixEntry);
    for (const RowText& text : kRowTexts) {
        // The row number is part of the node's name, so the table alone ties a text to its label.
        // Nodes with a matching name that are not texts are passed over.
        forEachNamed(root_, prefix + std::to_string(text.row), [&](engine::Node* node) {
            if (auto* label = dynamic_cast<engine::Text*>(node)) {
                setTextByIdLines(label, text.row, text.lines);
            }
        });
    }
    // The two titles below are found by their own entries and not by a row in their name, so they
    // are set separately.
    if (auto* title = dynamic_cast<engine::Text*>(childByEntry(root_, kTitleEntry))) {
        setTextById(title, 327);
    }
    if (auto* label = dynamic_cast<engine::Text*>(childByEntry(rewardPanel_, kRewardTitleEntry))) {
        setTextById(label, 323);
    }
}
