/*
 * Runs the building stage, where stars buy items and a bought item is given one of several styles.
 * Progress lives in the static list configs, shared by the static helpers and the layer, read from
 * the key-value store and written back on changes. init loads it, makes the skeletons of the
 * current area and binds the buttons, then refreshView draws from it. storePurchase pays for an
 * item, selectBuiltItem opens the style panel for it, and confirmStyle stores the style and leads
 * back to the build panels or on to the completion show.
 */
#include "villa/LayerBuild.h"

// [SECTION] Stored state
// [SECTION] Creation
// [SECTION] Drawing
// [SECTION] Panels and buttons
// [SECTION] Style confirm, marker, smoke and completion

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemManager.h"
#include "foundation/ItemVillaStars.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"
#include "scenes/SceneHome.h"
#include "villa/BuildRules.h"
#include "villa/LayerBuildReward.h"
#include "villa/LayerBuildSelect.h"
#include "villa/LayerVilla.h"

#include <limits>

namespace {

// The two-entry tables below are indexed by area, 0 or 1, so a further area needs an entry in each
// of them.
constexpr const char* kLayoutFile = "kitchen/surf_serialize.csb";
constexpr std::array<const char*, 2> kBackdrops{"kitchen/allocator/inva_robot.jpg",
                                                "kitchen/allocator/inva_telegraph.jpg"};
constexpr std::array<const char*, 2> kItemFolders{"fox_follow/fox_explicit/",
                                                  "fox_follow/fox_germans/"};
constexpr std::array<const char*, 2> kMarkerFolders{"fox_follow/fox_xml/",
                                                    "fox_follow/fox_option/"};
constexpr const char* kSmokeFolder = "fox_follow/fox_argument/";
constexpr const char* kCompletionFolder = "fox_follow/fox_explicit/";
constexpr const char* kMarkerName = "stars";
constexpr const char* kSmokeName = "smoke";
constexpr engine::Vec2 kStagePoint{360.0f, 640.0f};
constexpr float kTallTopBarY = 160.0f;
constexpr float kCompletionTallY = 720.0f;
constexpr float kRewardDelay = 4.3f;
constexpr float kGuideDelay = 1.0f / 3.0f;
constexpr std::uint8_t kCompletionDim = 200;
// Panel timelines: frame 0 and 40 show, 20 hides.
constexpr int kPanelShown = 0;
// Playing 0 to 20 moves a panel out and 20 to 40 brings it in again. init and bindPanels hand the
// hidden frame to runLayoutTimeline, and showBuildUi starts from that same frame.
constexpr int kPanelHidden = 20;
constexpr int kPanelShownAgain = 40;

// The variable exists for its initialiser, which registers the reset while statics are set up.
// After a reset the list is empty, which ensureLoaded takes as a sign to read the store again.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerBuild::configs.clear(); });

// An empty list stands for "not loaded yet". The static helpers call this first, so they also work
// before a layer has been created.
void ensureLoaded() {
    if (LayerBuild::configs.empty()) {
        LayerBuild::loadConfigs();
    }
}

// File names count items from one: item 0 with ".skel" gives "Abuild_1.skel" in the folder of its
// area.
std::string itemSkeletonFile(int area, int item, const char* extension) {
    return std::string(kItemFolders[static_cast<std::size_t>(area)]) + "Abuild_" +
           std::to_string(item + 1) + extension;
}

/// The animation at position index of a skeleton's list, else its first (empty when it has none).
std::string animationAt(const engine::SkeletonNode& skeleton, int index) {
    const auto& animations = skeleton.getAnimations();
    if (animations.empty()) {
        return {};
    }
    const bool inList = index >= 0 && static_cast<std::size_t>(index) < animations.size();
    return animations[inList ? static_cast<std::size_t>(index) : 0].name;
}

// A skeleton without animations is left as it is, because animationAt then returns an empty name.
void playOnceAt(engine::SkeletonNode& skeleton, int index) {
    const std::string name = animationAt(skeleton, index);
    if (!name.empty()) {
        skeleton.setAnimation(0, name, false);
    }
}

} // namespace

// A const array can't be filled after its construction, so a lambda called on the spot fills a
// local one and returns it. All 19 entries get the same cost; the table for the other area below
// works the same way.
const std::array<int, 19> LayerBuild::buildItemNeedStars = [] {
    std::array<int, 19> costs{};
    costs.fill(kAreaZeroCost);
    return costs;
}();
const std::array<int, 15> LayerBuild::buildItemNeedStars2 = [] {
    std::array<int, 15> costs{};
    costs.fill(kAreaOneCost);
    return costs;
}();
std::vector<int> LayerBuild::configs;

// =================================================================================================
// [SECTION] Stored state
// =================================================================================================

void LayerBuild::loadConfigs() {
    configs = parseBuildConfig(engine::KeyValueStore::instance().getString(kBuildConfigKey));
}

// The leading :: picks the free function that takes a key and a list. Without it the name would
// find this member, which takes no arguments, and the call would not compile.
void LayerBuild::saveConfigs() {
    ensureLoaded();
    ::saveConfigs(kBuildConfigKey, configs);
}

int LayerBuild::getBuiltCount(int area) {
    ensureLoaded();
    return builtCount(configs, area);
}

// The guide flags are entries of the same list as the item values, so they are loaded and saved
// with it. The entry is indexed without a test, which relies on parseBuildConfig giving a list
// long enough to hold it.
bool LayerBuild::isBuildGuideShown() {
    ensureLoaded();
    return configs[kBuildGuideEntry] > 0;
}

void LayerBuild::setBuildGuideShown() {
    ensureLoaded();
    configs[kBuildGuideEntry] = 1;
    saveConfigs();
}

bool LayerBuild::isButtonGuideShown() {
    ensureLoaded();
    return configs[kBuildButtonGuideEntry] > 0;
}

void LayerBuild::setButtonGuideShown() {
    ensureLoaded();
    configs[kBuildButtonGuideEntry] = 1;
    saveConfigs();
}

int LayerBuild::getAffordableCount() {
    ensureLoaded();
    return affordableCount(configs, LayerVilla::getStars());
}

// Needs at least two affordable items and a guide that was not shown yet: with one affordable item
// the answer is still false.
bool LayerBuild::shouldShowButtonGuide() {
    ensureLoaded();
    return configs[kBuildButtonGuideEntry] < 1 && getAffordableCount() > 1;
}

std::string LayerBuild::getStyleThumbnail(int area, int item, int style) {
    return styleThumbnail(area, item, style);
}

// Tries the payment on a copy of the list. If payForItem refuses, the copy is dropped, and neither
// configs nor the store has changed.
bool LayerBuild::storePurchase(int item) {
    ensureLoaded();
    std::vector<int> next = configs;
    const BuildPurchase purchase = payForItem(next, LayerVilla::getStars(), item);
    if (!purchase.bought) {
        return false;
    }
    // The stars, the list and any reward items are written in one batch, since they belong to one
    // purchase. The reward for completing an area is added here, with the purchase, and does not
    // wait for the style confirm or the completion show.
    engine::KeyValueStore::instance().batch([&] {
        LayerVilla::setStars(purchase.starsAfter);
        ::saveConfigs(kBuildConfigKey, next);
        if (purchase.completesArea) {
            for (const BuildReward& reward : kBuildRewards) {
                ItemManager::addItemCount(GameItem(reward.kind), reward.count);
            }
        }
    });
    // The list in memory takes over the new state only after the batch, so code running inside the
    // batch still sees the old one.
    configs = std::move(next);
    return true;
}

// Moves from area 0 to area 1 once area 0 is complete. Area 1 has no successor here, so it stays
// current after its completion. A layer that already exists keeps its shownArea_, because that is
// set in init.
void LayerBuild::moveOnFromCompletedArea() {
    ensureLoaded();
    if (buildArea(configs) == 0 && isAreaComplete(configs, 0)) {
        configs[kBuildAreaEntry] = 1;
        saveConfigs();
    }
}

// =================================================================================================
// [SECTION] Creation
// =================================================================================================

std::shared_ptr<LayerBuild> LayerBuild::create() {
    // The result of init is not used: a layer whose layout could not be loaded is still returned,
    // with its node pointers unset.
    auto layer = std::make_shared<LayerBuild>();
    layer->setName(kNodeName);
    layer->init();
    return layer;
}

bool LayerBuild::init() {
    playSound(PopupBase::kOpenSound);
    // Loads without asking whether the list is already there, so opening the layer replaces the
    // list in memory with the stored one.
    loadConfigs();
    std::shared_ptr<engine::Node> root = engine::loadLayout(kLayoutFile);
    if (!root) {
        return false;
    }
    addChild(root);
    root_ = root.get();
    timeline_ = engine::loadTimeline(kLayoutFile);
    if (timeline_) {
        root_->runAction(timeline_);
        timeline_->gotoFrameAndPlay(0, 0, false);
    }
    // Picks the backdrop, the item skeletons and the marker folder. No later method here changes
    // it, so the stage keeps its area until a new layer is made.
    shownArea_ = buildArea(configs);
    if (engine::Node* holder = childByEntry(root_, kBackdropEntry)) {
        auto backdrop = engine::Sprite::create(kBackdrops[static_cast<std::size_t>(shownArea_)]);
        // Anchored at the middle of its bottom edge, so the picture extends upwards from the
        // holder's origin.
        backdrop->setAnchorPoint({0.5f, 0.0f});
        holder->addChild(backdrop);
        backdrop_ = backdrop.get();
    }
    bindPanels();
    selectedStyle_ = 0;
    // -1 means that no item is selected; refreshView then leaves the thumbnails alone, and
    // confirmStyle and makeMarker do nothing.
    selectedItem_ = -1;
    stage_ = childByEntry(root_, kStageEntry);
    // Needs both shownArea_ and stage_, so it comes after they are set.
    makeItemSkeletons();
    topBar_ = childByEntry(root_, kTopEntry);
    topTimeline_ = runLayoutTimeline(topBar_, kTopTimelineEntry, kPanelHidden);
    if (topBar_) {
        topBar_->setPositionY(isTallScreen() ? kTallTopBarY : 0.0f);
    }
    auto stars = ItemVillaStars::create();
    stars->bindNode(childByEntry(childByEntry(topBar_, kTopInnerEntry), kStarsEntry), this);
    stars_ = stars.get();
    // Last, because it draws through the skeletons, the badge, the style marks and the stars
    // gathered above.
    refreshView();
    return true;
}

// Finds the two panels, gives their buttons the tags that onButtonTouch switches on, and keeps the
// nodes that refreshView updates. Both panels get z-order 1, above siblings left at 0.
void LayerBuild::bindPanels() {
    bottomPanel_ = childByEntry(root_, kBottomEntry);
    bottomTimeline_ = runLayoutTimeline(bottomPanel_, kBottomTimelineEntry, kPanelHidden);
    if (bottomPanel_) {
        bottomPanel_->setLocalZOrder(1);
    }
    engine::Node* bottom = childByEntry(bottomPanel_, kPanelInnerEntry);
    backButton_ = bind(childByEntry(bottom, kBackEntry), kBackTag);
    buildButton_ = bind(childByEntry(bottom, kBuildButtonEntry), kBuildTag);
    badge_ = childByEntry(buildButton_, kBadgeEntry);
    badgeText_ = textChild(badge_);

    stylePanel_ = childByEntry(root_, kStylePanelEntry);
    styleTimeline_ = runLayoutTimeline(stylePanel_, kStyleTimelineEntry, kPanelHidden);
    if (stylePanel_) {
        stylePanel_->setLocalZOrder(1);
    }
    engine::Node* styles = childByEntry(stylePanel_, kPanelInnerEntry);
    confirmButtons_[0] = bind(childByEntry(styles, kConfirmEntry), kConfirmTag);
    confirmButtons_[1] = bind(childByEntry(styles, kConfirmOtherEntry), kConfirmOtherTag);
    for (int k = 0; k < kBuildStyleCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        engine::Node* button =
            styles ? styles->getChildByName(getEncString(kStyleButtonEntry) + std::to_string(k))
                   : nullptr;
        styleButtons_[slot] = bind(button, kStyleTag + k);
        styleMarks_[slot] = childByEntry(button, kStyleMarkEntry);
        thumbnails_[slot] = dynamic_cast<engine::Sprite*>(childByEntry(button, kThumbnailEntry));
    }
}

// Returns null for a node that is missing or is no widget, and then binds nothing, so callers can
// store the result without a test of their own.
engine::Widget* LayerBuild::bind(engine::Node* button, int tag) {
    auto* widget = dynamic_cast<engine::Widget*>(button);
    if (!widget) {
        return nullptr;
    }
    widget->setTag(tag);
    bindWidgetTouch(widget, self(), [this](engine::Widget* w, engine::TouchEventType type) {
        onButtonTouch(w, type);
    });
    return widget;
}

// The position in items_ is the item's index, which getItemSkeleton and refreshView rely on, so a
// skeleton must be added for each item in order. All of them stand on the same stage point; where
// an item appears is therefore up to its skeleton. The old pointers are dropped first.
void LayerBuild::makeItemSkeletons() {
    items_.clear();
    if (!stage_) {
        return;
    }
    const int count = kBuildItemCounts[static_cast<std::size_t>(shownArea_)];
    for (int item = 0; item < count; ++item) {
        auto skeleton = engine::SkeletonNode::create(itemSkeletonFile(shownArea_, item, ".skel"),
                                                     itemSkeletonFile(shownArea_, item, ".atlas"));
        skeleton->setPosition(kStagePoint);
        stage_->addChild(skeleton);
        items_.push_back(skeleton.get());
    }
}

// =================================================================================================
// [SECTION] Drawing
// =================================================================================================

engine::SkeletonNode* LayerBuild::getItemSkeleton(int item) const {
    return item >= 0 && static_cast<std::size_t>(item) < items_.size()
               ? items_[static_cast<std::size_t>(item)]
               : nullptr;
}

engine::Widget* LayerBuild::getStyleButton(int style) const {
    return style >= 0 && style < kBuildStyleCount ? styleButtons_[static_cast<std::size_t>(style)]
                                                  : nullptr;
}

engine::Widget* LayerBuild::getConfirmButton(int which) const {
    return which == 0 || which == 1 ? confirmButtons_[static_cast<std::size_t>(which)] : nullptr;
}

// Redraws everything that depends on configs and the selection, and can be called at any time
// after init. It changes neither of the two.
void LayerBuild::refreshView() {
    ensureLoaded();
    for (int k = 0; k < kBuildStyleCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        if (styleMarks_[slot]) {
            styleMarks_[slot]->setVisible(selectedStyle_ == k);
        }
        // Before an item is selected there is nothing to make thumbnails from, so the sprites keep
        // their frames.
        if (selectedItem_ >= 0 && thumbnails_[slot]) {
            thumbnails_[slot]->setSpriteFrame(
                getStyleThumbnail(buildArea(configs), selectedItem_, k));
        }
    }
    for (int item = 0; item < static_cast<int>(items_.size()); ++item) {
        engine::SkeletonNode* skeleton = items_[static_cast<std::size_t>(item)];
        // 0 means the item is not built and hides it. Otherwise the value is the style counted
        // from one: confirmStyle stores 2 for style 1, and this then loops "ani_2_stop".
        const int value = buildItemValue(configs, shownArea_, item);
        skeleton->setVisible(value >= 1);
        if (value >= 1) {
            skeleton->setAnimation(0, "ani_" + std::to_string(value) + "_stop", true);
        }
    }
    // Must follow the loop above, which gives the selected item its stored style. This replaces
    // that with the looping preview: style 0 plays "select_light_1".
    if (engine::SkeletonNode* selected = getItemSkeleton(selectedItem_)) {
        selected->setVisible(true);
        selected->setAnimation(0, "select_light_" + std::to_string(selectedStyle_ + 1), true);
        // The redraw always takes the first area's marker atlas; only a confirm takes the shown
        // one.
        makeMarker(0);
    }
    const int affordable = getAffordableCount();
    if (badgeText_) {
        badgeText_->setString(std::to_string(affordable));
    }
    if (badge_) {
        badge_->setVisible(affordable > 0);
    }
    if (stars_) {
        stars_->refreshView();
    }
}

// =================================================================================================
// [SECTION] Panels and buttons
// =================================================================================================

void LayerBuild::playPanels(int start, int end) {
    for (const auto& timeline : {topTimeline_, bottomTimeline_}) {
        if (timeline) {
            timeline->gotoFrameAndPlay(start, end, false);
        }
    }
}

void LayerBuild::playStylePanel(int start, int end) {
    if (styleTimeline_) {
        styleTimeline_->gotoFrameAndPlay(start, end, false);
    }
}

// Brings in the top and bottom panels and, a third of a second later, offers the guide for the
// build button.
void LayerBuild::showBuildUi() {
    buildUiShown_ = true;
    playPanels(kPanelHidden, kPanelShownAgain);
    std::weak_ptr<engine::Node> weak = self();
    runAfterDelay(
        this,
        [this, weak] {
            auto guide = LayerGuide::instance.lock();
            // The layer may be gone when the delay ends, so the weak pointer is tested before
            // buildButton_ is read; the guide layer may be missing as well.
            if (weak.lock() && guide) {
                guide->tryShowBuildGuide(buildButton_);
            }
        },
        kGuideDelay);
}

void LayerBuild::hideBuildUi() {
    buildUiShown_ = false;
    playPanels(kPanelShown, kPanelHidden);
}

void LayerBuild::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Runs for all touch phases, so the pressed look can also be taken back; the actions below
    // wait for the release.
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    playSound(PopupBase::kClickSound);
    const int tag = button->getTag();
    switch (tag) {
    case kBackTag:
        // Going back is left to the home scene; this layer doesn't move its own panels here.
        if (auto home = SceneHome::instance.lock()) {
            home->showNormalView();
        }
        return;
    case kBuildTag:
        if (engine::Node* parent = getParent()) {
            // Added to the parent, as a sibling of this layer, so it is not part of this layer's
            // node tree.
            parent->addChild(LayerBuildSelect::create(), 0, LayerBuildSelect::kNodeName);
        }
        return;
    case kConfirmTag:
    case kConfirmOtherTag:
        confirmStyle();
        return;
    default:
        break;
    }
    // Style tags are consecutive: kStyleTag + 2 selects style 2. The tags handled above must stay
    // out of this range, or the switch takes them first.
    if (tag >= kStyleTag && tag < kStyleTag + kBuildStyleCount) {
        selectedStyle_ = tag - kStyleTag;
        refreshView();
    }
}

// Opens the style panel for an item of the current area whose value is at least 1; other items are
// ignored. It swaps the build panels for the style panel and starts again at style 0.
void LayerBuild::selectBuiltItem(int item) {
    ensureLoaded();
    if (buildItemValue(configs, buildArea(configs), item) < 1) {
        return;
    }
    selectedItem_ = item;
    selectedStyle_ = 0;
    // Lets confirmStyle work again; without this reset only the first item chosen on this layer
    // could be confirmed.
    confirmed_ = false;
    buildUiShown_ = false;
    playPanels(kPanelShown, kPanelHidden);
    playStylePanel(kPanelHidden, kPanelShownAgain);
    refreshView();
}

// =================================================================================================
// [SECTION] Style confirm, marker, smoke and completion
// =================================================================================================

void LayerBuild::makeMarker(int atlasArea) {
    if (!stage_ || selectedItem_ < 0) {
        return;
    }
    // Removed by name first, so repeated redraws don't pile up markers on the stage.
    stage_->removeChildByName(kMarkerName);
    const std::string folder = kMarkerFolders[static_cast<std::size_t>(shownArea_)];
    auto marker = engine::SkeletonNode::create(
        folder + "sta_" + std::to_string(selectedItem_ + 1) + ".skel",
        std::string(kMarkerFolders[static_cast<std::size_t>(atlasArea)]) + "select_star.atlas");
    marker->setPosition(kStagePoint);
    stage_->addChild(marker, 1, kMarkerName);
    playOnceAt(*marker, selectedStyle_);
}

void LayerBuild::addSmoke(int area) {
    if (!stage_) {
        return;
    }
    // Comes before the hasBuildSmoke test, so an item without smoke also clears the smoke left by
    // the item before it.
    stage_->removeChildByName(kSmokeName);
    if (!hasBuildSmoke(area, selectedItem_)) {
        return;
    }
    auto smoke = engine::SkeletonNode::create(std::string(kSmokeFolder) + "AbuildSmoke_" +
                                                  std::to_string(selectedItem_ + 1) + ".skel",
                                              std::string(kSmokeFolder) + "AbuildSmoke.atlas");
    smoke->setPosition(kStagePoint);
    stage_->addChild(smoke, 1, kSmokeName);
    playOnceAt(*smoke, selectedStyle_);
}

// Stores the chosen style, plays the build animation and hides the style panel. What follows waits
// for the animation's length: the completion show if the area is now complete, otherwise the
// marker, a sound and the build panels.
void LayerBuild::confirmStyle() {
    ensureLoaded();
    // One confirm per paid item: a second tap cannot start a second completion and reward.
    if (selectedItem_ < 0 || confirmed_) {
        return;
    }
    confirmed_ = true;
    const int area = buildArea(configs);
    configs[buildItemIndex(area, selectedItem_)] = selectedStyle_ + 1;
    // Stays 0 when the item has no skeleton, so the next step then follows without a wait.
    float buildSeconds = 0.0f;
    if (engine::SkeletonNode* skeleton = getItemSkeleton(selectedItem_)) {
        const std::string animation = "ani_" + std::to_string(selectedStyle_ + 1);
        skeleton->setAnimation(0, animation, false);
        buildSeconds = skeleton->getAnimationDuration(animation);
    }
    // Saved before the animation has played, so the choice is kept even if the layer is closed in
    // the meantime.
    saveConfigs();
    playStylePanel(kPanelShown, kPanelHidden);
    if (isAreaComplete(configs, area)) {
        playCompletion(buildSeconds);
    } else {
        std::weak_ptr<engine::Node> weak = self();
        runAfterDelay(
            this,
            [this, weak, area] {
                if (!weak.lock()) {
                    return;
                }
                makeMarker(area);
                playSound("qx_ear_recursion");
                showBuildUi();
            },
            buildSeconds);
    }
    // Outside the branches and without a delay, so the smoke starts together with the build
    // animation in both cases.
    addSmoke(area);
}

// Adds a dimming layer and the completion skeleton, both hidden, and lets a sequence on the
// skeleton do the rest. With a delay of 1.5 seconds the show starts at 1.5 and the reward layer
// opens at 5.8.
void LayerBuild::playCompletion(float delay) {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    auto dim = engine::ColorLayer::create({0, 0, 0, kCompletionDim}, visible.width, visible.height);
    dim->setVisible(false);
    // Added before the skeleton, so that the skeleton is drawn on top of the dimming.
    addChild(dim);
    auto skeleton =
        engine::SkeletonNode::create(std::string(kCompletionFolder) + "Area_complete.skel",
                                     std::string(kCompletionFolder) + "Area_complete.atlas");
    skeleton->setPosition({kStagePoint.x, isTallScreen() ? kCompletionTallY : kStagePoint.y});
    skeleton->setVisible(false);
    addChild(skeleton);
    std::weak_ptr<engine::Node> weakDim = dim;
    engine::SkeletonNode* raw = skeleton.get();
    skeleton->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([raw, weakDim] {
            playSound("qx_sus_operator");
            raw->setAnimation(0, "Area_complete", false);
            if (auto shade = weakDim.lock()) {
                shade->setVisible(true);
            }
        }),
        engine::Show::create(), engine::DelayTime::create(kRewardDelay),
        engine::CallFunc::create([this, weakDim] {
            if (engine::Node* parent = getParent()) {
                // The reward layer goes to the parent, next to this layer, before the dimming and
                // finally the skeleton are removed.
                parent->addChild(LayerBuildReward::create(), 0, LayerBuildReward::kNodeName);
            }
            if (auto shade = weakDim.lock()) {
                shade->removeFromParent();
            }
        }),
        engine::RemoveSelf::create()));
}
