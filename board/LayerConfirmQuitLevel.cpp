/*
 * Builds the popup shown before a level is left, with a row of the item kinds collected so far,
 * and handles its quit and keep-playing buttons. init opens the layout, starts the opening frames,
 * binds the buttons and then fills the row from collectedItems, which reads the counters at that
 * moment, so later changes do not show. Each listed kind gets its own layout, count text, timeline
 * and a delayed effect at the same spot. Both buttons close the popup through onButtonTouch, and
 * quitting then adds the lose popup to the same parent.
 */
#include "board/LayerConfirmQuitLevel.h"

#include "board/LayerLose.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/wishwheel/ItemWishWheelTicket.h"
#include "events/offers/express/NodeExpressTicketCounter.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "merge/NodeMergeTicketCounter.h"

#include <string>

namespace {

// String-table entries of the layout and its nodes.
constexpr int kLayoutEntry = 2602;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kControlsEntry = 437;
constexpr int kQuitEntry = 213;
constexpr int kWarningEntry = 233;
constexpr int kKeepPlayingEntry = 2624;
constexpr int kContainerEntry = 2609;
constexpr int kQuestItemEntry = 2610;
constexpr int kMagicPairItemEntry = 2614;
constexpr int kStarsItemEntry = 2616;
constexpr int kMergeItemEntry = 2618;
constexpr int kWishWheelItemEntry = 2620;
constexpr int kExpressItemEntry = 2622;
constexpr int kItemEffectEntry = 2625;
constexpr int kQuestTileHolderEntry = 2;
constexpr int kQuestTilePictureEntry = 97;

// Main-table rows.
constexpr int kWarningRow = 99;
constexpr int kKeepPlayingRow = 100;

// onButtonTouch tells the buttons apart by tag alone: any bound button without kQuitTag merely
// closes the popup.
constexpr int kQuitTag = 0;
constexpr int kKeepPlayingTag = 1;

constexpr engine::Vec2 kRowCentre{288.0f, 160.0f};
constexpr int kRowSpacing = 100;
constexpr int kMagicPairItemLastFrame = 59;
constexpr float kItemEffectDelay = 0.7667f;

} // namespace

// The array's order is the order in the row. With 3 quest items, 5 stars and nothing else the
// result is {quest, 3}, {stars, 5}. layoutEntry is also the key by which listItems recognises the
// quest and magic pair kinds, so each entry must stay distinct.
std::vector<LayerConfirmQuitLevel::ListedItem> LayerConfirmQuitLevel::collectedItems() {
    const ListedItem all[] = {
        {kQuestItemEntry, ItemQuest::tempCount},
        {kMagicPairItemEntry, ItemMagicPairTicket::count},
        {kStarsItemEntry, ItemLevelStarProgress::getStars()},
        {kMergeItemEntry, NodeMergeTicketCounter::count},
        {kWishWheelItemEntry, ItemWishWheelTicket::count},
        {kExpressItemEntry, NodeExpressTicketCounter::count},
    };
    std::vector<ListedItem> listed;
    for (const ListedItem& item : all) {
        if (item.count > 0) {
            listed.push_back(item);
        }
    }
    return listed;
}

std::shared_ptr<LayerConfirmQuitLevel> LayerConfirmQuitLevel::create() {
    auto popup = std::make_shared<LayerConfirmQuitLevel>();
    if (!popup->init()) {
        return nullptr;
    }
    return popup;
}

// Returns true even when the layout is missing. container_ has to be set before listItems runs,
// which otherwise leaves the row empty.
bool LayerConfirmQuitLevel::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (root) {
        root->setPositionY(isTallScreen() ? kTallScreenOffset : 0.0f);
    }
    addDimLayer(childByEntry(root, kDimHostEntry));
    playFrames(0, kOpenEnd);

    engine::Node* controls = childByEntry(childByEntry(root, kPanelEntry), kControlsEntry);
    // The tag is set before the button is bound, as the touch handler depends on it.
    engine::Node* keepPlaying = tagged(childByEntry(controls, kKeepPlayingEntry), kKeepPlayingTag);
    bindButton(tagged(childByEntry(controls, kQuitEntry), kQuitTag));
    bindButton(keepPlaying);
    setTextByIdLines(dynamic_cast<engine::Text*>(childByEntry(controls, kWarningEntry)),
                     kWarningRow, 2);
    setTextById(textChild(keepPlaying), kKeepPlayingRow);
    container_ = childByEntry(controls, kContainerEntry);
    listItems();
    return true;
}

void LayerConfirmQuitLevel::listItems() {
    if (!container_) {
        return;
    }
    const std::vector<ListedItem> listed = collectedItems();
    const int n = static_cast<int>(listed.size());
    for (int i = 0; i < n; ++i) {
        const std::string path = getEncString(listed[static_cast<std::size_t>(i)].layoutEntry);
        std::shared_ptr<engine::Node> item = engine::loadLayout(path);
        // A kind whose layout fails to load leaves a gap: i and n count the listed kinds, not the
        // loaded ones, so the others keep their places.
        if (!item) {
            continue;
        }
        const engine::Vec2 at = rowSlotPosition(kRowCentre, i, n, kRowSpacing);
        item->setPosition(at);
        container_->addChild(item);
        if (auto* count = textChild(item.get())) {
            count->setString("x" + std::to_string(listed[static_cast<std::size_t>(i)].count));
        }
        // The quest item shows the tile picture of the current quest; with an empty frame name the
        // picture from the layout stays.
        if (listed[static_cast<std::size_t>(i)].layoutEntry == kQuestItemEntry) {
            auto* tile = dynamic_cast<engine::Sprite*>(childByEntry(
                childByEntry(item.get(), kQuestTileHolderEntry), kQuestTilePictureEntry));
            const std::string frame = ItemQuest::getTileFrameName();
            if (tile && !frame.empty()) {
                tile->setSpriteFrame(frame);
            }
        }
        // The magic pair item stops at its fixed last frame, the others play their timeline's
        // whole duration. An item without a timeline stands still but still gets its effect.
        if (std::shared_ptr<engine::Timeline> timeline = engine::loadTimeline(path)) {
            item->runAction(timeline);
            const bool magicPair =
                listed[static_cast<std::size_t>(i)].layoutEntry == kMagicPairItemEntry;
            timeline->gotoFrameAndPlay(
                0, magicPair ? kMagicPairItemLastFrame : timeline->getDuration(), false);
        }
        // The items are added in one pass, so their waits start together and the effects appear at
        // about the same time.
        showItemEffect(at);
    }
}

void LayerConfirmQuitLevel::showItemEffect(engine::Vec2 position) {
    // The wait runs on the popup so that the container holds only the items and their effects.
    engine::Node* container = container_;
    if (!container) {
        return;
    }
    // The callback holds a plain pointer, so the container must stay in the popup's tree until the
    // wait ends. The effect's layout is loaded only then, and a failed load shows nothing.
    runAfterDelay(
        this,
        [container, position] {
            if (std::shared_ptr<engine::Node> effect =
                    engine::loadLayout(getEncString(kItemEffectEntry))) {
                effect->setPosition(position);
                container->addChild(effect);
            }
        },
        kItemEffectDelay);
}

// closePopup is called only for a touch that has ended, and when it returns false the touch is
// dropped, so the lose popup opens only from a touch whose close was accepted.
void LayerConfirmQuitLevel::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !closePopup(kCloseStart, kCloseEnd)) {
        return;
    }
    if (button->getTag() != kQuitTag) {
        return;
    }
    // The lose popup goes to the parent, not to this popup, so that it remains when this one is
    // removed. This needs the popup to be still attached after closePopup returns; without a
    // parent nothing opens.
    if (engine::Node* parent = getParent()) {
        if (auto lose = LayerLose::create()) {
            parent->addChild(lose, 0, LayerLose::kNodeName);
        }
    }
}
