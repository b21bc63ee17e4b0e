#include "villa/LayerVilla.h"

#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(LayerVillaTest, TheBuildAreaShowsOnceEveryVillaIsFinishedUnlessOneWasPicked) {
    const struct {
        bool allDone;
        int picked;
        int maxVilla;
        bool shown;
        int villa;
    } cases[] = {{false, -1, 2, true, 2},
                 {true, -1, 4, false, 4},
                 {true, 1, 4, true, 1},
                 {false, -1, 9, true, 4}};
    for (const auto& c : cases) {
        GameHarness h;
        setStoredBool("complete_pet_4", c.allDone);
        setStoredInt("villa2InIndex", c.picked);
        setStoredInt("maxPetIndex", c.maxVilla);
        LayerVilla::prepareVillaData();
        EXPECT_EQ(LayerVilla::isShow, c.shown);
        EXPECT_EQ(LayerVilla::m_petIndex, c.villa);
        EXPECT_EQ(getStoredInt("villa2InIndex", 0), -1);
        EXPECT_TRUE(getStoredBool("unlock_pet_0", false));
    }
}

} // namespace
