/*
 * Shows the builds as pages and lets the player place owned merge items into the current one. Two
 * indexes steer it: buildIndex() is the stored build being worked on, while shown_ is the page
 * being looked at, and items are accepted only while the two agree. A tapped ready item jumps to
 * its spot, and on landing arrive() takes it from the board or the storage and sets its placed
 * flag in one batch; then the picture is revealed and refreshView() checks for completion. Placed
 * flags live in the store, in a held copy for the current build, and in the static finished list
 * for the build loaded last, with finishedBuild naming its owner.
 */
#include "merge/LayerMergeBuild.h"

#include "merge/ItemMergeBuildIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeBuildHelp.h"
#include "merge/LayerMergeBuildReward.h"
#include "merge/LayerMergeOverView.h"
#include "merge/LayerMergeStorage.h"
#include "merge/MergeBuildRules.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"
#include "merge/SceneMerge.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// [SECTION] tables and stored flags
// [SECTION] the screen
// [SECTION] pages and ready items
// [SECTION] placing
// [SECTION] buttons

// clang-format off
const std::array<std::array<std::array<int, 2>, LayerMergeBuild::kMaxItems>,
                 LayerMergeBuild::kBuildCount> LayerMergeBuild::buildItems{{
    {{{1,5},{1,7},{3,6},{3,7},{3,8},{3,9},{4,6},{4,7},{4,8},{5,5},{5,6},{5,8},{5,9}}},
    {{{6,5},{5,11},{6,8},{6,10},{2,5},{2,7},{2,8},{3,7},{3,9},{3,10},{5,9},{4,6},{4,10},{1,6},
      {1,7}}},
    {{{6,9},{10,8},{6,5},{3,7},{6,7},{6,11},{2,6},{2,8},{3,5},{10,6},{10,9},{10,13},{5,5},{5,7},
      {4,5},{4,8},{1,6},{9,7},{9,10},{9,9}}},
    {{{6,7},{4,5},{6,9},{12,10},{5,6},{6,12},{2,8},{10,10},{3,5},{2,6},{3,8},{10,5},{10,6},
      {10,7},{5,9},{12,8},{12,14},{4,9},{1,7},{9,8},{9,11},{11,7},{11,9}}},
    {{{13,9},{13,12},{14,8},{14,12},{14,13},{6,7},{3,5},{14,14},{14,16},{6,6},{2,7},{3,8},{10,8},
      {5,10},{5,11},{12,7},{12,9},{12,11},{13,8},{4,5},{4,9},{4,10},{1,6},{9,11},{9,9},{11,6},
      {13,10},{13,13},{13,15}}},
}};
// clang-format on

std::vector<bool> LayerMergeBuild::finished;
// The page the next init() opens on. showPage() updates it, so a reopened screen returns to the
// page last viewed until resetStatics() sets it back to 0.
int LayerMergeBuild::selectIndex = 0;

namespace {

// Indexed by build. Each entry is at least the highest type its build asks for (5, 6, 10, 12 and
// 14), so adding a higher type to buildItems means checking this row too.
constexpr std::array<int, LayerMergeBuild::kBuildCount> kChainsInPlay{8, 10, 12, 14, 14};
// The lowest level found in buildItems. isNeededByBuild() rejects anything lower before looking at
// the tables, so an entry added below level 5 would never be reported as needed.
constexpr int kFirstNeededLevel = 5;
constexpr const char* kIndexKey = "merge_build_index";
constexpr const char* kAllKey = "merge_build_all";
// A prefix: the build number is appended, so build 2 is stored under "merge_build_finished2".
constexpr const char* kFinishedKey = "merge_build_finished";

constexpr int kLayoutEntry = 3018;
constexpr int kOpenEnd = 35;
constexpr int kPanelEntry = 1;
constexpr int kTopGroupEntry = 244;
constexpr int kPagerGroupEntry = 212;
constexpr int kInfoGroupEntry = 3024;
constexpr int kInfoPanelEntry = 1710;
constexpr int kBottomGroupEntry = 2662;
constexpr int kBottomPanelEntry = 3027;
constexpr int kTitleEntry = 421;
constexpr int kNoteEntry = 830;
constexpr int kNoItemsEntry = 3041;
constexpr int kRewardEntry = 3031;
constexpr int kProgressEntry = 174;
constexpr int kCountdownEntry = 3034;
constexpr int kCompleteEntry = 164;
constexpr int kReadyRowEntry = 3042;
constexpr int kCloseEntry = 213;
constexpr int kHelpEntry = 246;
constexpr int kPreviousEntry = 3036;
constexpr int kNextEntry = 3039;
constexpr int kOverviewHolderEntry = 3037;
constexpr int kOverviewEntry = 3038;
constexpr int kGoEntry = 3040;
// A name prefix as well: page i is the panel's child whose name is this text followed by i.
constexpr int kPageEntry = 1588;
constexpr int kReadyItemEntry = 3044;
constexpr int kReadyButtonEntry = 74;
constexpr int kReadyPictureEntry = 97;
constexpr int kRewardPopupEntry = 3047;

constexpr int kTitleRow = 426;
constexpr int kNoteRow = 427;
constexpr int kGoRow = 428;
constexpr int kNoItemsRow = 429;

constexpr float kTallShift = 80.0f;
constexpr int kVisibleReadyItems = 3;
constexpr float kReadyGuideDelay = 0.5833f;
// Leaves the refreshed page on screen for a third of a second before the reward popup is added.
constexpr float kRewardCheckDelay = 1.0f / 3.0f;
constexpr float kPageFadeSeconds = 0.5f;
constexpr float kOpacityRestoreSeconds = 0.05f;
constexpr float kRowMoveSeconds = 0.5f;
constexpr float kPlacedScale = 0.7f;
constexpr float kJumpSeconds = 0.7f;
constexpr float kJumpHeight = 200.0f;
// Delay and shrink add up to the jump time (0.5 + 0.2 = 0.7), so the flying sprite reaches scale 0
// just as it lands. Change the three together.
constexpr float kShrinkDelay = 0.5f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kRevealStepSeconds = 0.25f;
constexpr const char* kPlaceSound = "qx_fir_offer";

// A stored or requested index may lie outside the tables: 7 becomes 4 and -1 becomes 0, so the
// result can index any array of kBuildCount entries.
int clampBuild(int n) {
    return std::clamp(n, 0, LayerMergeBuild::kBuildCount - 1);
}

// "1" tokens are placed; anything else, and a missing token, is not.
std::vector<bool> readFlags(int n) {
    // The loop below reads kMaxItems tokens whatever was stored, so loadConfigs must return at
    // least that many. The flags have that same length for every build, even one with a shorter
    // item list.
    const std::vector<int> tokens =
        loadConfigs(kFinishedKey + std::to_string(n), LayerMergeBuild::kMaxItems);
    std::vector<bool> flags(LayerMergeBuild::kMaxItems, false);
    for (int i = 0; i < LayerMergeBuild::kMaxItems; ++i) {
        flags[static_cast<std::size_t>(i)] = tokens[static_cast<std::size_t>(i)] == 1;
    }
    return flags;
}

// The current build's flags as last stored by this process: every cell asks each second.
struct HeldFlags {
    // No build has index -1, so a fresh or reset copy never matches buildIndex() and the first
    // currentFlags() call reads the store.
    int build = -1;
    std::vector<bool> flags;
};
// A function-local static is constructed on first use, so callers do not depend on the
// initialisation order of globals.
HeldFlags& held() {
    static HeldFlags flags;
    return flags;
}
// The build that LayerMergeBuild::finished belongs to, -1 for none. The two must change together:
// saveFinished() trusts this number when it decides whose flags to write.
int finishedBuild = -1;

// Reads the store only when the current build differs from the held one. The reference points into
// the held copy, so a later assignment to held() changes what it shows.
const std::vector<bool>& currentFlags() {
    const int index = LayerMergeBuild::buildIndex();
    if (held().build != index) {
        held() = {index, readFlags(index)};
    }
    return held().flags;
}

// Prefers memory over the store: the held copy for the current build, the finished list for the
// build loaded last, and a fresh read for the others. Returns a copy the caller may keep.
std::vector<bool> flagsOf(int n) {
    if (n == LayerMergeBuild::buildIndex()) {
        return currentFlags();
    }
    return n == finishedBuild ? LayerMergeBuild::finished : readFlags(n);
}

// The items some build asks for: most items on a board are in none.
bool wantedByAnyBuild(int type, int level) {
    // Built once, as a flat table indexed by type * kMergeLevelCount + level. Short rows are
    // padded with {0,0} (build 0 lists 13 items), so each pair passes isMergeItem() before it is
    // used as an index.
    static const auto wanted = [] {
        std::array<bool, kMergeTypeCount * kMergeLevelCount> flags{};
        for (const auto& row : LayerMergeBuild::buildItems) {
            for (const auto& item : row) {
                if (isMergeItem(item[0], item[1])) {
                    flags[static_cast<std::size_t>(item[0] * kMergeLevelCount + item[1])] = true;
                }
            }
        }
        return flags;
    }();
    // The item check must come first, because it guards the index computed after it.
    return isMergeItem(type, level) &&
           wanted[static_cast<std::size_t>(type * kMergeLevelCount + level)];
}

// Initialising this constant performs the registration at program start, so the screen does not
// have to be opened first.
const bool kStaticsRegistered = registerStaticsReset(&LayerMergeBuild::resetStatics);

} // namespace

// [SECTION] tables and stored flags --------------------------------------------------------------

int LayerMergeBuild::buildIndex() {
    return clampBuild(getStoredInt(kIndexKey, 0));
}

int LayerMergeBuild::spawnTypeCount() {
    return kChainsInPlay[static_cast<std::size_t>(buildIndex())];
}

// The position returned is also the item's flag index and its node tag, so reordering a row of
// buildItems changes the meaning of stored flags. The search stops at counts[n] and never reaches
// the padding. For build 0, type 3 level 6 gives 2.
int LayerMergeBuild::requiredIndex(int n, int type, int level) {
    if (n < 0 || n >= kBuildCount) {
        return -1;
    }
    const auto& items = buildItems[static_cast<std::size_t>(n)];
    for (int i = 0; i < counts[static_cast<std::size_t>(n)]; ++i) {
        if (items[static_cast<std::size_t>(i)][0] == type &&
            items[static_cast<std::size_t>(i)][1] == level) {
            return i;
        }
    }
    return -1;
}

// The cheap tests run first and turn most items away before the store or the flags are touched. In
// build 0 a level 6 item of type 3 is needed until flag 2 is set; after that another copy is not.
bool LayerMergeBuild::isNeededByBuild(int type, int level) {
    if (level < kFirstNeededLevel || !wantedByAnyBuild(type, level)) {
        return false;
    }
    const int i = requiredIndex(buildIndex(), type, level);
    return i >= 0 && !currentFlags()[static_cast<std::size_t>(i)];
}

// Replaces the finished list from the store, dropping any change to it that was not saved.
void LayerMergeBuild::loadFinished(int n) {
    finished = readFlags(clampBuild(n));
    finishedBuild = clampBuild(n);
}

void LayerMergeBuild::saveFinished() {
    const int index = buildIndex();
    // The finished list is taken over only when it belongs to the current build. While another
    // page is loaded, the held flags are written instead, so that page's flags cannot end up under
    // the current build's key.
    if (finishedBuild == index) {
        held() = {index, finished};
    }
    const std::vector<bool>& flags = currentFlags();
    std::vector<int> tokens(flags.begin(), flags.end());
    saveConfigs(kFinishedKey + std::to_string(index), tokens);
}

// Counts the first counts[n] flags only; the vector is longer, and its tail matches no item. An
// index outside the tables counts as nothing placed.
int LayerMergeBuild::placedCount(int n) {
    if (n < 0 || n >= kBuildCount) {
        return 0;
    }
    const std::vector<bool> flags = flagsOf(n);
    return static_cast<int>(
        std::count(flags.begin(), flags.begin() + counts[static_cast<std::size_t>(n)], true));
}

void LayerMergeBuild::reset() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.batch([&] {
        setStoredInt(kAllKey, 0);
        setStoredInt(kIndexKey, 0);
        for (int n = 0; n < kBuildCount; ++n) {
            store.setString(kFinishedKey + std::to_string(n), "");
        }
    });
    // What memory holds of the old season must not be written back into the new one.
    resetStatics();
    // This list belongs to another class and resetStatics() does not touch it, so the old season's
    // ready items are dropped here.
    ItemMergeBuildIcon::finishedItems.clear();
}

// Also run through the registered statics reset. Setting held() back to build -1 makes the next
// currentFlags() call read the store again.
void LayerMergeBuild::resetStatics() {
    held() = {};
    finished.clear();
    finishedBuild = -1;
    selectIndex = 0;
}

// [SECTION] the screen ---------------------------------------------------------------------------

std::shared_ptr<LayerMergeBuild> LayerMergeBuild::create() {
    // Construction and init() are separate steps; the caller gets null when the layout could not
    // be opened.
    auto screen = std::make_shared<LayerMergeBuild>();
    return screen->init() ? screen : nullptr;
}

LayerMergeBuild* LayerMergeBuild::open(engine::Node* mergeScreen) {
    const std::string name = getEncString(kNodeNameEntry);
    return addTo<LayerMergeBuild>(mergeScreen, 0, name.c_str());
}

bool LayerMergeBuild::init() {
    engine::Node* root = openMergeLayout(kLayoutEntry, kTapSound, kOpenEnd);
    if (!root) {
        return false;
    }
    // The order matters from here: the pages must be bound before one is shown, and the page items
    // must be tagged before refreshView() uses their tags to decide what is visible.
    bindNodes(root);
    shown_ = clampBuild(selectIndex);
    for (int i = 0; i < kBuildCount; ++i) {
        setNodeShown(pages[static_cast<std::size_t>(i)], i == shown_);
    }
    loadFinished(shown_);
    bindPageItems();
    showReadyItems();
    if (readyRow && !readyRow->getChildren().empty()) {
        // The row is tested again when the delay ends, since its items can be placed in the
        // meantime and front() needs at least one child.
        runAfterDelay(
            this,
            [this] {
                auto guide = LayerGuide::instance.lock();
                if (guide && readyRow && !readyRow->getChildren().empty()) {
                    guide->tryShowMergeBuildGuide2(readyRow->getChildren().front().get());
                }
            },
            kReadyGuideDelay);
    }
    refreshView();
    // refreshView() has already filled in the countdown, so the text is not blank during the first
    // second.
    schedule([this](float dt) { onTick(dt); }, 1.0f, "LayerMergeBuild::onTick");
    return true;
}

void LayerMergeBuild::bindNodes(engine::Node* root) {
    engine::Node* panel = childByEntry(root, kPanelEntry);
    engine::Node* top = childByEntry(panel, kTopGroupEntry);
    engine::Node* pager = childByEntry(panel, kPagerGroupEntry);
    engine::Node* info = childByEntry(panel, kInfoGroupEntry);
    bottomPanel = childByEntry(childByEntry(panel, kBottomGroupEntry), kBottomPanelEntry);
    // On tall screens the upper groups move up and the bottom panel moves down by the same 80
    // units, spreading the layout from the middle.
    if (isTallScreen()) {
        for (engine::Node* group : {top, pager, info}) {
            moveNodeY(group, kTallShift);
        }
        moveNodeY(bottomPanel, -kTallShift);
    }
    infoPanel = childByEntry(info, kInfoPanelEntry);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(infoPanel, kTitleEntry)), kTitleRow);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(bottomPanel, kNoteEntry)), kNoteRow);
    goButton = childByEntry(bottomPanel, kGoEntry);
    setTextById(textChild(goButton), kGoRow);
    noItemsText = childByEntry(bottomPanel, kNoItemsEntry);
    setTextById(dynamic_cast<engine::Text*>(noItemsText), kNoItemsRow);
    rewardText = dynamic_cast<engine::BitmapText*>(childByEntry(infoPanel, kRewardEntry));
    progressText = dynamic_cast<engine::Text*>(childByEntry(infoPanel, kProgressEntry));
    countdownText = dynamic_cast<engine::Text*>(childByEntry(infoPanel, kCountdownEntry));
    completeMark = childByEntry(infoPanel, kCompleteEntry);
    readyRow = childByEntry(bottomPanel, kReadyRowEntry);
    // Children that come with the layout are removed, so the row holds only what showReadyItems()
    // builds and an empty row means nothing is ready.
    if (readyRow) {
        readyRow->removeAllChildren();
    }
    previousButton = childByEntry(pager, kPreviousEntry);
    nextButton = childByEntry(pager, kNextEntry);
    overviewButton = childByEntry(childByEntry(pager, kOverviewHolderEntry), kOverviewEntry);
    // The tag given here is what onButtonTouch() switches on, so a new button needs both a tag and
    // a case there.
    bindButton(tagged(childByEntry(top, kCloseEntry), kTagClose));
    bindButton(tagged(childByEntry(top, kHelpEntry), kTagHelp));
    bindButton(tagged(previousButton, kTagPrevious));
    bindButton(tagged(nextButton, kTagNext));
    bindButton(tagged(overviewButton, kTagOverview));
    bindButton(tagged(goButton, kTagGo));
    for (int i = 0; i < kBuildCount; ++i) {
        // A page that is not found stays null; code that uses an entry of pages directly checks
        // for that.
        pages[static_cast<std::size_t>(i)] =
            panel ? panel->getChildByName(getEncString(kPageEntry) + std::to_string(i)) : nullptr;
    }
}

// The time left is asked for afresh on each call and the elapsed time is ignored, so late ticks
// cannot add up to a wrong countdown.
void LayerMergeBuild::onTick(float) {
    setTextFitted(countdownText, formatCountdown(SceneMerge::getLeftTime()));
}

// Settles the page into one of three states: complete (mark shown, bottom panel hidden), current
// and unfinished (bottom panel shown), or another unfinished build (neither shown). Only a
// complete current build goes on to the reward check.
void LayerMergeBuild::refreshView() {
    const int n = shown_;
    const auto count = counts[static_cast<std::size_t>(n)];
    const int placed = placedCount(n);
    const bool current = n == buildIndex();
    if (rewardText) {
        rewardText->setString(
            CsvTextTable::formatThousands(rewardCoins[static_cast<std::size_t>(n)]));
    }
    setTextFitted(progressText, std::to_string(placed) + "/" + std::to_string(count));
    setNodeShown(nextButton, n < kBuildCount - 1);
    setNodeShown(previousButton, n > 0);
    onTick(0.0f);
    const std::vector<bool> flags = flagsOf(n);
    for (const auto& child : pageItems) {
        const int t = child->getTag();
        // A tag of 0 or more is a position in the build's list, and its picture shows once that
        // item is placed. Children tagged -1 are scenery and keep their visibility. The range test
        // stands before the flag lookup.
        if (t >= 0) {
            child->setVisible(t < count && flags[static_cast<std::size_t>(t)]);
        }
    }
    if (placed >= count) {
        setNodeShown(bottomPanel, false);
        setNodeShown(completeMark, true);
        if (current) {
            scheduleRewardCheck();
        }
        return;
    }
    setNodeShown(completeMark, false);
    setNodeShown(bottomPanel, current);
    // The hint text and the go button take the place of the ready row when there is nothing to
    // place.
    const bool noneReady = !current || ItemMergeBuildIcon::finishedItems.empty();
    setNodeShown(noItemsText, noneReady);
    setNodeShown(goButton, noneReady);
}

void LayerMergeBuild::scheduleRewardCheck() {
    runAfterDelay(
        this, [this] { runRewardCheck(); }, kRewardCheckDelay);
}

void LayerMergeBuild::runRewardCheck() {
    engine::Node* parent = getParent();
    const std::string name = getEncString(kRewardPopupEntry);
    // Each refresh of a finished build schedules another check, so several may fire. The popup's
    // node name and the stored kAllKey value keep a second popup from being added.
    if (!parent || parent->getChildByName(name) || getStoredInt(kAllKey, 0) != 0) {
        return;
    }
    // The popup gets its amount through this static, so it must be set before addTo() creates the
    // popup.
    LayerMergeBuildReward::rewardCoins = rewardCoins[static_cast<std::size_t>(shown_)];
    addTo<LayerMergeBuildReward>(parent, 0, name.c_str());
}

// [SECTION] pages and ready items ----------------------------------------------------------------

void LayerMergeBuild::showPage(int n, bool rescan) {
    // Clamping makes a step past either end harmless: from page 0 the previous button asks for -1,
    // gets 0, and the next test returns.
    n = clampBuild(n);
    if (n == shown_) {
        return;
    }
    if (engine::Node* old = pages[static_cast<std::size_t>(shown_)]) {
        // Opacity goes back to 255 after the page is hidden, so the restored page is not seen and
        // is ready for its next use.
        old->runAction(engine::Sequence::create(
            engine::FadeOut::create(kPageFadeSeconds), engine::Hide::create(),
            engine::FadeTo::create(kOpacityRestoreSeconds, 255)));
    }
    selectIndex = n;
    shown_ = n;
    // The flags and the page's tags must both belong to page n before refreshView() combines them.
    loadFinished(n);
    if (rescan) {
        ItemMergeBuildIcon::refreshReadyItems();
    }
    bindPageItems();
    showReadyItems();
    refreshView();
    if (engine::Node* page = pages[static_cast<std::size_t>(n)]) {
        // The page may still be fading out from a quick switch away and back; without this its
        // pending Hide would make it vanish again.
        page->stopAllActions();
        page->setOpacity(0);
        page->setVisible(true);
        page->runAction(engine::FadeIn::create(kPageFadeSeconds));
    }
}

// Links the pictures of the shown page to the build's list. A child named "type_level" gets its
// list position as tag, so "3_6" on page 0 is tagged 2; a name with any other number of parts gets
// -1, and unnamed children are left out.
void LayerMergeBuild::bindPageItems() {
    pageItems.clear();
    engine::Node* page = pages[static_cast<std::size_t>(shown_)];
    if (!page) {
        return;
    }
    for (const auto& child : page->getChildren()) {
        const std::string& name = child->getName();
        if (name.empty()) {
            continue;
        }
        const std::vector<std::string> parts = splitString(name, "_");
        if (parts.size() == 2) {
            const int i =
                requiredIndex(shown_, std::atoi(parts[0].c_str()), std::atoi(parts[1].c_str()));
            if (i >= 0) {
                child->setTag(i);
            }
        } else {
            child->setTag(-1);
        }
        pageItems.push_back(child);
    }
}

// Builds the row only for the current build and only when something is ready; otherwise the row
// keeps its children.
void LayerMergeBuild::showReadyItems() {
    const auto& ready = ItemMergeBuildIcon::finishedItems;
    if (!readyRow || shown_ != buildIndex() || ready.empty()) {
        return;
    }
    readyRow->removeAllChildren();
    const int count = static_cast<int>(ready.size());
    for (int j = 0; j < count; ++j) {
        const int type = static_cast<int>(ready[static_cast<std::size_t>(j)].first);
        const int level = static_cast<int>(ready[static_cast<std::size_t>(j)].second);
        std::shared_ptr<engine::Node> item = engine::loadLayout(getEncString(kReadyItemEntry));
        if (!item) {
            continue;
        }
        // The item's root carries the list position while its button carries kTagReadyItem. The
        // touch handler passes on the button's parent, so the button has to sit directly under
        // this root.
        item->setTag(requiredIndex(shown_, type, level));
        bindButton(tagged(childByEntry(item.get(), kReadyButtonEntry), kTagReadyItem));
        if (auto* picture =
                dynamic_cast<engine::Sprite*>(childByEntry(item.get(), kReadyPictureEntry))) {
            picture->setSpriteFrame(NodeMergeCell::itemSpritePath(type, level));
        }
        item->setPosition({mergeReadyItemX(j, count), 0.0f});
        // Items past the third are created but hidden; they come into view as earlier ones are
        // placed and the row closes up.
        item->setVisible(j < kVisibleReadyItems);
        readyRow->addChild(item);
    }
}

// Returns the first match, or null when the page has no picture for that list position.
engine::Node* LayerMergeBuild::pageItemTagged(int tag) const {
    for (const auto& child : pageItems) {
        if (child->getTag() == tag) {
            return child.get();
        }
    }
    return nullptr;
}

// [SECTION] placing ------------------------------------------------------------------------------

void LayerMergeBuild::placeReadyItem(engine::Node* readyNode) {
    const int tag = readyNode ? readyNode->getTag() : -1;
    engine::Node* target = tag >= 0 ? pageItemTagged(tag) : nullptr;
    if (!target) {
        return;
    }
    const auto& pair = buildItems[static_cast<std::size_t>(shown_)][static_cast<std::size_t>(tag)];
    auto sprite =
        engine::Sprite::createWithSpriteFrameName(NodeMergeCell::itemSpritePath(pair[0], pair[1]));
    // The start point is converted while the ready node is still in the row, because it is removed
    // further down.
    sprite->setPosition(convertToNodeSpace(readyNode->convertToWorldSpace({0.0f, 0.0f})));
    sprite->setScale(kPlacedScale);
    addChild(sprite, 1);
    playSound(kPlaceSound);
    // The target's anchor point in its own coordinates: a 100 x 80 picture anchored at (0.5, 0.5)
    // gives (50, 40), so the sprite lands on the point the picture is positioned by.
    const engine::Vec2 end = convertToNodeSpace(target->convertToWorldSpace(
        {target->getContentSize().width * target->getAnchorPoint().x,
         target->getContentSize().height * target->getAnchorPoint().y}));
    sprite->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::JumpTo::create(kJumpSeconds, end, kJumpHeight, 1),
            engine::Sequence::create(engine::DelayTime::create(kShrinkDelay),
                                     engine::ScaleTo::create(kShrinkSeconds, 0.0f))),
        engine::CallFunc::create([this, tag] { arrive(tag); }), engine::RemoveSelf::create()));

    readyNode->removeFromParent();
    const auto& rest = readyRow->getChildren();
    // Counted after the removal, so the remaining items slide to the positions of a row one
    // shorter.
    const int count = static_cast<int>(rest.size());
    for (int j = 0; j < count; ++j) {
        engine::Node* item = rest[static_cast<std::size_t>(j)].get();
        item->setVisible(j < kVisibleReadyItems);
        item->runAction(engine::MoveTo::create(kRowMoveSeconds, {mergeReadyItemX(j, count), 0.0f}));
    }
}

void LayerMergeBuild::arrive(int tag) {
    const int build = buildIndex();
    // Checked again on landing, since the player can turn the page during the jump. In that case
    // the item is neither taken nor marked.
    if (build != shown_ || tag < 0 || tag >= counts[static_cast<std::size_t>(build)]) {
        return;
    }
    const auto& pair = buildItems[static_cast<std::size_t>(build)][static_cast<std::size_t>(tag)];
    ItemMergeBuildIcon::removeReadyItem(pair[0], pair[1]);
    bool removed = false;
    // The item taken and its place in the picture are one batch: a build never counts an item
    // that was not given up.
    engine::KeyValueStore::instance().batch([&] {
        auto board = LayerMergeBoard::instance.lock();
        // The storage is tried only when the board is gone or did not give up the item, so one
        // placement costs one copy.
        removed = (board && board->removeItem(pair[0], pair[1])) ||
                  LayerMergeStorage::removeItem(pair[0], pair[1]);
        if (removed) {
            // The finished list may belong to another build by now. Taking over the current flags
            // first makes saveFinished() accept the list and write the new flag.
            if (finishedBuild != build) {
                finished = currentFlags();
                finishedBuild = build;
            }
            finished[static_cast<std::size_t>(tag)] = true;
            saveFinished();
        }
    });
    // No copy was found, so the ready list is rebuilt from what is really owned and the flags stay
    // as they were.
    if (!removed) {
        ItemMergeBuildIcon::refreshReadyItems();
        showReadyItems();
        refreshView();
        return;
    }
    engine::NotificationCenter::getInstance().post(ItemMergeBuildIcon::kReadyNotice);
    revealPlaced(pageItemTagged(tag));
}

// The full refresh waits until the reveal ends (3 x 0.25 = 0.75 seconds), so the completion mark
// and reward check follow the animation. With no picture to animate, the same callback runs at
// once on the screen itself.
void LayerMergeBuild::revealPlaced(engine::Node* child) {
    auto done = engine::CallFunc::create([this] {
        refreshView();
        if (auto guide = LayerGuide::instance.lock()) {
            guide->tryShowMergeBuildGuide3(infoPanel);
        }
    });
    if (!child) {
        runAction(done);
        return;
    }
    // Opacity drops to 0 before the picture is made visible, so it does not flash up before the
    // fade.
    child->setOpacity(0);
    child->setVisible(true);
    child->runAction(engine::Sequence::create(engine::FadeIn::create(kRevealStepSeconds),
                                              engine::ScaleTo::create(kRevealStepSeconds, 0.5f),
                                              engine::ScaleTo::create(kRevealStepSeconds, 1.0f),
                                              done));
}

// [SECTION] buttons ------------------------------------------------------------------------------

void LayerMergeBuild::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Acts on release only, so one tap does not trigger the action at press and move events too.
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    switch (button->getTag()) {
    case kTagReadyItem:
        placeReadyItem(button->getParent());
        return;
    case kTagHelp:
        addTo<LayerMergeBuildHelp>(getParent(), 0, LayerMergeBuildHelp::kNodeName);
        return;
    case kTagOverview:
        addTo<LayerMergeOverView>(getParent(), 0, LayerMergeOverView::kNodeName);
        return;
    case kTagPrevious:
        // Paging passes false for rescan: turning a page does not change which items are owned.
        showPage(shown_ - 1, false);
        return;
    case kTagNext:
        showPage(shown_ + 1, false);
        return;
    case kTagClose:
        close(kTapSound);
        return;
    case kTagGo:
        close(PopupBase::kCloseSound);
        return;
    default:
        return;
    }
}

void LayerMergeBuild::close(const char* sound) {
    // The sound plays only if closePopup() reports that it started closing, so a refused call
    // stays silent.
    if (closePopup(80, 100, false)) {
        playSound(sound);
    }
}
