#pragma once

// The in-level head-up display of the tile board: the coins won in the level, the remaining
// tiles, the combo meter and the event tickets collected.

#include "board/BoardRules.h"
#include "board/NodeComboMeter.h"
#include "engine/Node.h"

#include <array>
#include <memory>

class LayerLevelHud : public engine::Layer {
public:
    /// Coins won by matches in the running level; saved and restored with the board.
    static int coinsCount;

    static std::shared_ptr<LayerLevelHud> create();
    bool init();

    void setTileCount(int n);
    int getTileCount() const { return tileCount; }
    void addCoins(int n);
    void tryShowSpreadGuide() {}
    /// Adds tickets a matched tile carried to the level's count of that event.
    void flyTickets(TicketEvent event, engine::Vec2 from, int count);
    int getTickets(TicketEvent event) const { return tickets[event]; }
    /// True once the flashlight was used in this level (locked tiles are then dimmed above
    /// level 30).
    bool isFlashlightUsed() const { return flashlightUsed; }
    void setFlashlightUsed() { flashlightUsed = true; }
    NodeComboMeter* getComboMeter() const { return comboMeter.get(); }

private:
    int tileCount = 0;
    bool flashlightUsed = false;
    std::array<int, kTicketEventCount> tickets{};
    std::shared_ptr<NodeComboMeter> comboMeter;
};
