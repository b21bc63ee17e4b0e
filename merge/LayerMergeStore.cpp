/*
 * Runs the merge store popup: it looks up the layout's nodes once, tags the buttons, and then
 * routes every touch by tag. A tick each second rewrites the chest count and the offer countdown,
 * and that same read starts a new offer period when one is due. Paid packs are handed to the
 * platform as numbered messages, while the chest is bought here with coins. Its spend and its
 * pending credit are stored before the flight begins, so the animation only shows what is already
 * recorded.
 */
#include "merge/LayerMergeStore.h"

#include "merge/ItemBlueChest.h"
#include "merge/ItemMergeChestTip.h"
#include "merge/MergeStorageRules.h"
#include "merge/SceneMerge.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3074;
constexpr int kChestPictureEntry = 3100;
constexpr int kTipBubbleEntry = 3101;
constexpr int kPanelEntry = 1;
constexpr int kCounterHolderEntry = 3078;
constexpr int kOfferGroupEntry = 3079;
constexpr int kPackGroupEntry = 3080;
constexpr int kChestCardEntry = 3082;
constexpr int kPackCardEntries[2] = {3084, 3086};
constexpr int kCountdownEntry = 3089;
constexpr int kCounterGroupEntry = 3090;
constexpr int kOfferOnEntry = 3094;
constexpr int kOfferOffEntry = 3095;
constexpr int kCloseEntry = 213;
constexpr int kBuyEntry = 331;
constexpr int kTipHolderEntry = 108;
constexpr int kCoinPanelEntry = 2;
constexpr int kButtonEntry = 74;
constexpr int kChestCountEntry = 69;

constexpr int kOpenEnd = 65;
constexpr float kTallCounterRaise = 160.0f;
// Added to a product number to form the platform message: product 23 is sent as 73 and the offer's
// 25 as 75.
constexpr int kBuyMessageBase = 50;
constexpr int kOfferProduct = 25;
// The tip buttons carry tags 4 to 6, so their texts are rows 417 to 419.
constexpr int kTipRowBase = 413;

constexpr float kChestStartScale = 0.5f;
constexpr engine::Vec2 kChestTarget{14.0f, 60.0f};
constexpr float kJumpSeconds = 1.25f;
constexpr float kJumpHeight = 200.0f;
constexpr engine::Vec2 kTipPosition{0.0f, 175.0f};

engine::Widget* widgetByEntry(engine::Node* parent, int entry) {
    return dynamic_cast<engine::Widget*>(childByEntry(parent, entry));
}

} // namespace

// Climbs from node itself through its parents and stops at the first SceneMerge. A null node gives
// null, as the loop never runs.
engine::Node* mergeRootOf(engine::Node* node) {
    engine::Node* top = node;
    for (engine::Node* n = node; n; n = n->getParent()) {
        if (dynamic_cast<SceneMerge*>(n)) {
            return n;
        }
        top = n;
    }
    return top;
}

std::shared_ptr<LayerMergeStore> LayerMergeStore::create() {
    auto store = std::make_shared<LayerMergeStore>();
    return store->init() ? store : nullptr;
}

LayerMergeStore* LayerMergeStore::open(engine::Node* mergeRoot) {
    return addTo<LayerMergeStore>(mergeRoot, 0, kNodeName);
}

LayerMergeStore::~LayerMergeStore() = default;

// More than a getter: when the clock asks for a restart, the end of the new offer, now plus
// kMergeOfferSeconds, is stored under kOfferKey. Since refreshView calls this every second, an
// open store starts the next period by itself.
int LayerMergeStore::getLeftTime() {
    const int now = nowSeconds();
    const MergeOfferClock clock = mergeOfferClock(getStoredInt(kOfferKey, 0), now);
    if (clock.restart) {
        setStoredInt(kOfferKey, now + kMergeOfferSeconds);
    }
    return clock.left;
}

bool LayerMergeStore::init() {
    engine::Node* root = openMergeLayout(kLayoutEntry, kTapSound, kOpenEnd);
    if (!root) {
        return false;
    }
    bindNodes(root);
    // The counter is raised once here, relative to its layout position; repeating this would lift
    // it again.
    if (isTallScreen()) {
        if (engine::Node* counter =
                childByEntry(childByEntry(root, kCounterHolderEntry), kCounterGroupEntry)) {
            counter->setPositionY(counter->getPositionY() + kTallCounterRaise);
        }
    }
    // Fills the texts right away, as the first tick comes only after a second.
    refreshView();
    schedule([this](float dt) { onTick(dt); }, 1.0f, "merge_store_tick");
    return true;
}

// Fills the node fields that the other methods use. A node missing from the layout leaves its
// field null, which is why later code tests fields such as offerButton and chestCountText before
// using them.
void LayerMergeStore::bindNodes(engine::Node* root) {
    engine::Node* panel = childByEntry(root, kPanelEntry);
    engine::Node* offer = childByEntry(panel, kOfferGroupEntry);
    engine::Node* packs = childByEntry(panel, kPackGroupEntry);
    closeButton = widgetByEntry(offer, kCloseEntry);
    offerButton = widgetByEntry(offer, kBuyEntry);
    countdownText = textChild(childByEntry(offer, kCountdownEntry));
    offerOnNode = childByEntry(offer, kOfferOnEntry);
    offerOffNode = childByEntry(offer, kOfferOffEntry);
    chestCard = childByEntry(packs, kChestCardEntry);
    // kBuyEntry names the buy button on the chest card, the pack cards and the offer alike, so the
    // search has to start from the right parent.
    chestButton = widgetByEntry(chestCard, kBuyEntry);
    for (int i = 0; i < 2; ++i) {
        packButtons[i] = widgetByEntry(childByEntry(packs, kPackCardEntries[i]), kBuyEntry);
    }
    for (int n = 1; n <= 3; ++n) {
        // The three tip holders share one name followed by 1, 2 or 3, while tipButtons counts from
        // 0. packs is tested because getChildByName is called on it directly.
        engine::Node* holder =
            packs ? packs->getChildByName(getEncString(kTipHolderEntry) + std::to_string(n))
                  : nullptr;
        engine::Node* path = childByEntry(childByEntry(holder, kCoinPanelEntry), kPanelEntry);
        tipButtons[n - 1] = widgetByEntry(path, kButtonEntry);
    }
    chestCountText = dynamic_cast<engine::Text*>(
        childByEntry(childByEntry(childByEntry(root, kCounterHolderEntry), kCounterGroupEntry),
                     kChestCountEntry));

    // Copies the pointers, so it must come after all lookups above. The tag given here is the only
    // thing onButtonTouch goes by.
    const std::pair<engine::Widget*, int> buttons[] = {
        {closeButton, kCloseTag},       {chestButton, kChestTag},    {packButtons[0], kPackTags[0]},
        {packButtons[1], kPackTags[1]}, {offerButton, kOfferTag},    {tipButtons[0], kTipTags[0]},
        {tipButtons[1], kTipTags[1]},   {tipButtons[2], kTipTags[2]}};
    for (const auto& [button, tag] : buttons) {
        bindButton(tagged(button, tag));
    }
}

void LayerMergeStore::onTick(float) {
    refreshView();
}

// Safe to repeat: it changes only texts and visibility. The offer's button and its "on" node show
// while seconds are left, and the "off" node takes their place at 0.
void LayerMergeStore::refreshView() {
    setTextFitted(chestCountText, "x" + std::to_string(ItemBlueChest::chestCount(0)));
    const int left = getLeftTime();
    setTextFitted(countdownText, formatCountdown(left));
    if (offerOnNode) {
        offerOnNode->setVisible(left > 0);
    }
    if (offerButton) {
        offerButton->setVisible(left > 0);
    }
    if (offerOffNode) {
        offerOffNode->setVisible(left == 0);
    }
}

void LayerMergeStore::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        closeWithTapSound();
    } else if (tag == kChestTag) {
        buyChest();
    } else if (tag == kPackTags[0] || tag == kPackTags[1]) {
        playSound(kClickSound);
        // The tag's distance from the first pack tag picks the product: tag 3 gives index 1,
        // product 24 and message 74. This needs the pack tags to be consecutive.
        sendPlatformMessage(kBuyMessageBase + kPackProducts[tag - kPackTags[0]]);
    } else if (tag == kOfferTag) {
        playSound(kClickSound);
        sendPlatformMessage(kBuyMessageBase + kOfferProduct);
    } else if (tag >= kTipTags[0] && tag <= kTipTags[2]) {
        // Relies on the tip tags being an unbroken range; the tag later selects the text.
        showTip(button);
    }
}

void LayerMergeStore::buyChest() {
    playSound(kClickSound);
    // Checked before anything is stored: with 3999 coins the coin store is asked for and nothing
    // is spent, while exactly 4000 is enough.
    if (ItemCoins::getCoins() < kChestPrice) {
        engine::NotificationCenter::getInstance().post("show_coins_store");
        return;
    }
    playSound("qx_fir_offer");
    std::shared_ptr<FlyCredit> credit;
    // The spend and the chest in flight are stored together: the flight only shows the chest,
    // and a store closed (or a process killed) before it lands still pays it.
    engine::KeyValueStore::instance().batch([&] {
        ItemCoins::addCoins(-kChestPrice);
        credit = FlyCredit::create(ItemBlueChest::kPendingChestsKey, 1);
    });
    std::shared_ptr<engine::Node> picture = engine::loadLayout(getEncString(kChestPictureEntry));
    if (!picture) {
        // A plain node stands in for a missing picture, so the credit still has a parent and the
        // flight still reaches its callback.
        picture = engine::Node::create();
    }
    engine::Node* card = chestCard ? chestCard : this;
    card->addChild(picture);
    // The picture keeps the credit alive after this method's shared pointer is gone; flyChest uses
    // it through a plain pointer.
    picture->addChild(credit);
    // One chest at a time: the button waits for the landing.
    if (chestButton) {
        chestButton->setEnabled(false);
    }
    flyChest(picture.get(), credit.get());
}

// Expects picture to have a parent already, as the flight is worked out in that parent's space.
void LayerMergeStore::flyChest(engine::Node* picture, FlyCredit* credit) {
    engine::Node* card = picture->getParent();
    picture->setPosition({0.0f, 0.0f});
    picture->setScale(kChestStartScale);
    engine::Vec2 target = kChestTarget;
    if (chestCountText) {
        // kChestTarget is an offset in the counter text's space, so it goes through world space
        // into the card's. Without a counter it is used as a point on the card.
        target = card->convertToNodeSpace(chestCountText->convertToWorldSpace(kChestTarget));
    }
    // Shrinking takes 0.8 + 0.45 = 1.25 seconds, the length of the jump, so both parts of the
    // spawn end together.
    picture->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::JumpTo::create(kJumpSeconds, target, kJumpHeight, 1),
                              engine::Sequence::create(engine::ScaleTo::create(0.8f, 0.4f),
                                                       engine::ScaleTo::create(0.45f, 0.1f))),
        engine::CallFunc::create([this, credit] {
            // The payment comes before refreshView, so the count is read after the chest has
            // landed. RemoveSelf is last in the sequence because the credit is a child of the
            // picture and must exist until then.
            credit->payRest();
            if (chestButton) {
                chestButton->setEnabled(true);
            }
            refreshView();
        }),
        engine::RemoveSelf::create()));
}

void LayerMergeStore::showTip(engine::Widget* button) {
    playSound(kClickSound);
    engine::Node* parent = button->getParent();
    if (!parent) {
        return;
    }
    const std::string name = getEncString(kTipBubbleEntry);
    // The bubble is kept by name under the button's parent, so each holder gets its own and a
    // second tap reuses it instead of stacking another.
    auto* tip = dynamic_cast<ItemMergeChestTip*>(parent->getChildByName(name));
    if (!tip) {
        std::shared_ptr<ItemMergeChestTip> created = ItemMergeChestTip::create();
        if (!created) {
            return;
        }
        created->setPosition(kTipPosition);
        parent->addChild(created, 0, name);
        tip = created.get();
    }
    // The text is set on every tap, for a new bubble and a reused one alike.
    tip->showTip(getStringById(kTipRowBase + button->getTag()));
}
