/*
 * Runs the treasure express: tickets pay for spins, a marker lands on a ring slot, the landing
 * fills a wagon, and a full train can be bought or sent off for a new one. The rule functions turn
 * the stored number list into an ExpressState and decide without touching the store. A spin passes
 * through spin, stepMarker and land, with spinning_ set until the won icon arrives. Changes load,
 * edit and save the whole list, so a copy held across a delay would undo what was stored
 * meanwhile. The screen redraws from the stored state.
 */
#include "events/offers/express/LayerTreasureExpress.h"

// [SECTION] index
//   rules       the stored config read safely, the spin's landing, the new train, the ticket bar
//   state       reset, the time window, tickets, the bought load's credit
//   screen      building, redraw, buttons, the marker's run and landing, the train change

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/express/LayerSaleTreasureExpressHelp.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

// [SECTION] rules

namespace {

bool isCoinSlot(int slot) {
    return slot == kExpressCoinSlotLarge || slot == kExpressCoinSlotSmall;
}

bool isRingSlot(int slot) {
    return slot >= 0 && slot < kExpressSlots;
}

// The offset that lands on slot 2 (coin 0) or slot 8 (coin 1) from ring position p.
int coinSlotOffset(int p, int coin) {
    return 6 * coin - p + 13;
}

} // namespace

// Index 0 holds the tickets, 1 the free trains, 2 the marker's slot, 3 the filled wagons, 4
// onwards each wagon's slot and 8 the run counter. A list that is too short reads as zeros, and
// tickets, ring and filled are forced into range. Wagon slots are passed on as stored;
// expressSlotReward deals with a bad one.
ExpressState expressStateOf(const std::vector<int>& configs) {
    auto at = [&](std::size_t i) { return i < configs.size() ? configs[i] : 0; };
    ExpressState state;
    state.tickets = std::max(at(0), 0);
    state.freeTrains = at(1);
    state.ring = isRingSlot(at(2)) ? at(2) : 0;
    state.filled = std::clamp(at(3), 0, kExpressWagons);
    for (std::size_t i = 0; i < state.wagons.size(); ++i) {
        state.wagons[i] = at(4 + i);
    }
    state.run = at(8);
    return state;
}

// Only the first count wagons are looked at, because later ones may still hold slots from an
// earlier train.
bool expressWagonsHoldCoins(const ExpressState& state, int count) {
    const int n = std::clamp(count, 0, kExpressWagons);
    return std::any_of(state.wagons.begin(), state.wagons.begin() + n, isCoinSlot);
}

// Steers the spin towards coins. With two wagons filled and no coins among them, 50 of the 100
// steer values force a coin slot; with three filled and still none, the coin slot is certain. A
// fourth wagon filled this way therefore always completes a train with at least one coin load.
// Otherwise the ring draw stands.
int expressSpinOffset(const ExpressState& state, ExpressDraws draws) {
    const int p = state.ring;
    if (state.filled == 2 && !expressWagonsHoldCoins(state, 2) && draws.steer <= 49) {
        return coinSlotOffset(p, draws.coin);
    }
    if (state.filled == 3 && !expressWagonsHoldCoins(state, 3)) {
        return coinSlotOffset(p, draws.coin);
    }
    return draws.ring;
}

int expressLandingSlot(int from, int moves) {
    const int slot = (from + moves) % kExpressSlots;
    // The remainder keeps the sign of a negative sum, so it is lifted back into the ring: on 12
    // slots, -2 becomes 10.
    return slot < 0 ? slot + kExpressSlots : slot;
}

ExpressNewTrain expressNewTrainRule(int freeTrains, int coins) {
    // A free train is used up before coins are asked for. Coins must exceed the price: a balance
    // equal to it still gives NeedsCoins.
    if (freeTrains > 0) {
        return ExpressNewTrain::Free;
    }
    return coins > kExpressTrainCoins ? ExpressNewTrain::Paid : ExpressNewTrain::NeedsCoins;
}

Item expressSlotReward(int slot, int run) {
    // A slot outside the ring yields a count of 0, which the callers read as no load.
    if (!isRingSlot(slot)) {
        return {GameItem::Shuffle, 0};
    }
    const auto index = static_cast<std::size_t>(slot);
    // Odd and even runs pay from different amount tables. Testing against 0 rather than 1 also
    // counts a negative odd run as odd.
    const bool odd = run % 2 != 0;
    return {LayerTreasureExpress::rewardItems[index],
            odd ? LayerTreasureExpress::rewardCount1[index]
                : LayerTreasureExpress::rewardCount0[index]};
}

// Plans the bar's move from the old ticket count to the new one. Its percent is the remainder
// towards the next spin, so it either grows straight on or fills to 100 and starts again from 0.
ExpressTicketBar expressTicketBar(int stored, int won) {
    ExpressTicketBar bar{};
    bar.before = std::max(stored, 0);
    // The sum is taken in 64 bits, so a large win stops at INT_MAX instead of overflowing.
    const long long sum = static_cast<long long>(bar.before) + won;
    bar.after = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
    bar.fromPercent = static_cast<float>(bar.before % kExpressSpinCost) * 10.0f;
    bar.toPercent = static_cast<float>(bar.after % kExpressSpinCost) * 10.0f;
    // A level without tickets leaves the bar where it stands.
    bar.moves = won > 0;
    // From 10 tickets on the bar always laps, even if it ends further right: 3 plus 12 goes from
    // 30 to 50 percent by way of 100.
    bar.laps = bar.moves && !(won <= 9 && bar.toPercent > bar.fromPercent);
    if (!bar.moves) {
        return bar;
    }
    if (!bar.laps) {
        bar.firstSeconds = 1.0f;
        return bar;
    }
    // The two parts share one second by length. With a spin cost of 10, 7 tickets plus 5 go from
    // 70 to 20 percent: 30 of 50 points take 0.6 seconds and the other 20 take 0.4.
    const float whole = 100.0f - bar.fromPercent + bar.toPercent;
    bar.firstSeconds = (100.0f - bar.fromPercent) / whole;
    bar.secondSeconds = bar.toPercent / whole;
    return bar;
}

// [SECTION] state

int LayerTreasureExpress::endTime = -1;

namespace {

// The constant exists for its initialiser, which registers the reset of endTime to -1 while the
// program's statics are set up.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerTreasureExpress::endTime = -1; });

std::vector<int> loadExpressConfigs() {
    return ::loadConfigs(LayerTreasureExpress::kConfigKey, LayerTreasureExpress::kConfigCount);
}

void saveExpressConfigs(const std::vector<int>& configs) {
    ::saveConfigs(LayerTreasureExpress::kConfigKey, configs);
}

} // namespace

int LayerTreasureExpress::getLeftTime() {
    return eventLeftTime(endTime, "treasure_express_endtime", kRunLength);
}

// A new run starts with the tickets for one spin, one free train, the marker on the small coin
// slot and no wagons filled.
void LayerTreasureExpress::reset() {
    const std::vector<int> old = loadExpressConfigs();
    std::vector<int> configs(kConfigCount, 0);
    configs[0] = kExpressSpinCost;
    configs[1] = 1;
    configs[2] = kExpressCoinSlotSmall;
    // The run counter is the one value carried over. Raising it by one flips its parity, and with
    // it the reward amounts, the price shown and the purchase message.
    configs[8] = old[8] + 1;
    saveExpressConfigs(configs);
}

ExpressState LayerTreasureExpress::getState() {
    return expressStateOf(loadExpressConfigs());
}

// A negative n takes tickets away, but the stored count stops at 0. An open screen shows the
// change only at its next redraw.
void LayerTreasureExpress::addTickets(int n) {
    std::vector<int> configs = loadExpressConfigs();
    const long long sum = static_cast<long long>(configs[0]) + n;
    configs[0] = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
    saveExpressConfigs(configs);
}

// Gives the stored slot even if the wagon is not filled at present; an index outside the train
// gives -1, which expressSlotReward turns into a count of 0.
int LayerTreasureExpress::getWagonSlot(int i) {
    const ExpressState state = getState();
    return i >= 0 && i < kExpressWagons ? state.wagons[static_cast<std::size_t>(i)] : -1;
}

int LayerTreasureExpress::getRewardCount(int slot) {
    return expressSlotReward(slot, getRunCounter()).count;
}

// Credits the wagons' loads and marks the train empty within one store batch, then returns what
// was credited for the popup to show. Amounts follow the run stored at that moment.
std::vector<LayerTreasureExpress::WagonLoad> LayerTreasureExpress::creditTrainLoad() {
    std::vector<WagonLoad> load;
    engine::KeyValueStore::instance().batch([&] {
        std::vector<int> configs = loadExpressConfigs();
        const ExpressState state = expressStateOf(configs);
        for (int wagon = 0; wagon < kExpressWagons; ++wagon) {
            const Item reward =
                expressSlotReward(state.wagons[static_cast<std::size_t>(wagon)], state.run);
            if (reward.count <= 0) {
                continue;
            }
            ItemManager::addItemCount(reward.kind, reward.count);
            load.push_back({wagon, reward});
        }
        // Only the filled count is cleared. The wagon slots stay stored, which is why redraw
        // checks that count before it shows a load.
        configs[3] = 0;
        saveExpressConfigs(configs);
    });
    return load;
}

// [SECTION] screen

namespace {

constexpr int kLayoutEntry = 3530;
constexpr int kMarkerLayoutEntry = 3793;
constexpr int kTrainLayoutEntry = 3794;
// The marker flashes over frames 2 to 10 at each move; the train stands on frame 0 and its wheels
// turn over frames 60 to 140 while it drives.
constexpr int kMarkerStepStart = 2;
constexpr int kMarkerStepEnd = 10;
constexpr int kTrainStandFrame = 0;
constexpr int kTrainRunStart = 60;
constexpr int kTrainRunEnd = 140;
constexpr const char* kTable = "display_treasure_express.csv";
constexpr int kOpenEnd = 35;
constexpr int kCloseStart = 73;
constexpr int kCloseEnd = 100;
constexpr float kCloseRemoveDelay = 0.45f;
constexpr int kTitleRow = 0;
constexpr int kSpinRow = 3;
constexpr int kFullRow = 9;
constexpr int kFreeCaptionRow = 11;
constexpr int kTicketsRow = 12;
constexpr int kFullTrainRow = 14;
constexpr int kFewTicketsRow = 15;
constexpr float kPopSeconds = 0.33f;
constexpr float kTipSeconds = 1.5f;
constexpr float kIconScale = 0.6f;
constexpr float kIconFlySeconds = 0.8f;
constexpr float kTrainOut = -300.0f;
constexpr float kTrainIn = 1300.0f;
constexpr float kTrainHome = 318.0f;
constexpr float kTrainDriveSeconds = 2.0f;
constexpr float kTrainWaitSeconds = 0.5f;
constexpr float kStepSeconds = 0.025f;
constexpr int kBaseMoves = 24;

engine::Text* textNamed(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName<engine::Text>(name) : nullptr;
}

std::string tableText(int row) {
    return CsvTextTable::getString(kTable, row);
}

std::string ticketsLabel(int tickets) {
    return tableText(kTicketsRow) + std::to_string(tickets) + "/" +
           std::to_string(kExpressSpinCost);
}

std::string slotAmountText(int amount) {
    // Up to 100 the amount gets an X, as in X2; from 101 on it is written with thousands
    // formatting.
    return amount < 101 ? "X" + std::to_string(amount) : CsvTextTable::formatThousands(amount);
}

void popIn(engine::Node* node, bool hideAfter) {
    if (!node) {
        return;
    }
    node->stopAllActions();
    node->setVisible(false);
    node->setScale(0.0f);
    engine::Sequence::Actions steps{
        engine::Show::create(),
        engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, 1.0f), 0.0f),
        engine::DelayTime::create(kTipSeconds)};
    if (hideAfter) {
        steps.push_back(
            engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, 0.0f), 0.0f));
        steps.push_back(engine::Hide::create());
    }
    node->runAction(engine::Sequence::create(steps));
}

} // namespace

void LayerTreasureExpress::onEnter() {
    PopupBase::onEnter();
    // The layer can enter the scene more than once, but is built once. built_ must be set before
    // setUp, because setUp ends in redraw, which does nothing while it is false.
    if (!built_) {
        built_ = true;
        setUp();
    }
}

void LayerTreasureExpress::setUp() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    // The position in this list becomes the button's tag and its index in buttons_, so the order
    // must match the tag constants used in onButtonTouch.
    const char* names[] = {"btn_close", "btn_spin", "btn_buy", "btn_new_train", "btn_help"};
    for (std::size_t tag = 0; tag < buttons_.size(); ++tag) {
        engine::Node* node = tagged(panel->getChildByName(names[tag]), static_cast<int>(tag));
        bindButton(node);
        buttons_[tag] = dynamic_cast<engine::Widget*>(node);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i] = panel->getChildByName("slot_" + std::to_string(i));
    }
    marker_ = panel->getChildByName("marker");
    train_ = panel->getChildByName("train");
    markerTimeline_ = runLayoutTimeline(marker_, kMarkerLayoutEntry);
    trainTimeline_ = runLayoutTimeline(train_, kTrainLayoutEntry, kTrainStandFrame);
    for (std::size_t i = 0; i < wagons_.size(); ++i) {
        // Wagons are children of the train and so move with it; without a train node they all stay
        // null.
        wagons_[i] = train_ ? train_->getChildByName("wagon_" + std::to_string(i)) : nullptr;
    }
    fullPanel_ = panel->getChildByName("full_panel");
    tip_ = panel->getChildByName("tip");
    if (tip_) {
        tip_->setVisible(false);
    }
    engine::Text* title = textNamed(panel, "title");
    setTextFitted(title, tableText(kTitleRow));
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    setTextFitted(textChild(buttons_[kSpinTag]), tableText(kSpinRow));
    setTextLines(textChild(fullPanel_), tableText(kFullRow), 3);
    setTextFitted(textNamed(buttons_[kNewTrainTag], "free_caption"), tableText(kFreeCaptionRow));
    if (engine::Widget* spinButton = buttons_[kSpinTag]) {
        // The button swaps between slightly narrow and tall and slightly wide and low, half a
        // second each way, for as long as it exists.
        spinButton->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.98f, 1.02f),
                                     engine::ScaleTo::create(0.5f, 1.02f, 0.98f))));
    }
    const int run = getRunCounter();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        setTextFitted(textChild(slots_[i]),
                      slotAmountText(expressSlotReward(static_cast<int>(i), run).count));
    }
    redraw();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kRemoveDelay), engine::CallFunc::create([this] {
            // The guide is held weakly and may be gone when the delay ends, so it is locked only
            // then.
            if (auto guide = LayerGuide::instance.lock()) {
                guide->tryShowTreasureExpressGuide2(buttons_[kSpinTag]);
            }
        })));
}

// Gives null for a slot outside the ring and for one the layout lacks; callers check for it.
engine::Node* LayerTreasureExpress::slotNode(int slot) const {
    return isRingSlot(slot) ? slots_[static_cast<std::size_t>(slot)] : nullptr;
}

void LayerTreasureExpress::setButtonsEnabled(std::initializer_list<int> tags, bool enabled) {
    for (int tag : tags) {
        if (engine::Widget* button = buttons_[static_cast<std::size_t>(tag)]) {
            button->setEnabled(enabled);
        }
    }
}

void LayerTreasureExpress::refreshView() {
    ++refreshCount;
    redraw();
}

// Brings the screen in line with the stored state. It can be called at any time, even before the
// layer is built, and running it twice gives the same picture.
void LayerTreasureExpress::redraw() {
    if (!built_) {
        return;
    }
    const ExpressState state = getState();
    engine::Node* panel = getRoot() ? getRoot()->getChildByName("panel") : nullptr;
    setTextFitted(textNamed(panel, "tickets"), ticketsLabel(state.tickets));
    setTextFitted(textNamed(panel, "tickets_small"), "x" + std::to_string(state.tickets));
    // During a spin the marker belongs to stepMarker; placing it here would throw it back to the
    // slot stored before the spin.
    if (engine::Node* slot = slotNode(state.ring); slot && marker_ && !spinning_) {
        marker_->setPosition(slot->getPosition());
    }
    const bool full = state.filled >= kExpressWagons;
    // Buying and changing the train need a full train, spinning needs one with room, so these
    // buttons are never on together.
    setButtonsEnabled({kBuyTag, kNewTrainTag}, full);
    setButtonsEnabled({kSpinTag}, !full && !spinning_);
    if (engine::Widget* newTrain = buttons_[kNewTrainTag]) {
        if (engine::Node* coins = newTrain->getChildByName("coin_caption")) {
            coins->setVisible(state.freeTrains < 1);
        }
        if (engine::Node* free = newTrain->getChildByName("free_caption")) {
            free->setVisible(state.freeTrains > 0);
        }
        if (engine::Text* counter = textNamed(newTrain, "free_count")) {
            counter->setVisible(state.freeTrains > 0);
            counter->setString(std::to_string(state.freeTrains) + "/1");
        }
    }
    for (std::size_t i = 0; i < wagons_.size(); ++i) {
        engine::Node* wagon = wagons_[i];
        if (!wagon) {
            continue;
        }
        // The old icon goes first, or each redraw would stack another one on the wagon.
        wagon->removeChildByName("icon");
        engine::Text* text = textChild(wagon);
        const Item reward = expressSlotReward(state.wagons[i], state.run);
        // Both tests count: an emptied train keeps its old slots, and a bad slot has no reward.
        const bool loaded = static_cast<int>(i) < state.filled && reward.count > 0;
        if (text) {
            text->setVisible(loaded);
        }
        if (!loaded) {
            continue;
        }
        if (auto icon = ItemManager::createItemIcon(reward.kind, reward.count, 0, false)) {
            // The wagon has its own amount text, so the icon's is hidden to avoid showing the
            // number twice.
            if (engine::Text* own = textChild(icon.get())) {
                own->setVisible(false);
            }
            icon->setScale(kIconScale);
            wagon->addChild(icon, 0, "icon");
        }
        setTextFitted(text, isCoinSlot(state.wagons[i])
                                ? CsvTextTable::formatThousands(reward.count)
                                : "x" + std::to_string(reward.count));
    }
    setTextFitted(textChild(buttons_[kBuyTag]), state.run % 2 != 0 ? "US$6.99" : "US$2.99");
    if (fullPanel_) {
        if (!full) {
            fullPanel_->stopAllActions();
            fullPanel_->setScale(0.0f);
        } else if (!fullPanel_->isVisible() || fullPanel_->getScale() <= 0.0f) {
            popFullPanel();
        }
    }
}

void LayerTreasureExpress::popFullPanel() {
    popIn(fullPanel_, false);
}

void LayerTreasureExpress::showTip(int row) {
    setTextLines(textChild(tip_), tableText(row), 3);
    popIn(tip_, true);
}

void LayerTreasureExpress::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    switch (button->getTag()) {
    case kCloseTag:
        // Closing waits for the spin to end, since the landing that stores the wagon runs as an
        // action of this layer.
        if (!spinning_) {
            closePopup(kCloseStart, kCloseEnd, true, kCloseRemoveDelay);
        }
        break;
    case kSpinTag:
        playSound(kClickSound);
        spin();
        break;
    case kBuyTag:
        playSound(kClickSound);
        // The tap only sends the purchase message for the run's parity. The load is credited by
        // creditTrainLoad when the purchase-complete popup is created.
        if (getFilledWagons() >= kExpressWagons) {
            sendPlatformMessage(getRunCounter() % 2 != 0 ? kOddBuyMessage : kEvenBuyMessage);
        }
        break;
    case kNewTrainTag:
        if (getFilledWagons() >= kExpressWagons) {
            sendNewTrain();
        }
        break;
    case kHelpTag:
        playSound(kClickSound);
        if (engine::Node* parent = getParent()) {
            parent->addChild(LayerSaleTreasureExpressHelp::create(), 0,
                             "LayerSaleTreasureExpressHelp");
        }
        break;
    default:
        break;
    }
}

// Gives up the present load for an empty train. Without enough coins it asks for the coin store
// and leaves the config as it was; otherwise the filled count goes to 0 and the redraw turns the
// spin button back on.
void LayerTreasureExpress::sendNewTrain() {
    const ExpressState state = getState();
    switch (expressNewTrainRule(state.freeTrains, ItemCoins::getCoins())) {
    case ExpressNewTrain::NeedsCoins:
        engine::NotificationCenter::getInstance().post("show_coins_store");
        return;
    case ExpressNewTrain::Paid:
        ItemCoins::addCoins(-kExpressTrainCoins);
        break;
    case ExpressNewTrain::Free:
        break;
    }
    playSound("qx_col_pet");
    std::vector<int> configs = loadExpressConfigs();
    configs[3] = 0;
    configs[1] = configs[1] - 1;
    saveExpressConfigs(configs);
    redraw();
}

void LayerTreasureExpress::spin() {
    if (spinning_) {
        return;
    }
    std::vector<int> configs = loadExpressConfigs();
    const ExpressState state = expressStateOf(configs);
    // The full train is checked before the tickets, so its tip wins when both apply, and neither
    // case costs anything.
    if (state.filled >= kExpressWagons) {
        showTip(kFullTrainRow);
        return;
    }
    if (state.tickets < kExpressSpinCost) {
        showTip(kFewTicketsRow);
        return;
    }
    // The tickets are stored as spent before the marker moves. If the run is cut short they stay
    // spent, and no wagon is filled.
    configs[0] = state.tickets - kExpressSpinCost;
    saveExpressConfigs(configs);
    engine::Node* panel = getRoot() ? getRoot()->getChildByName("panel") : nullptr;
    setTextFitted(textNamed(panel, "tickets"), ticketsLabel(configs[0]));
    spinning_ = true;
    setButtonsEnabled({kSpinTag, kCloseTag}, false);
    position_ = state.ring;
    // Braces evaluate from left to right, so the random numbers are always taken in the order
    // ring, steer, coin, whether or not the rule uses them all.
    const ExpressDraws draws{std::rand() % kExpressSlots, std::rand() % 100, std::rand() % 2};
    stepMarker(expressSpinOffset(state, draws) + kBaseMoves);
}

// Moves the marker one slot and calls itself with n - 1 until n is 0, so it makes n + 1 moves and
// then lands. The slot is counted on at once, while the marker node follows after the delay.
void LayerTreasureExpress::stepMarker(int n) {
    // A step takes three times d. Down to n = 7 that is 0.075 seconds; then it slows evenly, to
    // 0.375 seconds at n = 3 and 0.6 at the last step.
    const float d = n > 7 ? kStepSeconds : static_cast<float>(8 - n) * kStepSeconds;
    position_ = expressLandingSlot(position_, 1);
    playMarkerStep();
    engine::Node* slot = slotNode(position_);
    auto move = engine::CallFunc::create([this, n, slot] {
        // The last step has its own sound, so the stop can be heard.
        playSound(n >= 1 ? "qx_mad_drive" : "qx_wel_family");
        if (marker_ && slot) {
            marker_->setPosition(slot->getPosition());
        }
    });
    auto next = engine::CallFunc::create([this, n] {
        if (n >= 1) {
            stepMarker(n - 1);
        } else {
            land();
        }
    });
    runAction(engine::Sequence::create(engine::DelayTime::create(d), move,
                                       engine::DelayTime::create(2.0f * d), next));
}

void LayerTreasureExpress::playMarkerStep() {
    if (markerTimeline_) {
        markerTimeline_->gotoFrameAndPlay(kMarkerStepStart, kMarkerStepEnd, false);
    }
}

void LayerTreasureExpress::land() {
    playSound("qx_met_efficient");
    playMarkerStep();
    // The config is loaded again, because tickets may have been added since the spin began and an
    // older copy would wipe them out.
    std::vector<int> configs = loadExpressConfigs();
    const ExpressState state = expressStateOf(configs);
    // The next free wagon has the index of the filled count; the limit keeps the index inside the
    // train if the stored count is already full.
    const int wagon = std::min(state.filled, kExpressWagons - 1);
    // The wagon is stored at the landing; the icon's flight only shows it.
    configs[2] = position_;
    configs[4 + static_cast<std::size_t>(wagon)] = position_;
    configs[3] = std::min(state.filled + 1, kExpressWagons);
    saveExpressConfigs(configs);
    const Item reward = expressSlotReward(position_, state.run);
    engine::Node* from = slotNode(position_);
    engine::Node* to = wagons_[static_cast<std::size_t>(wagon)];
    std::shared_ptr<engine::Node> icon =
        from && to ? ItemManager::createItemIcon(reward.kind, reward.count, 5, false) : nullptr;
    // Ends the spin, at once or when the icon arrives. spinning_ must be cleared before redraw,
    // which then places the marker and turns the spin button off again if this wagon filled the
    // train.
    auto finish = [this] {
        spinning_ = false;
        setButtonsEnabled({kSpinTag, kCloseTag}, true);
        redraw();
        if (auto guide = LayerGuide::instance.lock()) {
            guide->tryShowTreasureExpressGuide3(train_);
        }
    };
    // An icon exists only if both nodes do, so the slot's parent can be asked for here. Without an
    // icon the spin still ends, just without the flight.
    if (!icon || !from->getParent()) {
        finish();
        return;
    }
    icon->setPosition(from->getPosition());
    icon->setScale(kIconScale);
    from->getParent()->addChild(icon);
    // Slot and wagon have different parents, so the wagon's origin goes through world space into
    // the coordinates the icon moves in.
    const engine::Vec2 target =
        from->getParent()->convertToNodeSpace(to->convertToWorldSpace({0.0f, 0.0f}));
    icon->runAction(engine::Sequence::create(
        engine::MoveTo::create(kIconFlySeconds, target), engine::Hide::create(),
        engine::CallFunc::create(finish), engine::RemoveSelf::create()));
}

// Plays the change of trains after a purchase. The stored train was already emptied by
// creditTrainLoad, so only the picture changes, in 4.5 seconds with a train node and at once
// without one.
void LayerTreasureExpress::runNewTrain() {
    if (fullPanel_) {
        fullPanel_->setVisible(false);
    }
    setButtonsEnabled({kBuyTag, kCloseTag, kNewTrainTag}, false);
    if (trainTimeline_) {
        trainTimeline_->gotoFrameAndPlay(kTrainRunStart, kTrainRunEnd, true);
    }
    playSound("qx_too_user");
    auto enable = [this] {
        if (trainTimeline_) {
            trainTimeline_->gotoFrameAndPause(kTrainStandFrame);
        }
        // All three buttons are turned on first; the redraw then turns buying and changing off
        // again unless the train is full.
        setButtonsEnabled({kBuyTag, kCloseTag, kNewTrainTag}, true);
        redraw();
    };
    if (!train_) {
        enable();
        return;
    }
    // The height is kept from the layout, and only x changes: out to -300, a jump to 1300, then in
    // to 318.
    const float y = train_->getPosition().y;
    train_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kTrainDriveSeconds, {kTrainOut, y}),
        engine::DelayTime::create(kTrainWaitSeconds), engine::CallFunc::create([this, y] {
            // Redrawn while the train is out of the way, so the wagons lose their loads before it
            // drives in again.
            redraw();
            playSound("qx_ent_puntuation");
            train_->setPosition({kTrainIn, y});
        }),
        engine::MoveTo::create(kTrainDriveSeconds, {kTrainHome, y}),
        engine::CallFunc::create(enable)));
}
