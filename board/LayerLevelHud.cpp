/*
 * Builds the display shown during a level from a loaded layout and keeps its numbers, booster
 * buttons and settings button up to date. Nodes are looked up by string-table entry and handed to
 * helper items; a lookup that finds nothing yields null, and the code that uses the result tests
 * for it. The coin total is static, so it outlives a single display, while the tile count belongs
 * to the instance. The event counters and booster buttons are created during init, and the later
 * methods dereference them without a test, so init has to run first.
 */
#include "board/LayerLevelHud.h"

#include "board/LayerMahjongBoard.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/monkeyrun/ItemMonkeyRunTicket.h"
#include "events/minigames/wishwheel/ItemWishWheelTicket.h"
#include "events/offers/express/NodeExpressTicketCounter.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "merge/NodeMergeTicketCounter.h"
#include "scenes/LayerGuide.h"
#include "scenes/LayerSetting.h"

#include <algorithm>
#include <string>

namespace {

// These numbers are string-table entries, not tags: getEncString turns the first into the layout
// path and the following ones into node names.
constexpr int kRootEntry = 2934;
constexpr int kTopBarEntry = 1710;
constexpr int kBottomBarEntry = 2662;
constexpr int kCoinCounterEntry = 1195;
constexpr int kStarProgressEntry = 2940;
constexpr int kComboEntry = 2945;
constexpr int kTileCounterEntry = 203;
constexpr int kTileBackEntry = 2952;
constexpr int kTileIconEntry = 2953;
constexpr int kTileTextEntry = 2954;
constexpr int kCoinsPanelEntry = 666;
constexpr int kCoinsTextEntry = 965;
constexpr int kSettingEntry = 71;
constexpr int kUnlimitedEffectEntry = 588;
constexpr int kSettingTag = 1;
constexpr float kTallScreenTopY = 160.0f;
constexpr const char* kTileCounterFrame = "smtp/allocator/sealed/twen_operand.png";

// The bottom bar's slots and the booster each one fires, in binding order.
struct BoosterSlot {
    int entry;
    GameItem kind;
};
// Index i here becomes boosterButtons[i], and isFlashlightUsed reads index 0, so the flashlight
// has to stay first.
constexpr std::array<BoosterSlot, 4> kBoosterSlots{{
    {2941, GameItem::Flashlight},
    {2942, GameItem::Shuffle},
    {2943, GameItem::Hint},
    {2944, GameItem::Rocket},
}};

// The booster guides, in the order they are tried: the slot, the text row and its lines.
struct SpreadGuide {
    GameItem kind;
    int slotEntry;
    int textRow;
    int lines;
};
// The slot entries repeat those of kBoosterSlots; a slot changed in one table has to be changed in
// the other.
constexpr std::array<SpreadGuide, 4> kSpreadGuides{{
    {GameItem::Shuffle, 2942, 159, 2},
    {GameItem::Flashlight, 2941, 157, 4},
    {GameItem::Hint, 2943, 154, 2},
    {GameItem::Rocket, 2944, 156, 2},
}};

// The counters' column: magic pair, monkey run, merge, wish wheel, express.
constexpr std::array<int, 5> kCounterEntries{2946, 2947, 2948, 2949, 2950};
constexpr float kCounterX = 675.0f;
constexpr float kCounterFirstY = 160.0f;
constexpr float kCounterStepY = 80.0f;

// A null parent gives null, so lookups can be nested without a test at each step: a missing panel
// simply yields a missing text.
engine::Node* childOf(engine::Node* parent, int entry) {
    return parent ? parent->getChildByName(getEncString(entry)) : nullptr;
}

} // namespace

int LayerLevelHud::coinsCount = 0;

namespace {
// Initialising this constant is what registers the reset; its value is not read, hence
// maybe_unused.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerLevelHud::coinsCount = 0; });
} // namespace

std::shared_ptr<LayerLevelHud> LayerLevelHud::create() {
    auto hud = std::make_shared<LayerLevelHud>();
    if (!hud->init()) {
        return nullptr;
    }
    return hud;
}

LayerLevelHud::~LayerLevelHud() {
    // The language observer holds a raw this, so it has to be gone before the object is.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool LayerLevelHud::init() {
    level = LevelDataManager::getLevel();
    const std::string path = getEncString(kRootEntry);
    root = engine::loadLayout(path);
    if (!root) {
        // An empty node stands in for a layout that failed to load, so the rest of init can run
        // with lookups that find nothing.
        root = engine::Node::create();
    }
    addChild(root);
    if (auto timeline = engine::loadTimeline(path)) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 0, false);
    }
    engine::Node* topBar = childOf(root.get(), kTopBarEntry);
    if (topBar) {
        topBar->setPositionY(isTallScreen() ? kTallScreenTopY : 0.0f);
        topBar->setVisible(true);
    }
    engine::Node* bottomBar = childOf(root.get(), kBottomBarEntry);

    coinCounter = ItemCoins::create();
    coinCounter->bindNode(childOf(topBar, kCoinCounterEntry), topBar);
    starProgress = ItemLevelStarProgress::create();
    starProgress->bindNode(childOf(topBar, kStarProgressEntry), topBar);
    bindBoosterButtons(bottomBar);
    comboMeter = NodeComboMeter::create();
    // With no node for it, or no bottom bar at all, the meter becomes a direct child of this
    // layer.
    if (engine::Node* meter = childOf(bottomBar, kComboEntry)) {
        comboMeter->bindNode(meter, bottomBar);
    } else {
        addChild(comboMeter);
    }
    bindEventCounters();
    bindTileCounter(topBar);
    bindCoins(topBar);

    // The cast gives null both for a missing node and for one that is not a widget, so one test
    // covers both. The tag matters because onButtonTouch picks its action by it.
    if (auto* setting = dynamic_cast<engine::Widget*>(childOf(root.get(), kSettingEntry))) {
        setting->setTag(kSettingTag);
        setting->addTouchEventListener(
            [this](engine::Widget* w, engine::TouchEventType type) { onButtonTouch(w, type); });
    }
    engine::NotificationCenter::getInstance().addObserver(this, "update_language",
                                                          [this] { onLanguageChanged(); });
    // Comes last because it calls into the five counters, which must be created and bound by then.
    layoutEventCounters();
    return true;
}

void LayerLevelHud::bindBoosterButtons(engine::Node* bottomBar) {
    for (std::size_t i = 0; i < kBoosterSlots.size(); ++i) {
        boosterButtons[i] = NodeBoosterButton::create();
        engine::Node* slot = childOf(bottomBar, kBoosterSlots[i].entry);
        // Without its slot the button still holds its kind (and the flashlight its flag).
        boosterButtons[i]->bindNode(slot, slot ? bottomBar : this, kBoosterSlots[i].kind);
        if (!slot) {
            addChild(boosterButtons[i]);
        }
    }
}

// The five counters are created whether or not their nodes exist. The indices follow
// kCounterEntries, and getEventCounterNodes returns the same order, so a reordering has to be made
// in all of these places.
void LayerLevelHud::bindEventCounters() {
    magicPairCounter = ItemMagicPairTicket::create();
    monkeyRunCounter = ItemMonkeyRunTicket::create();
    mergeCounter = NodeMergeTicketCounter::create();
    wishWheelCounter = ItemWishWheelTicket::create();
    expressCounter = NodeExpressTicketCounter::create();
    engine::Node* r = root.get();
    magicPairCounter->bindNode(childOf(r, kCounterEntries[0]), this);
    monkeyRunCounter->bindNode(childOf(r, kCounterEntries[1]), this);
    mergeCounter->bindNode(childOf(r, kCounterEntries[2]), this);
    wishWheelCounter->bindNode(childOf(r, kCounterEntries[3]), this);
    expressCounter->bindNode(childOf(r, kCounterEntries[4]), this);
}

void LayerLevelHud::bindTileCounter(engine::Node* topBar) {
    engine::Node* counter = childOf(topBar, kTileCounterEntry);
    if (auto* back = dynamic_cast<engine::Sprite*>(childOf(counter, kTileBackEntry))) {
        back->setSpriteFrame(kTileCounterFrame);
        back->setVisible(true);
    }
    if (auto* icon = dynamic_cast<engine::Sprite*>(childOf(counter, kTileIconEntry))) {
        icon->setSpriteFrame(kTileCounterFrame);
    }
    // A borrowed pointer into the tree that root keeps. When it is null, setTileCount still stores
    // the number and just shows nothing.
    tileText = dynamic_cast<engine::Text*>(childOf(counter, kTileTextEntry));
}

// Reads saveData once, so that has to be settled before the display is created. A leftover total
// of 250 becomes 0 when saveData is empty and stays 250 when it is not; a negative total is raised
// to 0.
void LayerLevelHud::bindCoins(engine::Node* topBar) {
    coinsText =
        dynamic_cast<engine::Text*>(childOf(childOf(topBar, kCoinsPanelEntry), kCoinsTextEntry));
    // A new board starts the level's coins at 0; a resumed one keeps what it had won.
    coinsCount = LayerMahjongBoard::saveData.empty() ? 0 : std::max(coinsCount, 0);
    if (coinsText) {
        setTextFitted(coinsText, CsvTextTable::formatThousands(coinsCount));
    }
}

void LayerLevelHud::setTileCount(int n) {
    tileCount = std::max(n, 0);
    if (tileText) {
        tileText->setString(std::to_string(tileCount));
    }
}

void LayerLevelHud::addCoins(int n) {
    // The sum is made in 64 bits so that it cannot overflow before it is clamped: 2147483600 + 100
    // ends at 2147483647, and 30 with n = -50 ends at 0.
    coinsCount = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(coinsCount) + n, 0, INT32_MAX));
    if (coinsText) {
        coinsText->setString(CsvTextTable::formatThousands(coinsCount));
    }
}

std::array<engine::Node*, 5> LayerLevelHud::getEventCounterNodes() const {
    return {magicPairCounter->getCounterNode(), monkeyRunCounter->getCounterNode(),
            mergeCounter->getCounterNode(), wishWheelCounter->getCounterNode(),
            expressCounter->getCounterNode()};
}

void LayerLevelHud::layoutEventCounters() {
    // Visibility is refreshed before the loop because the loop reads isVisible to decide who gets
    // a place.
    magicPairCounter->updateVisible();
    mergeCounter->refreshSeasonVisibility();
    wishWheelCounter->updateVisible();
    expressCounter->refreshVisibility();
    int placed = 0;
    for (engine::Node* node : getEventCounterNodes()) {
        if (!node || !node->isVisible()) {
            continue;
        }
        // Only visible counters advance the place, so the column has no gaps. If just merge and
        // express show, merge stands at y 160 and express at 240.
        node->setPosition(kCounterX, kCounterFirstY + kCounterStepY * static_cast<float>(placed));
        ++placed;
    }
}

// The loop does not stop at the first hit: each booster with an active unlimited period gets its
// own call, in table order. If the guide layer is gone, lock gives null and no guide is shown.
void LayerLevelHud::tryShowSpreadGuide() {
    auto guide = LayerGuide::instance.lock();
    for (const SpreadGuide& g : kSpreadGuides) {
        if (!ItemManager::isUnlimitedActive(g.kind)) {
            continue;
        }
        engine::Node* slot = childOf(childOf(root.get(), kBottomBarEntry), g.slotEntry);
        engine::Node* effect = childOf(slot, kUnlimitedEffectEntry);
        // The unlimited effect is hidden only for the duration of the guide call, so the slot is
        // handed over without it, and it is switched on again straight after.
        if (effect) {
            effect->setVisible(false);
        }
        if (guide && slot) {
            guide->showBottomGuide(slot, g.textRow, g.lines);
        }
        if (effect) {
            effect->setVisible(true);
        }
    }
}

void LayerLevelHud::onButtonTouch(engine::Widget* widget, engine::TouchEventType type) {
    if (!widget || type == engine::TouchEventType::Moved) {
        return;
    }
    if (type == engine::TouchEventType::Began) {
        widget->setScale(0.9f);
        widget->setColor({180, 180, 180});
        return;
    }
    // Reached by any type other than Began and Moved, so the button gets its size and colour back
    // even when the touch does not end in a press. Only Ended goes on to act.
    widget->setScale(1.0f);
    widget->setColor(engine::Color3B::white());
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound("qx_pol_moment");
    if (widget->getTag() == kSettingTag && getParent()) {
        // The static type is set before create so that the new popup can already see it while it
        // is being built. The popup goes to the parent, not into this display.
        LayerSetting::type = LayerSetting::kInLevel;
        getParent()->addChild(LayerSetting::create(), 0, LayerSetting::kNodeName);
    }
}

void LayerLevelHud::flyTickets(TicketEvent event, engine::Vec2 from, int count) {
    // An event without a case here does nothing, and getTickets reports 0 for it.
    switch (event) {
    case kTicketMerge:
        mergeCounter->flyTickets(from, count);
        return;
    case kTicketMagicPair:
        magicPairCounter->flyTickets(from, count);
        return;
    case kTicketWishWheel:
        wishWheelCounter->flyTickets(from, count);
        return;
    case kTicketExpress:
        expressCounter->flyTickets(from, count);
        return;
    }
}

int LayerLevelHud::getTickets(TicketEvent event) const {
    // The counts are statics of the counter classes, not state of this display; the win popup
    // reads and clears the merge count the same way.
    switch (event) {
    case kTicketMerge:
        return NodeMergeTicketCounter::count;
    case kTicketMagicPair:
        return ItemMagicPairTicket::count;
    case kTicketWishWheel:
        return ItemWishWheelTicket::count;
    case kTicketExpress:
        return NodeExpressTicketCounter::count;
    }
    return 0;
}

bool LayerLevelHud::isFlashlightUsed() const {
    // The button's enabled flag doubles as the record of use, which is why the flashlight is bound
    // to its kind even when its slot is missing.
    return !boosterButtons[0]->isEnabledFlag();
}

NodeBoosterButton* LayerLevelHud::getBoosterButton(GameItem kind) const {
    // Expects bindBoosterButtons to have filled all four places. The result stays owned by the
    // array, and a kind that is not among the four gives null.
    for (const auto& button : boosterButtons) {
        if (button->getKind() == kind) {
            return button.get();
        }
    }
    return nullptr;
}
