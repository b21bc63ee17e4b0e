/*
 * Shows one item with its name and level above a list of the levels in its chain. init() looks up
 * the nodes and fills the fixed texts; setItem() does everything that depends on the item, using
 * the nodes init() stored. open() runs both in that order, so a popup taken from create() alone
 * shows no item until setItem() is called.
 */
#include "merge/LayerMergeInfomation.h"

#include "merge/LayerMergeSet.h"
#include "merge/NodeMergeCell.h"

#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3112;
constexpr int kCloseEntry = 213;
constexpr int kPictureEntry = 55;
constexpr int kNameEntry = 233;
constexpr int kNoteEntries[2] = {3122, 3123};
constexpr int kLevelListEntry = 3124;
constexpr int kLevelEntry = 93;
constexpr int kLockEntry = 3127;
constexpr int kLevelLabelEntry = 3128;

constexpr int kTitleRow = 406;
constexpr int kNoteRows[2] = {407, 408};
constexpr int kNoteLines = 2;
constexpr int kNameRowBase = 449;
constexpr int kCloseTag = 0;

// A null node or one that is not a sprite fails the cast and is left alone, so callers can pass a
// lookup result straight in.
void showFrame(engine::Node* picture, int type, int level) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(picture)) {
        sprite->setSpriteFrame(NodeMergeCell::itemSpritePath(type, level));
    }
}

} // namespace

std::shared_ptr<LayerMergeInfomation> LayerMergeInfomation::create() {
    auto popup = std::make_shared<LayerMergeInfomation>();
    return popup->init() ? popup : nullptr;
}

LayerMergeInfomation* LayerMergeInfomation::open(engine::Node* mergeRoot, int type, int level) {
    LayerMergeInfomation* popup = addTo<LayerMergeInfomation>(mergeRoot, 1, kNodeName);
    // When no popup could be added, the item is not set and the caller receives the null.
    if (popup) {
        popup->setItem(type, level);
    }
    return popup;
}

bool LayerMergeInfomation::init() {
    engine::Node* root = openMergeLayout(kLayoutEntry, kTapSound, 20);
    if (!root) {
        return false;
    }
    engine::Node* content = contentOf(root);
    closeButton = dynamic_cast<engine::Widget*>(childByEntry(content, kCloseEntry));
    bindButton(tagged(closeButton, kCloseTag));
    setTitle(content, kTitleRow);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(content, kNoteEntries[0])), kNoteRows[0]);
    setTextByIdLines(dynamic_cast<engine::Text*>(childByEntry(content, kNoteEntries[1])),
                     kNoteRows[1], kNoteLines);

    itemPicture = childByEntry(content, kPictureEntry);
    nameText = dynamic_cast<engine::Text*>(childByEntry(content, kNameEntry));
    levelList = childByEntry(content, kLevelListEntry);
    return true;
}

void LayerMergeInfomation::setItem(int type, int level) {
    // The name's row is the base plus the type: type 3 at level 5 reads row 452 and appends "
    // lv.5".
    setTextFitted(nameText, getStringById(kNameRowBase + type) + " lv." + std::to_string(level));
    showFrame(itemPicture, type, level);
    const int maxLevel = mergeMaxLevel(type);
    // Runs over all the numbered slots instead of stopping at maxLevel, because the slots beyond
    // the chain's end have to be hidden. With a maxLevel of 8, slot 8 is filled in and slot 9, if
    // the layout has it, is hidden and skipped.
    for (int n = 1; n <= kLevelEntries; ++n) {
        engine::Node* entry =
            levelList ? levelList->getChildByName(getEncString(kLevelEntry) + std::to_string(n))
                      : nullptr;
        if (!entry) {
            continue;
        }
        // Set in both directions, so a slot hidden for a short chain comes back when setItem() is
        // called again for a longer one.
        entry->setVisible(n <= maxLevel);
        if (n > maxLevel) {
            continue;
        }
        setTextFitted(textChild(childByEntry(entry, kLevelLabelEntry)), std::to_string(n));
        // Each level shows either its lock or its picture. The frame is set only for an unlocked
        // level; a locked one keeps whatever frame it had, out of sight.
        const bool unlocked = LayerMergeSet::isItemUnlocked(type, n);
        setNodeShown(childByEntry(entry, kLockEntry), !unlocked);
        engine::Node* picture = childByEntry(entry, kPictureEntry);
        setNodeShown(picture, unlocked);
        if (unlocked) {
            showFrame(picture, type, n);
        }
    }
}

void LayerMergeInfomation::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kCloseTag) {
        return;
    }
    closeWithTapSound();
}
