#include "events/minigames/LayerMiniGamePackComplete.h"

#include "foundation/GameStatics.h"

int LayerMiniGamePackComplete::type = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMiniGamePackComplete::type = 0; });
} // namespace

std::shared_ptr<LayerMiniGamePackComplete> LayerMiniGamePackComplete::create() {
    return std::make_shared<LayerMiniGamePackComplete>();
}

void LayerMiniGamePackComplete::setAmounts(int boosters, int coins, int tickets) {
    amounts = {boosters, coins, tickets};
}

void LayerMiniGamePackComplete::showGoods(GameItem booster, GameItem coins, GameItem tickets) {
    goods = {booster, coins, tickets};
    goodsShown = true;
}
