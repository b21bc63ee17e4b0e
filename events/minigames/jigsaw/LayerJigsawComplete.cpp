/*
 * Looks up a bought pack by buyIndex, shows its goods as icons and adds them to the player's
 * stock. All of this happens in init(), which create() runs, so buyIndex has to be set beforehand,
 * and each further create() pays the same pack again. The close button only dismisses the popup
 * and has no part in the payment.
 */
#include "events/minigames/jigsaw/LayerJigsawComplete.h"

#include "engine/Widgets.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <array>
#include <string>

int LayerJigsawComplete::buyIndex = 0;

namespace {

// Puts buyIndex back to 0 on a statics reset, a value that matches no row of kPacks.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerJigsawComplete::buyIndex = 0; });

constexpr int kLayoutEntry = 3392;
constexpr int kDiceLabelEntry = 3393;
constexpr int kSlotPrefixEntry = 3394;
constexpr int kCloseEntry = 3383;
constexpr int kOpenEnd = 20;
constexpr int kTitleRow = 4;
constexpr int kCloseRow = 48;

// Slot numbers index the five layout slots. Only the first itemCount entries of items are read;
// the rest are filler.
struct PackGoods {
    int message;
    int coins;
    int coinSlot;
    std::array<JigsawChestItem, 2> items;
    int itemCount;
    int firstItemSlot;
    int dice;
};

// Message 87 puts 20000 coins in slot 0, 2 Rocket in slot 1 and gives 3 dice; its second item is
// skipped because itemCount is 1. Message 89 starts at slot 2 with the coins, so its two items
// land in slots 3 and 4, the last one.
constexpr std::array<PackGoods, 3> kPacks{{
    {87, 20000, 0, {{{GameItem::Rocket, 2}, {GameItem::Shuffle, 0}}}, 1, 1, 3},
    {88, 40000, 0, {{{GameItem::Shuffle, 5}, {GameItem::Shuffle, 0}}}, 1, 1, 6},
    {89, 80000, 2, {{{GameItem::Shuffle, 5}, {GameItem::Hint, 10}}}, 2, 3, 10},
}};

const PackGoods* packOf(int message) {
    for (const PackGoods& pack : kPacks) {
        if (pack.message == message) {
            return &pack;
        }
    }
    return nullptr;
}

void addIcon(engine::Node* slot, GameItem kind, int amount) {
    if (!slot) {
        return;
    }
    if (auto icon = ItemManager::createItemIconGlow(kind, amount, 0, false)) {
        slot->addChild(icon);
    }
}

} // namespace

std::shared_ptr<LayerJigsawComplete> LayerJigsawComplete::create() {
    auto popup = std::make_shared<LayerJigsawComplete>();
    popup->init();
    return popup;
}

bool LayerJigsawComplete::init() {
    playSound(kOpenSound);
    engine::Node* panel = openJigsawLayout(kLayoutEntry, kOpenEnd);
    if (panel) {
        setTextFitted(textAt(panel, 3388), jigsawText(kTitleRow));
        engine::Node* close = tagged(childByEntry(panel, kCloseEntry), kCloseTag);
        setTextById(textChild(close), kCloseRow);
        bindButton(close);
        diceLabel_ = textAt(panel, kDiceLabelEntry);
        for (int i = 0; i < 5; ++i) {
            engine::Node* slot =
                panel->getChildByName(getEncString(kSlotPrefixEntry) + std::to_string(i));
            if (slot) {
                slot->setScale(0.8f);
            }
            // Stored even when null; addIcon then skips that slot.
            slots_[static_cast<std::size_t>(i)] = slot;
        }
    }
    // With no matching pack the popup still opens, but without goods, and nothing is credited.
    const PackGoods* pack = packOf(buyIndex);
    if (!pack) {
        return true;
    }
    addIcon(getSlot(pack->coinSlot), GameItem::Coins, pack->coins);
    for (int i = 0; i < pack->itemCount; ++i) {
        const JigsawChestItem& item = pack->items[static_cast<std::size_t>(i)];
        addIcon(getSlot(pack->firstItemSlot + i), item.item, item.count);
    }
    // Dice get no slot icon; this label is where their number appears, for example "x6" for
    // message 88.
    if (diceLabel_) {
        diceLabel_->setString("x" + std::to_string(pack->dice));
    }
    // Credited here, inside the delivery's batch that counted the purchase down.
    ItemManager::addItemCount(GameItem::Coins, pack->coins);
    for (int i = 0; i < pack->itemCount; ++i) {
        const JigsawChestItem& item = pack->items[static_cast<std::size_t>(i)];
        ItemManager::addItemCount(item.item, item.count);
    }
    LayerJigsaw::addDice(pack->dice);
    return true;
}

engine::Node* LayerJigsawComplete::getSlot(int i) const {
    return i >= 0 && i < 5 ? slots_[static_cast<std::size_t>(i)] : nullptr;
}

void LayerJigsawComplete::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kCloseTag) {
        return;
    }
    closePopup(kCloseStart, kCloseEnd);
}
