#pragma once

// The in-level head-up display of the tile board: the coins won in the level, the star progress
// and the remaining tiles on top; the four booster buttons and the combo meter below; the
// settings button and the column of event-ticket counters.

#include "board/BoardRules.h"
#include "board/NodeBoosterButton.h"
#include "board/NodeComboMeter.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

#include <array>
#include <memory>

class ItemCoins;
class ItemLevelStarProgress;
class ItemMagicPairTicket;
class ItemMonkeyRunTicket;
class ItemWishWheelTicket;
class NodeExpressTicketCounter;
class NodeMergeTicketCounter;

class LayerLevelHud : public engine::Layer {
public:
    /// Coins won by matches in the running level; saved and restored with the board.
    static int coinsCount;

    static std::shared_ptr<LayerLevelHud> create();
    bool init();
    ~LayerLevelHud() override;

    void setTileCount(int n);
    int getTileCount() const { return tileCount; }
    void addCoins(int n);
    void layoutEventCounters();
    void tryShowSpreadGuide();
    void onButtonTouch(engine::Widget* widget, engine::TouchEventType type);
    void onLanguageChanged() {}
    /// Hands tickets a matched tile carried to the event's counter.
    void flyTickets(TicketEvent event, engine::Vec2 from, int count);
    int getTickets(TicketEvent event) const;
    /// True once the flashlight was used in this level (locked tiles are then dimmed above
    /// level 30).
    bool isFlashlightUsed() const;
    NodeComboMeter* getComboMeter() const { return comboMeter.get(); }
    NodeBoosterButton* getBoosterButton(GameItem kind) const;
    engine::Node* getRoot() const { return root.get(); }
    /// The counters in their column order: magic pair, monkey run, merge, wish wheel, express.
    std::array<engine::Node*, 5> getEventCounterNodes() const;
    engine::Text* getTileCountText() const { return tileText; }
    engine::Text* getCoinsText() const { return coinsText; }

private:
    void bindBoosterButtons(engine::Node* bottomBar);
    void bindEventCounters();
    void bindTileCounter(engine::Node* topBar);
    void bindCoins(engine::Node* topBar);

    int level = 1;
    int tileCount = 0;
    std::shared_ptr<engine::Node> root;
    std::shared_ptr<ItemCoins> coinCounter;
    std::shared_ptr<ItemLevelStarProgress> starProgress;
    std::array<std::shared_ptr<NodeBoosterButton>, 4> boosterButtons;
    std::shared_ptr<NodeComboMeter> comboMeter;
    std::shared_ptr<ItemMagicPairTicket> magicPairCounter;
    std::shared_ptr<ItemMonkeyRunTicket> monkeyRunCounter;
    std::shared_ptr<NodeMergeTicketCounter> mergeCounter;
    std::shared_ptr<ItemWishWheelTicket> wishWheelCounter;
    std::shared_ptr<NodeExpressTicketCounter> expressCounter;
    engine::Text* tileText = nullptr;
    engine::Text* coinsText = nullptr;
};
