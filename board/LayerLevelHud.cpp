#include "board/LayerLevelHud.h"

#include "board/LayerMahjongBoard.h"

#include <algorithm>

int LayerLevelHud::coinsCount = 0;

std::shared_ptr<LayerLevelHud> LayerLevelHud::create() {
    auto hud = std::make_shared<LayerLevelHud>();
    if (!hud->init()) {
        return nullptr;
    }
    return hud;
}

bool LayerLevelHud::init() {
    comboMeter = NodeComboMeter::create();
    addChild(comboMeter);
    // A new board starts the level's coins at 0; a resumed one keeps what it had won.
    coinsCount = LayerMahjongBoard::saveData.empty() ? 0 : std::max(coinsCount, 0);
    return true;
}

void LayerLevelHud::setTileCount(int n) {
    tileCount = std::max(n, 0);
}

void LayerLevelHud::addCoins(int n) {
    coinsCount = std::max(coinsCount + n, 0);
}

void LayerLevelHud::flyTickets(TicketEvent event, engine::Vec2, int count) {
    tickets[event] += count;
}
