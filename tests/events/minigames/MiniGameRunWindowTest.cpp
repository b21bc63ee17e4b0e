/*
 * Checks one time rule on four events: it stores an end time, makes the event's static cache
 * reread it and compares the seconds left. A table of keys, cache pointers and function pointers
 * lets one loop serve them all, each with its own run length.
 */
#include "engine/KeyValueStore.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each event runs while 0 < end - now <= its run length; the end second itself and a stored end
// further ahead than one run read as not running.
TEST(MiniGameRunWindowTest, EachEventRunsFromItsStartToTheSecondBeforeItsEnd) {
    struct Event {
        const char* key;
        int* cache;
        int (*leftTime)();
        int run;
    };
    const Event events[] = {
        {"magicpair_run_endtime", &LayerMagicPair::endTime, &LayerMagicPair::getLeftTime,
         LayerMagicPair::kRunLength},
        {"monkey_run_endtime", &LayerMonkeyRun::endTime, &LayerMonkeyRun::getLeftTime,
         LayerMonkeyRun::kRunLength},
        {"jigsaw_endtime", &LayerJigsaw::endTime, &LayerJigsaw::getLeftTime,
         LayerJigsaw::kRunLength},
        {"wish_wheel_endtime", &LayerWishWheel::endTime, &LayerWishWheel::getLeftTime,
         LayerWishWheel::kRunLength},
    };
    GameHarness h;
    for (const Event& e : events) {
        struct Case {
            int ahead; // end - now
            int left;
        };
        // Not running is reported as -1, so an end equal to now gives -1 and not 0.
        const Case cases[] = {
            {0, -1}, {1, 1}, {e.run, e.run}, {e.run + 1, -1}, {-5, -1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(e.key) + " " + std::to_string(c.ahead));
            // The store is written first and the cache then set to -1, which makes the getter read
            // the store again. Without that, the end time of the row before would still answer.
            storeEndTime(e.key, nowSeconds() + c.ahead);
            *e.cache = -1;
            EXPECT_EQ(e.leftTime(), c.left);
        }
        // Never started: the stored end reads 0.
        engine::KeyValueStore::instance().remove(e.key);
        *e.cache = -1;
        EXPECT_EQ(e.leftTime(), -1) << e.key;
        *e.cache = -1;
    }
}

} // namespace
