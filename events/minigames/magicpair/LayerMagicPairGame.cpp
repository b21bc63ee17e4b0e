/*
 * Deals one stage's cards, passes taps to MagicPairBoardModel and plays the model's answers on the
 * card nodes. The model decides which taps count, while delayed calls from here end its compares
 * and matches once the animations have had their time. The cards and the model share one index, so
 * cards_ has to keep its order and size. The last match stores the win, then the win popup runs
 * and the board gives way to the event screen. A stage that cannot be dealt returns to that screen
 * with its tickets refunded.
 */
#include "events/minigames/magicpair/LayerMagicPairGame.h"

#include "engine/Actions.h"
#include "engine/Diagnostics.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGameShop.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/magicpair/LayerMagicPairQuit.h"
#include "events/minigames/magicpair/LayerMagicPairWin.h"
#include "events/minigames/magicpair/NodeMagicPairCard.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int kLayoutEntry = 3457;
// Stages 1..10 have a layout each, entries 3458..3467.
constexpr int kFirstStageEntry = 3458;
constexpr int kStageLayouts = 10;
constexpr float kTallRise = 160.0f;
constexpr int kOpenEnd = 50;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kMovesRow = 500;
constexpr int kGiveUpRow = 501;
constexpr int kBuyMovesRow = 502;
constexpr const char* kBoosterKey = "magic_booster_count";
constexpr int kStartBoosters = 2;
constexpr std::array<int, 8> kStageMoves{5, 7, 8, 8, 10, 10, 12, 12};
constexpr int kOtherStageMoves = 5;

constexpr float kPictureWidth = 768.0f;
constexpr float kPictureHeight = 1356.0f;
constexpr float kPictureFade = 0.5f;
constexpr float kBackDelay = 0.5f;
constexpr float kPanelSlide = 0.3f;
constexpr float kGiveUpX = 360.0f;
constexpr float kGiveUpOutX = 360.07f;
constexpr float kBuyX = 364.27f;
constexpr float kGiveUpInY = 46.22f;
constexpr float kBuyInY = 232.66f;
constexpr float kPanelOutYTall = -292.0f;
constexpr float kPanelOutY = -132.0f;
constexpr float kBannerWinY = 500.0f;
constexpr float kWinStay = 3.0f;
constexpr float kRevealStep = 0.5f;
constexpr float kRevealPad = 0.05f;
constexpr float kRevealButtonPause = 2.0f;

constexpr const char* kTapSound = "qx_pla_tcp";
constexpr const char* kMatchSound = "qx_lat_pizza";
constexpr const char* kBuySound = "qx_eve_public";

// The height at which the two out-of-moves panels wait and to which they return.
float panelOutY() {
    return isTallScreen() ? kPanelOutYTall : kPanelOutY;
}

void addScreenTo(engine::Node* parent) {
    const std::string name = getEncString(SceneHome::kMagicPairEntry);
    // The name check keeps a single event screen under the parent.
    if (parent && !parent->getChildByName(name)) {
        parent->addChild(std::make_shared<LayerMagicPair>(), 0, name);
    }
}

} // namespace

int LayerMagicPairGame::getBoosterCount() {
    return getStoredInt(kBoosterKey, kStartBoosters);
}

int LayerMagicPairGame::getInitialMoves() {
    const int stage = LayerMagicPair::getLevel();
    // Stages 1..8 index the table from 0, so stage 3 gets 8 moves; a stage outside the table gets
    // 5.
    if (stage < 1 || stage > static_cast<int>(kStageMoves.size())) {
        return kOtherStageMoves;
    }
    return kStageMoves[static_cast<std::size_t>(stage - 1)];
}

void LayerMagicPairGame::onEnter() {
    PopupBase::onEnter();
    // A node can enter the scene more than once. The flag lets only the first entry build, so a
    // later one does not deal a second set of cards.
    if (!built_) {
        built_ = true;
        build();
    }
}

// =================================================================================================
// [SECTION] The deal
// =================================================================================================

void LayerMagicPairGame::build() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (root) {
        root->setPositionY(isTallScreen() ? kTallRise : 0.0f);
        addDimLayer(root->getChildByName("bg"));
        playFrames(0, kOpenEnd);
        bindWidgets(root);
    }
    deal();
}

void LayerMagicPairGame::bindWidgets(engine::Node* root) {
    if (engine::Node* picture = root->getChildByName("picture")) {
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        // The larger of the two ratios makes the picture cover the screen in both directions. At
        // 960 by 1356 the ratios are 1.25 and 1, so it is scaled by 1.25 and runs over in height.
        if (visible.width > kPictureWidth || visible.height > kPictureHeight) {
            picture->setScale(
                std::max(visible.width / kPictureWidth, visible.height / kPictureHeight));
        }
        // The fade starts from full transparency, so the picture does not flash up first.
        picture->setOpacity(0);
        picture->runAction(engine::FadeIn::create(kPictureFade));
    }
    banner_ = root->getChildByName("banner");
    ItemCoins::create()->bindNode(root->getChildByName("coins"), this);
    movesText_ = root->getChildByName<engine::Text>("moves");
    setTextById(root->getChildByName<engine::Text>("moves_label"), kMovesRow);
    giveUp_ = tagged(root->getChildByName("panel_give_up"), kGiveUpTag);
    buyMoves_ = tagged(root->getChildByName("panel_buy"), kBuyMovesTag);
    setTextById(textChild(giveUp_), kGiveUpRow);
    setTextById(textChild(buyMoves_), kBuyMovesRow);
    reveal_ = dynamic_cast<engine::Widget*>(tagged(root->getChildByName("btn_reveal"), kRevealTag));
    badge_ = reveal_ ? reveal_->getChildByName("badge") : nullptr;
    price_ = reveal_ ? reveal_->getChildByName("price") : nullptr;
    for (engine::Node* button : {tagged(root->getChildByName("btn_close"), kCloseTag), giveUp_,
                                 buyMoves_, static_cast<engine::Node*>(reveal_),
                                 tagged(root->getChildByName("btn_shop"), kShopTag)}) {
        bindButton(button);
    }
    // Both panels stay hidden until slidePanels brings them in with the moves used up.
    for (engine::Node* panel : {giveUp_, buyMoves_}) {
        if (panel) {
            panel->setVisible(false);
        }
    }
}

void LayerMagicPairGame::deal() {
    const int stage = LayerMagicPair::getLevel();
    std::shared_ptr<engine::Node> layout;
    if (stage >= 1 && stage <= kStageLayouts) {
        layout = engine::loadLayout(getEncString(kFirstStageEntry + stage - 1));
    }
    // A stage without a layout counts as 0 slots and so takes the same way out as a layout with
    // too few.
    const int slots = layout ? static_cast<int>(layout->getChildrenCount()) : 0;
    if (MagicPairBoardModel::dealtSlots(slots) < 2) {
        engine::Diagnostics::report("malformed", "magic pair stage " + std::to_string(stage),
                                    "the stage layout holds no pair of card slots");
        // Off the stack of the opening: the board hands back to the event screen.
        runAfterDelay(
            this, [this] { leaveForScreen(true); }, 0.0f);
        return;
    }
    // The stage layout is raised by the same amount as the root, so the cards keep their place
    // against the rest of the board.
    layout->setPositionY(isTallScreen() ? kTallRise : 0.0f);
    addChild(layout);
    stage_ = layout.get();
    const std::vector<int> kinds = MagicPairBoardModel::dealKinds(slots);
    const auto& children = layout->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::Node* slot = children[i].get();
        // Slots beyond the dealt kinds are hidden and get no card. They come after the dealt ones,
        // so card i still sits in slot i.
        if (i >= kinds.size()) {
            slot->setVisible(false);
            continue;
        }
        auto card = NodeMagicPairCard::create();
        card->kind = kinds[i];
        card->bindNode(slot, this, static_cast<int>(i));
        cards_.push_back(card);
        // The delay runs on the card itself, and a strong pointer in its callback would make the
        // card hold itself alive. The weak one lets it go if the board closes first.
        std::weak_ptr<NodeMagicPairCard> weak = card;
        runAfterDelay(
            card.get(),
            [weak] {
                if (auto c = weak.lock()) {
                    c->showBack();
                }
            },
            kBackDelay);
    }
    // The model gets the same kinds in the same order as the cards, so an index from the model
    // names the matching entry in cards_.
    model_ = MagicPairBoardModel(kinds, getInitialMoves());
    refreshView();
}

void LayerMagicPairGame::leaveForScreen(bool refund) {
    // Returns the cost of the stored stage, which is what payStage took on the way in.
    if (refund) {
        LayerMagicPair::addTickets(LayerMagicPair::getLevelCost());
    }
    // Removal may drop the last other reference to the board, so this one keeps it alive to the
    // end of the method. The parent is read first because it is needed after the removal.
    std::shared_ptr<engine::Node> self = shared_from_this();
    engine::Node* parent = getParent();
    removeFromParent();
    addScreenTo(parent);
}

// =================================================================================================
// [SECTION] Cards
// =================================================================================================

void LayerMagicPairGame::onCardTapped(NodeMagicPairCard* card) {
    // Taps are dropped while the model is busy, so a third card cannot join a pair still being
    // settled.
    if (!card || model_.busy()) {
        return;
    }
    playSound(kTapSound);
    // A card turns only after the model has accepted the tap. The second one also starts the
    // delayed compare, which leaves time to see its face.
    switch (model_.tap(card->getIndex())) {
    case MagicPairBoardModel::Tap::First:
        card->turnFaceUp();
        break;
    case MagicPairBoardModel::Tap::Second:
        card->turnFaceUp();
        runAfterDelay(
            this, [this] { compareCards(true); }, kCompareDelay);
        break;
    case MagicPairBoardModel::Tap::Ignored:
        break;
    }
}

// Settles the chosen pair for both ways of play: a tapped pair comes with chargeMove true, a pair
// turned up by the booster with false.
void LayerMagicPairGame::compareCards(bool chargeMove) {
    // Both indices are copied before compare runs, so finding the cards does not depend on what
    // the model keeps afterwards.
    const std::optional<int> first = model_.first();
    const std::optional<int> second = model_.second();
    const MagicPairBoardModel::Compare result = model_.compare(chargeMove);
    if (result == MagicPairBoardModel::Compare::Nothing) {
        return;
    }
    NodeMagicPairCard& a = *cards_[static_cast<std::size_t>(*first)];
    NodeMagicPairCard& b = *cards_[static_cast<std::size_t>(*second)];
    if (result == MagicPairBoardModel::Compare::Mismatch) {
        a.turnFaceDown();
        b.turnFaceDown();
        runAfterDelay(
            this,
            [this] {
                // The model is released only after the cards have had time to turn back. The
                // refresh follows, so when the last move was a miss the panels slide in after
                // that.
                model_.endClear();
                refreshView();
            },
            kClearDelay);
        return;
    }
    playSound(kMatchSound);
    const float ax = a.getSlot() ? a.getSlot()->getPositionX() : 0.0f;
    const float bx = b.getSlot() ? b.getSlot()->getPositionX() : 0.0f;
    // The two cards leave in opposite directions: with the first at x 500 and the second at 200,
    // the first gets 1 and the second -1. At equal x the first counts as the left one.
    const bool firstLeft = ax <= bx;
    a.flyOff(firstLeft ? -1 : 1);
    b.flyOff(firstLeft ? 1 : -1);
    if (model_.cardsLeft() == 0) {
        // The win is stored with the last pair, so a board left while it flies keeps it.
        LayerMagicPair::setLevelFinished(true);
    }
    refreshView();
    // The indices go into the callback by value, because it runs after this method has returned.
    const int ia = *first;
    const int ib = *second;
    runAfterDelay(
        this, [this, ia, ib] { endMatch(ia, ib); }, kMatchDelay);
}

void LayerMagicPairGame::endMatch(int a, int b) {
    for (int i : {a, b}) {
        // Only the nodes leave the board; the entries in cards_ stay, so the indices of the other
        // cards do not shift.
        cards_[static_cast<std::size_t>(i)]->removeFromParent();
    }
    // endMatch stands first in the condition, so the model finishes this pair even when won_ is
    // already set. The flag then keeps the win from being shown twice.
    if (model_.endMatch() && !won_) {
        showWin();
    }
}

void LayerMagicPairGame::showWin() {
    // From here on onButtonTouch ignores the board's buttons, so nothing can be bought or given up
    // during the win.
    won_ = true;
    if (banner_) {
        banner_->setPositionY(kBannerWinY);
    }
    engine::Node* parent = getParent();
    if (parent && !parent->getChildByName("LayerMagicPairWin")) {
        // The popup hangs on the parent and not on the board, so it is not taken away when the
        // board removes itself.
        parent->addChild(LayerMagicPairWin::create(), 0, "LayerMagicPairWin");
    }
    runAfterDelay(
        this,
        [this] {
            playFrames(kCloseStart, kCloseEnd);
            // The board leaves without a refund, since the stage was played. The event screen then
            // finds the stored finish flag and shows the win.
            runAfterDelay(
                this, [this] { leaveForScreen(false); }, kRemoveDelay);
        },
        kWinStay);
}

void LayerMagicPairGame::refreshView() {
    const int boosters = getBoosterCount();
    if (badge_) {
        // The badge and the price exclude each other: with a booster left its count shows, at zero
        // the coin price does.
        badge_->setVisible(boosters > 0);
        if (engine::Text* count = textChild(badge_)) {
            count->setString(std::to_string(boosters));
        }
    }
    if (price_) {
        price_->setVisible(boosters < 1);
    }
    // panelsShown_ stops later redraws from restarting the slide while the moves stay at zero.
    if (model_.outOfMoves() && !panelsShown_) {
        slidePanels(true);
    }
    if (movesText_) {
        movesText_->setString(std::to_string(model_.moves()));
    }
}

void LayerMagicPairGame::slidePanels(bool in) {
    // The flag changes as the slide starts, not when it ends, so buyMoves turns down a tap on a
    // panel that is already leaving.
    panelsShown_ = in;
    const float outY = panelOutY();
    struct Slide {
        engine::Node* panel;
        engine::Vec2 from, to;
    };
    const Slide slides[] = {
        {giveUp_,
         {kGiveUpX, outY},
         in ? engine::Vec2{kGiveUpX, kGiveUpInY} : engine::Vec2{kGiveUpOutX, outY}},
        {buyMoves_, {kBuyX, outY}, in ? engine::Vec2{kBuyX, kBuyInY} : engine::Vec2{kBuyX, outY}},
    };
    for (const Slide& s : slides) {
        if (!s.panel) {
            continue;
        }
        // Only the way in sets a start position. On the way out each panel moves from where it
        // stands, even in the middle of a slide.
        if (in) {
            s.panel->setVisible(true);
            s.panel->setPosition(s.from);
        }
        // A slide still running would compete with the new one for the panel's position.
        s.panel->stopAllActions();
        s.panel->runAction(engine::MoveTo::create(kPanelSlide, s.to));
    }
}

// =================================================================================================
// [SECTION] Buttons and the reveal booster
// =================================================================================================

void LayerMagicPairGame::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || won_) {
        return;
    }
    switch (button->getTag()) {
    // Closing and giving up both ask through the quit popup, and the name check keeps it to one at
    // a time.
    case kCloseTag:
    case kGiveUpTag:
        playSound(kClickSound);
        if (engine::Node* parent = getParent();
            parent && !parent->getChildByName("LayerMagicPairQuit")) {
            parent->addChild(LayerMagicPairQuit::create(), 0, "LayerMagicPairQuit");
        }
        break;
    case kBuyMovesTag:
        buyMoves();
        break;
    case kRevealTag:
        tapReveal();
        break;
    case kShopTag:
        openShop();
        break;
    default:
        break;
    }
}

void LayerMagicPairGame::openShop() {
    engine::Node* parent = getParent();
    if (parent && !parent->getChildByName("LayerMagicPairShop")) {
        parent->addChild(LayerMagicPairShop::create(), 0, "LayerMagicPairShop");
    }
}

void LayerMagicPairGame::buyMoves() {
    // Paid once: the panels take no second tap while they go.
    if (!panelsShown_) {
        return;
    }
    // Too few coins lead to the shop with nothing charged, and the panels stay up for another try.
    if (ItemCoins::getCoins() < kBuyMovesPrice) {
        openShop();
        return;
    }
    playSound(kBuySound);
    ItemCoins::addCoins(-kBuyMovesPrice);
    // The moves must be added before the refresh: panelsShown_ is false by then, and a model still
    // out of moves would bring the panels straight back in.
    model_.addMoves(kBoughtMoves);
    slidePanels(false);
    refreshView();
}

void LayerMagicPairGame::tapReveal() {
    // A compare or a turn back under way would take the revealed pair for its own.
    if (!reveal_ || !model_.canReveal()) {
        return;
    }
    // The button rests for 2 s after each accepted tap, including one that ends in the shop. The
    // delay runs on the button and captures only it.
    reveal_->setEnabled(false);
    engine::Widget* button = reveal_;
    runAfterDelay(
        button, [button] { button->setEnabled(true); }, kRevealButtonPause);
    playSound(kClickSound);
    // Owned boosters are used up first, and coins are asked for only when none is left. Either way
    // the payment comes before the reveal.
    if (getBoosterCount() < 1) {
        if (ItemCoins::getCoins() < kRevealPrice) {
            openShop();
            return;
        }
        ItemCoins::addCoins(-kRevealPrice);
    } else {
        setStoredInt(kBoosterKey, getBoosterCount() - 1);
    }
    useRevealBooster();
}

// Clears the face-up cards, has the model pick a pair, shows it and settles it through
// compareCards like a tapped one.
void LayerMagicPairGame::useRevealBooster() {
    // The face-up cards are noted before beginReveal, so the nodes to turn down are known whatever
    // the model changes in its own cards.
    std::vector<int> wereUp;
    for (std::size_t i = 0; i < model_.cards().size(); ++i) {
        const auto& card = model_.cards()[i];
        if (card.onBoard && card.faceUp) {
            wereUp.push_back(static_cast<int>(i));
        }
    }
    const bool turnedDown = model_.beginReveal();
    for (int i : wereUp) {
        cards_[static_cast<std::size_t>(i)]->turnFaceDown();
    }
    // The booster or the coins are already spent, so the redraw brings the badge and the price up
    // to date at once.
    refreshView();
    engine::Node* host = reveal_ ? static_cast<engine::Node*>(reveal_) : this;
    runAfterDelay(
        host,
        [this] {
            // The wait before this is 0.55 s when beginReveal reports cards turned down (0.5 * 1 +
            // 0.05), and 0.05 s otherwise.
            model_.revealPair();
            for (const std::optional<int>& i : {model_.first(), model_.second()}) {
                // An empty choice turns no card, and compareCards returns early when the model
                // answers Nothing.
                if (i) {
                    turnUp(*i);
                }
            }
            runAfterDelay(
                this, [this] { compareCards(false); }, kRevealStep);
        },
        kRevealStep * (turnedDown ? 1.0f : 0.0f) + kRevealPad);
}

void LayerMagicPairGame::turnUp(int index) {
    cards_[static_cast<std::size_t>(index)]->turnFaceUp();
}
