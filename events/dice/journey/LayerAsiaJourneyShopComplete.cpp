/*
 * Pays out a bought dice pack, then shows what was paid. The derived popup's create calls credit
 * before the popup is on screen; onEnter reads the same table row to put icons into the slots and
 * changes no balance. Both accept buyIndex only within the three messages that start at
 * spec_.firstMessage. A tap on OK closes the popup and, after the removal delay, adds the dice
 * follow-up to the same parent.
 */
#include "events/dice/journey/LayerAsiaJourneyShopComplete.h"

#include "engine/KeyValueStore.h"
#include "events/dice/journey/JourneyNodes.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyShopCompleteDice.h"
#include "foundation/ItemManager.h"
#include "foundation/NodeHelpers.h"

#include <array>
#include <string>

namespace {

constexpr int kLayoutEntry = 3616;
constexpr int kTitleEntry = 3742;
constexpr int kBodyEntry = 3739;
constexpr int kSlotPrefixEntry = 3628;
constexpr int kOkEntry = 3723;
constexpr int kTitleRow = 62;
constexpr int kOkMainRow = 48;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr float kSlotScale = 0.6f;
constexpr int kFirstMessage = 90;
/// Lightning boosters in the biggest super-dice pack: shown and credited alike.
constexpr int kBigSuperPackLightning = 4;

// The goods fill neighbouring slots from firstSlot on: a pack of 3 uses slots 0 to 2, a pack of 4
// slots 3 to 6, together the 7 of kSlotCount. Only the first count entries of goods mean anything;
// the fourth entry of a 3-good pack is filler and must not be read.
struct Pack {
    int firstSlot;
    int count;
    std::array<Item, 4> goods;
};

// By message 90..95; the dice are the journey's (kind 39), last.
constexpr std::array<Pack, 6> kPacks{{
    {0, 3, {{{GameItem::Hint, 5}, {GameItem::Rocket, 3}, {GameItem::JourneyDice, 5}}}},
    {0, 3, {{{GameItem::Shuffle, 4}, {GameItem::Lightning, 4}, {GameItem::JourneyDice, 9}}}},
    {3,
     4,
     {{{GameItem::Shuffle, 5},
       {GameItem::Rocket, 5},
       {GameItem::BucketTiles, 5},
       {GameItem::JourneyDice, 15}}}},
    {0, 3, {{{GameItem::HintTiles, 2}, {GameItem::Rocket, 2}, {GameItem::JourneyDice, 6}}}},
    {0, 3, {{{GameItem::Shuffle, 3}, {GameItem::Lightning, 3}, {GameItem::JourneyDice, 12}}}},
    {3,
     4,
     {{{GameItem::Shuffle, 5},
       {GameItem::Rocket, 4},
       {GameItem::Lightning, kBigSuperPackLightning},
       {GameItem::JourneyDice, 20}}}},
}};

// Message 90 gives index 0 and 95 gives index 5; 89 and 96 give null. The pointer stays valid, as
// kPacks has static storage.
const Pack* packOf(int message) {
    const int i = message - kFirstMessage;
    return i >= 0 && i < static_cast<int>(kPacks.size()) ? &kPacks[static_cast<std::size_t>(i)]
                                                         : nullptr;
}

} // namespace

void LayerAsiaJourneyShopComplete::credit() {
    // One batch (the delivery's when it is the caller): the purchase is never half paid.
    engine::KeyValueStore::instance().batch([this] {
        spec_.extendBoost();
        const int first = spec_.firstMessage;
        // packOf alone is not enough, since its table holds both families: with firstMessage 93,
        // message 91 is in the table but yields no pack here.
        const Pack* pack =
            buyIndex_ >= first && buyIndex_ < first + 3 ? packOf(buyIndex_) : nullptr;
        if (!pack) {
            return;
        }
        for (int i = 0; i < pack->count; ++i) {
            const Item& good = pack->goods[static_cast<std::size_t>(i)];
            ItemManager::addItemCount(good.kind, good.count);
        }
        // These five come on top of the dice in the table: message 90 credits 5 among its goods
        // and 5 more here.
        LayerAsiaJourney::addDice(kFollowUpDice);
    });
}

// Gives null before onEnter has opened the panel, so the result is tested before use.
engine::Node* LayerAsiaJourneyShopComplete::getSlot(int i) const {
    return panel_ ? panel_->getChildByName(getEncString(kSlotPrefixEntry) + std::to_string(i))
                  : nullptr;
}

void LayerAsiaJourneyShopComplete::onEnter() {
    PopupBase::onEnter();
    if (built_) {
        return;
    }
    built_ = true;
    playSound(kOpenSound);
    panel_ = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    setJourneyRow(journeyText(panel_, kTitleEntry), kTitleRow);
    engine::Node* ok = tagged(childByEntry(panel_, kOkEntry), 0);
    bindButton(ok);
    setTextById(textChild(ok), kOkMainRow);
    setJourneyRow(journeyText(panel_, kBodyEntry), spec_.bodyRow);
    for (int i = 0; i < kSlotCount; ++i) {
        if (engine::Node* slot = getSlot(i)) {
            slot->setScale(kSlotScale);
        }
    }
    const int first = spec_.firstMessage;
    const Pack* pack = buyIndex_ >= first && buyIndex_ < first + 3 ? packOf(buyIndex_) : nullptr;
    for (int i = 0; pack && i < pack->count; ++i) {
        const Item& good = pack->goods[static_cast<std::size_t>(i)];
        // Message 92 starts at slot 3, so its fourth good, the dice, lands in slot 6.
        engine::Node* slot = getSlot(pack->firstSlot + i);
        if (auto icon =
                slot ? ItemManager::createItemIconGlow(good.kind, good.count, 1, true) : nullptr) {
            slot->addChild(icon);
        }
    }
}

void LayerAsiaJourneyShopComplete::onButtonTouch(engine::Widget* button,
                                                 engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    engine::Node* parent = getParent();
    if (!closePopup(kCloseStart, kCloseEnd) || !parent) {
        return;
    }
    // The delay hangs on the parent, because this popup is removed at about the moment the
    // follow-up has to appear.
    runAfterDelay(
        parent,
        [parent] {
            parent->addChild(std::make_shared<LayerAsiaJourneyShopCompleteDice>(), 0,
                             LayerAsiaJourneyShopCompleteDice::kNodeName);
        },
        kRemoveDelay);
}
