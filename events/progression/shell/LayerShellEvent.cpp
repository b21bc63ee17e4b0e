/*
 * Runs a climbing game in which the player opens one shell per floor, banks what it held and
 * either collects the bank or loses it to a ghost. The stored floor decides the state: -1 is no
 * run, 0 and up is a run, and kShellTopFloor is the end of the climb. The static methods change
 * the stored state in batches, and applyLanguage redraws the screen from it. A pick settles its
 * outcome first and then reveals it through a sequence of four steps, with picking_ and disabled
 * buttons holding off input until stepDone. Screen and dialog buttons share onButtonTouch, which
 * tells them apart by ancestor, pointer and tag.
 */
#include "events/progression/shell/LayerShellEvent.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerLives.h"

#include <algorithm>
#include <cmath>

// [SECTION] index
//   stored state   the event's keys and the rules that change them
//   construction   binding the layout's nodes
//   redraw         applyLanguage per state, the reward bar and slots
//   pick           the four steps of a pick
//   buttons        start, continue, give up, close
//   dialogs        quit, lose-all and rewards dialogs

// [SECTION] stored state

namespace {

constexpr const char* kEndKey = "shell_endTime";
constexpr const char* kTicketKey = "shell_ticket";
constexpr const char* kFloorKey = "shell_floor";
// The floor on which a ghost last came up under the pick, or kNoRun if none has in this run;
// shellPlaceGhost is given it on the next pick.
constexpr const char* kGhostFloorKey = "ghost_floor";
// Counts the continues bought in the current run; the price of the next one is looked up by it.
constexpr const char* kTreatKey = "treat_idx";
constexpr const char* kBankKey = "shell_rewards";
constexpr const char* kShowTimeKey = "last_shell_showtime";
// Also the default when no floor is stored. It differs from floor 0, which is a run already
// started but without a successful pick.
constexpr int kNoRun = -1;
constexpr int kAutoShowFirstSeconds = 14;
constexpr int kAutoShowPause = 900;
constexpr const char* kStartSound = "qx_rel_minus";

// Clears tickets, floor, ghost floor and continue count, but not the bank, which callers must
// store themselves. It opens no batch, so callers wrap it in theirs to write the four values
// together.
void storeNoRun() {
    setStoredInt(kTicketKey, 0);
    setStoredInt(kFloorKey, kNoRun);
    setStoredInt(kGhostFloorKey, kNoRun);
    setStoredInt(kTreatKey, 0);
}

void askForCoins() {
    engine::NotificationCenter::getInstance().post("show_coins_store");
}

// How a banked kind is granted: coins, lives minutes, an item, or minutes of a timed booster.
enum class Grant { Coins, LivesMinutes, Item, BoosterMinutes };
struct KindGrant {
    Grant grant;
    GameItem item;
};
// Indexed by the bank's kind number, so the order must follow the shell kinds. The item is read
// for Item and BoosterMinutes; for coins and lives it has no effect.
constexpr std::array<KindGrant, kShellKinds> kGrants{{
    {Grant::Coins, GameItem::Coins},
    {Grant::LivesMinutes, GameItem::UnlimitedLives},
    {Grant::Item, GameItem::Hint},
    {Grant::Item, GameItem::Lightning},
    {Grant::Item, GameItem::HintTiles},
    {Grant::Item, GameItem::RocketTiles},
    {Grant::Item, GameItem::BucketTiles},
    {Grant::Item, GameItem::Shuffle},
    {Grant::BoosterMinutes, GameItem::UnlimitedLightning},
    {Grant::BoosterMinutes, GameItem::UnlimitedHintTiles},
    {Grant::BoosterMinutes, GameItem::UnlimitedRocketTiles},
    {Grant::BoosterMinutes, GameItem::UnlimitedBucketTiles},
    {Grant::Item, GameItem::Rocket},
}};

// The kind must lie in 0..kShellKinds - 1, since it indexes the table unchecked. Timed kinds bring
// minutes, turned into seconds in 64 bits: 30 becomes 1800, and anything above 35791394 minutes is
// held at INT32_MAX instead of overflowing.
void grantKind(int kind, int value) {
    const KindGrant& g = kGrants[static_cast<std::size_t>(kind)];
    const int seconds = static_cast<int>(std::min<int64_t>(int64_t{value} * 60, INT32_MAX));
    switch (g.grant) {
    case Grant::Coins:
        ItemCoins::addCoins(value);
        break;
    case Grant::LivesMinutes:
        LayerLives::addUnlimitedTime(seconds);
        break;
    case Grant::Item:
        ItemManager::addItem(g.item, value);
        break;
    case Grant::BoosterMinutes:
        ItemManager::addUnlimitedTime(g.item, seconds);
        break;
    }
}

} // namespace

int LayerShellEvent::endTime = -1;

namespace {
// The flag exists for its initializer, which registers the reset while statics are being set up.
// endTime outlives a single screen, so a reset of the statics has to put it back to -1.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerShellEvent::endTime = -1; });
} // namespace

int LayerShellEvent::getLeftTime() {
    return eventLeftTime(endTime, kEndKey, kRunLength);
}

// A missing key counts as a full set, so a player with nothing stored begins with full tickets.
int LayerShellEvent::getTickets() {
    return std::min(getStoredInt(kTicketKey, kShellFullTickets), kShellFullTickets);
}

// The old value is capped before n is added, so the stored number can exceed the full count;
// getTickets caps it again on reading. With a full set stored, adding 3 stores full + 3, which
// still reads as full.
void LayerShellEvent::addTickets(int n) {
    setStoredInt(kTicketKey,
                 std::min(getStoredInt(kTicketKey, kShellFullTickets), kShellFullTickets) + n);
}

void LayerShellEvent::resetData() {
    engine::KeyValueStore::instance().batch(storeNoRun);
}

// Two reasons allow the screen to open by itself: the run's first 14 seconds, or time left
// together with at least 10 tickets. Both are held back for 900 seconds after the last showing:
// shown at 1000, it stays away at 1900 and may return at 1901.
bool LayerShellEvent::shouldAutoShow() {
    const int left = getLeftTime();
    const bool firstSeconds = left >= kRunLength - kAutoShowFirstSeconds;
    const bool playable = left > 0 && getStoredInt(kTicketKey, kShellFullTickets) >= 10;
    if (!firstSeconds && !playable) {
        return false;
    }
    const int shown = getStoredInt(kShowTimeKey, 0);
    // Zero stands for never shown. The subtraction is done in 64 bits so that an odd stored time
    // cannot overflow it.
    return shown == 0 || int64_t{nowSeconds()} - shown > kAutoShowPause;
}

void LayerShellEvent::markShown() {
    setStoredInt(kShowTimeKey, nowSeconds());
}

int LayerShellEvent::getFloor() {
    return getStoredInt(kFloorKey, kNoRun);
}

// Starts a run at floor 0 and uses up the tickets, with coins making up the price that goes with
// the ticket count. When the coins fall short it asks for the coin store, changes nothing and
// returns false.
bool LayerShellEvent::startRun() {
    // The price has to be read first, because storeNoRun sets the tickets to 0.
    const int price = shellStartPrice(getStoredInt(kTicketKey, kShellFullTickets));
    if (ItemCoins::getCoins() < price) {
        askForCoins();
        return false;
    }
    engine::KeyValueStore::instance().batch([price] {
        storeNoRun();
        // This must follow storeNoRun, which has just written -1 as the floor.
        setStoredInt(kFloorKey, 0);
        if (price > 0) {
            ItemCoins::addCoins(-price);
        }
    });
    return true;
}

// Pays to go on after a ghost. Floor and bank are left alone, so the run resumes where it stopped;
// on too few coins nothing is stored.
bool LayerShellEvent::buyContinue() {
    // The clamp keeps the price lookup in 0..10. After the eleventh purchase 11 is stored, which
    // reads as 10 again, so the price stays at its last step.
    const int bought = std::clamp(getStoredInt(kTreatKey, 0), 0, 10);
    const int price = shellContinuePrice(bought);
    if (ItemCoins::getCoins() < price) {
        askForCoins();
        return false;
    }
    engine::KeyValueStore::instance().batch([bought, price] {
        setStoredInt(kTreatKey, bought + 1);
        ItemCoins::addCoins(-price);
    });
    return true;
}

// One batch, so that the floor is not stored without the bank that belongs to it.
void LayerShellEvent::storeClimb(int floor, const ShellBank& bank) {
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kFloorKey, floor);
        engine::KeyValueStore::instance().setString(kBankKey, shellBankText(bank));
    });
}

// Pays out the bank and ends the run. The caller's bank is emptied in place, in the same batch as
// the grants and the cleared floor, so payment and reset belong together.
void LayerShellEvent::claimBank(ShellBank& bank) {
    // Taken before the batch, since storeNoRun overwrites the floor that the bonus and the coin
    // amount depend on.
    const int floor = getFloor();
    shellApplyTopBonus(bank, floor);
    engine::KeyValueStore::instance().batch([&] {
        for (int i = 0; i < kShellKinds; ++i) {
            // Coins, kind 0, are valued with the floor reached; the other kinds are worked out
            // from their count alone.
            const int value = i == 0 ? shellClaimCoins(bank, floor) : shellRewardValue(i, bank[i]);
            if (value > 0) {
                grantKind(i, value);
            }
        }
        bank.fill(0);
        storeNoRun();
        engine::KeyValueStore::instance().setString(kBankKey, shellBankText(bank));
    });
}

// The losing counterpart of claimBank: the same clearing in one batch, with nothing granted.
void LayerShellEvent::giveUpBank(ShellBank& bank) {
    bank.fill(0);
    engine::KeyValueStore::instance().batch([&] {
        storeNoRun();
        engine::KeyValueStore::instance().setString(kBankKey, shellBankText(bank));
    });
}

// [SECTION] construction

namespace {

constexpr int kScreenEntry = 3550;
constexpr int kShellLayoutEntry = 3551;
constexpr int kRewardIconEntry = 3552;
constexpr int kQuitDialogEntry = 3553;
constexpr int kLoseAllDialogEntry = 3554;
constexpr int kRewardsDialogEntry = 3555;
constexpr int kClimbEffectEntry = 3556;
constexpr int kBankEffectEntry = 3557;

// The number of floor rows in the scroll view, named Item1 to Item30; highlightFloor walks them
// all.
constexpr int kFloors = 30;
constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 75;
constexpr float kOpenDelay = 0.2f;
constexpr int kDecorLoopEnd = 120;
constexpr int kCloseStart = 520;
constexpr int kCloseEnd = 535;
constexpr float kShineSeconds = 2.0f;
constexpr float kBarIconScale = 0.9f;
constexpr const char* kOpenShellSound = "qx_cla_harvard";
constexpr const char* kShowMainButtonEvent = "show_main_button";

// Shell frames: opening, idle loop, opened, settled.
constexpr int kShellOpenEnd = 28;
constexpr int kShellIdleEnd = 188;
constexpr int kShellOpenedEnd = 405;
constexpr int kShellSettleStart = 425;
constexpr int kShellSettleEnd = 430;

// A missing node and a node that is no widget both come out as null, which setEnabled and showNode
// skip. A layout lacking a part thus loses that part and not the screen.
engine::Widget* widget(engine::Node* node) {
    return dynamic_cast<engine::Widget*>(node);
}

engine::Text* textNamed(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName<engine::Text>(name) : nullptr;
}

void showNode(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void setEnabled(engine::Widget* button, bool enabled) {
    if (button) {
        button->setEnabled(enabled);
    }
}

// Cuts toward zero, so 12.7 becomes 12 and -12.7 becomes -12. The marker's height goes through it
// to end on a whole unit.
float wholeY(float y) {
    return std::trunc(y);
}

} // namespace

LayerShellEvent::LayerShellEvent() {
    resumeQueueWhenRemoved();
}

// A node can enter a scene more than once; the flag keeps a second entry from loading the layout
// and binding its buttons again.
void LayerShellEvent::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        build();
    }
}

// Binds the layout's nodes and then draws the stored state. The bank must be loaded before
// applyLanguage, because a run's reward bar is drawn from it.
void LayerShellEvent::build() {
    engine::Node* root = openLayout(getEncString(kScreenEntry));
    if (!root) {
        return;
    }
    if (engine::Timeline* timeline = getTimeline()) {
        timeline->gotoFrameAndPause(0);
        timeline->setFrameEventCallback([this](const engine::FrameEvent& event, engine::Node*) {
            onMainTimelineEvent(event.name);
        });
    }
    addDimLayer(root->getChildByName("bg"));
    runAfterDelay(
        this, [this] { playFrames(kOpenStart, kOpenEnd); }, kOpenDelay);
    decor_ = root->getChildByName("decor");
    // The decor runs its own timeline loaded from the same layout, so its loop over frames 0 to
    // 120 goes on while the main timeline plays the opening or the panels.
    if (decor_) {
        if (auto loop = engine::loadTimeline(getEncString(kScreenEntry))) {
            decor_->runAction(loop);
            loop->gotoFrameAndPlay(0, kDecorLoopEnd, true);
        }
    }
    startPanel_ = root->getChildByName("start_panel");
    for (int i = 0; i < 3; ++i) {
        startTexts_[static_cast<std::size_t>(i)] =
            startPanel_ ? startPanel_->getChildByName("text_" + std::to_string(i + 1)) : nullptr;
    }
    tower_ = root->getChildByName("tower");
    shellRow_ = tower_ ? tower_->getChildByName("shells") : nullptr;
    bindShells(shellRow_);
    bindContinuePanel(tower_ ? tower_->getChildByName("continue_panel") : nullptr);
    topPanel_ = tower_ ? tower_->getChildByName("top_panel") : nullptr;
    if (engine::Node* shine = topPanel_ ? topPanel_->getChildByName("shine") : nullptr) {
        shine->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kShineSeconds, 360.0f)));
    }
    bar_ = tower_ ? tower_->getChildByName("bar") : nullptr;
    // The bar gets one hidden icon for each kind up front; refreshRewardBar later shows, labels
    // and places them. The bar owns the icons and barIcons_ merely points at them.
    for (int kind = 0; kind < kShellKinds && bar_; ++kind) {
        std::shared_ptr<engine::Node> icon = createRewardNode(kind);
        icon->setVisible(false);
        icon->setScale(kBarIconScale);
        bar_->addChild(icon);
        barIcons_[static_cast<std::size_t>(kind)] = icon.get();
    }
    closeButton_ = widget(root->getChildByName("btn_close"));
    bindButton(tagged(closeButton_, kCloseTag));
    bindMainButton(root->getChildByName("btn_main"));
    scroll_ = root->getChildByName<engine::ScrollView>("scroll");
    if (scroll_) {
        scroll_->setScrollBarWidth(0);
        marker_ = scroll_->getChildByName("marker");
    }
    loadRewardBank();
    playSound(kOpenShellSound);
    applyLanguage();
    // applyLanguage has just shown the main button. It is hidden again so that the
    // show_main_button frame event brings it in during the opening.
    showNode(mainButton_, false);
}

// Shell s is the node shell_(s + 1) and its button carries s. A shell whose holder or inner layout
// is missing keeps its button but has no timeline or tint, which the helpers tolerate.
void LayerShellEvent::bindShells(engine::Node* row) {
    for (int s = 0; s < kShellCount && row; ++s) {
        Shell& shell = shells_[static_cast<std::size_t>(s)];
        shell.node = row->getChildByName("shell_" + std::to_string(s + 1));
        if (!shell.node) {
            continue;
        }
        shell.button = widget(shell.node->getChildByName("btn"));
        bindButton(tagged(shell.button, s));
        showNode(shell.node->getChildByName("hidden"), false);
        engine::Node* holder = shell.node->getChildByName("holder");
        const std::string path = getEncString(kShellLayoutEntry);
        std::shared_ptr<engine::Node> layout = engine::loadLayout(path);
        if (!holder || !layout) {
            continue;
        }
        holder->addChild(layout);
        // Each shell loads a timeline of its own, so the picked shell can open while the others
        // keep idling.
        shell.timeline = engine::loadTimeline(path);
        if (shell.timeline) {
            layout->runAction(shell.timeline);
            shell.timeline->gotoFrameAndPause(0);
        }
        shell.highlight = layout->getChildByName("highlight");
        shell.tint = layout->getChildByName("tint");
        shell.rewardHolder = layout->getChildByName("reward");
    }
}

void LayerShellEvent::bindMainButton(engine::Node* button) {
    mainButton_ = widget(button);
    bindButton(mainButton_);
    if (!button) {
        return;
    }
    startCaption_ = button->getChildByName("start_text");
    brightCaption_ = button->getChildByName("collect_bright");
    dimCaption_ = button->getChildByName("collect_dim");
    pricePanel_ = button->getChildByName("price_panel");
    ticketPanel_ = button->getChildByName("ticket_panel");
}

void LayerShellEvent::bindContinuePanel(engine::Node* panel) {
    continuePanel_ = panel;
    if (!panel) {
        return;
    }
    continueButton_ = widget(panel->getChildByName("btn_continue"));
    bindButton(continueButton_);
    giveUpButton_ = widget(panel->getChildByName("btn_give_up"));
    bindButton(giveUpButton_);
    if (continueButton_) {
        continueCoin_ = continueButton_->getChildByName("coin");
        continuePrice_ = textNamed(continueButton_, "price");
    }
}

// The layout holds one child for each kind and all but one are dropped: kind 2 keeps Node3. The
// kept child is tagged kIconTagBase, by which setLabel finds it. A failed load yields an empty
// node, so callers need no null check.
std::shared_ptr<engine::Node> LayerShellEvent::createRewardNode(int kind) {
    std::shared_ptr<engine::Node> root = engine::loadLayout(getEncString(kRewardIconEntry));
    if (!root) {
        return std::make_shared<engine::Node>();
    }
    const std::string kept = "Node" + std::to_string(kind + 1);
    std::vector<engine::Node*> others;
    for (const auto& child : root->getChildren()) {
        if (child->getName() == kept) {
            child->setTag(kIconTagBase);
        } else {
            others.push_back(child.get());
        }
    }
    // Removal waits for the loop to end, because taking children out while walking the child list
    // would disturb the walk.
    for (engine::Node* other : others) {
        other->removeFromParent();
    }
    return root;
}

engine::Node* LayerShellEvent::getShellButton(int shell) const {
    return shell >= 0 && shell < kShellCount ? shells_[static_cast<std::size_t>(shell)].button
                                             : nullptr;
}

// Floors count from 0 and names from 1, so index 0 is Item1. An index without a row gives null.
engine::Node* LayerShellEvent::getFloorNode(int index) const {
    return scroll_ ? scroll_->getChildByName("Item" + std::to_string(index + 1)) : nullptr;
}

engine::Node* LayerShellEvent::getBarIcon(int kind) const {
    return kind >= 0 && kind < kShellKinds ? barIcons_[static_cast<std::size_t>(kind)] : nullptr;
}

void LayerShellEvent::loadRewardBank() {
    rewardBank_ = shellParseBank(engine::KeyValueStore::instance().getString(kBankKey));
}

void LayerShellEvent::saveRewardBank() {
    engine::KeyValueStore::instance().setString(kBankKey, shellBankText(rewardBank_));
}

// The waiting ghost is read from what is on screen. The tower has to be checked too: giving up
// hides the tower through drawNoRun but leaves the panel inside it marked visible.
bool LayerShellEvent::isGhostWaiting() const {
    return tower_ && tower_->isVisible() && continuePanel_ && continuePanel_->isVisible();
}

void LayerShellEvent::onMainTimelineEvent(const std::string& event) {
    // The opening shows the main button unless a pick or the ghost's panel holds it back.
    if (event == kShowMainButtonEvent && !picking_ && !isGhostWaiting() && getFloor() >= kNoRun) {
        showNode(mainButton_, true);
    }
}

// [SECTION] redraw

namespace {

constexpr float kStartPanelDelay = 0.5f;
constexpr float kPopSeconds = 0.2f;
constexpr float kNoRunScrollY = -572.0f;
constexpr float kTicketXFull = 118.0f;
constexpr float kTicketXShort = 50.0f;
constexpr float kShellShowDelay = 0.5f;
constexpr float kShellIdleDelay = 0.4667f;
constexpr int kTopStart = 130;
constexpr int kTopEnd = 209;
constexpr float kTopBarDelay = 0.9167f;
constexpr const char* kTopSound = "qx_cou_leaflet";

// A text id and the number of lines its text is laid out in.
struct TextRow {
    int row;
    int lines;
};
constexpr std::array<TextRow, 3> kStartRows{{{241, 2}, {242, 3}, {243, 2}}};
constexpr TextRow kContinueTitleRow{244, 3};
constexpr int kGiveUpRow = 245;
constexpr int kContinueRow = 246;
constexpr int kStartRow = 247;
constexpr int kCollectRow = 248;

void setRowText(engine::Node* node, int row, int lines = 1) {
    if (auto* text = dynamic_cast<engine::Text*>(node)) {
        setTextByIdLines(text, row, lines);
    }
}

// Reaches the label through the child that createRewardNode tagged. An empty fallback icon has no
// such child and is left unlabelled.
void setLabel(engine::Node* icon, const std::string& label) {
    engine::Node* kept = icon ? icon->getChildByTag(LayerShellEvent::kIconTagBase) : nullptr;
    if (engine::Text* text = textNamed(kept, "Text")) {
        text->setString(label);
    }
}

} // namespace

void LayerShellEvent::setTexts() {
    for (std::size_t i = 0; i < kStartRows.size(); ++i) {
        setRowText(startTexts_[i], kStartRows[i].row, kStartRows[i].lines);
    }
    if (continuePanel_) {
        setRowText(continuePanel_->getChildByName("title"), kContinueTitleRow.row,
                   kContinueTitleRow.lines);
    }
    setRowText(giveUpButton_ ? giveUpButton_->getChildByName("text") : nullptr, kGiveUpRow);
    setRowText(continueButton_ ? continueButton_->getChildByName("text") : nullptr, kContinueRow);
    setRowText(startCaption_, kStartRow);
    // Bright and dim are two looks of one caption, so both take the same text.
    setRowText(brightCaption_, kCollectRow);
    setRowText(dimCaption_, kCollectRow);
}

// More than a change of texts: it redraws the whole screen from the stored floor, which is why
// starting, continuing, claiming and giving up all end here. A floor below -1 draws neither state.
void LayerShellEvent::applyLanguage() {
    setTexts();
    const int floor = getFloor();
    if (floor == kNoRun) {
        drawNoRun();
    } else if (floor >= 0) {
        drawRun(floor);
    }
}

void LayerShellEvent::drawNoRun() {
    showNode(startPanel_, false);
    runAfterDelay(
        this,
        [this] {
            bool first = true;
            for (engine::Node* text : startTexts_) {
                if (!text) {
                    continue;
                }
                // The target scale is read before the text is set to zero, or the pop would end at
                // nothing. The first text always grows to 1, the others to the scale they had.
                const float scale = first ? 1.0f : text->getScale();
                first = false;
                text->setScale(0.0f);
                text->runAction(engine::ScaleTo::create(kPopSeconds, scale));
            }
            // The panel appears after its texts were shrunk, so they are not seen at full size
            // before the pop.
            showNode(startPanel_, true);
        },
        kStartPanelDelay);
    showNode(tower_, false);
    showNode(mainButton_, true);
    showNode(ticketPanel_, true);
    showCollectCaption(false);
    // showCollectCaption(false) turned the dim caption on; hiding it here leaves neither collect
    // caption next to the start caption.
    showNode(dimCaption_, false);
    if (scroll_) {
        scroll_->setInnerContainerPosition({0.0f, kNoRunScrollY});
    }
    // Without a run the marker and highlight point at the top floor, the goal of the climb.
    highlightFloor(kShellTopFloor);
    placeMarker(kShellTopFloor);
    const int t = getStoredInt(kTicketKey, kShellFullTickets);
    engine::Text* ticketText = textChild(ticketPanel_);
    // Ten or more tickets hide the price and always read as 10, so a stored 13 shows 10. With 7
    // tickets the label shows 7, and the price for 7 tickets appears beside it.
    if (t > 9) {
        showNode(pricePanel_, false);
        if (ticketPanel_) {
            ticketPanel_->setPositionX(kTicketXFull);
        }
        if (ticketText) {
            ticketText->setString("10");
        }
    } else {
        showNode(pricePanel_, true);
        if (engine::Text* price = textChild(pricePanel_)) {
            price->setString(std::to_string(shellStartPrice(t)));
        }
        if (ticketPanel_) {
            ticketPanel_->setPositionX(kTicketXShort);
        }
        if (ticketText) {
            ticketText->setString(std::to_string(std::min(t, kShellFullTickets)));
        }
    }
    showNode(startCaption_, true);
    setEnabled(mainButton_, true);
}

// Draws a running climb: the shells below the top floor, the top panel on it. The continue panel
// is hidden in both cases, so this redraw also ends a ghost's question.
void LayerShellEvent::drawRun(int floor) {
    showNode(startPanel_, false);
    showNode(tower_, true);
    showNode(mainButton_, true);
    // On floor 0 no pick has succeeded yet, so the button is disabled and its collect caption dim.
    setEnabled(mainButton_, floor != 0);
    showCollectCaption(floor != 0);
    showNode(startCaption_, false);
    showNode(pricePanel_, false);
    showNode(ticketPanel_, false);
    // A stored floor beyond the top is treated as the top, so the marker and the scroll position
    // stay within the climb.
    const int m = std::min(floor, kShellTopFloor);
    highlightFloor(m);
    placeMarker(m);
    if (scroll_) {
        scroll_->setInnerContainerPosition(shellScrollPosition(m));
    }
    showShellsAnimated();
    if (m < kShellTopFloor) {
        showNode(shellRow_, true);
        showNode(continuePanel_, false);
        showNode(topPanel_, false);
        refreshRewardBar(false);
        return;
    }
    showNode(shellRow_, false);
    showNode(continuePanel_, false);
    showNode(topPanel_, true);
    playFrames(kTopStart, kTopEnd);
    playSound(kTopSound);
    // The bar changes to its top form 0.9167 s after the top animation starts, so the new coin
    // amount comes in during the animation and not ahead of it.
    runAfterDelay(
        this,
        [this] {
            refreshRewardBar(true);
            showNode(mainButton_, true);
        },
        kTopBarDelay);
}

// Shows exactly one of the two captions. This is more than looks: onStartTouch lets the player
// collect during a climb only while the bright one is visible.
void LayerShellEvent::showCollectCaption(bool bright) {
    showNode(brightCaption_, bright);
    showNode(dimCaption_, !bright);
}

// Hides the shells, shows them after 0.5 s with the opening frames, and starts the idle loop at
// 0.9667 s. The gap of 0.4667 s equals the 28 opening frames at 60 a second, so the two must
// change together.
void LayerShellEvent::showShellsAnimated() {
    for (Shell& shell : shells_) {
        showNode(shell.node, false);
        engine::Node* node = shell.node;
        std::shared_ptr<engine::Timeline> timeline = shell.timeline;
        runAfterDelay(
            this,
            [node, timeline] {
                showNode(node, true);
                if (timeline) {
                    timeline->gotoFrameAndPlay(0, kShellOpenEnd, false);
                }
            },
            kShellShowDelay);
        runAfterDelay(
            this,
            [timeline] {
                if (timeline) {
                    timeline->gotoFrameAndPlay(kShellOpenEnd, kShellIdleEnd, true);
                }
            },
            kShellShowDelay + kShellIdleDelay);
    }
}

// Switches every row and not just two, so no older highlight survives a jump between floors. An
// index outside the rows clears them all.
void LayerShellEvent::highlightFloor(int index) {
    for (int i = 0; i < kFloors; ++i) {
        engine::Node* floor = getFloorNode(i);
        showNode(floor ? floor->getChildByName("highlight") : nullptr, i == index);
    }
}

// Marker and floors are children of the same scroll view, so the height can be copied directly. If
// the floor has no node the marker stays where it is.
void LayerShellEvent::placeMarker(int index) {
    if (engine::Node* floor = getFloorNode(index); floor && marker_) {
        marker_->setPositionY(wholeY(floor->getPositionY()));
    }
}

engine::Vec2 LayerShellEvent::getRewardSlotPosition(int index, int spacing, int offset) const {
    return shellRewardSlotPosition(index, spacing, offset, shellBankedKinds(rewardBank_));
}

// Shows the banked kinds side by side in order of kind. When all kinds are banked, icons and
// spacing shrink to fit: 0.8 and 62 instead of 0.9 and 70.
void LayerShellEvent::refreshRewardBar(bool topForm) {
    const bool all = shellBankedKinds(rewardBank_) == kShellKinds;
    const float scale = all ? 0.8f : 0.9f;
    const int spacing = all ? 62 : 70;
    // -1 marks the ordinary form, in which coins are valued like the other kinds; the top form
    // puts the returned amount on the coins icon.
    const int topCoins = topForm ? shellApplyTopBonus(rewardBank_, getFloor()) : -1;
    int shown = 0;
    for (int kind = 0; kind < kShellKinds; ++kind) {
        engine::Node* icon = getBarIcon(kind);
        const int count = rewardBank_[static_cast<std::size_t>(kind)];
        if (!icon) {
            continue;
        }
        if (count < 1) {
            icon->setVisible(false);
            continue;
        }
        const int value = kind == 0 && topCoins >= 0 ? topCoins : shellRewardValue(kind, count);
        icon->setVisible(true);
        setLabel(icon, shellRewardLabel(kind, value));
        icon->setScale(scale);
        // The slot number advances for visible icons only, so kinds 0, 4 and 7 stand in slots 0, 1
        // and 2 without gaps.
        icon->setPosition(getRewardSlotPosition(shown++, spacing, 0));
    }
}

// [SECTION] pick

namespace {

constexpr float kClimbDelay = 1.1167f;
constexpr float kFlySeconds = 0.5f;
constexpr float kGhostPanelDelay = 2.0f;
constexpr float kSettleDelay = 0.0833f;
constexpr float kMarkerSeconds = 0.5f;
constexpr float kScrollDelay = 0.7f;
constexpr float kShellIconY = 30.0f;
constexpr float kShellIconScale = 0.7f;
constexpr int kBarSpacing = 70;
constexpr float kClimbEffectScale = 0.39f;
constexpr engine::Vec2 kClimbEffectAt{36.0f, 15.0f};
constexpr int kClimbEffectFrames = 40;
constexpr float kBankEffectScale = 0.5f;
constexpr engine::Vec2 kBankEffectOffset{2.0f, -15.0f};
constexpr int kBankEffectFrames = 56;
constexpr engine::Color3B kDimmedShell{127, 127, 127};
constexpr const char* kPickSound = "qx_exa_dialogue";
constexpr const char* kGhostSound = "qx_sto_cotton";
constexpr const char* kBankSound = "qx_def_unique";

void setTint(engine::Node* tint, engine::Color3B color) {
    if (tint) {
        tint->setColor(color);
    }
}

void playShell(const std::shared_ptr<engine::Timeline>& timeline, int start, int end, bool loop) {
    if (timeline) {
        timeline->gotoFrameAndPlay(start, end, loop);
    }
}

} // namespace

void LayerShellEvent::setShellsEnabled(bool enabled) {
    for (Shell& shell : shells_) {
        setEnabled(shell.button, enabled);
    }
}

// Settles the whole pick at once and then lets a sequence reveal it. After the pick stepClimb
// comes at 1.1167 s, stepBank at 1.6167 s, stepGhostOrSettle at 3.6167 s and stepDone at 3.7 s. A
// pick is refused during another one, without a run and on the top floor.
void LayerShellEvent::pickShell(int pick) {
    const int floor = getFloor();
    if (picking_ || floor < 0 || floor >= kShellTopFloor || pick < 0 || pick >= kShellCount) {
        return;
    }
    picking_ = true;
    pick_ = pick;
    playSound(kPickSound);
    setEnabled(mainButton_, false);
    showCollectCaption(false);
    // One reading of the clock serves both the roll and the ghost, so they cannot see different
    // seconds.
    const int now = nowSeconds();
    rewards_ = shellRollRewards(now);
    const ShellGhost ghost =
        shellPlaceGhost(rewards_, pick, floor, getStoredInt(kGhostFloorKey, kNoRun), now);
    ghostShell_ = ghost.shell;
    if (ghost.underPick) {
        // Stored right away rather than at the end of the animation, so the next pick knows of
        // this ghost even if the screen goes in between.
        setStoredInt(kGhostFloorKey, std::min(floor, kShellTopFloor));
    }
    const int kind = rewards_[static_cast<std::size_t>(pick)];
    // The ghost lies outside the bank's kinds and must not index it. The increase lives in memory
    // until stepClimb stores it with the new floor.
    if (kind < kShellGhost) {
        ++rewardBank_[static_cast<std::size_t>(kind)];
    }
    // All shells are filled, not just the picked one, because stepBank opens the rest later. Icons
    // of the previous pick are cleared out first.
    for (int s = 0; s < kShellCount; ++s) {
        Shell& shell = shells_[static_cast<std::size_t>(s)];
        if (shell.rewardHolder) {
            shell.rewardHolder->removeAllChildren();
            std::shared_ptr<engine::Node> icon =
                createRewardNode(rewards_[static_cast<std::size_t>(s)]);
            icon->setPosition({0.0f, kShellIconY});
            icon->setScale(kShellIconScale);
            shell.rewardHolder->addChild(icon);
        }
        setTint(shell.tint, engine::Color3B::white());
        showNode(shell.highlight, s == pick && kind != kShellGhost);
    }
    Shell& picked = shells_[static_cast<std::size_t>(pick)];
    playShell(picked.timeline, kShellIdleEnd, kShellOpenedEnd, false);
    // Shells and close button stay locked until stepDone unlocks them at the end of the sequence.
    setShellsEnabled(false);
    setEnabled(closeButton_, false);
    if (!shellRow_) {
        return;
    }
    std::shared_ptr<engine::Node> icon = createRewardNode(kind);
    icon->setVisible(false);
    if (picked.node) {
        icon->setPosition(picked.node->getPosition());
    }
    shellRow_->addChild(icon, 10);
    // Counts the banked kinds that stand before this one in the bar: with kinds 0 and 3 banked, a
    // picked kind 5 flies to slot 2. The bank already includes the pick, so the row is centred for
    // its new length.
    int before = 0;
    for (int k = 0; k < kind && k < kShellKinds; ++k) {
        before += rewardBank_[static_cast<std::size_t>(k)] > 0 ? 1 : 0;
    }
    const engine::Vec2 barTarget = getRewardSlotPosition(before, kBarSpacing, 0);
    // The slot is given in the bar's space but the icon flies inside the shell row, so the point
    // goes through world space. barTarget stays in bar space for stepBank's effect.
    const engine::Vec2 target =
        bar_ ? shellRow_->convertToNodeSpace(bar_->convertToWorldSpace(barTarget)) : barTarget;
    // The callbacks are owned by the icon's own action, so a raw pointer is enough; a shared one
    // would make the icon keep itself alive.
    engine::Node* iconNode = icon.get();
    // The icon's sequence drives the whole pick. That is why the icon is hidden on landing and
    // removed last: taking it away earlier would cancel stepDone and leave picking_ set and the
    // buttons locked.
    icon->runAction(engine::Sequence::create(
        engine::DelayTime::create(kClimbDelay),
        engine::CallFunc::create([this, kind, iconNode] { stepClimb(kind, iconNode); }),
        engine::MoveTo::create(kFlySeconds, target), engine::Hide::create(),
        engine::CallFunc::create([this, kind, barTarget] { stepBank(kind, barTarget); }),
        engine::DelayTime::create(kGhostPanelDelay),
        engine::CallFunc::create([this, kind] { stepGhostOrSettle(kind); }),
        engine::DelayTime::create(kSettleDelay),
        engine::CallFunc::create([this, kind] { stepDone(kind); }), engine::RemoveSelf::create()));
}

// A reward raises the floor by one; a ghost only makes its sound, leaving floor and bank as stored
// and the flying icon hidden.
void LayerShellEvent::stepClimb(int kind, engine::Node* icon) {
    if (kind == kShellGhost) {
        playSound(kGhostSound);
        return;
    }
    icon->setVisible(true);
    const int floor = std::min(getFloor(), kShellTopFloor);
    placeMarker(floor);
    const int next = floor + 1;
    // The new floor and the bank it grew are stored together, before any animation.
    storeClimb(next, rewardBank_);
    const int shownFloor = std::min(next, kShellTopFloor);
    engine::Node* floorNode = getFloorNode(shownFloor);
    if (marker_ && floorNode) {
        // The marker glides to the new floor, the effect plays there on arrival, and 0.7 s later
        // the list scrolls to that floor. The final cut to a whole height matches what placeMarker
        // does.
        marker_->runAction(engine::Sequence::create(
            engine::MoveTo::create(kMarkerSeconds, floorNode->getPosition()),
            engine::CallFunc::create([floorNode] {
                if (engine::Node* effect =
                        playLayoutEffect(floorNode, getEncString(kClimbEffectEntry),
                                         kClimbEffectFrames, kClimbEffectAt)) {
                    effect->setScale(kClimbEffectScale);
                }
            }),
            engine::DelayTime::create(kScrollDelay), engine::CallFunc::create([this, shownFloor] {
                marker_->setPositionY(wholeY(marker_->getPositionY()));
                if (scroll_) {
                    scroll_->setInnerContainerPosition(shellScrollPosition(shownFloor));
                }
            })));
    }
    highlightFloor(shownFloor);
}

// Runs when the icon has landed, so the bar shows the new count no sooner than the reward reaches
// it. The shells not picked then open dimmed and show what they held.
void LayerShellEvent::stepBank(int kind, engine::Vec2 target) {
    if (kind != kShellGhost && bar_) {
        playSound(kBankSound);
        if (engine::Node* effect =
                playLayoutEffect(bar_, getEncString(kBankEffectEntry), kBankEffectFrames,
                                 target + kBankEffectOffset)) {
            effect->setScale(kBankEffectScale);
            effect->setLocalZOrder(11);
        }
    }
    refreshRewardBar(false);
    for (int s = 0; s < kShellCount; ++s) {
        if (s == pick_) {
            continue;
        }
        Shell& shell = shells_[static_cast<std::size_t>(s)];
        playShell(shell.timeline, kShellIdleEnd, kShellOpenedEnd, false);
        setTint(shell.tint, kDimmedShell);
    }
}

// The settle frames 425 to 430 last 5 frames, which at 60 a second is the 0.0833 s before stepDone
// restarts the idle loop. A ghost brings up the continue panel instead.
void LayerShellEvent::stepGhostOrSettle(int kind) {
    if (kind == kShellGhost) {
        showContinuePanel();
        return;
    }
    for (Shell& shell : shells_) {
        playShell(shell.timeline, kShellSettleStart, kShellSettleEnd, false);
        setTint(shell.tint, engine::Color3B::white());
    }
}

// Ends the pick and gives the input back. After a ghost the main button stays hidden, as
// showContinuePanel left it, because the player must first continue or give up.
void LayerShellEvent::stepDone(int kind) {
    saveRewardBank();
    for (Shell& shell : shells_) {
        playShell(shell.timeline, kShellOpenEnd, kShellIdleEnd, true);
    }
    setShellsEnabled(true);
    setEnabled(closeButton_, true);
    picking_ = false;
    if (kind != kShellGhost) {
        showNode(mainButton_, true);
        setEnabled(mainButton_, true);
        showNode(startCaption_, false);
        showCollectCaption(true);
    }
    // Reaching the top changes the layout from shells to top panel, which takes a full redraw;
    // lower floors were already updated step by step.
    if (getFloor() > kShellTopFloor - 1) {
        applyLanguage();
    }
}

// [SECTION] buttons

namespace {

constexpr int kContinuePanelStart = 50;
constexpr int kContinuePanelEnd = 115;
constexpr int kContinueLoopStart = 55;
constexpr float kContinueLoopDelay = 1.0833f;
constexpr float kCoinX = 50.8f;
constexpr float kPriceX = 80.22f;
constexpr float kFreeCoinX = 90.5f;
constexpr float kFreePriceX = 130.52f;

} // namespace

// Acts on the release of a touch and sends it to the handler of the button.
void LayerShellEvent::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // Dialog buttons arrive here as well. Walking up the parents finds the dialog they sit in, by
    // name, and their tag then decides; the walk stops at this screen.
    for (engine::Node* n = button->getParent(); n && n != this; n = n->getParent()) {
        if (n->getName() == kQuitDialogName || n->getName() == kRewardsDialogName) {
            onDialogButtonTouch(button);
            return;
        }
    }
    if (button == closeButton_) {
        onCloseTouch();
    } else if (button == mainButton_) {
        onStartTouch();
    } else if (button == continueButton_) {
        onContinueTouch();
    } else if (button == giveUpButton_) {
        onGiveUpTouch();
    } else {
        for (int s = 0; s < kShellCount; ++s) {
            if (button == shells_[static_cast<std::size_t>(s)].button) {
                pickShell(s);
            }
        }
    }
}

// One button with three meanings: start without a run, claim on the top floor, and offer to leave
// with the bank in between. A start refused for lack of coins simply redraws the idle state.
void LayerShellEvent::onStartTouch() {
    const int floor = getFloor();
    if (floor == kNoRun) {
        playSound(kStartSound);
        startRun();
        applyLanguage();
    } else if (floor > kShellTopFloor - 1) {
        showRewardsDialog();
    } else if (!picking_ && brightCaption_ && brightCaption_->isVisible()) {
        showQuitDialog();
    }
}

void LayerShellEvent::showContinuePanel() {
    showNode(shellRow_, false);
    showNode(continuePanel_, true);
    showNode(topPanel_, false);
    showNode(mainButton_, false);
    playFrames(kContinuePanelStart, kContinuePanelEnd);
    // The panel's entry, frames 50 to 115, takes 65 frames or 1.0833 s at 60 a second; after that
    // frames 55 to 115 repeat. The visibility test stops the loop from starting when the player
    // has already answered.
    runAfterDelay(
        this,
        [this] {
            if (continuePanel_ && continuePanel_->isVisible() && getTimeline()) {
                getTimeline()->gotoFrameAndPlay(kContinueLoopStart, kContinuePanelEnd, true);
            }
        },
        kContinueLoopDelay);
    const int price = shellContinuePrice(getStoredInt(kTreatKey, 0));
    if (continuePrice_) {
        continuePrice_->setString(std::to_string(price));
        // A free continue has its own positions for coin and price.
        continuePrice_->setPositionX(price == 0 ? kFreePriceX : kPriceX);
    }
    if (continueCoin_) {
        continueCoin_->setPositionX(price == 0 ? kFreeCoinX : kCoinX);
    }
}

void LayerShellEvent::hideContinuePanel() {
    showNode(shellRow_, true);
    showNode(mainButton_, true);
    showNode(bar_, true);
    showNode(topPanel_, false);
    stopNodeActions(continuePanel_);
    showNode(continuePanel_, false);
}

// Too few coins leave the panel standing, so the player can try again after a visit to the coin
// store. On success the stored floor is unchanged, and the redraw brings back fresh shells on it.
void LayerShellEvent::onContinueTouch() {
    playSound(kStartSound);
    if (!buyContinue()) {
        return;
    }
    hideContinuePanel();
    applyLanguage();
}

void LayerShellEvent::onGiveUpTouch() {
    playSound(kStartSound);
    showLoseAllDialog();
}

// Closes at once when nothing is at stake. While a ghost waits, leaving would cost the bank, so
// the lose-all dialog asks; in any other run the quit dialog does.
void LayerShellEvent::onCloseTouch() {
    playSound(kClickSound);
    if (getFloor() == kNoRun) {
        closeScreen();
    } else if (isGhostWaiting()) {
        showLoseAllDialog();
    } else {
        showQuitDialog();
    }
}

void LayerShellEvent::closeScreen() {
    // Every way out lets the home scene's arrival queue go on.
    closeResumingQueue(kCloseStart, kCloseEnd, false);
}

// Claiming stores -1 as the floor, so the redraw that follows shows the idle state behind the
// dialog before the dialog is removed.
void LayerShellEvent::claimRewards() {
    claimBank(rewardBank_);
    applyLanguage();
    removeChildByName(kRewardsDialogName);
}

// [SECTION] dialogs

namespace {

constexpr int kDialogOpenEnd = 20;
constexpr int kDialogCloseStart = 80;
constexpr int kDialogCloseEnd = 100;
// Equals the closing frames 80 to 100 at 60 a second, so a dialog is removed when its animation
// has finished.
constexpr float kDialogRemoveDelay = 1.0f / 3.0f;
constexpr int kRewardsTitleRow = 249;
constexpr int kQuitTitleRow = 250;
constexpr int kConfirmRow = 251;
constexpr int kKeepPlayingRow = 252;
constexpr int kQuitBodyRow = 253;
constexpr int kLoseAllBodyRow = 255;
constexpr float kIconStagger = 0.1f;
constexpr float kIconFlySeconds = 0.5f;
constexpr float kIconFlyScale = 0.7f;
constexpr float kClaimDelay = 0.7f;
constexpr engine::Vec2 kIconTarget{-310.0f, 535.55f};
constexpr const char* kIconLandSound = "qx_cak_order";

// The tag is what onDialogButtonTouch later decides by, so a button without the right tag would
// merely close the dialog.
void bindCaption(engine::Node* button, int tag, int row) {
    if (!button) {
        return;
    }
    button->setTag(tag);
    setRowText(button->getChildByName("text"), row);
}

} // namespace

// Loads a dialog, plays its opening and returns its inner panel for the caller to fill, or null
// when the layout or the panel is missing. A body row of 0 means the dialog has no body text.
engine::Node* LayerShellEvent::openDialog(int entry, const char* name, int titleRow, int bodyRow) {
    const std::string path = getEncString(entry);
    std::shared_ptr<engine::Node> dialog = engine::loadLayout(path);
    if (!dialog) {
        return nullptr;
    }
    // Lookups and routing go by name, so an older dialog of the same name has to go first.
    removeChildByName(name);
    addChild(dialog, 1, name);
    if (isTallScreen()) {
        dialog->setPositionY(dialog->getPositionY() + kTallScreenOffset);
    }
    addDimLayer(dialog->getChildByName("bg"));
    std::shared_ptr<engine::Timeline> timeline = engine::loadTimeline(path);
    if (timeline) {
        dialog->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kDialogOpenEnd, false);
    }
    (std::string(name) == kRewardsDialogName ? rewardsTimeline_ : quitTimeline_) = timeline;
    engine::Node* panel = dialog->getChildByName("panel");
    if (panel) {
        setRowText(panel->getChildByName("title"), titleRow);
        if (bodyRow > 0) {
            setRowText(panel->getChildByName("body"), bodyRow, 2);
        }
    }
    playSound(kOpenShellSound);
    return panel;
}

// The first button carries the caller's consequence; the second always gets kDialogCloseTag, which
// closes the dialog and changes nothing else.
void LayerShellEvent::bindConfirmButtons(engine::Node* panel, int confirmTag) {
    engine::Node* confirm = panel->getChildByName("btn_first");
    bindCaption(confirm, confirmTag, kConfirmRow);
    bindButton(confirm);
    engine::Node* keep = panel->getChildByName("btn_second");
    bindCaption(keep, kDialogCloseTag, kKeepPlayingRow);
    bindButton(keep);
}

void LayerShellEvent::showQuitDialog() {
    engine::Node* panel =
        openDialog(kQuitDialogEntry, kQuitDialogName, kQuitTitleRow, kQuitBodyRow);
    if (!panel) {
        return;
    }
    bindConfirmButtons(panel, kQuitFirstTag);
}

// Goes by the quit dialog's name on purpose, so that touch routing, closing animation and removal
// work for both; the tag of the first button tells them apart.
void LayerShellEvent::showLoseAllDialog() {
    engine::Node* panel =
        openDialog(kLoseAllDialogEntry, kQuitDialogName, kQuitTitleRow, kLoseAllBodyRow);
    if (!panel) {
        return;
    }
    bindConfirmButtons(panel, kLoseAllTag);
    listBank(panel, {1.0f, 0.9f, 75, 75, {0.0f, 250.0f}});
}

// Reached from the top floor or through the quit dialog on a floor above 0.
void LayerShellEvent::showRewardsDialog() {
    engine::Node* panel = openDialog(kRewardsDialogEntry, kRewardsDialogName, kRewardsTitleRow, 0);
    if (!panel) {
        return;
    }
    engine::Node* button = panel->getChildByName("btn_claim");
    bindCaption(button, kClaimTag, kCollectRow);
    bindButton(button);
    listBank(panel, {1.1f, 1.0f, 100, 90, {0.0f, 300.0f}});
}

// Lists the banked kinds in a dialog by the rules of the reward bar, with sizes and offset chosen
// by the caller. The screen's own icons stay in the bar; these are new ones owned by the panel.
void LayerShellEvent::listBank(engine::Node* panel, const BankListing& listing) {
    const int topCoins = shellApplyTopBonus(rewardBank_, getFloor());
    const bool all = shellBankedKinds(rewardBank_) == kShellKinds;
    const float scale = all ? listing.fullScale : listing.scale;
    const int spacing = all ? listing.fullSpacing : listing.spacing;
    int shown = 0;
    for (int kind = 0; kind < kShellKinds; ++kind) {
        const int count = rewardBank_[static_cast<std::size_t>(kind)];
        if (count < 1) {
            continue;
        }
        const int value = kind == 0 && topCoins >= 0 ? topCoins : shellRewardValue(kind, count);
        std::shared_ptr<engine::Node> icon = createRewardNode(kind);
        // The icon's root is tagged by kind so that the claim can find it on the panel. The child
        // that setLabel looks for sits one level deeper, so its equal tag for kind 0 does not
        // clash.
        icon->setTag(kIconTagBase + kind);
        icon->setScale(scale);
        setLabel(icon.get(), shellRewardLabel(kind, value));
        icon->setPosition(getRewardSlotPosition(shown++, spacing, 20) + listing.offset);
        panel->addChild(icon);
    }
}

void LayerShellEvent::playDialogClose(const char* name) {
    const std::shared_ptr<engine::Timeline>& timeline =
        std::string(name) == kRewardsDialogName ? rewardsTimeline_ : quitTimeline_;
    if (timeline) {
        timeline->gotoFrameAndPlay(kDialogCloseStart, kDialogCloseEnd, false);
    }
}

void LayerShellEvent::removeDialog(const char* name) {
    removeChildByName(name);
}

// A claim lets the icons fly and pays afterwards. Any other tag closes the quit or lose-all
// dialog, and its consequence depends on the tag.
void LayerShellEvent::onDialogButtonTouch(engine::Widget* button) {
    playSound(kClickSound);
    // Each dialog button acts once: the dialog goes or the claim runs after it.
    button->setEnabled(false);
    const int tag = button->getTag();
    if (tag == kClaimTag) {
        engine::Node* dialog = getChildByName(kRewardsDialogName);
        engine::Node* panel = dialog ? dialog->getChildByName("panel") : nullptr;
        const engine::Vec2 target{kIconTarget.x,
                                  kIconTarget.y + (isTallScreen() ? kTallScreenOffset * 2 : 0.0f)};
        // Counts icons actually found, so absent kinds leave no pause between flights.
        int flown = 0;
        for (int kind = 0; kind < kShellKinds && panel; ++kind) {
            engine::Node* icon = panel->getChildByTag(kIconTagBase + kind);
            if (!icon) {
                continue;
            }
            icon->runAction(engine::Sequence::create(
                engine::DelayTime::create(kIconStagger * static_cast<float>(flown++)),
                engine::Spawn::create(engine::MoveTo::create(kIconFlySeconds, target),
                                      engine::ScaleTo::create(kIconFlySeconds, kIconFlyScale)),
                engine::CallFunc::create([] { playSound(kIconLandSound); }),
                engine::RemoveSelf::create()));
        }
        // With three icons the last lands at 0.2 + 0.5 = 0.7 s, the dialog starts closing at 0.3 +
        // 0.7 = 1 s, and the claim follows a third of a second later. Until then floor and bank
        // remain stored.
        runAfterDelay(
            this,
            [this] {
                playDialogClose(kRewardsDialogName);
                runAfterDelay(
                    this, [this] { claimRewards(); }, kDialogRemoveDelay);
            },
            kIconStagger * static_cast<float>(flown) + kClaimDelay);
        return;
    }
    playDialogClose(kQuitDialogName);
    // The loss is stored on the touch itself, not after the closing animation, and the screen
    // behind is already redrawn without a run while the dialog leaves.
    if (tag == kLoseAllTag) {
        giveUpBank(rewardBank_);
        applyLanguage();
        setEnabled(mainButton_, true);
    }
    runAfterDelay(
        this,
        [this, tag] {
            removeDialog(kQuitDialogName);
            // Keep playing and lose all both end here with the screen still open; only the quit
            // dialog's first button goes further.
            if (tag != kQuitFirstTag) {
                return;
            }
            // Above floor 0 there have been successful picks, so leaving goes through the rewards
            // dialog. On floor 0 the screen just closes, and the started run stays stored for the
            // next visit.
            if (getFloor() > 0) {
                showRewardsDialog();
            } else {
                closeScreen();
            }
        },
        kDialogRemoveDelay);
}
