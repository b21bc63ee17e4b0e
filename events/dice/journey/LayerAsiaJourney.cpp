/*
 * Keeps the state of a dice board event in one stored vector of integers and runs the screen on
 * which it is played. The static accessors reload that vector, change a slot and save it again,
 * and some then post a notice so that open views redraw. The board object finds its nodes by name,
 * reads each cell's type from the layout and draws itself from the stored state. A roll runs from
 * the button through the die's jump to a drawn face, then either steps the piece across the cells
 * to a landing or sends tokens into the last building. Progress is stored before its animation
 * plays, and the static isRunning flag keeps the buttons shut until the roll has ended.
 */
#include "events/dice/journey/LayerAsiaJourney.h"

// [SECTION] Event state
// [SECTION] Board screen

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Diagnostics.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/journey/AsiaJourneyExtraCoins.h"
#include "events/dice/journey/AsiaJourneySuperDice.h"
#include "events/dice/journey/AsiaJourneyTaskIcon.h"
#include "events/dice/journey/JourneyEffects.h"
#include "events/dice/journey/LayerAsiaJourneyBigWin.h"
#include "events/dice/journey/LayerAsiaJourneyBuild.h"
#include "events/dice/journey/LayerAsiaJourneyChestOpen.h"
#include "events/dice/journey/LayerAsiaJourneyHelp.h"
#include "events/dice/journey/LayerAsiaJourneyShopExtraCoins.h"
#include "events/dice/journey/LayerAsiaJourneyShopSuperDice.h"
#include "foundation/ActivityManager.h"
#include "foundation/FlyCredit.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

// =================================================================================================
// [SECTION] Event state
// =================================================================================================

std::vector<int> LayerAsiaJourney::configs;
int LayerAsiaJourney::endTime = -1;
// While this is true, onButtonTouch ignores the whole board, the close button included. It is
// static and outlives the board, so both teardown and the building of a new board clear it through
// releaseRollGuard.
bool LayerAsiaJourney::isRunning = false;

namespace {

// The constant exists for the side effect of its initializer, which hands over a function that
// puts the three statics above back to their starting values. Nothing reads it, hence
// maybe_unused.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerAsiaJourney::configs.clear();
    LayerAsiaJourney::endTime = -1;
    LayerAsiaJourney::isRunning = false;
});

void post(const char* notice) {
    engine::NotificationCenter::getInstance().post(notice);
}

// Callers add in 64 bits and narrow here, so a counter neither wraps nor goes negative: 2147483647
// + 5 stays 2147483647, and 3 - 10 becomes 0.
int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

} // namespace

// The store is read again on every operation (its values are cached in memory), so the vector
// always follows what is stored.
void LayerAsiaJourney::loadConfigs() {
    // The leading :: reaches the free function; the bare name would find this member, which takes
    // no arguments.
    configs = ::loadConfigs(kConfigKey, kConfigCount, 2);
    const std::vector<std::size_t> fixed = journeyClampStored(configs);
    for (std::size_t field : fixed) {
        engine::Diagnostics::report("store", kConfigKey,
                                    "field " + std::to_string(field) + " out of range");
    }
    // Stored back in range, so the fault is reported once.
    if (!fixed.empty()) {
        saveConfigs();
    }
    // Runs after the clamped fields are saved. Because newTask saves and posts, even a plain
    // getter can write to the store and send a notice when the stored task kind is unknown.
    if (!journeyHasValidTask(configs)) {
        engine::Diagnostics::report("store", kConfigKey, "unknown task kind");
        newTask();
    }
}

void LayerAsiaJourney::saveConfigs() {
    ::saveConfigs(kConfigKey, configs);
}

// The index is not checked here. Accessors with one slot per building check the building number
// before they add it to the base index.
int LayerAsiaJourney::field(std::size_t index) {
    loadConfigs();
    return configs[index];
}

// Each call reloads and writes the whole vector. Fields that must change together should be edited
// in configs and saved once, as convertTickets does; two setField calls would leave a moment with
// only one of them stored.
void LayerAsiaJourney::setField(std::size_t index, int value) {
    loadConfigs();
    configs[index] = value;
    saveConfigs();
}

void LayerAsiaJourney::reset() {
    loadConfigs();
    // Nothing is saved at this point: newTask draws the first task into the new vector and then
    // stores both in one write.
    configs = journeyNewRun(configs);
    newTask();
}

int LayerAsiaJourney::getLeftTime() {
    return eventLeftTime(endTime, "asiajourney_endtime", kRunLength);
}

bool LayerAsiaJourney::shouldAutoShow() {
    loadConfigs();
    return journeyShouldAutoShow(configs, nowSeconds());
}

void LayerAsiaJourney::markShown() {
    setField(kJourneyLastShown, nowSeconds());
}

int LayerAsiaJourney::getTickets() {
    return field(kJourneyTickets);
}

// A negative n takes tickets away, down to 0 at the lowest. Unlike addDice this posts no notice,
// so an open board shows the new count only at its next refresh.
void LayerAsiaJourney::addTickets(int n) {
    loadConfigs();
    setField(kJourneyTickets, clampToInt(static_cast<long long>(configs[kJourneyTickets]) + n));
}

int LayerAsiaJourney::getDice() {
    return field(kJourneyDice);
}

void LayerAsiaJourney::addDice(int n) {
    loadConfigs();
    // Saved before the notice: its observers read the stored dice.
    setField(kJourneyDice, clampToInt(static_cast<long long>(configs[kJourneyDice]) + n));
    // An open board answers through onDiceChanged, which redraws the roll panel.
    post("aisa_dice_changed");
}

void LayerAsiaJourney::convertTickets() {
    loadConfigs();
    // The helper works on the vector in memory and returns the dice earned. With 0 dice the method
    // leaves without a write or a notice.
    const int dice = journeyConvertTickets(configs);
    if (dice == 0) {
        return;
    }
    // One write: the tickets are never spent without their dice.
    configs[kJourneyDice] = clampToInt(static_cast<long long>(configs[kJourneyDice]) + dice);
    saveConfigs();
    post("aisa_dice_changed");
}

int LayerAsiaJourney::getLastFace() {
    return field(kJourneyLastFace);
}

// An index outside 0 to kJourneyHighestFace is dropped, not clamped, so the previous face stays.
// The value picks a row of kDiePictures.
void LayerAsiaJourney::setLastFace(int i) {
    if (i >= 0 && i <= kJourneyHighestFace) {
        setField(kJourneyLastFace, i);
    }
}

// The boost state goes in with the face index, so the value of one index may differ before and
// after the super dice boost ends.
int LayerAsiaJourney::getFaceValue(int i) {
    return journeyFaceValue(i, getSuperDiceSecondsLeft() > 0);
}

int LayerAsiaJourney::getPosition() {
    return field(kJourneyPosition);
}

void LayerAsiaJourney::setPosition(int p) {
    // The stored position is used to index cellNodes and cellTypes with no further check, so
    // nothing outside 0 to kJourneyLastCell may be written.
    setField(kJourneyPosition, std::clamp(p, 0, kJourneyLastCell));
}

// Callers only ask whether the result is above 0, which means that the boost is running.
int LayerAsiaJourney::getExtraCoinsSecondsLeft() {
    return journeySecondsLeft(field(kJourneyExtraCoinsEnd), nowSeconds(),
                              kJourneyExtraCoinsMaxLeft);
}

int LayerAsiaJourney::getSuperDiceSecondsLeft() {
    return journeySecondsLeft(field(kJourneySuperDiceEnd), nowSeconds(), kJourneySuperDiceMaxLeft);
}

// What is stored is the moment the boost ends, not the time remaining, so it runs down by the
// clock even while the board is closed.
void LayerAsiaJourney::extendExtraCoins() {
    setField(kJourneyExtraCoinsEnd, journeyExtendedEnd(field(kJourneyExtraCoinsEnd), nowSeconds(),
                                                       kJourneyExtraCoinsMaxLeft));
}

void LayerAsiaJourney::extendSuperDice() {
    setField(kJourneySuperDiceEnd, journeyExtendedEnd(field(kJourneySuperDiceEnd), nowSeconds(),
                                                      kJourneySuperDiceMaxLeft));
}

int LayerAsiaJourney::getBuildingProgress(int i) {
    // Each building has its own slot after kJourneyBuildingProgress. Without this check a bad
    // number would read some other field as progress.
    if (i < 0 || i > kJourneyLastBuilding) {
        return 0;
    }
    return field(kJourneyBuildingProgress + static_cast<std::size_t>(i));
}

void LayerAsiaJourney::setBuildingProgress(int i, int v) {
    loadConfigs();
    // The building number also goes to the clamp, because the last building has its own full
    // value. A number out of range changes no field, though the vector is still written back.
    if (i >= 0 && i <= kJourneyLastBuilding) {
        configs[kJourneyBuildingProgress + static_cast<std::size_t>(i)] =
            journeyClampedProgress(i, v);
    }
    saveConfigs();
}

int LayerAsiaJourney::getCoinBank() {
    return field(kJourneyCoinBank);
}

void LayerAsiaJourney::setCoinBank(int coins) {
    setField(kJourneyCoinBank, std::max(coins, 0));
}

// Works on configs as it stands and must not call loadConfigs: loadConfigs calls this method when
// the task kind is unknown, so the two would call each other without end. Callers load the vector
// first.
void LayerAsiaJourney::newTask() {
    // The draw writes into the vector by field index, so a vector that is too short, such as the
    // empty one left by a statics reset, is first filled up with zeros.
    if (configs.size() < kConfigCount) {
        configs.resize(kConfigCount, 0);
    }
    // Two separate statements fix which roll comes first; inside one argument list C++ leaves the
    // order of the two calls open.
    const int kindRoll = std::rand();
    const int targetRoll = std::rand();
    journeyDrawTask(configs, nowSeconds(), kindRoll, targetRoll);
    saveConfigs();
    post("aisa_task_changed");
}

int LayerAsiaJourney::getTaskType() {
    return field(kJourneyTaskType);
}

int LayerAsiaJourney::getTaskTarget() {
    loadConfigs();
    return journeyTaskTarget(configs);
}

int LayerAsiaJourney::getTaskProgress() {
    loadConfigs();
    return journeyTaskProgress(configs);
}

void LayerAsiaJourney::setTaskProgress(int n) {
    setField(kJourneyTaskProgress, std::max(n, 0));
}

void LayerAsiaJourney::addTaskProgress(EAsiaJourneyTaskType kind, int n) {
    loadConfigs();
    // Callers report rolls, steps and coins without asking which task is current; the kind goes to
    // the helper, which decides. A false result means no write and no notice.
    if (!journeyAddTaskProgress(configs, kind, n)) {
        return;
    }
    saveConfigs();
    post("aisa_task_changed");
}

int LayerAsiaJourney::getTaskSecondsLeft() {
    return journeySecondsLeft(field(kJourneyTaskEnd), nowSeconds(), kJourneyTaskSeconds);
}

int LayerAsiaJourney::getTasksDone() {
    return field(kJourneyTasksDone);
}

void LayerAsiaJourney::setTasksDone(int n) {
    setField(kJourneyTasksDone, std::max(n, 0));
}

int LayerAsiaJourney::getBuildingRewardSecondsLeft(int i) {
    if (i < 0 || i > kJourneyLastBuilding) {
        return 0;
    }
    return journeySecondsLeft(field(kJourneyRewardTimer + static_cast<std::size_t>(i)),
                              nowSeconds(), kJourneyRewardTimerSeconds - 1);
}

// Landing on the building again overwrites the slot, so the timer starts over at its full length
// instead of adding to what was left.
void LayerAsiaJourney::startBuildingRewardTimer(int i) {
    if (i >= 0 && i <= kJourneyLastBuilding) {
        setField(kJourneyRewardTimer + static_cast<std::size_t>(i),
                 clampToInt(static_cast<long long>(nowSeconds()) + kJourneyRewardTimerSeconds));
    }
}

int LayerAsiaJourney::getGuideStep() {
    return field(kJourneyGuideStep);
}

// Stored without a range check. On this board steps 1 and 2 are answered by onGuideTarget and step
// 3 by landOnBuilding.
void LayerAsiaJourney::setGuideStep(int step) {
    setField(kJourneyGuideStep, step);
}

int LayerAsiaJourney::getTaskPopupGuideStep() {
    return field(kJourneyTaskPopupGuideStep);
}

void LayerAsiaJourney::setTaskPopupGuideStep(int step) {
    setField(kJourneyTaskPopupGuideStep, step);
}

int LayerAsiaJourney::getBalloonGuideStep() {
    return field(kJourneyBalloonGuideStep);
}

void LayerAsiaJourney::setBalloonGuideStep(int step) {
    setField(kJourneyBalloonGuideStep, step);
}

// =================================================================================================
// [SECTION] Board screen
// =================================================================================================

namespace {

constexpr const char* kTable = "display_asia_journey.csv";
// These numbers are passed to getEncString, which gives the name of a layout, timeline or node. If
// a name finds no node, the lookup returns null and most of the code below skips that piece of the
// screen.
constexpr int kLayoutEntry = 3644;
constexpr int kCellPrefixEntry = 3645;
constexpr int kPlainTimelineEntry = 3646;
// The building number is added to this entry: building 0 uses 3647 and building 6 uses 3653, just
// below the last cell's 3654. The entries have to stay consecutive.
constexpr int kFirstBuildingTimelineEntry = 3647; // types 3..9 follow
constexpr int kLastCellTimelineEntry = 3654;
constexpr int kPieceTimelineEntry = 3655;
constexpr int kDiePanelTimelineEntry = 3656;
constexpr int kLowerTimelineEntry = 3657;
constexpr int kBuildPanelTimelineEntry = 3658;
constexpr int kDieFaceTimelineEntry = 3659;
constexpr int kCoinPopEntry = 3660;
constexpr int kBoardEntry = 3661;
constexpr int kStartEntry = 3662;
constexpr int kCoinMarkEntry = 3663;
constexpr int kPieceEntry = 3664;
constexpr int kScrollEntry = 3665;
constexpr int kBackgroundEntry = 3666;
constexpr int kBankPanelEntry = 3667;
constexpr int kBankTitleEntry = 3668;
constexpr int kBankIconEntry = 3669;
constexpr int kBankTextEntry = 3670;
constexpr int kCloseEntry = 3671;
constexpr int kDiePanelEntry = 3672;
constexpr int kRollEntry = 3673;
constexpr int kDieEntry = 3674;
constexpr int kDieSpriteEntry = 3675;
constexpr int kDiceCountEntry = 3676;
constexpr int kHintBubbleEntry = 3677;
constexpr int kHintTextEntry = 3678;
constexpr int kLowerEntry = 3679;
constexpr int kLowerHintEntry = 3680;
constexpr int kPlayEntry = 3681;
constexpr int kTicketBarEntry = 3682;
constexpr int kTicketTextEntry = 3683;
constexpr int kBuildPanelEntry = 3684;
constexpr int kPictureButtonEntry = 3685;
constexpr int kBuildPictureEntry = 3686;
constexpr int kBuildButtonEntry = 3687;
constexpr int kHelpEntry = 3688;
constexpr int kHelpButtonEntry = 3689;
constexpr int kTaskIconEntry = 3690;
constexpr int kGuideTargetEntry = 3691;
constexpr int kFinishedBadgeEntry = 3692;
constexpr int kLastBubbleEntry = 3693;
constexpr int kLastBubbleTextEntry = 3694;
constexpr int kLastBankTextEntry = 3695;
constexpr int kLastProgressEntry = 3696;
constexpr int kLastProgressTextEntry = 3697;
constexpr int kTokenTargetEntry = 3698;
constexpr int kBurstEntry = 3699;
constexpr int kExtraCoinsWidgetEntry = 3700;
constexpr int kSuperDiceWidgetEntry = 3701;
constexpr int kTopEntry = 3702;
constexpr int kLandingEntry = 3704;

constexpr int kBankTitleRow = 30;
constexpr int kDieHintRow = 15;
constexpr int kLowerHintRow = 27;
constexpr int kLastBubbleRow = 28;
constexpr int kPlayRow = 34;

// Frames of the screen's timelines.
constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 35;
constexpr int kCloseStart = 102;
constexpr int kCloseEnd = 136;
// Matches the closing frames: 136 - 102 = 34 frames, about 0.57 s at 60 a second. Change the three
// together.
constexpr float kCloseDelay = 34.0f / 60.0f;
constexpr int kPieceLoopEnd = 80;
constexpr int kPanelInEnd = 21;
constexpr int kDieIdleStart = 30;
constexpr int kDieIdleEnd = 250;
constexpr int kDieOutStart = 350;
// The frame where the die panel has left the screen. It is also read back as state: showRollReady
// plays the entrance only from here.
constexpr int kDieEmpty = 370;
constexpr int kLowerNoDice = 21;
constexpr int kLowerReadyStart = 50;
// Like kDieEmpty this frame doubles as state: standing on it tells showRollReady that the lower
// panel is already in place.
constexpr int kLowerReady = 70;
// Panels that do not belong to the current state are parked on this frame.
constexpr int kHidden = 1;
constexpr int kMarkStart = 1;
constexpr int kMarkShown = 20;
constexpr int kBuilt = 49;
constexpr float kIdleDelay = 0.35f;

constexpr float kTallTopY = 160.0f;
constexpr float kTallBottomY = -160.0f;
// The tall scroll view is 1440 - 1280 = 160 units higher, and this is half of that gain.
constexpr float kTallScrollY = 80.0f;
constexpr engine::Size kScrollSize{720.0f, 1280.0f};
constexpr engine::Size kTallScrollSize{720.0f, 1440.0f};

constexpr float kHintDelay = 0.7f;
constexpr float kPopSeconds = 0.2f;
constexpr float kBubbleStay = 3.0f;
constexpr float kBubbleScale = 1.2f;
constexpr float kCoinPopScale = 1.3f;
constexpr int kCoinPopEnd = 75;
// As long as the pop-up's 75 frames at 60 a second, so the coins take off when its animation ends.
constexpr float kCoinFlyDelay = 1.25f;
constexpr engine::Vec2 kCoinTargetOffset{15.0f, -45.0f};
constexpr float kBankPulse = 1.0f / 6.0f;
constexpr float kBankPulseScale = 1.5f;
constexpr engine::Vec2 kBankParticlePosition{49.0f, 35.0f};
constexpr int kBankParticleZ = 100;
constexpr float kRevealStep = 2.0f / 60.0f;

// The die pictures by face: board normal, board super, style normal, style super.
constexpr std::array<std::array<const char*, 4>, kJourneyFaceCount> kDiePictures{{
    {"oneway", "happen", "retrieve", "dtd"},
    {"hotel", "pane", "mouse", "clone"},
    {"gatekeeper", "memory", "pool", "immutable"},
    {"discrete", "accordingto", "concurrent", "dom"},
    {"matrix", "healthy", "twentyfirst", "container"},
    {"package", "datagram", "lock", "clipboard"},
    {"resolution", "step", "spread", "fork"},
    {"elephant", "image", "immutability", "fridge"},
}};
// Indexed by building number, so the order alone pairs a picture with its building.
constexpr std::array<const char*, kJourneyBuildingCount> kBuildingPictures{
    "buttons", "race", "ground", "ancient", "metaprogramming", "initialize", "standard", "wsdl"};

// Searches depth first: a child is tested, then all that lies below it, then the next sibling, and
// the first match wins. The start node itself is not tested. A null start gives null, so lookups
// can be nested without checks in between. The pointer returned does not own the node.
engine::Node* findEntry(engine::Node* at, const std::string& name) {
    if (!at) {
        return nullptr;
    }
    for (const auto& child : at->getChildren()) {
        if (child->getName() == name) {
            return child.get();
        }
        if (engine::Node* deeper = findEntry(child.get(), name)) {
            return deeper;
        }
    }
    return nullptr;
}

engine::Node* findEntry(engine::Node* at, int entry) {
    return findEntry(at, getEncString(entry));
}

// Gives null both when no node has the name and when the node found is of another type, so callers
// need only one test.
template <class T> T* findAs(engine::Node* at, int entry) {
    return dynamic_cast<T*>(findEntry(at, entry));
}

// Runs a layout's timeline on node, standing on frame 0.
std::shared_ptr<engine::Timeline> runTimeline(engine::Node* node, int entry) {
    if (!node) {
        return nullptr;
    }
    auto timeline = engine::loadTimeline(getEncString(entry));
    if (timeline) {
        node->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    return timeline;
}

void raiseOnTallScreen(engine::Node* node, float tallY) {
    if (node) {
        // Sets an absolute height, not an offset: on a normal screen the group goes to 0 whatever
        // its height was in the layout.
        node->setPositionY(isTallScreen() ? tallY : 0.0f);
    }
}

std::string bankText(int coins) {
    // Integer division drops the remainder, so the panel shows full thousands only: 1999 gives
    // "+1K", 999 gives "+0K", and a negative amount is shown as 0.
    return "+" + std::to_string(std::max(coins, 0) / 1000) + "K";
}

bool superDiceRun() {
    return LayerAsiaJourney::getSuperDiceSecondsLeft() > 0;
}

std::shared_ptr<engine::Action> popAction(float stay) {
    return engine::Sequence::create({engine::ScaleTo::create(kPopSeconds, kBubbleScale),
                                     engine::DelayTime::create(stay),
                                     engine::ScaleTo::create(kPopSeconds, 0.0f)});
}

} // namespace

LayerAsiaJourney::~LayerAsiaJourney() {
    // The observer added in build holds a raw this, so it must be gone before the object is.
    // onCleanup removes it as well; this covers a board destroyed without a cleanup.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void LayerAsiaJourney::onEnter() {
    PopupBase::onEnter();
    // A node can enter the scene more than once. Without the flag a second entry would load a
    // second layout and add a second observer.
    if (!built_) {
        built_ = true;
        build();
    }
}

// A roll blocks the journey's buttons and the home scene's; one cut off by a board that went away
// gives both back. Without a roll the home scene's touches are left as they are (the arrival
// queue may hold them).
void LayerAsiaJourney::releaseRollGuard() {
    if (!isRunning) {
        return;
    }
    isRunning = false;
    if (auto home = SceneHome::instance.lock()) {
        home->setTouchable(true);
    }
}

void LayerAsiaJourney::onCleanup() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    releaseRollGuard();
    PopupBase::onCleanup();
}

// The tag is what onButtonTouch switches on, so a button does nothing without it. A null button is
// ignored.
void LayerAsiaJourney::bindTagged(engine::Node* button, int tag) {
    if (button) {
        button->setTag(tag);
        bindButton(button);
    }
}

void LayerAsiaJourney::build() {
    // The flag may still be set by an earlier board that went away in the middle of a roll; left
    // so, it would make this board ignore its buttons.
    releaseRollGuard();
    // Comes before the observer is added and before the first draw, so the board starts out with
    // the converted dice and need not answer its own notice.
    convertTickets();
    playSound(kOpenSound);
    root_ = openLayout(getEncString(kLayoutEntry));
    addDimLayer(findEntry(root_, kBackgroundEntry));
    playFrames(kOpenStart, kOpenEnd);

    guideTarget_ = findEntry(root_, kGuideTargetEntry);
    bindTagged(guideTarget_, kGuideTag);
    if (guideTarget_) {
        guideTarget_->setVisible(false);
    }
    scroll_ = findAs<engine::ScrollView>(root_, kScrollEntry);
    if (scroll_) {
        scroll_->setScrollBarWidth(0.0f);
        scroll_->setContentSize(isTallScreen() ? kTallScrollSize : kScrollSize);
        scroll_->setPositionY(isTallScreen() ? kTallScrollY : 0.0f);
    }
    engine::Node* board = findEntry(root_, kBoardEntry);
    // The board's length is the generated layout's: the scroll view follows it.
    if (scroll_ && board) {
        scroll_->setInnerContainerSize(board->getContentSize());
    }
    // Must run before buildLastCell and redraw, which take their nodes, types and timelines from
    // the arrays filled here.
    readCells(board);
    buildTopGroups(root_);
    buildRollPanel(root_);
    buildLastCell();
    engine::NotificationCenter::getInstance().addObserver(this, "aisa_dice_changed",
                                                          [this] { onDiceChanged(); });
    // The panels get known frames before the first redraw, because the show methods read the
    // current frame. The die panel stands at kDieEmpty, so with dice in hand it plays its
    // entrance; the lower panel already stands at kLowerReady and stays still.
    journeyStandAt(buildPanelTimeline_.get(), kPanelInEnd);
    journeyStandAt(diePanelTimeline_.get(), kDieEmpty);
    journeyStandAt(lowerTimeline_.get(), kLowerReady);
    redraw();
}

void LayerAsiaJourney::readCells(engine::Node* board) {
    // Defaults come first, so a position without a node, or a layout without a board, reads as a
    // plain cell with a null node.
    cellNodes.fill(nullptr);
    cellTypes.fill(kJourneyCellPlain);
    cellTypes[0] = kJourneyCellStart;
    if (!board) {
        return;
    }
    cellNodes[0] = board->getChildByName(getEncString(kStartEntry));
    // Each timeline file is read once; every cell runs its own copy.
    auto plain = engine::loadTimeline(getEncString(kPlainTimelineEntry));
    std::array<std::shared_ptr<engine::Timeline>, kJourneyBuildingCount - 1> buildings{};
    const std::string prefix = getEncString(kCellPrefixEntry);
    for (int p = 1; p < kJourneyCellCount; ++p) {
        // Position 0 is the start node with its own name, so the numbered cells lag by one:
        // position 1 has suffix 0 and position 5 has suffix 4.
        engine::Node* cell = board->getChildByName(prefix + std::to_string(p - 1));
        cellNodes[static_cast<std::size_t>(p)] = cell;
        if (!cell) {
            engine::Diagnostics::report("malformed", getEncString(kLayoutEntry),
                                        "no cell " + std::to_string(p));
            // The position still counts as a cell: the piece can pass over it, and moveOneStep
            // just waits out the time of a step there.
            continue;
        }
        bool ok = true;
        const int type = journeyCellType(cell->getCustomProperty(), ok);
        if (!ok) {
            engine::Diagnostics::report("malformed", getEncString(kLayoutEntry),
                                        "cell " + std::to_string(p) + " has type \"" +
                                            cell->getCustomProperty() + "\"");
        }
        cellTypes[static_cast<std::size_t>(p)] = type;
        std::shared_ptr<engine::Timeline> source;
        if (type == kJourneyCellPlain) {
            source = plain;
        } else if (const int b = journeyBuildingOfCell(type); b >= 0) {
            // The timeline of a building is loaded when its first cell turns up and kept for later
            // cells of that building. There is one slot less than there are buildings, because the
            // last building's timeline is loaded in buildLastCell.
            auto& slot = buildings[static_cast<std::size_t>(b)];
            if (!slot) {
                slot = engine::loadTimeline(getEncString(kFirstBuildingTimelineEntry + b));
            }
            source = slot;
        }
        // A type that is neither plain nor a building has no source, so its entry in cellTimelines
        // stays null; redrawCells and revealCoinCells skip such cells.
        if (source) {
            auto timeline = std::dynamic_pointer_cast<engine::Timeline>(source->clone());
            cell->runAction(timeline);
            timeline->gotoFrameAndPause(0);
            cellTimelines[static_cast<std::size_t>(p)] = timeline;
        }
    }
    piece_ = board->getChildByName(getEncString(kPieceEntry));
    pieceTimeline_ = runTimeline(piece_, kPieceTimelineEntry);
    if (pieceTimeline_) {
        pieceTimeline_->gotoFrameAndPlay(0, kPieceLoopEnd, true);
    }
}

void LayerAsiaJourney::buildTopGroups(engine::Node* root) {
    engine::Node* top = findEntry(root, kTopEntry);
    raiseOnTallScreen(top, kTallTopY);
    bankPanel_ = findEntry(top, kBankPanelEntry);
    setTextFitted(findAs<engine::Text>(bankPanel_, kBankTitleEntry),
                  CsvTextTable::getString(kTable, kBankTitleRow));
    bankIcon_ = findEntry(bankPanel_, kBankIconEntry);
    bankText_ = findAs<engine::Text>(bankPanel_, kBankTextEntry);
    bindTagged(findEntry(top, kCloseEntry), kCloseTag);
    // The out-of-dice shop reads the boost widgets' visibility.
    extraCoinsWidget_ = findEntry(top, kExtraCoinsWidgetEntry);
    superDiceWidget_ = findEntry(top, kSuperDiceWidgetEntry);
    AsiaJourneyExtraCoins::create()->bindNode(extraCoinsWidget_, this);
    AsiaJourneySuperDice::create()->bindNode(superDiceWidget_, this);
    auto taskIcon = AsiaJourneyTaskIcon::create();
    taskIcon->bindNode(findEntry(root, kTaskIconEntry), this);
    // On the board the icon speaks through its first bubble only.
    if (engine::Node* first = taskIcon->getBubble(0)) {
        first->setVisible(true);
    }
    if (engine::Node* second = taskIcon->getBubble(1)) {
        second->setVisible(false);
    }
    engine::Node* help = findEntry(root, kHelpEntry);
    raiseOnTallScreen(help, kTallTopY);
    bindTagged(findEntry(help, kHelpButtonEntry), kHelpTag);
}

void LayerAsiaJourney::buildRollPanel(engine::Node* root) {
    diePanel_ = findEntry(root, kDiePanelEntry);
    raiseOnTallScreen(diePanel_, kTallBottomY);
    diePanelTimeline_ = runTimeline(diePanel_, kDiePanelTimelineEntry);
    rollButton_ = findEntry(diePanel_, kRollEntry);
    bindTagged(rollButton_, kRollTag);
    die_ = findEntry(diePanel_, kDieEntry);
    dieSprite_ = findAs<engine::Sprite>(die_, kDieSpriteEntry);
    // A second timeline on the same node. Each keeps its own frame, so the die's roll frames can
    // play while the panel's timeline stays where it is.
    dieFaceTimeline_ = runTimeline(diePanel_, kDieFaceTimelineEntry);
    diceCount_ = findAs<engine::Text>(diePanel_, kDiceCountEntry);

    hintBubble_ = findEntry(diePanel_, kHintBubbleEntry);
    if (hintBubble_) {
        setTextLines(findAs<engine::Text>(hintBubble_, kHintTextEntry),
                     CsvTextTable::getString(kTable, kDieHintRow), 1);
        // The bubble starts at scale 0 and grows after 0.7 s, which is later than the 35 opening
        // frames (about 0.58 s at 60 a second). The first guide step is offered just before it
        // appears.
        hintBubble_->setScale(0.0f);
        engine::Node* bubble = hintBubble_;
        runAfterDelay(
            this,
            [this, bubble] {
                if (auto guide = LayerGuide::instance.lock()) {
                    guide->tryShowJourneyGuide1(guideTarget_);
                }
                bubble->runAction(engine::ScaleTo::create(kPopSeconds, 1.0f));
            },
            kHintDelay);
    }

    lower_ = findEntry(root, kLowerEntry);
    raiseOnTallScreen(lower_, kTallBottomY);
    lowerTimeline_ = runTimeline(lower_, kLowerTimelineEntry);
    setTextLines(findAs<engine::Text>(lower_, kLowerHintEntry),
                 CsvTextTable::getString(kTable, kLowerHintRow), 3);
    engine::Node* play = findEntry(lower_, kPlayEntry);
    bindTagged(play, kPlayTag);
    setTextFitted(textChild(play), CsvTextTable::getString(kTable, kPlayRow));
    ticketBar_ = findAs<engine::LoadingBar>(lower_, kTicketBarEntry);
    ticketText_ = findAs<engine::Text>(lower_, kTicketTextEntry);

    buildPanel_ = findEntry(root, kBuildPanelEntry);
    raiseOnTallScreen(buildPanel_, kTallBottomY);
    buildPanelTimeline_ = runTimeline(buildPanel_, kBuildPanelTimelineEntry);
    engine::Node* picture = findEntry(buildPanel_, kPictureButtonEntry);
    // The building's picture closes the board, as the close button does.
    bindTagged(picture, kCloseTag);
    buildPicture_ = findAs<engine::Sprite>(picture, kBuildPictureEntry);
    buildButton_ = findEntry(buildPanel_, kBuildButtonEntry);
    bindTagged(buildButton_, kBuildTag);
    setTextFitted(textChild(buildButton_), CsvTextTable::getString(kTable, kPlayRow));
}

void LayerAsiaJourney::buildLastCell() {
    // Relies on readCells. If this cell has no node, the lookups below give null and its badge,
    // bubble and progress bar are left out of later redraws.
    engine::Node* last = cellNodes[kJourneyLastCell];
    lastCellTimeline_ = runTimeline(last, kLastCellTimelineEntry);
    finishedBadge_ = findEntry(last, kFinishedBadgeEntry);
    lastBubble_ = findEntry(last, kLastBubbleEntry);
    setTextLines(findAs<engine::Text>(lastBubble_, kLastBubbleTextEntry),
                 CsvTextTable::getString(kTable, kLastBubbleRow), 2);
    lastBankText_ = findAs<engine::Text>(last, kLastBankTextEntry);
    lastProgress_ = findAs<engine::LoadingBar>(last, kLastProgressEntry);
    tokenTarget_ = findEntry(last, kTokenTargetEntry);
    burst_ = findEntry(last, kBurstEntry);
    if (burst_) {
        burst_->setVisible(false);
    }
    lastProgressText_ = findAs<engine::Text>(last, kLastProgressTextEntry);
}

// Counts refreshes asked for after the board is up; the first draw in build calls redraw directly
// and is not counted.
void LayerAsiaJourney::refreshView() {
    ++refreshCount;
    redraw();
}

// Draws from the stored state without animation: the piece is put straight on its cell and the
// view jumps to it. Anything shown ahead of or behind the store must be set again afterwards, as
// onTokenArrived does.
void LayerAsiaJourney::redraw() {
    const int p = getPosition();
    if (piece_ && cellNodes[static_cast<std::size_t>(p)]) {
        piece_->setPosition(cellNodes[static_cast<std::size_t>(p)]->getPosition());
    }
    if (piece_) {
        // On the last cell the piece is hidden, since rolls made there feed the last building and
        // no longer move it.
        piece_->setVisible(p < kJourneyLastCell);
    }
    scrollToPiece(0.0f);
    refreshRollPanel();
    redrawCells(p);
    redrawBank();
}

void LayerAsiaJourney::redrawCells(int p) {
    loadConfigs();
    const bool coins = getExtraCoinsSecondsLeft() > 0;
    // Starts at 1, as readCells gives the start cell no timeline.
    for (int i = 1; i < kJourneyCellCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        engine::Timeline* timeline = cellTimelines[at].get();
        const int type = cellTypes[at];
        if (!timeline) {
            continue;
        }
        if (type == kJourneyCellPlain) {
            timeline->gotoFrameAndPause(coins ? kMarkShown : 0);
        } else if (const int b = journeyBuildingOfCell(type); b >= 0) {
            // A building behind the piece is drawn as built whatever its stored progress; the one
            // under the piece needs full progress. With p = 12, a building on cell 9 is shown
            // built and one on cell 14 is not.
            const bool built = i < p || (i == p && getBuildingProgress(b) >= kJourneyBuildingFull);
            timeline->gotoFrameAndPause(built ? kBuilt : 0);
        }
    }
    const int last = getBuildingProgress(kJourneyLastBuilding);
    if (finishedBadge_) {
        finishedBadge_->setVisible(last == kJourneyLastBuildingFull);
    }
    if (lastBubble_) {
        // Redraws can follow each other quickly. Stopping the old run first keeps two pop actions
        // off the same bubble.
        lastBubble_->stopAllActions();
        lastBubble_->setScale(0.0f);
        if (p == kJourneyLastCell && last == 0) {
            lastBubble_->runAction(popAction(kBubbleStay));
        }
    }
    if (lastProgress_) {
        // Progress in the last building counts up to 100, so it serves as the percentage
        // unchanged.
        lastProgress_->setPercent(static_cast<float>(last));
    }
    setTextFitted(lastProgressText_, std::to_string(last) + "/100");
}

void LayerAsiaJourney::redrawBank() {
    const std::string text = bankText(getCoinBank());
    setTextFitted(bankText_, text);
    setTextFitted(lastBankText_, text);
}

// Picks one of three states from the store: ready to roll, out of dice, or an unfinished building
// under the piece. The panels that belong to the other states are sent away.
void LayerAsiaJourney::refreshRollPanel() {
    loadConfigs();
    const int p = configs[kJourneyPosition];
    setTextFitted(diceCount_, std::to_string(configs[kJourneyDice]));
    setDiePicture(dieSprite_, p == kJourneyLastCell);
    const int tickets = std::max(configs[kJourneyTickets], 0);
    if (ticketBar_) {
        // Twelve tickets fill the bar. The division is done in integers: 5 tickets give 500 / 12 =
        // 41 percent, and 15 would give 125, which is cut to 100.
        ticketBar_->setPercent(std::min(100.0f, static_cast<float>(tickets * 100 / 12)));
    }
    setTextFitted(ticketText_, std::to_string(tickets) + "/12");

    const int building =
        p == kJourneyLastCell ? -1 : journeyBuildingOfCell(cellTypes[static_cast<std::size_t>(p)]);
    if (building >= 0) {
        setBuildingPicture(buildPicture_, building);
    }
    if (building < 0 || getBuildingProgress(building) == kJourneyBuildingFull) {
        if (configs[kJourneyDice] >= 1) {
            showRollReady();
        } else {
            showNoDice();
        }
        journeyStandAt(buildPanelTimeline_.get(), kHidden);
        return;
    }
    // An unfinished building under the piece: the player has to go in.
    journeyStandAt(lowerTimeline_.get(), kHidden);
    journeyStandAt(diePanelTimeline_.get(), kHidden);
    if (buildPanelTimeline_) {
        buildPanelTimeline_->gotoFrameAndPlay(0, kPanelInEnd, false);
    }
}

void LayerAsiaJourney::showNoDice() {
    // The way out ends on kDieEmpty, the frame from which showRollReady later brings the panel
    // back in.
    journeyPlayUnlessAt(diePanelTimeline_.get(), kDieOutStart, kDieEmpty);
    journeyPlayUnlessAt(lowerTimeline_.get(), 0, kLowerNoDice);
}

// Called on each refresh while dice are left, so it reads the current frames and plays an entrance
// only for a panel that is not yet in place.
void LayerAsiaJourney::showRollReady() {
    engine::Timeline* lower = lowerTimeline_.get();
    if (lower && lower->getCurrentFrame() == kLowerReady) {
        lower->gotoFrameAndPause(kLowerReady);
    } else if (lower) {
        lower->gotoFrameAndPlay(kLowerReadyStart, kLowerReady, false);
    }
    engine::Timeline* die = diePanelTimeline_.get();
    if (!die) {
        return;
    }
    if (die->getCurrentFrame() == kDieEmpty) {
        die->gotoFrameAndPlay(0, kPanelInEnd, false);
    } else {
        die->gotoFrameAndPause(kPanelInEnd);
    }
    // The wait of 0.35 s equals the 21 entrance frames at 60 a second, so the idle loop takes over
    // as the entrance ends.
    runAfterDelay(
        this,
        [die] {
            // Only a panel still coming in goes idle; one sent away meanwhile stays away.
            if (die->getCurrentFrame() <= kPanelInEnd) {
                die->gotoFrameAndPlay(kDieIdleStart, kDieIdleEnd, true);
            }
        },
        kIdleDelay);
}

void LayerAsiaJourney::onDiceChanged() {
    engine::Node* parent = getParent();
    // While the building screen is open beside the board, the panel is left alone; the screen is
    // recognised by its node name under the shared parent.
    if (parent && parent->getChildByName(LayerAsiaJourneyBuild::kNodeName)) {
        return;
    }
    refreshRollPanel();
}

// Percent runs from 0 at the top of the board to 100 at the bottom, and the piece is kept near
// mid-screen. With a visible height of 1280, a view of 1280 and a board of 4000 the range is 2720;
// a piece at y 1980 counts as 2000, and (2000 - 640) / 2720 is one half, so the view goes to 50.
void LayerAsiaJourney::scrollToPiece(float duration) {
    if (!scroll_ || !piece_) {
        return;
    }
    const float y = piece_->getPositionY() + 20.0f;
    const float h = engine::Director::getInstance().getVisibleSize().height;
    float percent = 100.0f;
    const float range = scroll_->getInnerContainerSize().height - scroll_->getContentSize().height;
    // In the lowest half screen, or when the board fits into the view, percent stays 100. The
    // second test also prevents a division by zero.
    if (y > h / 2.0f && range > 0.0f) {
        percent = std::clamp(100.0f - (y - h / 2.0f) / range * 100.0f, 0.0f, 100.0f);
    }
    if (duration <= 0.0f) {
        scroll_->jumpToPercentVertical(percent);
    } else {
        scroll_->scrollToPercentVertical(percent, duration, false);
    }
}

void LayerAsiaJourney::setDiePicture(engine::Sprite* sprite, bool style) {
    const int face = getLastFace();
    if (!sprite || face < 0 || face > kJourneyHighestFace) {
        return;
    }
    // The four columns are two pairs: style moves to the second pair and the super dice boost to
    // the second picture of a pair, so both together give column 3.
    const std::size_t column = (style ? 2u : 0u) + (superDiceRun() ? 1u : 0u);
    const char* name = kDiePictures[static_cast<std::size_t>(face)][column];
    sprite->setSpriteFrame(std::string("lead/palette/alias/flow_") + name + ".png");
}

void LayerAsiaJourney::setBuildingPicture(engine::Sprite* sprite, int building) {
    if (!sprite || building < 0 || building >= kJourneyBuildingCount) {
        return;
    }
    sprite->setSpriteFrame(std::string("lead/palette/asp/flow_") +
                           kBuildingPictures[static_cast<std::size_t>(building)] + ".png");
}

// Coins of a pop-up are held from the moment they are won.
LayerAsiaJourney::CoinHold LayerAsiaJourney::holdCoins(int amount) {
    CoinHold held;
    // The callback is made before its pop-up exists, so both share this box and popHeldCoins puts
    // the node in later. The pointer inside is weak, so the callback does not keep a removed
    // pop-up alive.
    held.from = std::make_shared<std::weak_ptr<engine::Node>>();
    auto from = held.from;
    // The batch groups the pending credit with the task progress, so that winning the coins and
    // counting them go to the store together.
    engine::KeyValueStore::instance().batch([&] {
        held.credit = FlyCredit::create(ItemCoins::kPendingKey, amount, [from](int coins) {
            auto home = SceneHome::instance.lock();
            auto pop = from->lock();
            // Without a home scene, or with the pop-up gone or off the tree, there is no start
            // point for the flight, so the coins are added directly.
            if (!home || !pop || !pop->getParent()) {
                ItemCoins::addCoins(coins);
                return;
            }
            // The pop-up and the home scene have different coordinate spaces, so the start point
            // is turned into world coordinates through the pop-up's parent.
            const engine::Vec2 start = pop->getParent()->convertToWorldSpace(pop->getPosition());
            ItemCoins::flyCoins(home.get(), start, ItemCoins::endPos + kCoinTargetOffset, coins);
        });
        LayerAsiaJourney::addTaskProgress(CollectCoins, amount);
    });
    return held;
}

// A credit without a holder yet joins the pop-up, so whatever removes it pays the coins at once.
void LayerAsiaJourney::popHeldCoins(engine::Node* node, int amount, const CoinHold& held) {
    // With nowhere to show the pop-up, the held coins are paid at once instead of being left
    // pending.
    if (!node || !node->getParent()) {
        engine::KeyValueStore::instance().batch([&] { held.credit->payRest(); });
        return;
    }
    playSound("qx_bou_homework");
    auto pop = engine::loadLayout(getEncString(kCoinPopEntry));
    // An empty node stands in when the layout cannot be loaded: the credit still gets a holder and
    // the delayed payment below still runs.
    if (!pop) {
        pop = engine::Node::create();
    }
    pop->setPosition(node->getPosition());
    pop->setScale(kCoinPopScale);
    setTextFitted(textChild(pop.get()), CsvTextTable::formatThousands(amount));
    node->getParent()->addChild(pop);
    if (auto timeline = engine::loadTimeline(getEncString(kCoinPopEntry))) {
        pop->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kCoinPopEnd, false);
    }
    *held.from = pop;
    // rideBalloon hangs its credit on the board beforehand, and that one stays there. A credit
    // from popCoins has no parent yet and goes to the pop-up.
    if (!held.credit->getParent()) {
        pop->addChild(held.credit);
    }
    FlyCredit* holder = held.credit.get();
    engine::Node* popNode = pop.get();
    runAfterDelay(
        popNode,
        [holder, popNode] {
            // Payment has to come before the removal. The credit's callback reads the pop-up's
            // parent and position for the start of the flight; once the pop-up is removed, the
            // coins would be added with no flight.
            engine::KeyValueStore::instance().batch([holder] { holder->payRest(); });
            popNode->removeFromParent();
        },
        kCoinFlyDelay);
}

void LayerAsiaJourney::popCoins(engine::Node* node, int amount) {
    // Checked before holdCoins, so if there is no node to show them on, no coins are credited and
    // no task progress is counted.
    if (!node || !node->getParent()) {
        return;
    }
    popHeldCoins(node, amount, holdCoins(amount));
}

void LayerAsiaJourney::addBankCoins(int amount) {
    // Stored at the call, so a board closed during the pulse keeps the coins.
    setCoinBank(static_cast<int>(
        std::clamp<long long>(static_cast<long long>(getCoinBank()) + amount, 0, INT_MAX)));
    showBankPulse();
}

void LayerAsiaJourney::showBankPulse() {
    if (!bankIcon_) {
        // Without an icon there is nothing to pulse, so the new amount is shown at once.
        redrawBank();
        return;
    }
    if (auto* particle = addParticleEffect(bankIcon_, "alone/disa_hook.plist",
                                           kBankParticlePosition, {0.5f, 0.5f}, 1.0f)) {
        particle->setLocalZOrder(kBankParticleZ);
    }
    // The number changes at the peak of the pulse, after 1/6 s; the hold and the way back bring
    // the whole to half a second.
    bankIcon_->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kBankPulse, kBankPulseScale),
         engine::CallFunc::create([this] { redrawBank(); }), engine::DelayTime::create(kBankPulse),
         engine::ScaleTo::create(kBankPulse, 1.0f)}));
}

void LayerAsiaJourney::revealCoinCells() {
    ++coinRevealCount;
    const std::string markName = getEncString(kCoinMarkEntry);
    int k = 0;
    for (int i = 0; i < kJourneyCellCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The shared pointer is copied into the delayed call, so the timeline stays alive until
        // its turn comes.
        std::shared_ptr<engine::Timeline> timeline = cellTimelines[at];
        if (cellTypes[at] != kJourneyCellPlain || !timeline || !cellNodes[at]) {
            continue;
        }
        engine::Node* mark = cellNodes[at]->getChildByName(markName);
        // A mark that is already showing is not played again. A cell where no mark is found still
        // plays its timeline.
        if (mark && mark->isVisible()) {
            continue;
        }
        runAfterDelay(
            cellNodes[at],
            [timeline] { timeline->gotoFrameAndPlay(kMarkStart, kMarkShown, false); },
            static_cast<float>(k) * kRevealStep);
        // Counts only the cells that do play, so skipped cells leave no gap in the wave. The third
        // one starts after 2 * 2/60, about 0.07 s.
        ++k;
    }
}

void LayerAsiaJourney::openOutOfDiceShop() {
    engine::Node* parent = getParent();
    if (!parent) {
        return;
    }
    // Offers extra coins while that boost's widget is showing and super dice otherwise. A widget
    // that was not found counts as hidden.
    if (extraCoinsWidget_ && extraCoinsWidget_->isVisible()) {
        LayerAsiaJourneyShopExtraCoins::open(parent);
    } else {
        LayerAsiaJourneyShopSuperDice::open(parent);
    }
}

// One tap area serves two guide steps. At step 1 it moves over the bank panel for the second hint;
// at step 2 it is hidden and the third hint points at the die. The step is not advanced in this
// method, and any other value does nothing.
void LayerAsiaJourney::onGuideTarget() {
    auto guide = LayerGuide::instance.lock();
    const int step = getGuideStep();
    if (step == 1 && guideTarget_ && bankPanel_) {
        guideTarget_->setPosition(bankPanel_->getPosition());
        if (guide) {
            guide->tryShowJourneyGuide2(bankPanel_);
        }
    } else if (step == 2 && guideTarget_) {
        guideTarget_->setVisible(false);
        if (guide) {
            guide->tryShowJourneyGuide3(die_);
        }
    }
}

void LayerAsiaJourney::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Acts when the finger is lifted, and not at all during a roll.
    if (type != engine::TouchEventType::Ended || !button || isRunning) {
        return;
    }
    switch (button->getTag()) {
    case kCloseTag:
        closeResumingQueue(kCloseStart, kCloseEnd, true, kCloseDelay);
        break;
    case kRollTag:
        roll();
        break;
    case kPlayTag:
        playSound(kClickSound);
        SceneHome::requestLayer(kLayerLevelStart);
        break;
    case kBuildTag: {
        playSound(kClickSound);
        engine::Node* parent = getParent();
        const int p = getPosition();
        // Gives a negative number when the piece is not on a building, and the tap then opens
        // nothing.
        const int building = journeyBuildingOfCell(cellTypes[static_cast<std::size_t>(p)]);
        if (parent && building >= 0) {
            // The building number is handed over in a static, so it has to be set before the
            // screen is created.
            LayerAsiaJourneyBuild::buildingIndex = building;
            parent->addChild(std::make_shared<LayerAsiaJourneyBuild>(), 0,
                             LayerAsiaJourneyBuild::kNodeName);
        }
        break;
    }
    case kHelpTag:
        playSound(kClickSound);
        if (engine::Node* parent = getParent()) {
            parent->addChild(std::make_shared<LayerAsiaJourneyHelp>(), 0,
                             LayerAsiaJourneyHelp::kNodeName);
        }
        break;
    case kGuideTag:
        onGuideTarget();
        break;
    default:
        break;
    }
}

// =================================================================================================
// [SECTION] Rolls and moves
// =================================================================================================

namespace {

// The super dice roll has its own 18 frames, 40 to 58, as long as the normal roll from 0 to 18.
constexpr int kRollSuperStart = 40;
constexpr int kRollSuperEnd = 58;
constexpr int kRollEnd = 18;
constexpr float kPieceJumpSeconds = 0.5f;
constexpr float kPieceJumpHeight = 60.0f;
constexpr int kLandingEnd = 95;
constexpr float kLandingDelay = 0.7222222f;
constexpr float kLandingEffectStay = 0.6666667f;
constexpr float kLandingIdle = 0.6f;
constexpr float kGuideDelay = 0.5f;
constexpr int kCellCoins = 1000;
constexpr float kTokenJumpHeight = 80.0f;
constexpr int kLastBuildingEnd = 101;
// The 101 frames of the last building's finish at 60 a second; the win screen opens when they are
// over.
constexpr float kBigWinDelay = 1.6833333f;
constexpr float kBalloonIn = 0.5f;
constexpr float kBalloonStep = 0.33f;
constexpr float kBalloonRise = 1.5f;
constexpr int kBalloonZ = 100;
constexpr float kBalloonScale = 1.2f;

// 1000 or 2000 coins, equal chance.
int drawCellCoins() {
    return (std::rand() % 2 + 1) * kCellCoins;
}

// A position is given in the parent's space, so it is the parent that converts it. A null node or
// one without a parent gives a default Vec2.
engine::Vec2 worldOf(engine::Node* node) {
    return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                     : engine::Vec2{};
}

} // namespace

void LayerAsiaJourney::roll() {
    loadConfigs();
    // With no dice the tap leads to the shop, and clearing the flag leaves the buttons usable.
    if (getDice() <= 0) {
        isRunning = false;
        openOutOfDiceShop();
        return;
    }
    journeyBeginRoll(diceCount_ ? diceCount_->getParent() : nullptr, hintBubble_);
    if (dieFaceTimeline_) {
        const bool super = superDiceRun();
        dieFaceTimeline_->gotoFrameAndPlay(super ? kRollSuperStart : 0,
                                           super ? kRollSuperEnd : kRollEnd, false);
    }
    // The result is not known yet: onRollLanded draws the face once the jump is over.
    journeyJumpDie(die_, rollButton_, [this] { onRollLanded(); });
}

void LayerAsiaJourney::onRollLanded() {
    const int v = journeyDrawFace();
    // The die picture follows the stored last face, so the redraw has to come after the draw.
    refreshView();
    // Once the piece is on the last cell there is nowhere to move, so the face becomes tokens for
    // the last building.
    if (getPosition() >= kJourneyLastCell) {
        feedLastBuilding(v);
    } else {
        moveForward(v);
    }
    // The whole face counts, however far the piece actually went.
    addTaskProgress(RollPoints, v);
}

void LayerAsiaJourney::moveForward(int v) {
    // The plan has jumps, which are taken first, then slides with their own duration. moveOneStep
    // counts both down.
    const JourneyMove move = journeyMoveForward(cellTypes, getPosition(), v);
    jumpSteps = move.jumpSteps;
    slideSteps = move.slideSteps;
    slideDuration = move.slideDuration;
    moveOneStep();
}

// Takes a single step and lets its arrival start the next. With 2 jumps and 3 slides it animates
// five steps, each counted for the task, and the sixth call finds both counters at 0 and finishes
// the move.
void LayerAsiaJourney::moveOneStep() {
    const bool jump = jumpSteps > 0;
    if (!jump && slideSteps <= 0) {
        finishMove();
        return;
    }
    // The conditional names a member, not a copy, so the decrement lands on whichever counter this
    // step uses.
    --(jump ? jumpSteps : slideSteps);
    if (jump) {
        playSound("qx_tra_mouthtomouth");
    }
    const int p = std::min(getPosition() + 1, kJourneyLastCell);
    // Stored before the animation, so a board closed in the middle of a step keeps the cell the
    // piece was heading for.
    setPosition(p);
    engine::Node* cell = cellNodes[static_cast<std::size_t>(p)];
    const float seconds = jump ? kPieceJumpSeconds : slideDuration;
    std::function<void()> onArrival = [this, seconds] {
        addTaskProgress(MoveSteps, 1);
        moveOneStep();
        scrollToPiece(seconds);
    };
    auto arrive = engine::CallFunc::create(onArrival);
    // With no piece or no cell node to animate, the same time passes and the step still counts, so
    // the move cannot stall.
    if (!piece_ || !cell) {
        runAfterDelay(this, onArrival, seconds);
    } else if (jump) {
        piece_->runAction(engine::Sequence::create(
            {engine::JumpTo::create(seconds, cell->getPosition(), kPieceJumpHeight, 1), arrive}));
    } else {
        piece_->runAction(engine::Sequence::create(
            {engine::MoveTo::create(seconds, cell->getPosition()), arrive}));
    }
    // True just for the last jump of a move that goes on to slide. The running sound starts there,
    // and its id is kept for finishMove to stop it.
    if (jump && jumpSteps == 0 && slideSteps > 0) {
        runSoundId = playSound("qx_noo_heavily");
    }
}

void LayerAsiaJourney::finishMove() {
    if (runSoundId != 0) {
        engine::AudioEngine::stopEffect(runSoundId);
    }
    playSound("qx_las_enclosing");
    if (piece_ && piece_->getParent()) {
        auto effect = engine::loadLayout(getEncString(kLandingEntry));
        if (effect) {
            effect->setPosition(piece_->getPosition());
            piece_->getParent()->addChild(effect);
            if (auto timeline = engine::loadTimeline(getEncString(kLandingEntry))) {
                effect->runAction(timeline);
                timeline->gotoFrameAndPlay(0, kLandingEnd, false);
            }
            // The effect removes itself after 0.72 + 0.67, about 1.39 s, while land runs after
            // 0.72 s, so it is still on screen when the cell pays out.
            effect->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kLandingDelay + kLandingEffectStay),
                 engine::RemoveSelf::create()}));
        }
    }
    runAfterDelay(
        this, [this] { land(); }, kLandingDelay);
}

// Resolves the cell the piece stopped on. The home scene gets its touches back at once, but the
// board's own buttons wait for the delay below: none on a plain cell, 0.6 s on the others.
void LayerAsiaJourney::land() {
    journeySetHomeTouchable(true);
    loadConfigs();
    const int p = getPosition();
    const int type = cellTypes[static_cast<std::size_t>(p)];
    float delay = kLandingIdle;
    bool guided = false;
    engine::Node* parent = getParent();
    if (type == kJourneyCellPlain) {
        delay = 0.0f;
        // A plain cell pays 1000 or 2000 coins, but only while the extra coins boost runs.
        if (getExtraCoinsSecondsLeft() > 0) {
            popCoins(piece_, drawCellCoins());
        }
    } else if (type == kJourneyCellCoin) {
        popCoins(piece_, drawCellCoins());
    } else if (type == kJourneyCellChest && parent) {
        parent->addChild(std::make_shared<LayerAsiaJourneyChestOpen>(), 0,
                         LayerAsiaJourneyChestOpen::kNodeName);
    } else if (const int b = journeyBuildingOfCell(type); b >= 0) {
        delay = landOnBuilding(p, b, guided);
    } else if (type == kJourneyCellLastBuilding) {
        playSound("qx_hei_see");
        refreshView();
        if (lastBubble_) {
            lastBubble_->stopAllActions();
            lastBubble_->setScale(0.0f);
            lastBubble_->runAction(popAction(kBubbleStay));
        }
    }
    runAfterDelay(
        this, [] { isRunning = false; }, delay);
    // The last die has been used, so the shop opens right after the landing. It stays shut when
    // the guide is about to point at the build button.
    if (getDice() == 0 && !guided) {
        openOutOfDiceShop();
    }
}

float LayerAsiaJourney::landOnBuilding(int p, int building, bool& guided) {
    refreshView();
    startBuildingRewardTimer(building);
    LayerAsiaJourneyBuild::buildingIndex = building;
    // At this guide step the building screen is not opened for the player. After half a second the
    // guide points at the build button instead, and guided tells land to keep the shop shut.
    if (getGuideStep() == 3) {
        guided = true;
        engine::Node* cell = cellNodes[static_cast<std::size_t>(p)];
        runAfterDelay(
            this,
            [this, cell] {
                if (auto guide = LayerGuide::instance.lock()) {
                    guide->tryShowJourneyGuide4(buildButton_, cell);
                }
            },
            kGuideDelay);
    } else if (engine::Node* parent = getParent()) {
        parent->addChild(std::make_shared<LayerAsiaJourneyBuild>(), 0,
                         LayerAsiaJourneyBuild::kNodeName);
    }
    return kLandingIdle;
}

void LayerAsiaJourney::feedLastBuilding(int v) {
    // A face below 1 sends no token, so no arrival would end the roll; the guard is released here
    // instead.
    if (v < 1) {
        releaseRollGuard();
        return;
    }
    // The progress is stored for the whole face at once, so a board closed while the tokens fly
    // keeps it; each arrival only shows its share.
    const int before =
        std::clamp(getBuildingProgress(kJourneyLastBuilding), 0, kJourneyLastBuildingFull);
    int after = before;
    for (int k = 0; k < v; ++k) {
        after = journeyFedProgress(after);
    }
    setBuildingProgress(kJourneyLastBuilding, after);
    // The building is full when the last token finds it at 99 or more.
    const bool full = std::min(before + v - 1, kJourneyLastBuildingFull) >= 99;

    // The die, the target and the tokens hang on different parents, so both ends go through world
    // coordinates into the board's own space.
    const engine::Vec2 from = convertToNodeSpace(worldOf(die_));
    engine::Node* target = tokenTarget_ ? tokenTarget_ : cellNodes[kJourneyLastCell];
    const engine::Vec2 to = convertToNodeSpace(worldOf(target));
    const float step = journeyTokenStep(v);
    for (int k = 0; k < v; ++k) {
        // What the bar reads when token k lands: from 40 with a face of 3 the arrivals show 41, 42
        // and 43, never above the full value.
        const int shown = std::min(before + k + 1, kJourneyLastBuildingFull);
        const bool last = k == v - 1;
        journeyFlyToken(this, from, to, k, step, kTokenJumpHeight,
                        [this, shown, last, full] { onTokenArrived(shown, last, full); });
    }
}

void LayerAsiaJourney::onTokenArrived(int shown, bool last, bool full) {
    playSound("qx_los_white");
    journeyPulse(tokenTarget_);
    if (last) {
        journeySetHomeTouchable(true);
        journeyBurst(burst_);
        // On a win isRunning stays set, so the buttons remain shut until startBigWin's delay ends.
        // Otherwise the roll is over here.
        if (full) {
            startBigWin();
        } else {
            if (getDice() == 0) {
                openOutOfDiceShop();
            }
            isRunning = false;
        }
    }
    // The redraw shows the stored total, which already includes the whole face. The bar and the
    // text are therefore set afterwards, or the first token would show the final number.
    refreshView();
    if (lastProgress_) {
        lastProgress_->setPercent(static_cast<float>(shown));
    }
    setTextFitted(lastProgressText_, std::to_string(shown) + "/100");
}

void LayerAsiaJourney::startBigWin() {
    // onTokenArrived has just given the home scene its touches back; they are taken away again
    // while the finish plays.
    journeySetHomeTouchable(false);
    playSound("qx_pro_earthquake");
    if (lastCellTimeline_) {
        lastCellTimeline_->gotoFrameAndPlay(0, kLastBuildingEnd, false);
    }
    runAfterDelay(
        this,
        [this] {
            isRunning = false;
            journeySetHomeTouchable(true);
            engine::Node* parent = getParent();
            // Looked up by name so that a second win screen is not put on top of one already open.
            if (parent && !parent->getChildByName(LayerAsiaJourneyBigWin::kNodeName)) {
                parent->addChild(std::make_shared<LayerAsiaJourneyBigWin>(), 0,
                                 LayerAsiaJourneyBigWin::kNodeName);
            }
        },
        kBigWinDelay);
}

int LayerAsiaJourney::getBalloonReach() const {
    return journeyBalloonReach(cellTypes, getPosition());
}

// The start point is in world coordinates. State and coins are settled first; the sequence at the
// end is only the show.
void LayerAsiaJourney::rideBalloon(engine::Vec2 from) {
    playSound("qx_unb_progress");
    const int g = getPosition();
    // Read before setPosition, because the reach is counted from the stored position.
    const int h = getBalloonReach();
    const int to = std::min(g + h, kJourneyLastCell);
    engine::Node* cell = cellNodes[static_cast<std::size_t>(to)];
    // The ride is a prize: stored at once, so a board closed during the flight keeps it, and so
    // are the coins it pays during the extra-coins boost (held by the board until they show).
    setPosition(to);
    std::optional<CoinHold> coins;
    int coinsAmount = 0;
    if (getExtraCoinsSecondsLeft() > 0) {
        const int amount = drawCellCoins();
        coins = holdCoins(amount);
        addChild(coins->credit);
        coinsAmount = amount;
    }
    const float y = worldOf(cell).y;
    auto balloon = ItemManager::createItemIcon(GameItem::JourneyChestPrize, 0, 0, true);
    balloon->setScale(kBalloonScale);
    balloon->setPosition(convertToNodeSpace(from));
    addChild(balloon, kBalloonZ);
    engine::Node* piece = piece_;
    // Runs while the piece is shrunk away, so its jump to the new cell is not seen. The piece
    // moves first because scrollToPiece reads its height; the scroll lasts as long as the
    // balloon's rise.
    auto placePiece = engine::CallFunc::create([this, piece, cell] {
        if (piece && cell) {
            piece->setPosition(cell->getPosition());
        }
        scrollToPiece(kBalloonRise);
    });
    // Holds its own copy of the credit, so that it is still there when the ride ends.
    auto growPiece = engine::CallFunc::create([piece, coins, amount = coinsAmount] {
        if (piece) {
            piece->runAction(engine::ScaleTo::create(kBalloonStep, 1.0f));
        }
        if (coins) {
            popHeldCoins(piece, amount, *coins);
        }
    });
    auto shrinkPiece = engine::CallFunc::create([piece] {
        if (piece) {
            piece->runAction(engine::ScaleTo::create(kBalloonStep, 0.0f));
        }
    });
    const engine::Vec2 pieceAt = convertToNodeSpace(worldOf(piece_));
    // The steps run in the order listed here, not in that of the definitions above. The balloon
    // reaches the piece in 0.5 s, waits 0.33 s while it shrinks and rises for 1.5 s, so piece and
    // coins appear after 2.33 s; the balloon is gone at about 3 s.
    balloon->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(kBalloonIn, pieceAt),
                                engine::ScaleTo::create(kBalloonIn, 1.0f)}),
         shrinkPiece, engine::DelayTime::create(kBalloonStep), placePiece,
         engine::MoveTo::create(kBalloonRise, {pieceAt.x, convertToNodeSpace({0.0f, y}).y}),
         growPiece, engine::DelayTime::create(kBalloonStep),
         engine::ScaleTo::create(kBalloonStep, 0.0f), engine::RemoveSelf::create()}));
}
