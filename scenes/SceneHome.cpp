// [SECTION] Creation and init
// [SECTION] Icon columns
// [SECTION] Play button, level start and label
// [SECTION] Normal and build views, touch guard, videos
// [SECTION] Star fly
// [SECTION] Screens by number
// [SECTION] Arrival queue

#include "scenes/SceneHome.h"

#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashLevel.h"
#include "events/dice/dreamdash/LayerDreamIcon.h"
#include "events/dice/journey/AsiaJourneyIcon.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/LayerMonopolyIcon.h"
#include "events/minigames/jackpot/LayerJackpotIcon.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/minigames/jigsaw/JigsawIcon.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/magicpair/MagicPairIcon.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/monkeyrun/MonkeyRunIcon.h"
#include "events/minigames/wishwheel/WishWheelIcon.h"
#include "events/offers/express/TreasureExpressIcon.h"
#include "events/offers/flowersale/FlowerSaleIcon.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
#include "events/offers/piggybank/PiggyBankIcon.h"
#include "events/offers/sale/LayerSaleOffers.h"
#include "events/offers/sale/SalesIcon.h"
#include "events/offers/sale/SalesManager.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "events/offers/wheel/MagicalSaleIcon.h"
#include "events/offers/wheel/TreasureWheelIcon.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "events/offers/wonderdeals/WonderDealsIcon.h"
#include "events/progression/farmpass/LayerClaimFarmPass.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "events/progression/farmpass/NodeFarmPassIcon.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "events/progression/monthlyquest/MonthlyQuestIcon.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/shell/LayerShellIcon.h"
#include "events/progression/tournament/LayerTournament.h"
#include "events/progression/tournament/LayerTournamentIntro.h"
#include "events/progression/tournament/NodeTournamentIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemChestIcon.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemLevelChestIcon.h"
#include "foundation/ItemLevelCoin100Per.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemLives.h"
#include "foundation/ItemQuest.h"
#include "foundation/ItemSettingButton.h"
#include "foundation/ItemStarChestIcon.h"
#include "foundation/ItemVillaButton.h"
#include "foundation/ItemVillaProgressBar.h"
#include "foundation/ItemVillaStars.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "merge/ItemMergeIcon.h"
#include "merge/SceneMerge.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/LayerFreeCoins.h"
#include "scenes/LayerGuide.h"
#include "scenes/LayerRate.h"
#include "scenes/LayerSetting.h"
#include "scenes/LayerWatchVideoCoins.h"
#include "scenes/SceneGame.h"
#include "villa/LayerBuild.h"
#include "villa/LayerVilla.h"
#include "villa/LayerVillaGuide.h"
#include "villa/NodeBuildButton.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The layout's timeline holds two clips end to end: frames 20 to 40 bring in the normal view,
// frames 0 to 20 the build view.
constexpr int kHomeOpenStart = 20;
constexpr int kHomeOpenEnd = 40;
constexpr int kHomeBuildStart = 0;
constexpr int kHomeBuildEnd = 20;
// The size the background picture is measured against when it is scaled to cover a larger screen.
constexpr float kBackgroundWidth = 768.0f;
constexpr float kBackgroundHeight = 1386.0f;
constexpr float kTallScreenRaise = 160.0f;

constexpr float kLeftColumnX = 70.0f;
constexpr float kRightColumnX = 650.0f;
// With quests unlocked the columns begin 100 units lower, at 1039 in place of 1139.
constexpr float kColumnFirstYUnlocked = 1039.0f;
constexpr float kColumnFirstY = 1139.0f;
constexpr float kIconStep = 108.0f;
constexpr float kColumnStep = 120.0f;
constexpr int kIconsPerColumn = 8;

// The left column top down, by string-table entry of the icon's layout node.
constexpr std::array<int, 15> kLeftColumn{2668, 2674, 2672, 2673, 2671, 2670, 2675, 2669,
                                          2676, 2677, 2679, 2678, 2680, 2681, 2682};
// Star chest, level chest, level-coin boost, farm pass, piggy bank, sales.
constexpr std::array<int, 6> kRightColumn{2689, 2690, 2691, 2692, 2693, 2694};

constexpr int kLivesEntry = 2665;
constexpr int kVillaStarsEntry = 1711;
constexpr int kVillaButtonEntry = 2667;
constexpr int kMergeIconEntry = 2683;
constexpr int kQuestEntry = 2684;
constexpr int kFreeCoinsIconEntry = 2685;
constexpr int kMonthlyIconEntry = 2686;
constexpr int kSettingEntry = 2688;
constexpr int kStarChestEntry = 2689;
constexpr int kExpressIconEntry = 2677;
constexpr int kJigsawIconEntry = 2680;
constexpr float kFreeCoinsRollDelay = 1.5f;

constexpr int kPlayFlyStart = 10;
constexpr int kPlayFlyEnd = 41;
constexpr float kStarStagger = 0.2f;
constexpr float kStarPopSeconds = 1.0f / 6.0f;
constexpr float kStarPopScale = 1.3f;
constexpr float kStarWaitPerStar = 0.25f;
constexpr float kStarFlySeconds = 0.7f;
constexpr float kStarEndScale = 0.25f;
constexpr float kLabelDelay = 0.25f;
constexpr float kQueueAfterLabel = 5.0f / 12.0f;
constexpr const char* kLabelEffect = "ms_pock_air.csb";
constexpr int kLabelEffectFrames = 60;
constexpr engine::Vec2 kLabelEffectPosition{142.0f, 53.0f};
constexpr std::array<const char*, 2> kStarTrails{"alone/braz_roll.plist",
                                                 "alone/braz_fossil.plist"};
// Where the three stars appear, about the play button.
constexpr std::array<engine::Vec2, 3> kStarStart{
    engine::Vec2{300.0f, 260.0f}, engine::Vec2{360.0f, 280.0f}, engine::Vec2{420.0f, 260.0f}};

void post(const char* notice) {
    engine::NotificationCenter::getInstance().post(notice);
}

// make_shared throws and does not return null, so layers made here need no test, in contrast to
// those that come from a create() call.
template <class T> std::shared_ptr<T> makeLayer() {
    return std::make_shared<T>();
}

} // namespace

// =================================================================================================
// [SECTION] Creation and init
// =================================================================================================

std::weak_ptr<SceneHome> SceneHome::instance;
// Steers the arrival queue: from the start, some steps are skipped; from a won level, the end of
// the queue can open the next level start; from another scene, a single step runs.
EnterLevelFromType SceneHome::fromType = kEnterFromStart;
// The "show_layer" notice carries no argument, so the number of the wanted screen is left here for
// the observer. The initial -1 opens nothing.
int SceneHome::layerToShow = -1;
// Counts the steps the queue has taken on the current home scene; init() sets it back to 0, and
// reaching kMaxCountedSteps ends the queue.
int SceneHome::showLayerTimes = 0;

namespace {
// The variable exists for its initialiser, which registers the reset during static initialisation.
// A new static of this class needs its line here as well, or it keeps its value across a reset.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    SceneHome::instance = {};
    SceneHome::fromType = kEnterFromStart;
    SceneHome::layerToShow = -1;
    SceneHome::showLayerTimes = 0;
});
} // namespace

void SceneHome::enterFrom(EnterLevelFromType type) {
    // Set before createScene(), because the scene being built reads it in its arrival queue.
    fromType = type;
    engine::Director::getInstance().replaceScene(createScene(), kFadeSeconds);
}

std::shared_ptr<SceneHome> SceneHome::createScene() {
    // The shared_ptr has to exist before init() runs: init() calls shared_from_this(), which
    // throws if no shared_ptr owns the object yet.
    auto scene = std::make_shared<SceneHome>();
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

SceneHome::~SceneHome() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// Widgets sit on the layout's root or in its top bar.
engine::Node* SceneHome::getIconNode(int entry) const {
    if (engine::Node* node = childByEntry(layoutRoot_, entry)) {
        return node;
    }
    // Tried when the root has no such child. The top bar's widgets lie on an inner node, two
    // levels below the root.
    return childByEntry(childByEntry(childByEntry(layoutRoot_, kTopEntry), kTopInnerEntry), entry);
}

bool SceneHome::init() {
    if (!SceneBase::init()) {
        return false;
    }
    setName("SceneHome");
    // Weak, so that the static does not keep a replaced home scene alive; whoever uses it has to
    // lock it and expect null.
    instance = std::static_pointer_cast<SceneHome>(shared_from_this());
    LayerSetting::playBackgroundMusic();
    // The label on the play button is worked out from this copy, so it does not follow a level
    // change that happens while the scene stands.
    levelAtArrival_ = LevelDataManager::getLevel();

    auto root = engine::loadLayout(getEncString(kLayoutEntry));
    if (!root) {
        // An empty node takes the place of a layout that could not be loaded. The look-ups that
        // follow then find no child and their steps are skipped.
        root = engine::Node::create();
    }
    // A plain pointer, valid because the scene becomes the owner when root is added on the next
    // line.
    layoutRoot_ = root.get();
    addChild(root);
    timeline_ = runLayoutTimeline(layoutRoot_, kLayoutEntry, kHomeOpenStart);
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kHomeOpenStart, kHomeOpenEnd, false);
    }
    ActivityManager::init();

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    if (engine::Node* background = childByEntry(layoutRoot_, kBackgroundEntry)) {
        if (visible.width > kBackgroundWidth || visible.height > kBackgroundHeight) {
            // The larger of the two ratios is taken so that the picture covers both directions. A
            // visible area of 960 by 1386 gives max(1.25, 1.0) = 1.25: the width fits and the
            // extra height is cut off. Smaller screens keep the scale they have.
            background->setScale(
                std::max(visible.width / kBackgroundWidth, visible.height / kBackgroundHeight));
        }
    }
    if (engine::Node* top = childByEntry(childByEntry(layoutRoot_, kTopEntry), kTopInnerEntry);
        top && isTallScreen()) {
        top->setPositionY(top->getPositionY() + kTallScreenRaise);
    }

    bindWidgets();
    bindEventIcons();
    bindViewAndRightColumn();

    auto guide = LayerGuide::create();
    // Held weakly, so the users of guide_ lock it first and carry on without a guide if there is
    // none.
    if (guide) {
        guide_ = guide;
        addChild(guide, 1);
    }
    bindPlayButton();

    auto& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(this, "show_layer", [this] { onShowLayer(); });
    centre.addObserver(this, RewardedVideoWatcher::kWatchedNotice, [this] { onVideoFinished(); });
    centre.addObserver(this, "check_show_layer", [this] { onCheckShowLayer(); });
    centre.addObserver(this, "update_language", [this] { onLanguageChanged(); });

    // The guard is lifted out of the layout to sit on the scene itself. It starts enabled, which
    // isTouchable() reports as not touchable, and setTouchable(true) switches it off once the
    // queue gets going.
    if (auto* guard = dynamic_cast<engine::Widget*>(childByEntry(layoutRoot_, kGuardEntry))) {
        guard->setTag(kGuardTag);
        guard->reparent(this, 1);
        guard->setEnabled(true);
        guard_ = guard;
    }
    showLayerTimes = 0;
    // Without stars to fly, nothing else would start the arrival queue, so it is started here
    // after a delay. With stars, onStarArrived() does it after the last landing and sends the same
    // notice.
    if (ItemLevelStarProgress::getStars() < 1) {
        post("msg_item_bought");
        runAfterDelay(
            this, [this] { showArrivalPopups(); }, kArrivalDelay);
    }
    // Icons get a place only if they are visible at this moment, so the layout runs after the
    // binding; an icon shown later needs another call.
    layoutLeftIcons();
    layoutRightIcons();
    playStarsFly();
    addChild(RewardedVideoWatcher::create());
    addTouchForwarding();
    schedule([this](float) { deliverPendingPurchases(); }, 1.0f, "home_delivery");
    return true;
}

void SceneHome::bindWidgets() {
    auto coins = ItemCoins::create();
    coins->bindNode(getIconNode(kCoinsEntry), this);
    auto lives = ItemLives::create();
    lives->bindNode(getIconNode(kLivesEntry), this);
    auto stars = ItemVillaStars::create();
    stars->bindNode(getIconNode(kVillaStarsEntry), this);
    auto villaButton = ItemVillaButton::create();
    villaButton->bindNode(getIconNode(kVillaButtonEntry), this);
}

void SceneHome::bindEventIcons() {
    // onLanguageChanged() later searches the scene's own children for controllers such as these,
    // which is why the scene is handed over along with the node.
    auto bind = [this](auto icon, int entry) { icon->bindNode(getIconNode(entry), this); };
    // The order of these lines is not the order on screen. That comes from kLeftColumn: the node
    // 2669, bound second here, stands eighth there.
    bind(NodeTournamentIcon::create(), 2668);
    bind(TreasureWheelIcon::create(), 2669);
    bind(MonkeyRunIcon::create(), 2670);
    bind(MagicPairIcon::create(), 2671);
    bind(LayerShellIcon::create(), 2672);
    bind(LayerMonopolyIcon::create(), 2673);
    bind(LayerJackpotIcon::create(), 2674);
    bind(LayerDreamIcon::create(), 2675);
    bind(WishWheelIcon::create(), 2676);
    bind(TreasureExpressIcon::create(), kExpressIconEntry);
    bind(MagicalSaleIcon::create(), 2678);
    bind(FlowerSaleIcon::create(), 2679);
    bind(JigsawIcon::create(), kJigsawIconEntry);
    bind(AsiaJourneyIcon::create(), 2681);
    bind(WonderDealsIcon::create(), 2682);
    bind(ItemMergeIcon::create(), kMergeIconEntry);
    bind(ItemQuest::create(), kQuestEntry);
    bind(NodeFreeCoinsIcon::create(), kFreeCoinsIconEntry);
    bind(MonthlyQuestIcon::create(), kMonthlyIconEntry);
}

void SceneHome::bindViewAndRightColumn() {
    // Has to run before isShow is read, as it prepares the data that decides between the villa and
    // the build view.
    LayerVilla::prepareVillaData();
    if (engine::Node* background = childByEntry(layoutRoot_, kBackgroundEntry)) {
        background->setVisible(false);
    }
    // A copy, so the scene still knows which of the two views it set up when the arrival queue
    // asks for it later.
    villaShown_ = LayerVilla::isShow;
    engine::Node* holder = childByEntry(layoutRoot_, kProgressHolderEntry);
    if (villaShown_) {
        // The name matters: the touch forwarding finds the villa by it, and showNormalView() uses
        // it to avoid adding a second one. The z of -2 puts it below the layout, whose own
        // background was hidden above.
        addChild(LayerVilla::create(), -2, getEncString(kVillaEntry));
        auto bar = ItemVillaProgressBar::create();
        bar->bindNode(holder, LayerVilla::m_petIndex, this);
    } else {
        LayerBuild::moveOnFromCompletedArea();
        addChild(LayerBuild::create(), -2);
        NodeBuildButton::create()->bindNode(holder, this);
    }
    auto bind = [this](auto widget, int entry) { widget->bindNode(getIconNode(entry), this); };
    bind(ItemSettingButton::create(), kSettingEntry);
    bind(ItemStarChestIcon::create(), kStarChestEntry);
    bind(ItemLevelChestIcon::create(), 2690);
    bind(ItemLevelCoin100Per::create(), 2691);
    bind(NodeFarmPassIcon::create(), 2692);
    bind(PiggyBankIcon::create(), 2693);
    bind(SalesIcon::create(), 2694);
}

void SceneHome::bindPlayButton() {
    engine::Node* outer = childByEntry(layoutRoot_, kPlayButtonEntry);
    playButton_ = childByEntry(outer, kPlayButtonInnerEntry);
    // Leaves the button, its timeline and the label unset. The methods that use them test for
    // null, so the scene works on without a play button.
    if (!playButton_) {
        return;
    }
    // onButtonTouch() tells the play button from other widgets by this tag, not by its pointer.
    playButton_->setTag(kPlayTag);
    playTimeline_ = runLayoutTimeline(outer, kPlayTimelineEntry, 0);
    levelLabel_ = textChild(playButton_);
    bindWidgetTouch(playButton_, shared_from_this(),
                    [this](engine::Widget* button, engine::TouchEventType type) {
                        onButtonTouch(button, type);
                    });
    updateLevelLabel();
}

void SceneHome::addTouchForwarding() {
    // The villa is looked up afresh on each touch and not captured, because it may be absent now
    // and added later by showNormalView().
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [this](const engine::Touch& touch) {
        auto* villa = getChildByName<LayerVilla>(getEncString(kVillaEntry));
        // Without a villa the answer is false, so the touch is not claimed here.
        return villa != nullptr && villa->onTouchBegan(touch);
    };
    listener->onTouchMoved = [this](const engine::Touch& touch) {
        if (auto* villa = getChildByName<LayerVilla>(getEncString(kVillaEntry))) {
            villa->onTouchMoved(touch);
        }
    };
    listener->onTouchEnded = [this](const engine::Touch& touch) {
        if (auto* villa = getChildByName<LayerVilla>(getEncString(kVillaEntry))) {
            villa->onTouchEnded(touch);
        }
    };
    engine::Director::getInstance().getEventDispatcher().addListener(listener, this);
}

// =================================================================================================
// [SECTION] Icon columns
// =================================================================================================

void SceneHome::layoutLeftIcons() {
    const float firstY = ItemQuest::isUnlocked() ? kColumnFirstYUnlocked : kColumnFirstY;
    // Counts the icons that were placed, not the entries gone through, so a hidden or missing icon
    // leaves no gap in the column.
    int k = 0;
    for (int entry : kLeftColumn) {
        engine::Node* icon = getIconNode(entry);
        if (!icon || !icon->isVisible()) {
            continue;
        }
        // After eight icons a second column begins 120 units to the right. The ninth icon (k = 8)
        // goes to x = 190 at firstY, the tenth (k = 9) to x = 190 and one step of 108 lower.
        icon->setPosition(kLeftColumnX + kColumnStep * static_cast<float>(k / kIconsPerColumn),
                          firstY - kIconStep * static_cast<float>(k % kIconsPerColumn));
        ++k;
    }
}

void SceneHome::layoutRightIcons() {
    const float firstY = ItemQuest::isUnlocked() ? kColumnFirstYUnlocked : kColumnFirstY;
    int k = 0;
    for (int entry : kRightColumn) {
        engine::Node* icon = getIconNode(entry);
        if (!icon || !icon->isVisible()) {
            continue;
        }
        // There is no wrap into a second column: the list has six entries, fewer than the eight
        // that fit. The third visible icon sits at 1139 - 216 = 923 while quests are locked.
        icon->setPosition(kRightColumnX, firstY - kIconStep * static_cast<float>(k));
        ++k;
    }
}

// =================================================================================================
// [SECTION] Play button, level start and label
// =================================================================================================

void SceneHome::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // The guard is a widget too, and a touch on it must neither change its look nor start
    // anything.
    if (!button || button->getTag() == kGuardTag) {
        return;
    }
    // Applied for all touch phases and before the filter below, so that the button also springs
    // back when a press is cancelled or leads to nothing.
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended || button->getTag() != kPlayTag) {
        return;
    }
    // While a quest reward waits, the press is dropped without a sound, although the button still
    // shows it.
    if (ItemQuest::isRewardPending()) {
        return;
    }
    playSound(kPlaySound);
    showLevelStart();
}

void SceneHome::showLevelStart() {
    // A saved board that loads sends the player straight back into that level, so the level start
    // popup is for a fresh start.
    if (LayerMahjongBoard::loadSavedBoard()) {
        engine::Director::getInstance().replaceScene(SceneGame::createScene(), kFadeSeconds);
        return;
    }
    const std::string name = getEncString(kLevelStartEntry);
    // The play button, the end of the arrival queue, showNormalView() and a request by number all
    // lead here, so a second call while the popup is open must do nothing.
    if (getChildByName(name)) {
        return;
    }
    auto popup = LayerPlayLevel::create();
    if (!popup) {
        return;
    }
    popup->setReturnHome(false);
    // Popup and guide are linked in both directions before the popup joins the scene. Without a
    // guide, the popup opens unlinked.
    if (auto guide = guide_.lock()) {
        popup->setGuideLayer(guide);
        guide->levelStartPopup = popup;
    }
    addChild(popup, 0, name);
}

void SceneHome::updateLevelLabel() {
    if (!levelLabel_) {
        return;
    }
    // While stars from the last level are still to fly, the label shows the level just played.
    // Arriving at level 12 with stars it reads 11; after the last landing the count is cleared and
    // a second call makes it 12.
    const int level = levelAtArrival_ - (ItemLevelStarProgress::getStars() > 0 ? 1 : 0);
    setTextFitted(levelLabel_, getStringById(kLevelLabelRow) + " " + std::to_string(level));
}

void SceneHome::onLanguageChanged() {
    updateLevelLabel();
    // The widgets with texts of their own redraw; a snapshot, since a redraw may add children.
    std::vector<std::shared_ptr<engine::Node>> children = getChildren();
    for (const auto& child : children) {
        engine::Node* node = child.get();
        // The chain acts on the first type that matches and passes over other children. A new
        // widget with a translated text needs its own branch, or it keeps the old language until
        // it is rebuilt.
        if (auto* chest = dynamic_cast<ItemChestIcon*>(node)) {
            chest->refreshView();
        } else if (auto* button = dynamic_cast<NodeBuildButton*>(node)) {
            button->refreshView();
        } else if (auto* lives = dynamic_cast<ItemLives*>(node)) {
            lives->refreshView();
        } else if (auto* pass = dynamic_cast<NodeFarmPassIcon*>(node)) {
            pass->refreshView();
        } else if (auto* monthly = dynamic_cast<MonthlyQuestIcon*>(node)) {
            monthly->refreshView();
        } else if (auto* merge = dynamic_cast<ItemMergeIcon*>(node)) {
            merge->refreshView();
        } else if (auto* freeCoins = dynamic_cast<NodeFreeCoinsIcon*>(node)) {
            freeCoins->refreshView();
        }
    }
}

// =================================================================================================
// [SECTION] Normal and build views, touch guard, videos
// =================================================================================================

void SceneHome::showNormalView() {
    // Plays the opening clip again from its first frame, as on arrival, because showBuildUi() has
    // left the timeline at the end of the build clip.
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kHomeOpenStart, kHomeOpenEnd, false);
    }
    if (auto* build = getChildByName<LayerBuild>(LayerBuild::kNodeName)) {
        build->hideBuildUi();
    }
    if (auto* button = getChildByName<NodeBuildButton>(NodeBuildButton::kNodeName)) {
        button->refreshView();
    }
    // Evaluated again, since the choice between villa and build view may have changed since
    // init(); isShow is read after it for that reason.
    LayerVilla::prepareVillaData();
    villaShown_ = LayerVilla::isShow;
    engine::Node* holder = childByEntry(layoutRoot_, kProgressHolderEntry);
    if (villaShown_) {
        const std::string name = getEncString(kVillaEntry);
        // A villa that is already on the scene is kept, so coming back to this view does not stack
        // another one on top.
        if (!getChildByName(name)) {
            addChild(LayerVilla::create(), -2, name);
        }
        ItemVillaProgressBar::create()->bindNode(holder, LayerVilla::m_petIndex, this);
        return;
    }
    NodeBuildButton::create()->bindNode(holder, this);
    // Up to and including level 5, returning to this view opens the level start by itself. The
    // villa branch has returned before this point and does not do so.
    if (LevelDataManager::getLevel() <= 5) {
        showLevelStart();
    }
}

void SceneHome::showBuildUi() {
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kHomeBuildStart, kHomeBuildEnd, false);
    }
    // Found only where the build view was set up; in the villa view there is no such child and the
    // call moves the timeline alone.
    if (auto* build = getChildByName<LayerBuild>(LayerBuild::kNodeName)) {
        build->showBuildUi();
    }
}

// The sense is reversed inside: the guard blocks while it is enabled, so touchable means a
// disabled guard. If the layout had no guard this does nothing, and isTouchable() then answers
// true.
void SceneHome::setTouchable(bool touchable) {
    if (guard_) {
        guard_->setEnabled(!touchable);
    }
}

bool SceneHome::isTouchable() const {
    return guard_ == nullptr || !guard_->isEnabled();
}

void SceneHome::onVideoFinished() {
    // The notice reaches this handler for any watched video, and the pending request sorts out
    // which ones are handled here. Others, such as the quit offers of a level, fall through to the
    // default.
    switch (RewardedVideoWatcher::pendingRequest) {
    case VideoRequestType::CoinsVideo:
        removeChildByName(getEncString(kWatchVideoCoinsEntry));
        addChildUnder(LayerWatchVideoX2Complete::create(), 1, "LayerWatchVideoX2Complete");
        return;
    case VideoRequestType::FreeCoins:
        addChildUnder(LayerFreeCoinsReward::create(), 1, "LayerFreeCoinsReward");
        // The reward popup opens in either case; the list behind it rolls on, after 1.5 seconds,
        // if it is still open.
        if (auto* freeCoins = getChildByName<LayerFreeCoins>(getEncString(kFreeCoinsEntry))) {
            freeCoins->rollRewards(kFreeCoinsRollDelay);
        }
        return;
    default:
        return;
    }
}

engine::Node* SceneHome::addChildUnder(const std::shared_ptr<engine::Node>& child, int z,
                                       const std::string& name) {
    // Lets callers pass the result of a create() straight in: a failed creation adds nothing and
    // returns null.
    if (!child) {
        return nullptr;
    }
    addChild(child, z, name);
    return child.get();
}

// =================================================================================================
// [SECTION] Star fly
// =================================================================================================

void SceneHome::playStarsFly() {
    // Limited to three because kStarStart holds three positions. Zero stars fly nothing, and then
    // onStarArrived() is not called at all.
    const int stars = std::min(ItemLevelStarProgress::getStars(), 3);
    starsArrived_ = 0;
    for (int i = 0; i < 3; ++i) {
        if (i < stars) {
            flyStar(i, stars);
        }
    }
}

void SceneHome::flyStar(int index, int stars) {
    auto star = engine::Sprite::create();
    star->setName("fly_star_" + std::to_string(index));
    star->setPosition(kStarStart[static_cast<std::size_t>(index)]);
    // Added to the scene and not to the layout, so the star's position and the world position of
    // the chest can be used in one curve.
    addChild(star, 10);
    engine::Node* chest = getIconNode(kStarChestEntry);
    const engine::Vec2 start = star->getPosition();
    // Without a chest the star ends where it began. The sequence still runs to its end, so the
    // landing is counted and the arrival queue still starts.
    const engine::Vec2 end = chest ? chest->convertToWorldSpaceAR({}) : start;
    const engine::Vec2 control = curveControlPointAt(start, end, 0.3f, 0.5f);
    // Stars with a higher index leave earlier, and this is how many of them go ahead of this one.
    const int remaining = stars - 1 - index;
    // The curve is cubic and takes two control points; passing the same one twice bends it towards
    // a single point. Moving, shrinking and one full turn share the same 0.7 seconds.
    auto fly = engine::Spawn::create(
        engine::EaseIn::create(engine::BezierTo::create(kStarFlySeconds, control, control, end),
                               2.0f),
        engine::ScaleTo::create(kStarFlySeconds, kStarEndScale),
        engine::RotateBy::create(kStarFlySeconds, 360.0f));
    // With three stars, index 2 pops up after 0.2 s and lands after about 1.07 s, index 1 after
    // 0.4 s and 1.52 s, index 0 after 0.6 s and 1.97 s. The landings are thus 0.45 s apart: 0.2
    // from the stagger and 0.25 from the wait.
    star->runAction(engine::Sequence::create(
        engine::DelayTime::create(kStarStagger * static_cast<float>(stars - index)),
        engine::CallFunc::create([] { playSound(kStarSound); }),
        engine::ScaleTo::create(kStarPopSeconds / 2.0f, kStarPopScale),
        engine::ScaleTo::create(kStarPopSeconds / 2.0f, 1.0f),
        engine::DelayTime::create(kStarWaitPerStar * static_cast<float>(remaining)),
        engine::CallFunc::create([this, start, end, control] {
            // The trail moves on its own copy of the curve. Points, duration and easing must match
            // those of the star's flight, or the two would drift apart.
            addFlyTrail(
                this, start,
                engine::EaseIn::create(
                    engine::BezierTo::create(kStarFlySeconds, control, control, end), 2.0f));
            for (const char* plist : kStarTrails) {
                addParticleEffect(this, plist, start, {0.5f, 0.5f}, 1.0f);
            }
        }),
        fly, engine::CallFunc::create([this, stars] { onStarArrived(stars); }),
        engine::RemoveSelf::create()));
}

void SceneHome::onStarArrived(int stars) {
    playSound(kStarArriveSound);
    if (auto* chest = getChildByName<ItemStarChestIcon>("ItemStarChestIcon")) {
        chest->addStar();
    }
    // Counted off as each lands, so a home scene replaced mid-fly flies only the rest again.
    ItemLevelStarProgress::starsCount = std::max(0, ItemLevelStarProgress::starsCount - 1);
    // Landings are counted, so whichever star comes last lets the code go on; the index of the
    // star plays no part.
    if (++starsArrived_ < stars) {
        return;
    }
    // At most three stars were flown, so a larger count would leave a rest behind. Clearing it
    // makes the label show the new level and stops the flight from being repeated on the next
    // arrival.
    ItemLevelStarProgress::starsCount = 0;
    // The label changes 0.25 s after the last landing and the queue starts 5/12 s after that,
    // about 0.67 s in total, so popups do not cover the change.
    runAfterDelay(
        this,
        [this] {
            updateLevelLabel();
            if (playButton_) {
                playLayoutEffect(playButton_, kLabelEffect, kLabelEffectFrames,
                                 kLabelEffectPosition);
            }
            playSound(kLabelSound);
            runAfterDelay(
                this,
                [this] {
                    showArrivalPopups();
                    post("msg_item_bought");
                    // Needed besides the call within showArrivalPopups(), which returns before
                    // lifting the guard when a quest reward waits.
                    setTouchable(true);
                },
                kQueueAfterLabel);
        },
        kLabelDelay);
    // Starts at once, while the new label and its effect above wait for their delay.
    if (playTimeline_) {
        playTimeline_->gotoFrameAndPlay(kPlayFlyStart, kPlayFlyEnd, false);
    }
}

// =================================================================================================
// [SECTION] Screens by number
// =================================================================================================

namespace {

// The node-name entry of each ELayers value; 0 for the level start, which has none.
constexpr std::array<int, kLayerCount> kLayerNameEntries{785,  2714, 2715, 2631, 2717, 0,
                                                         2633, 2634, 2635, 2636, 2637, 2638,
                                                         2639, 2644, 1400, 1849, 360,  1609};

} // namespace

std::string SceneHome::layerNodeName(int value) {
    // Checked before the number is used as an index. The level start holds 0 in the table, which
    // is not a name, so it is turned away here and gets an empty result.
    if (value < 0 || value >= kLayerCount || value == kLayerLevelStart) {
        return {};
    }
    return getEncString(kLayerNameEntries[static_cast<std::size_t>(value)]);
}

void SceneHome::requestLayer(int value) {
    // Has to be stored before the notice is sent, since the observer reads it to learn what to
    // open.
    layerToShow = value;
    post("show_layer");
}

void SceneHome::onShowLayer() {
    openLayerByNumber(layerToShow);
}

void SceneHome::openLayerByNumber(int value) {
    // Handled ahead of the name look-up, because layerNodeName() gives an empty name for it and
    // the next test would then drop the request.
    if (value == kLayerLevelStart) {
        showLevelStart();
        return;
    }
    const std::string name = layerNodeName(value);
    // An empty name stands for a number out of range, the initial -1 among them. A screen that is
    // already open is left alone, so repeated requests do not stack copies.
    if (name.empty() || getChildByName(name)) {
        return;
    }
    std::shared_ptr<engine::Node> layer;
    switch (value) {
    case kLayerFarmPass:
        layer = makeLayer<LayerFarmPass>();
        break;
    case kLayerDreamDash:
        layer = makeLayer<LayerDreamDash>();
        break;
    case kLayerDreamDashLevel:
        layer = makeLayer<LayerDreamDashLevel>();
        break;
    case kLayerMonthlyQuest:
        layer = makeLayer<LayerMonthlyQuest>();
        break;
    case kLayerTournament:
        layer = makeLayer<LayerTournament>();
        break;
    case kLayerPiggyBank:
        layer = makeLayer<LayerPiggyBank>();
        break;
    case kLayerSaleOffer17:
        layer = makeLayer<LayerSaleOffer17>();
        break;
    case kLayerSaleOffer16:
        layer = makeLayer<LayerSaleOffer16>();
        break;
    case kLayerSpecialSale:
        layer = makeLayer<LayerSpecialSale>();
        break;
    case kLayerSaleOffer14:
        layer = makeLayer<LayerSaleOffer14>();
        break;
    case kLayerSaleOffer13:
        layer = makeLayer<LayerSaleOffer13>();
        break;
    case kLayerTreasureWheel:
        layer = makeLayer<LayerTreasureWheel>();
        break;
    case kLayerMagicalSale:
        layer = makeLayer<LayerMagicalSale>();
        break;
    case kLayerFlowerSale:
        layer = makeLayer<LayerFlowerSale>();
        break;
    case kLayerJigsaw:
        layer = makeLayer<LayerJigsaw>();
        break;
    case kLayerAsiaJourney:
        layer = makeLayer<LayerAsiaJourney>();
        break;
    case kLayerWonderDeals:
        layer = makeLayer<LayerWonderDeals>();
        break;
    // A new screen number needs a case here as well as a name in the table. With the name alone it
    // ends here, before an empty pointer could be added.
    default:
        return;
    }
    // The name is the link to the delivery pass in SceneBase, which finds open screens by the same
    // entries, for instance 785 and 2633 to 2639. Under another name, a bought offer would stay
    // open or would not be redrawn.
    addChild(layer, 0, name);
}

// =================================================================================================
// [SECTION] Arrival queue
// =================================================================================================

// One feature step: its test (asked only when notAtStart allows) and what it opens.
struct SceneHome::ArrivalStep {
    bool notAtStart;
    // Plain function pointers, so the lambdas in the table cannot capture; what they need comes in
    // through the scene or from statics.
    bool (*test)(SceneHome&);
    void (*act)(SceneHome&);
};

namespace {

bool guideStep(SceneHome& home) {
    auto guide = LayerGuide::instance.lock();
    if (!guide) {
        return false;
    }
    // The test itself shows the guide. The chain stops at the first one that agrees to appear, so
    // no two of them open together, and the order of the lines is their priority.
    return guide->tryShowLevelQuestGuide(home.getIconNode(2684)) ||
           guide->tryShowMergeGuide1(home.getIconNode(2683)) ||
           guide->tryShowMonthlyGuide1(home.getIconNode(2686)) ||
           guide->tryShowTreasureExpressGuide1(home.getIconNode(2677)) ||
           guide->tryShowJigsawGuide1(home.getIconNode(2680));
}

void addUnder(SceneHome& home, const std::shared_ptr<engine::Node>& layer, int z,
              const std::string& name) {
    if (layer) {
        home.addChild(layer, z, name);
    }
}

void addUnnamed(SceneHome& home, const std::shared_ptr<engine::Node>& layer, int z = 0) {
    if (layer) {
        home.addChild(layer, z);
    }
}

// The action of the guide step, whose test has already done the work.
void nothing(SceneHome&) {}

} // namespace

// Steps 2 to 23 in their order; the first whose test passes acts.
const std::array<SceneHome::ArrivalStep, 22> SceneHome::kArrivalSteps{{
    {false, [](SceneHome&) { return LayerMonkeyRun::isRestart; },
     [](SceneHome& h) {
         // Taken once: left set, the run would reopen on every later step and arrival.
         LayerMonkeyRun::isRestart = false;
         addUnder(h, makeLayer<LayerMonkeyRun>(), 0, getEncString(kMonkeyRunEntry));
     }},
    {true, [](SceneHome&) { return LayerMagicalSale::shouldAutoShow(); },
     [](SceneHome&) {
         // Recorded before the screen is requested. The queue asks the tests again from the top on
         // its next step, so a step that leaves no trace could be chosen again and again.
         LayerMagicalSale::countShown();
         requestLayer(kLayerMagicalSale);
     }},
    {true, [](SceneHome&) { return LayerFlowerSale::shouldAutoShow(); },
     [](SceneHome&) {
         LayerFlowerSale::countShown();
         requestLayer(kLayerFlowerSale);
     }},
    {false, guideStep, nothing},
    {true, [](SceneHome&) { return LayerAsiaJourney::shouldAutoShow(); },
     [](SceneHome&) {
         LayerAsiaJourney::markShown();
         requestLayer(kLayerAsiaJourney);
     }},
    {true, [](SceneHome&) { return LayerWonderDeals::shouldAutoShow(); },
     [](SceneHome&) {
         LayerWonderDeals::markShown();
         requestLayer(kLayerWonderDeals);
     }},
    {false, [](SceneHome&) { return LayerDailyReward::shouldAutoShow(); },
     [](SceneHome& h) { addUnnamed(h, LayerDailyReward::create()); }},
    {false, [](SceneHome&) { return SalesManager::shouldAutoShow(); },
     [](SceneHome&) { SalesManager::show(); }},
    {true, [](SceneHome&) { return LayerTreasureWheel::shouldAutoShow(); },
     [](SceneHome&) {
         LayerTreasureWheel::markShown();
         requestLayer(kLayerTreasureWheel);
     }},
    {false, [](SceneHome&) { return LayerVilla::shouldShowGuide(); },
     [](SceneHome& h) {
         auto guide = LayerVillaGuide::create();
         addUnnamed(h, guide);
         guide->show(1);
     }},
    {true, [](SceneHome&) { return LayerFarmPass::isPassComplete(); },
     [](SceneHome& h) { addUnder(h, LayerClaimFarmPass::create(), 1, "LayerClaimFarmPass"); }},
    {true, [](SceneHome&) { return LayerPiggyBank::shouldAutoShow(); },
     [](SceneHome& h) {
         // Made first and the stage advanced afterwards, so the new layer is constructed while the
         // old stage still holds.
         addUnder(h, makeLayer<LayerPiggyBank>(), 0, layerNodeName(kLayerPiggyBank));
         LayerPiggyBank::advanceShowStage();
     }},
    {true, [](SceneHome&) { return LayerRate::shouldShow(); },
     [](SceneHome& h) { addUnnamed(h, LayerRate::create()); }},
    {true, [](SceneHome&) { return LayerTournament::shouldAutoShow(); },
     [](SceneHome& h) { addUnnamed(h, LayerTournamentIntro::create()); }},
    {true, [](SceneHome&) { return SceneMerge::shouldAutoShow(); },
     [](SceneHome& h) { addUnder(h, SceneMerge::create(), 0, "SceneMerge"); }},
    {true, [](SceneHome&) { return LayerShellEvent::shouldAutoShow(); },
     [](SceneHome& h) {
         LayerShellEvent::markShown();
         addUnnamed(h, makeLayer<LayerShellEvent>());
     }},
    {true,
     [](SceneHome& h) {
         return LayerMonopoly::shouldAutoShow() && !h.getChildByName(LayerMonopoly::kNodeName);
     },
     [](SceneHome& h) {
         LayerMonopoly::markShown();
         // Under the icon's name, so that neither opens a second board.
         addUnder(h, makeLayer<LayerMonopoly>(), 0, LayerMonopoly::kNodeName);
     }},
    {true, [](SceneHome&) { return SceneJackpot::shouldAutoShow(); },
     [](SceneHome&) {
         // Recorded before the scene is replaced. This step leaves the home scene, where the
         // others open something on top of it.
         SceneJackpot::markShown();
         engine::Director::getInstance().replaceScene(SceneJackpot::createScene(), kFadeSeconds);
     }},
    {true, [](SceneHome&) { return LayerMagicPair::shouldAutoShow(); },
     [](SceneHome& h) {
         LayerMagicPair::markShown();
         addUnder(h, makeLayer<LayerMagicPair>(), 0, getEncString(kMagicPairEntry));
     }},
    {true, [](SceneHome&) { return LayerMonkeyRun::shouldAutoShow(); },
     [](SceneHome& h) {
         addUnder(h, makeLayer<LayerMonkeyRun>(), 0, getEncString(kMonkeyRunEntry));
     }},
    {true, [](SceneHome&) { return LayerDreamDash::shouldAutoShow(); },
     [](SceneHome&) { LayerDreamDash::openDreamDash(); }},
    {true, [](SceneHome&) { return LayerWatchVideoCoins::shouldOffer(); },
     [](SceneHome& h) {
         const std::string name = getEncString(kWatchVideoCoinsEntry);
         // The check sits in the action and not in the test, so the step still counts as the one
         // that acted when the offer is already open.
         if (!h.getChildByName(name)) {
             addUnder(h, LayerWatchVideoCoins::create(), 0, name);
         }
     }},
}};

void SceneHome::onCheckShowLayer() {
    // The notice asks for the next step. Once the queue has ended or was cut short, the flag is 0
    // and the notice is ignored, so closing a popup later does not bring up another.
    if (arrivalQueueActive) {
        showArrivalPopups();
    }
}

void SceneHome::finishArrivalQueue() {
    arrivalQueueActive = 0;
    auto guide = guide_.lock();
    // After a won level the next level start opens by itself, unless a guide is on show that it
    // would cover.
    if (fromType == kEnterFromLevelWon && (!guide || !guide->isVisible())) {
        showLevelStart();
    }
}

void SceneHome::showArrivalPopups() {
    // A quest reward waits: its popup resumes the queue, the guard stays as it is.
    if (ItemQuest::isRewardPending()) {
        // Left set without a step being taken, so that a later "check_show_layer" gets past the
        // test in onCheckShowLayer().
        arrivalQueueActive = 1;
        return;
    }
    setTouchable(true);
    // Set before the step runs, because the step may reach finishArrivalQueue(), which clears it
    // again; the test below relies on that.
    arrivalQueueActive = 1;
    // A ceiling on the automatic popups of one arrival. When it is reached the queue ends in the
    // regular way, including the level start after a won level.
    if (showLayerTimes >= kMaxCountedSteps) {
        finishArrivalQueue();
        return;
    }
    runArrivalStep();
    // Coming from another scene, the player gets the one step just taken and no more: with the
    // flag cleared, later notices do not continue the queue.
    if (fromType == kEnterFromOtherScene) {
        arrivalQueueActive = 0;
    } else if (arrivalQueueActive) {
        // Reached when the queue is still open after the step. If finishArrivalQueue() has just
        // ended it, there is nothing left to count.
        ++showLayerTimes;
    }
}

// True when a feature step acted; otherwise the last step has run.
bool SceneHome::runArrivalStep() {
    const bool atStart = fromType == kEnterFromStart;
    // Each call starts at the top of the table again and does not resume where the last one
    // stopped. The table's order is therefore a priority, and a step can come up again if its test
    // passes anew.
    for (const ArrivalStep& step : kArrivalSteps) {
        // Skipped without calling the test, so a test with side effects does not run either.
        if (step.notAtStart && atStart) {
            continue;
        }
        if (step.test(*this)) {
            step.act(*this);
            // One step per call, so that popups come one after another and not on top of each
            // other.
            return true;
        }
    }
    // Comes after the whole table and only in the build view, since the villa view has no build
    // button to point at.
    if (!villaShown_ && LayerBuild::shouldShowButtonGuide()) {
        // The guide points at the button's layout node; its controller sits at the origin.
        auto* button = getChildByName<NodeBuildButton>(NodeBuildButton::kNodeName);
        if (auto guide = guide_.lock(); guide && button) {
            guide->tryShowBuildPosterGuide(button->getLayoutRoot());
        }
        return true;
    }
    // No step was left to take, so the queue closes here, before the ceiling on counted steps is
    // reached.
    finishArrivalQueue();
    return false;
}
