/*
 * Records which items have been found and which rewards claimed, and draws both as a book. The two
 * flag lists are loaded from the store on first use and written back whole by the setters, so
 * memory and store agree after each change. Clearing the lists in memory makes the next access
 * load them again. The popup lays out its chain sections for the current build, then fills each
 * cell from the flags and hangs a chest on cells whose level pays a reward.
 */
#include "merge/LayerMergeSet.h"

#include "merge/ItemMergeSetChest.h"
#include "merge/LayerMergeBuild.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

// [SECTION] flags
// [SECTION] the book

std::vector<bool> LayerMergeSet::unlocks;
std::vector<bool> LayerMergeSet::claims;

namespace {

constexpr const char* kUnlockKey = "merge_item_unlock";
constexpr const char* kClaimKey = "merge_item_claim";
constexpr int kLevelsPerChain = 17;

constexpr int kLayoutEntry = 3245;
constexpr int kOpenEnd = 20;
constexpr int kCloseEntry = 213;
constexpr int kListEntry = 184;
constexpr int kContentEntry = 2;
constexpr int kSectionEntry = 437;
constexpr int kCellEntry = 3256;
constexpr int kPictureEntry = 55;
constexpr int kCoverEntry = 3127;
constexpr int kLevelLabelEntry = 3128;
constexpr int kChestEntry = 3260;
constexpr int kTitleRow = 389;
constexpr int kChainNameRowBase = 449;
constexpr float kListWidth = 760.0f;
constexpr float kStoneSectionBase = 100.0f;
constexpr engine::Vec2 kChestPosition{5.0f, 95.0f};
constexpr int kCloseTag = 0;

// Chains 9 to 14 join the book two at a time with builds 1 to 3.
constexpr int firstBuildShowing(int chain) {
    // Integer division pairs the chains: 9 and 10 give 1, 11 and 12 give 2, 13 and 14 give 3. The
    // result 0 means the chain does not depend on the build.
    return chain >= 9 && chain <= 14 ? (chain - 7) / 2 : 0;
}

// Maps an item to its place in the flag lists, or -1 outside them. Chain 9 level 4 is 9 x 17 + 4 =
// 157, and chain 15 level 16 is the last place, 271. The level is checked on its own because level
// 17 of one chain would otherwise land on level 0 of the next.
int flagIndex(int type, int level) {
    const int index = type * kLevelsPerChain + level;
    return type >= 0 && level >= 0 && level < kLevelsPerChain && index < LayerMergeSet::kFlagCount
               ? index
               : -1;
}

// The flags of a key: "1" pieces are set; the list is padded with unset flags to 272.
std::vector<bool> readFlags(const char* key) {
    const std::vector<int> values = loadConfigs(key, LayerMergeSet::kFlagCount);
    std::vector<bool> flags(LayerMergeSet::kFlagCount, false);
    for (int i = 0; i < LayerMergeSet::kFlagCount; ++i) {
        // Just the value 1 counts as set; other numbers read as unset.
        flags[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i)] == 1;
    }
    return flags;
}

void writeFlags(const char* key, const std::vector<bool>& flags) {
    saveConfigs(key, std::vector<int>(flags.begin(), flags.end()));
}

bool flagOf(std::vector<bool>& flags, void (*load)(), int type, int level) {
    // Loading comes first, since the list may still be empty. The reference stays good because the
    // loader assigns to that same vector. Items outside the table read as unset.
    load();
    const int index = flagIndex(type, level);
    return index >= 0 && flags[static_cast<std::size_t>(index)];
}

const bool kStaticsRegistered = registerStaticsReset(&LayerMergeSet::resetStatics);

} // namespace

// [SECTION] flags --------------------------------------------------------------------------------

bool LayerMergeSet::hasLevelReward(int level) {
    return level == 3 || (level >= 5 && level <= 17);
}

void LayerMergeSet::loadUnlocks() {
    // A short list means not loaded yet, which is the state resetStatics leaves behind.
    if (unlocks.size() < kFlagCount) {
        unlocks = readFlags(kUnlockKey);
    }
}

void LayerMergeSet::loadClaims() {
    if (claims.size() < kFlagCount) {
        claims = readFlags(kClaimKey);
    }
}

void LayerMergeSet::saveUnlocks() {
    // Loading before writing keeps a save made with nothing in memory from replacing the stored
    // flags with an empty list.
    loadUnlocks();
    writeFlags(kUnlockKey, unlocks);
}

void LayerMergeSet::saveClaims() {
    loadClaims();
    writeFlags(kClaimKey, claims);
}

bool LayerMergeSet::isItemUnlocked(int type, int level) {
    return flagOf(unlocks, &loadUnlocks, type, level);
}

bool LayerMergeSet::isClaimed(int type, int level) {
    return flagOf(claims, &loadClaims, type, level);
}

void LayerMergeSet::setUnlocked(int type, int level, bool flag) {
    const int index = flagIndex(type, level);
    // The comparison also loads the list, which the indexed write below needs. An unchanged flag
    // causes neither a save nor a notice.
    if (index < 0 || isItemUnlocked(type, level) == flag) {
        return;
    }
    unlocks[static_cast<std::size_t>(index)] = flag;
    saveUnlocks();
    // Posted after the save, so observers that count again see the new flag.
    engine::NotificationCenter::getInstance().post(kCountNotice);
}

void LayerMergeSet::setClaimed(int type, int level, bool flag) {
    const int index = flagIndex(type, level);
    if (index < 0) {
        return;
    }
    // Nothing has loaded the claims at this point, so it is done before the indexed write. Unlike
    // setUnlocked, this method saves even an unchanged flag and posts no notice.
    loadClaims();
    claims[static_cast<std::size_t>(index)] = flag;
    saveClaims();
}

// Counts over the real length of each chain. A chain found up to level 6 with level 3 claimed adds
// 2, for levels 5 and 6.
int LayerMergeSet::unclaimedRewardCount() {
    int count = 0;
    for (int type = 1; type <= kChainCount; ++type) {
        for (int level = 1; level <= mergeMaxLevel(type); ++level) {
            count += hasLevelReward(level) && isItemUnlocked(type, level) && !isClaimed(type, level)
                         ? 1
                         : 0;
        }
    }
    return count;
}

void LayerMergeSet::reset() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.batch([&] {
        store.setString(kUnlockKey, "");
        store.setString(kClaimKey, "");
    });
    // Flags held from the old season would be written back by the next save.
    resetStatics();
}

void LayerMergeSet::resetStatics() {
    unlocks.clear();
    claims.clear();
}

// [SECTION] the book -----------------------------------------------------------------------------

std::shared_ptr<LayerMergeSet> LayerMergeSet::create() {
    auto book = std::make_shared<LayerMergeSet>();
    return book->init() ? book : nullptr;
}

LayerMergeSet* LayerMergeSet::open(engine::Node* parent) {
    return addTo<LayerMergeSet>(parent, 0, kNodeName);
}

bool LayerMergeSet::init() {
    engine::Node* root = openMergeLayout(kLayoutEntry, kTapSound, kOpenEnd);
    if (!root) {
        return false;
    }
    engine::Node* panel = contentOf(root);
    bindButton(tagged(childByEntry(panel, kCloseEntry), kCloseTag));
    setTitle(panel, kTitleRow);
    list = dynamic_cast<engine::ScrollView*>(childByEntry(panel, kListEntry));
    if (list) {
        list->setScrollBarWidth(0.0f);
    }
    content = childByEntry(list, kContentEntry);
    for (int k = 1; k <= kChainCount; ++k) {
        // Sections are named from 1, like the chains, and a missing one stays null, which the
        // later steps allow for. Chain names use text rows 450 to 464.
        engine::Node* section =
            content ? content->getChildByName(getEncString(kSectionEntry) + std::to_string(k))
                    : nullptr;
        sections[static_cast<std::size_t>(k)] = section;
        setTextById(textChild(section), kChainNameRowBase + k);
    }
    // Sections are shown or hidden for the build before the cells are filled.
    layoutSections();
    refreshView();
    return true;
}

void LayerMergeSet::layoutSections() {
    const int build = LayerMergeBuild::buildIndex();
    for (int k = 1; k <= kChainCount; ++k) {
        const int from = firstBuildShowing(k);
        if (from > 0) {
            setNodeShown(sections[static_cast<std::size_t>(k)], build >= from);
        }
    }
    // Builds past the table use its last height: index 5 gives entry 3, 6806.
    const auto height = static_cast<float>(listHeights[static_cast<std::size_t>(
        std::min(build, static_cast<int>(listHeights.size()) - 1))]);
    if (list) {
        list->setInnerContainerSize({kListWidth, height});
    }
    if (content) {
        // The content node is raised by the full height, so sections are placed downward from it
        // with negative y.
        content->setPositionY(height);
    }
    if (engine::Node* stones = sections[kChainCount]) {
        // The last chain follows the bottom of the book. At build 0 it stands at 100 - 3699 =
        // -3599 inside content, which is 100 above the container's lower edge.
        stones->setPositionY(kStoneSectionBase - height);
    }
}

void LayerMergeSet::refreshView() {
    for (int type = 1; type <= kChainCount; ++type) {
        engine::Node* section = sections[static_cast<std::size_t>(type)];
        if (!section) {
            continue;
        }
        for (int level = 1; level <= mergeMaxLevel(type); ++level) {
            // Cells are named from 0 while levels start at 1.
            engine::Node* cell =
                section->getChildByName(getEncString(kCellEntry) + std::to_string(level - 1));
            if (cell) {
                refreshCell(cell, type, level);
            }
        }
    }
}

// Shows the cover or the picture by whether the item was found, and the level number in either
// case. It can run again on the same cell, because every step sets a state and an existing chest
// is reused.
void LayerMergeSet::refreshCell(engine::Node* cell, int type, int level) {
    const bool found = isItemUnlocked(type, level);
    setNodeShown(childByEntry(cell, kCoverEntry), !found);
    auto* picture = dynamic_cast<engine::Sprite*>(childByEntry(cell, kPictureEntry));
    setNodeShown(picture, found);
    if (found && picture) {
        picture->setSpriteFrame(NodeMergeCell::itemSpritePath(type, level));
    }
    setTextFitted(textChild(childByEntry(cell, kLevelLabelEntry)), std::to_string(level));
    if (!hasLevelReward(level)) {
        return;
    }
    const std::string chestName = getEncString(kChestEntry);
    // Looking the chest up by name keeps a second refresh from adding another one on top.
    auto* chest = dynamic_cast<ItemMergeSetChest*>(cell->getChildByName(chestName));
    if (!chest) {
        std::shared_ptr<ItemMergeSetChest> created = ItemMergeSetChest::create();
        if (!created) {
            return;
        }
        created->setPosition(kChestPosition);
        created->setTag(level);
        // The cell takes a share in the chest, so the plain pointer taken next stays valid after
        // the local one is gone.
        cell->addChild(created, 0, chestName);
        chest = created.get();
    }
    // Bound on each refresh, also when the chest already existed.
    chest->bind(type, level);
}

void LayerMergeSet::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kCloseTag) {
        return;
    }
    closeWithTapSound();
}
