/*
 * Plays the game without a person by sending touches through the director and watching how the
 * level number, the popups and the board change. The caller runs afterStep once per frame: it
 * prints what is new, counts wins, watches the time limit and on every twelfth frame lets act take
 * one turn. A turn goes to the first taker in a fixed order: the player hook, the jackpot scene,
 * the guide, the topmost popup, the board, then the home scene's play button. Between turns the
 * driver remembers scenes, popups, boards and tiles through weak pointers, so it keeps none of
 * them alive.
 */
#include "host/Autoplay.h"

#include "board/LayerLevelWin.h"
#include "board/LayerLose.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashLevel.h"
#include "events/dice/dreamdash/LayerDreamDashShop.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/jigsaw/LayerJigsawShop.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
#include "events/offers/sale/LayerSaleOffers.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "events/offers/wheel/LayerTreasureWheelOffer.h"
#include "events/offers/wheel/LayerTreasureWheelOfferX100.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PopupBase.h"
#include "merge/SceneMerge.h"
#include "platform/desktop/DesktopJavaPart.h"
#include "scenes/LayerGuide.h"
#include "scenes/LayerLives.h"
#include "scenes/LayerSetting.h"
#include "scenes/LayerWatchVideoCoins.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <optional>
#include <typeinfo>

namespace {

// A player needs a moment between taps; animations and popups settle meanwhile.
constexpr std::uint64_t kFramesPerAction = 12;
// After the last win, frames for the stores and the next level's start to settle.
constexpr std::uint64_t kSettleFrames = 120;
// Turns the level's time limit from seconds into steps. The limit therefore counts calls of
// afterStep, not real time, and a run faster than real time gets the same number of turns.
constexpr double kFramesPerSecond = 60.0;
constexpr int kGuideTapsBeforePopup = 3;

// The typeid of a reference gives the object's real class, not Node. The demangled text is
// allocated with malloc and must be freed here; when demangling fails the pointer is null, the
// mangled name is returned and free does nothing.
std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

// Children in draw order: local z, then the order they were added.
std::vector<engine::Node*> drawOrder(const engine::Node& node) {
    std::vector<engine::Node*> children;
    for (const auto& child : node.getChildren()) {
        children.push_back(child.get());
    }
    // The sort has to be stable, or siblings of equal z could swap. Children added with z 0, 1, 0
    // come out as first, third, second.
    std::stable_sort(children.begin(), children.end(),
                     [](auto* a, auto* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    return children;
}

// A popup is appended before those nested in it, and later siblings follow earlier ones, so the
// last entry is the one drawn on top. A hidden node is skipped with its whole subtree.
void collectPopups(engine::Node& node, std::vector<PopupBase*>& out) {
    for (engine::Node* child : drawOrder(node)) {
        if (!child->isVisible()) {
            continue;
        }
        if (auto* popup = dynamic_cast<PopupBase*>(child)) {
            out.push_back(popup);
        }
        collectPopups(*child, out);
    }
}

// Collects just the buttons that could take a tap now. A disabled button is left out but its
// children are still searched, and the starting node itself is not tested.
void collectButtons(engine::Node& node, std::vector<engine::Button*>& out) {
    for (engine::Node* child : drawOrder(node)) {
        if (!child->isVisible()) {
            continue;
        }
        if (auto* button = dynamic_cast<engine::Button*>(child)) {
            if (button->isEnabled() && button->isTouchEnabled()) {
                out.push_back(button);
            }
        }
        collectButtons(*child, out);
    }
}

// Uses the plain child order, because uncoveredPoint only asks whether some widget lies over a
// point, not which one is on top.
void collectTouchWidgets(engine::Node& node, std::vector<engine::Widget*>& out) {
    for (const auto& child : node.getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        if (auto* widget = dynamic_cast<engine::Widget*>(child.get())) {
            if (widget->isEnabled() && widget->isTouchEnabled()) {
                out.push_back(widget);
            }
        }
        collectTouchWidgets(*child, out);
    }
}

// Presses of one popup's main button, a driver step apart, before the driver takes its close.
constexpr int kPressesBeforeClose = 5;

// The tag of the button that plays on, for the popups of the road; -1: not one of them.
int mainButtonTag(const PopupBase& popup) {
    // The casts are tried from the top and the first match decides. If no usable button carries
    // the returned tag, pressTopmostPopup falls back to the lowest button on screen.
    if (dynamic_cast<const LayerPlayLevel*>(&popup) || dynamic_cast<const LayerLevelWin*>(&popup)) {
        return 1;
    }
    if (dynamic_cast<const LayerLose*>(&popup)) {
        return 2;
    }
    if (dynamic_cast<const LayerSetting*>(&popup)) {
        return LayerSetting::kCloseTag;
    }
    // The road declines the offers: it plays levels and buys nothing.
    if (dynamic_cast<const SalePopup*>(&popup)) {
        return SalePopup::kCloseTag;
    }
    if (dynamic_cast<const LayerPiggyBank*>(&popup)) {
        return LayerPiggyBank::kCloseTag;
    }
    if (dynamic_cast<const LayerJigsaw*>(&popup) || dynamic_cast<const LayerJigsawShop*>(&popup)) {
        return LayerJigsaw::kCloseTag;
    }
    if (dynamic_cast<const LayerMagicalSale*>(&popup)) {
        return LayerMagicalSale::kCloseTag;
    }
    if (dynamic_cast<const LayerFlowerSale*>(&popup)) {
        return LayerFlowerSale::kCloseTag;
    }
    if (dynamic_cast<const LayerWonderDeals*>(&popup)) {
        return LayerWonderDeals::kCloseTag;
    }
    if (dynamic_cast<const LayerTreasureWheel*>(&popup)) {
        return LayerTreasureWheel::kCloseTag;
    }
    if (dynamic_cast<const LayerTreasureWheelOffer*>(&popup)) {
        return LayerTreasureWheelOffer::kCloseTag;
    }
    if (dynamic_cast<const LayerTreasureWheelOfferX100*>(&popup)) {
        return LayerTreasureWheelOfferX100::kCloseTag;
    }
    // Without videos finished by the app's side, watching would wait for ever.
    if (dynamic_cast<const LayerWatchVideoCoins*>(&popup)) {
        return LayerWatchVideoCoins::kCloseTag;
    }
    // Nor does it throw the monopoly's dice.
    if (dynamic_cast<const LayerMonopoly*>(&popup)) {
        return LayerMonopoly::kTagClose;
    }
    if (dynamic_cast<const LayerMagicPair*>(&popup)) {
        return LayerMagicPair::kCloseTag;
    }
    // The road does not roll the journey's dice: it closes the board.
    if (dynamic_cast<const LayerAsiaJourney*>(&popup)) {
        return LayerAsiaJourney::kCloseTag;
    }
    // Nor does it play the dream dash: it leaves through the stage map.
    if (dynamic_cast<const LayerDreamDashLevel*>(&popup)) {
        return LayerDreamDashLevel::kCloseTag;
    }
    if (dynamic_cast<const LayerDreamDash*>(&popup)) {
        return LayerDreamDash::kCloseTag;
    }
    if (dynamic_cast<const LayerDreamDashShop*>(&popup)) {
        return LayerDreamDashShop::kCloseTag;
    }
    if (dynamic_cast<const LayerShellEvent*>(&popup)) {
        return LayerShellEvent::kCloseTag;
    }
    if (dynamic_cast<const LayerMonthlyQuest*>(&popup)) {
        return LayerMonthlyQuest::kCloseTag;
    }
    if (dynamic_cast<const LayerFarmPass*>(&popup)) {
        return LayerFarmPass::kCloseTag;
    }
    // The road plays levels: the merge screen is only passed through.
    if (dynamic_cast<const SceneMerge*>(&popup)) {
        return SceneMerge::kTagClose;
    }
    return -1;
}

// Takes the middle of the content size in the node's own coordinates, so 100 by 40 gives (50, 20),
// then converts it to world space, which is where touches are sent and where buttons are compared
// by height.
engine::Vec2 worldCentre(engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

} // namespace

// The level stored at this moment is the base for counting wins, so levels gained before the
// driver is built do not count.
Autoplay::Autoplay(platform::DesktopJavaPart& java, int levels, Printer print)
    : java_(java), levels_(levels), print_(std::move(print)) {
    startLevel_ = LevelDataManager::getLevel();
    lastLevel_ = startLevel_;
}

// Returns true while the run should go on and false once it has ended, by enough wins or by the
// time limit. The reports come before the check of done_, so a call after the end still prints
// what is new.
bool Autoplay::afterStep() {
    ++frame_;
    reportEvents();
    reportPopups();
    if (done_) {
        return false;
    }
    const int level = LevelDataManager::getLevel();
    // Counts the difference rather than one, so a rise from 5 to 7 between two steps gives two
    // wins. A level that falls is ignored. Each rise also restarts the time limit.
    if (level > lastLevel_) {
        won_ += level - lastLevel_;
        lastLevel_ = level;
        levelStartFrame_ = frame_;
        print_("level won: now level " + std::to_string(level));
    }
    // Replaying the last level can leave the level number unchanged, which the comparison above
    // would miss.
    countReplayedWin();
    if (won_ >= levels_) {
        // Zero means that the end is not yet set, so the frame is fixed once: a goal reached at
        // frame 1000 ends the run at 1120. Until then the function returns true without reaching
        // act, so nothing is tapped while the game settles.
        if (doneAtFrame_ == 0) {
            doneAtFrame_ = frame_ + kSettleFrames;
        }
        if (frame_ >= doneAtFrame_) {
            done_ = true;
        }
        return !done_;
    }
    // Measured from the last counted win, not from the start of the run. The board is printed
    // before the run ends, while its state can still be read.
    if (static_cast<double>(frame_ - levelStartFrame_) > kLevelTimeoutSeconds * kFramesPerSecond) {
        print_("autoplay: level " + std::to_string(level) + " not won in time");
        printStalledBoard();
        done_ = true;
        return false;
    }
    // At 60 frames a second this gives five turns a second.
    if (frame_ % kFramesPerAction == 0) {
        act();
    }
    return true;
}

// Only the number of wins is the driver's own. Level, coins and lives are read at the time of the
// call, so the text shows the current values.
std::string Autoplay::summary() const {
    return "autoplay: won " + std::to_string(won_) + " levels, level " +
           std::to_string(LevelDataManager::getLevel()) + ", coins " +
           std::to_string(ItemCoins::getCoins()) + ", lives " +
           std::to_string(LayerLives::getLives());
}

// Each tap gets a fresh touch id, and both phases are sent within the same step. Callers such as
// tapTile compare the board right after this returns, so they see only what the touch changed at
// once.
void Autoplay::tapAt(float x, float y) {
    auto& director = engine::Director::getInstance();
    const int id = nextTouchId_++;
    director.dispatchTouch(engine::TouchPhase::Began, id, {x, y});
    director.dispatchTouch(engine::TouchPhase::Ended, id, {x, y});
}

// Sends the midpoint and then the end as moves before the release: from (0, 0) to (100, 40) the
// touch passes through (50, 20). All four phases share one id, which makes them a single gesture.
void Autoplay::drag(engine::Vec2 from, engine::Vec2 to) {
    auto& director = engine::Director::getInstance();
    const int id = nextTouchId_++;
    director.dispatchTouch(engine::TouchPhase::Began, id, from);
    director.dispatchTouch(engine::TouchPhase::Moved, id, (from + to) * 0.5f);
    director.dispatchTouch(engine::TouchPhase::Moved, id, to);
    director.dispatchTouch(engine::TouchPhase::Ended, id, to);
}

// True means that a touch was sent to the node's centre, not that the node reacted. Something
// lying above it may have taken the touch.
bool Autoplay::tapNode(engine::Node* node) {
    if (node == nullptr) {
        return false;
    }
    const engine::Vec2 at = worldCentre(*node);
    tapAt(at.x, at.y);
    return true;
}

void Autoplay::reportEvents() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // An expired weak pointer locks to null, so a new scene is still reported even if it was
    // allocated at the address of a destroyed one.
    if (scene != lastScene_.lock().get()) {
        print_("scene: " + (scene != nullptr ? scene->getName() : std::string("(none)")));
        lastScene_ = scene != nullptr ? scene->shared_from_this() : nullptr;
    }
    // The index marks how far the list has been printed: with 3 seen and 5 present, entries 3 and
    // 4 are printed. This relies on the list only growing; after a shrink, new entries below the
    // index would stay unprinted. The analytics below work the same way.
    const std::vector<int> messages = java_.messages();
    for (; messagesSeen_ < messages.size(); ++messagesSeen_) {
        print_("java message: " + std::to_string(messages[messagesSeen_]));
    }
    const auto events = java_.events();
    for (; eventsSeen_ < events.size(); ++eventsSeen_) {
        print_("analytics: " + events[eventsSeen_].name + " " + events[eventsSeen_].value);
    }
}

void Autoplay::reportPopups() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    std::vector<PopupBase*> popups;
    collectPopups(*scene, popups);
    // Entries of destroyed popups are dropped first, which keeps the list short over a long run.
    popupsSeen_.erase(std::remove_if(popupsSeen_.begin(), popupsSeen_.end(),
                                     [](const auto& weak) { return weak.expired(); }),
                      popupsSeen_.end());
    for (PopupBase* popup : popups) {
        // Compares objects, not classes: a second popup of the same class is printed again, while
        // one that is hidden and shown again is not.
        const bool seen = std::any_of(popupsSeen_.begin(), popupsSeen_.end(),
                                      [&](const auto& weak) { return weak.lock().get() == popup; });
        if (!seen) {
            popupsSeen_.push_back(popup->shared_from_this());
            print_("popup: " + className(*popup));
        }
    }
}

// Closing popups are dropped from the top down until an open one is found, so an open popup under
// a closing one is returned. The result is null when none is open.
PopupBase* Autoplay::topmostPopup() {
    std::vector<PopupBase*> popups = visiblePopups();
    while (!popups.empty() && popups.back()->isClosing()) {
        popups.pop_back();
    }
    return popups.empty() ? nullptr : popups.back();
}

// The pointers are raw and stay valid only until the node tree changes, so use them before the
// next step or tap.
std::vector<PopupBase*> Autoplay::visiblePopups() {
    std::vector<PopupBase*> popups;
    if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
        collectPopups(*scene, popups);
    }
    return popups;
}

// Takes the first match in draw order. The result is false when no button has the tag, or when the
// one that has it is hidden, disabled or closed to touches.
bool Autoplay::tapButtonTagged(engine::Node& node, int tag) {
    std::vector<engine::Button*> buttons;
    collectButtons(node, buttons);
    const auto it = std::find_if(buttons.begin(), buttons.end(),
                                 [&](engine::Button* b) { return b->getTag() == tag; });
    return it != buttons.end() && tapNode(*it);
}

// Topmost means highest on screen, by the largest world y, and not last drawn. This is the way out
// of a popup whose main button did not help, as close buttons sit at the top.
bool Autoplay::tapTopmostButton(engine::Node& node) {
    std::vector<engine::Button*> buttons;
    collectButtons(node, buttons);
    if (buttons.empty()) {
        return false;
    }
    return tapNode(*std::max_element(buttons.begin(), buttons.end(), [](auto* a, auto* b) {
        return worldCentre(*a).y < worldCentre(*b).y;
    }));
}

void Autoplay::act() {
    // The hook goes first and can take over the turn by returning true. With no hook, or when it
    // returns false, the steps below decide.
    if (player_ && player_()) {
        return;
    }
    // The jackpot's scene is no popup: the road leaves it by its close button.
    if (SceneJackpot* jackpot =
            SceneJackpot::inScene(engine::Director::getInstance().getRunningScene())) {
        // The turn is used up even if there is no close button to tap, so the steps below never
        // run while the jackpot scene is the running one.
        tapNode(jackpot->getCloseButton());
        return;
    }
    // The order matters: each step runs only if those before it returned false. Popups come before
    // the board, so no tile is tapped beneath an open one.
    if (tapGuideTarget() || pressTopmostPopup() || tapFreePair()) {
        return;
    }
    tapHomePlay();
}

bool Autoplay::tapGuideTarget() {
    const auto guide = LayerGuide::instance.lock();
    if (!guide || !guide->isRunning() || !guide->isVisibleInTree()) {
        return false;
    }
    // The first of the three targets that is usable now gets the tap, so the second and third
    // matter only while those before them are missing, hidden or disabled.
    for (engine::Button* target : {guide->targetButton, guide->secondButton, guide->thirdButton}) {
        if (target != nullptr && target->isVisibleInTree() && target->isEnabled() &&
            target->isTouchEnabled()) {
            // A popup that opened over the guide (a purchase's delivery) takes the taps: after a
            // few that changed nothing the popup is pressed, as a player would.
            guideRepeats_ = target == lastGuideTarget_ ? guideRepeats_ + 1 : 0;
            lastGuideTarget_ = target;
            // A new target starts at 0, so it is tapped at counts 0, 1 and 2, and at 3 the turn
            // passes on to the popups. The count then restarts at 0 but the target is still
            // remembered, so later rounds tap it twice before passing on.
            if (guideRepeats_ >= kGuideTapsBeforePopup) {
                guideRepeats_ = 0;
                return false;
            }
            print_("guide: tap its target");
            return tapNode(target);
        }
    }
    return false;
}

// Returns false only when there is no running scene or no popup that is still open. An open popup
// always uses up the turn, even when nothing in it can be pressed.
bool Autoplay::pressTopmostPopup() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return false;
    }
    std::vector<PopupBase*> popups;
    collectPopups(*scene, popups);
    while (!popups.empty() && popups.back()->isClosing()) {
        popups.pop_back();
    }
    if (popups.empty()) {
        return false;
    }
    PopupBase* popup = popups.back();
    // One booster is chosen per turn, and the play button is pressed only when none is left to
    // choose. These turns do not count as presses on the popup.
    if (chooseBoosters_ && chooseBooster(*popup)) {
        return true;
    }
    std::vector<engine::Button*> buttons;
    collectButtons(*popup, buttons);
    if (buttons.empty()) {
        // Nothing to press yet (an opening animation, a countdown): wait, touching nothing below.
        return true;
    }
    // The count belongs to one popup object and restarts when another comes to the top. Turns
    // spent waiting for buttons returned earlier and are not counted.
    if (pressedPopup_.lock().get() != popup) {
        pressedPopup_ = popup->shared_from_this();
        pressesOnPopup_ = 0;
    }
    // Presses 1 to 5 go to the main button. From the sixth on the highest button is tapped, so a
    // popup whose main button leads nowhere does not hold up the run until the time limit.
    if (++pressesOnPopup_ > kPressesBeforeClose) {
        return tapTopmostButton(*popup);
    }
    const int tag = mainButtonTag(*popup);
    auto chosen = std::find_if(buttons.begin(), buttons.end(),
                               [&](engine::Button* b) { return b->getTag() == tag; });
    // A popup with a known tag also lands here while its tagged button is disabled or hidden,
    // because only usable buttons were collected. The list is not empty at this point, so there is
    // always a lowest one.
    if (chosen == buttons.end()) {
        // Elsewhere the main button is the lowest one on screen; close buttons sit at the top.
        chosen = std::min_element(buttons.begin(), buttons.end(), [](auto* a, auto* b) {
            return worldCentre(*a).y < worldCentre(*b).y;
        });
    }
    return tapNode(*chosen);
}

bool Autoplay::chooseBooster(PopupBase& popup) {
    auto* start = dynamic_cast<LayerPlayLevel*>(&popup);
    if (start == nullptr) {
        return false;
    }
    // The tried slots are kept per start popup, so each new level start may choose its boosters
    // afresh.
    if (boosterPopup_.lock().get() != start) {
        boosterPopup_ = start->shared_from_this();
        boosterSlotsTried_ = 0;
    }
    // The slots hold the kinds from the lightning on, in order.
    for (int slot = 0; slot < static_cast<int>(LayerPlayLevel::isSelect.size()); ++slot) {
        // Slot 2, for example, stands for the kind two after Lightning and uses bit 4 in the mask
        // of tried slots. The order of the enum and that of the slots must therefore stay in step.
        const auto kind = static_cast<GameItem>(static_cast<int>(GameItem::Lightning) + slot);
        const int bit = 1 << slot;
        engine::Widget* button = start->getSlotButton(slot);
        if ((boosterSlotsTried_ & bit) != 0 || button == nullptr || !button->isEnabled() ||
            LayerPlayLevel::isSelect[static_cast<std::size_t>(slot)] ||
            ItemManager::getItemCount(kind) < 1) {
            continue;
        }
        // Marked before the tap, so a slot whose tap selects nothing is not tried again and the
        // play button gets its turn.
        boosterSlotsTried_ |= bit;
        print_("booster: choose kind " + std::to_string(static_cast<int>(kind)));
        return tapNode(button);
    }
    return false;
}

void Autoplay::countReplayedWin() {
    const auto board = LayerMahjongBoard::instance.lock();
    // A finished board stays finished over many steps, so the board already counted is remembered
    // and skipped. Only a new board of the last level can add another win.
    if (!board || board->getLevel() != LevelDataManager::kLastLevel || !board->isFinished() ||
        board == replayedBoard_.lock() || LevelDataManager::getLevel() != lastLevel_) {
        return;
    }
    replayedBoard_ = board;
    ++won_;
    levelStartFrame_ = frame_;
    print_("level won: level " + std::to_string(board->getLevel()) + " again");
}

void Autoplay::printStalledBoard() {
    const auto board = LayerMahjongBoard::instance.lock();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!board || !board->isRunning()) {
        print_("stalled: no board, scene " + (scene != nullptr ? scene->getName() : "(none)"));
        return;
    }
    const auto& tiles = board->getTiles();
    print_("stalled board: level " + std::to_string(board->getLevel()) + ", " +
           std::to_string(tiles.size()) + " tiles, touch guard " +
           (board->isTouchGuardEnabled() ? "held" : "free") + ", " +
           std::to_string(board->getSelection().size()) + " selected");
    for (const auto& tile : tiles) {
        const MahjongData& d = tile->getData();
        char line[128];
        // Locked comes from the board's own rules. Out of reach means that the driver's last
        // attempt on a free tile failed, as noted in coveredTiles_.
        const char* state = board->isTileLocked(tile.get(), tiles) ? "locked"
                            : isCovered(tile.get())                ? "free, out of reach"
                                                                   : "free";
        std::snprintf(line, sizeof line, "  tile kind %d face %d layer %d x %.1f y %.1f %s",
                      tile->getKind(), tile->getFace(), static_cast<int>(d.layer), d.x, d.y, state);
        print_(line);
    }
}

bool Autoplay::tapFreePair() {
    const auto board = LayerMahjongBoard::instance.lock();
    // While the touch guard is on, the board is left alone and the turn passes on instead of
    // marking tiles as covered for taps that could not work.
    if (!board || !board->isRunning() || board->isFinished() || board->isTouchGuardEnabled()) {
        return false;
    }
    // Covered marks belong to one board and are dropped when another appears.
    if (board.get() != lastBoard_.lock().get()) {
        lastBoard_ = board;
        coveredTiles_.clear();
    }
    const auto pairs = board->getFreePairs();
    if (!board->getSelection().empty()) {
        // Finish the pair a selected tile begins, or let go of a tile that has no free partner.
        const NodeMahjongTile* selected = board->getSelection().front().get();
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // The list is flat, with partners side by side at 0 and 1, 2 and 3, and so on.
            // Flipping the lowest bit gives the partner: 4 leads to 5, and 5 to 4.
            if (pairs[i].get() == selected && !isCovered(pairs[i ^ 1].get())) {
                return tapTile(*board, pairs[i ^ 1].get());
            }
        }
        return tapTile(*board, board->getSelection().front().get());
    }
    // The first pass respects the covered marks. If it finds no pair they are cleared, and the
    // second pass tries all pairs again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
            if (!isCovered(pairs[i].get()) && !isCovered(pairs[i + 1].get())) {
                // Both tiles are tapped in one turn. If the first tap fails, the second is not
                // sent and the next turn avoids the marked tile; if only the second fails, the
                // next turn finds the first still selected and deals with it above.
                return tapTile(*board, pairs[i].get()) && tapTile(*board, pairs[i + 1].get());
            }
        }
        // Every free pair had a covered tile: what covered them may have gone since.
        coveredTiles_.clear();
    }
    return tapFreePickup(*board);
}

bool Autoplay::tapFreePickup(const LayerMahjongBoard& board) {
    // A copy is needed here, because a tap can remove a tile from the board's list while this loop
    // is still walking over it.
    const auto tiles = board.getTiles();
    for (const auto& tile : tiles) {
        if (tile->isFaceTile() || board.isTileLocked(tile.get(), tiles)) {
            continue;
        }
        if (const auto at = uncoveredPoint(board, *tile)) {
            tapAt(at->x, at->y);
            const auto& after = board.getTiles();
            // A pickup goes by a single tap, so success means that the tile has left the board,
            // not that the selection changed. If it is still there, the next pickup is tried in
            // the same turn.
            if (std::find(after.begin(), after.end(), tile) == after.end()) {
                return true;
            }
        }
    }
    return false;
}

bool Autoplay::tapTile(const LayerMahjongBoard& board, NodeMahjongTile* tile) {
    // Keeps the selection from before the tap. Any change to it counts as success, whether the
    // tile was selected, let go or matched.
    const auto before = board.getSelection();
    const auto at = uncoveredPoint(board, *tile);
    if (at) {
        tapAt(at->x, at->y);
        if (board.getSelection() != before) {
            return true;
        }
    }
    // Something above the board took the tap (a button of the level's top bar): a player could
    // not reach this tile either, so the next pairs are tried without it.
    coveredTiles_.push_back(tile->shared_from_this());
    return false;
}

std::optional<engine::Vec2> Autoplay::uncoveredPoint(const LayerMahjongBoard& board,
                                                     const NodeMahjongTile& tile) const {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    engine::Node* parent = tile.getParent();
    if (scene == nullptr || parent == nullptr) {
        return std::nullopt;
    }
    std::vector<engine::Widget*> widgets;
    collectTouchWidgets(*scene, widgets);
    // Widgets outside the tiles (the top bar's buttons, boosters) take a touch before them.
    engine::Node* tiles = board.getTileContainer();
    // Walks up from each widget to the root and drops those inside the tile container, so only
    // widgets outside it can hide a tile.
    widgets.erase(std::remove_if(widgets.begin(), widgets.end(),
                                 [&](engine::Node* w) {
                                     for (engine::Node* n = w; n != nullptr; n = n->getParent()) {
                                         if (n == tiles) {
                                             return true;
                                         }
                                     }
                                     return false;
                                 }),
                  widgets.end());
    // The rectangle is in the coordinates of the tile's parent, which is why the parent and not
    // the tile converts the points below.
    const engine::Rect rect = tile.getTouchRect();
    // The centre first, then lower and higher points of the tile's face, as a player would
    // tap the part of a tile a button does not hide.
    constexpr float kHeights[] = {0.5f, 0.25f, 0.1f, 0.75f};
    // Gives twelve points, each height with all three widths. For a rectangle of 100 by 120 at the
    // origin they begin (50, 60), (20, 60), (80, 60), (50, 30).
    constexpr float kWidths[] = {0.5f, 0.2f, 0.8f};
    for (float h : kHeights) {
        for (float w : kWidths) {
            const engine::Vec2 world = parent->convertToWorldSpace(
                {rect.origin.x + rect.size.width * w, rect.origin.y + rect.size.height * h});
            const bool hidden =
                std::any_of(widgets.begin(), widgets.end(),
                            [&](engine::Widget* widget) { return widget->hitTest(world); });
            if (!hidden) {
                return world;
            }
        }
    }
    // All twelve points are hidden. tapTile then marks the tile as covered without sending a
    // touch.
    return std::nullopt;
}

bool Autoplay::isCovered(const NodeMahjongTile* tile) const {
    // A destroyed tile's entry locks to null, so it cannot match a new tile that happens to reuse
    // its address.
    return std::any_of(coveredTiles_.begin(), coveredTiles_.end(),
                       [&](const auto& weak) { return weak.lock().get() == tile; });
}

bool Autoplay::tapHomePlay() {
    const auto home = SceneHome::instance.lock();
    // The home scene may still exist while another one runs, and its play button must not be
    // tapped then.
    if (!home || home.get() != engine::Director::getInstance().getRunningScene()) {
        return false;
    }
    // A player waits for the home scene to take touches and for the popups of its arrival queue
    // to go, closing ones included: the queue opens the level start itself when it is done.
    std::vector<PopupBase*> popups;
    collectPopups(*home, popups);
    // Popups hold back the tap only while the arrival queue is active. An active queue with no
    // popup on screen does not.
    if (!home->isTouchable() || (home->isArrivalQueueActive() && !popups.empty())) {
        return false;
    }
    if (!tapNode(home->getPlayButton())) {
        return false;
    }
    print_("home: tap play");
    return true;
}
