#include "events/offers/sale/SalesManager.h"

#include "foundation/ActivityManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(SalesManagerTest, StartsEachSaleInTurnADayAfterTheLastEnded) {
    GameHarness h;
    LevelDataManager::setLevel(18);
    SalesManager::startIfDue();
    EXPECT_EQ(readStoredEndTime(SalesManager::kEndKey), 0);

    LevelDataManager::setLevel(19);
    SalesManager::startIfDue();
    EXPECT_EQ(SalesManager::getLeftTime(), SalesManager::kRunLength);
    EXPECT_EQ(SalesManager::getType(), kSalesOffer17);
    EXPECT_TRUE(SalesManager::shouldAutoShow());
    SalesManager::show();
    EXPECT_EQ(SceneHome::layerToShow, kLayerSaleOffer17);
    EXPECT_FALSE(SalesManager::shouldAutoShow());

    // Over, but not yet rested a day: nothing new.
    h.advanceClock(SalesManager::kRunLength + 86399);
    SalesManager::startIfDue();
    EXPECT_EQ(SalesManager::getLeftTime(), -1);
    h.advanceClock(1);
    SalesManager::startIfDue();
    EXPECT_EQ(SalesManager::getType(), kSalesOffer16);
    EXPECT_TRUE(SalesManager::shouldAutoShow());
    SalesManager::openSale();
    EXPECT_EQ(SceneHome::layerToShow, kLayerSaleOffer16);
}

TEST(SalesManagerTest, AStoredEndTooFarAheadStartsAFreshSaleAndABrokenTypeReadsAsTheFirst) {
    GameHarness h;
    LevelDataManager::setLevel(40);
    storeEndTime(SalesManager::kEndKey, nowSeconds() + 5000);
    setStoredInt(SalesManager::kTypeKey, 4);
    SalesManager::startIfDue();
    EXPECT_EQ(SalesManager::getLeftTime(), SalesManager::kRunLength);
    EXPECT_EQ(SalesManager::getType(), kSalesOffer17);

    setStoredInt(SalesManager::kTypeKey, 99);
    EXPECT_EQ(SalesManager::getType(), kSalesOffer13);
    setStoredInt(SalesManager::kTypeKey, -3);
    EXPECT_EQ(SalesManager::getType(), kSalesOffer17);
}

} // namespace
