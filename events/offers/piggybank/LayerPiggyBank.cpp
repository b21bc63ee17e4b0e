#include "events/offers/piggybank/LayerPiggyBank.h"

#include "board/LayerMahjongBoard.h"
#include "foundation/ActivityManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>

namespace {
constexpr int kUnlockLevel = 25;
constexpr int kPeriodSeconds = 518400;
} // namespace

int LayerPiggyBank::getLeftTime() {
    if (LevelDataManager::getLevel() < kUnlockLevel) {
        return -1;
    }
    const long long left =
        static_cast<long long>(readStoredEndTime("piggy_endtime")) - nowSeconds();
    return left >= 1 && left <= kPeriodSeconds ? static_cast<int>(left) : -1;
}

int LayerPiggyBank::getPiggyCoins() {
    return std::min(getStoredInt("piggy_coins", 0), fullCoinsCount);
}

bool LayerPiggyBank::isBought() {
    return getStoredInt("piggy_buy", 0) == 1;
}

std::shared_ptr<LayerPiggyBankAdd> LayerPiggyBankAdd::create() {
    return std::make_shared<LayerPiggyBankAdd>();
}

void LayerPiggyBankAdd::close() {
    if (auto board = LayerMahjongBoard::instance.lock()) {
        board->showWin();
    }
    removeFromParent();
}

void LayerPiggyBank::setBought() {
    setStoredInt("piggy_buy", 1);
}

bool LayerPiggyBank::shouldAutoShow() {
    const int left = getLeftTime();
    const int coins = getStoredInt("piggy_coins", 0);
    const bool open = !isBought() && left >= 1;
    switch (getStoredInt("piggy_show", 0)) {
    case 0:
        return left >= 1;
    case 1:
        return open && coins >= 40000;
    case 2:
        return open && coins >= fullCoinsCount;
    case 3:
        return open && left <= 86399;
    default:
        return false;
    }
}

void LayerPiggyBank::advanceShowStage() {
    setStoredInt("piggy_show", getStoredInt("piggy_show", 0) + 1);
}
