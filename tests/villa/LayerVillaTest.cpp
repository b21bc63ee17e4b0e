/*
 * Checks the villa view on the home scene: which villa it shows, what a furniture purchase costs
 * and stores, how the new piece appears, and how the view and its pet respond to touch. The view
 * tests write stored progress, enter a home scene, fetch the live view through its static weak
 * reference and drive it with touches and clock steps. The rules for choosing a villa and for
 * paying are also run through static calls without a view. Payment is stored at the tap and the
 * animation follows, so purchases are checked once straight after the touch and again after time
 * has passed.
 */
#include "villa/LayerVilla.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/ItemVillaProgressBar.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "villa/VillaHome.h"
#include "villa/VillaRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Turns off the harness's empty scene for the tests that bring up a home scene themselves.
GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

// Builds a per-villa storage key, so "furnitureIndex_" and 3 give "furnitureIndex_3".
std::string key(const char* prefix, int villa) {
    return prefix + std::to_string(villa);
}

// A home scene entered at start with the given villa on screen and nothing else to show.
std::shared_ptr<SceneHome> openVilla(GameHarness& h, int villa, int placed, int stars) {
    // Both values must be stored before arriveHome, since the view is built from them during the
    // arrival. The true passed there marks the villa guide as already seen, which keeps it from
    // covering the view.
    setStoredInt("maxPetIndex", villa);
    setStoredInt(key("furnitureIndex_", villa), placed);
    return arriveHome(h, stars, true);
}

// The returned pointer keeps the view alive. A test that replaces the home scene has to reset its
// copy, or the old view outlives its scene.
std::shared_ptr<LayerVilla> liveVilla() {
    return LayerVilla::instance.lock();
}

// A node's position is in its parent's space, so the parent does the conversion, not the node
// itself.
engine::Vec2 worldOf(engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Matches the part anywhere in an item, so a sound counts whatever folder or extension surrounds
// its name.
int countOf(const std::vector<std::string>& items, const std::string& part) {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const std::string& s) {
        return s.find(part) != std::string::npos;
    }));
}

int childrenNamed(engine::Node* parent, const std::string& name) {
    int n = 0;
    for (const auto& child : parent->getChildren()) {
        n += child->getName() == name ? 1 : 0;
    }
    return n;
}

// A missing counter or label gives an empty string, so the caller's comparison fails with a
// readable message instead of a null access.
std::string starCounterText(SceneHome& home) {
    engine::Node* counter = home.getIconNode(LayerVilla::kHomeStarsEntry);
    auto* text = counter
                     ? dynamic_cast<engine::Text*>(counter->findPath({"btn_coin_store", "Text"}))
                     : nullptr;
    return text ? text->getString() : std::string();
}

// Taps the marker twice, or the marker and then the buy button where a second tap on the marker
// only replays the panel.
void tapToBuy(GameHarness& h, LayerVilla& villa) {
    h.tap(villa.getMarkerButton());
    // ASSERT_TRUE returns from this helper only, and the calling test carries on after it.
    ASSERT_TRUE(villa.isPanelOpen());
    h.stepSeconds(0.2);
    h.tap(villa.getMarkerButton());
    // Villas 2 and 4 keep the panel open on the second marker tap, so the purchase there has to go
    // through the buy button.
    if (villa.getVilla() == 2 || villa.getVilla() == 4) {
        EXPECT_TRUE(villa.isPanelOpen());
        h.stepSeconds(0.2);
        h.tap(villa.getBuyButton());
    }
}

TEST(LayerVillaTest, TheBuildAreaShowsOnceEveryVillaIsFinishedUnlessOneWasPicked) {
    // A valid pick wins even when every villa is finished. Without one, the finished flag of villa
    // 4 hides the area, and the villa shown is the stored maximum held within 0 to 4: 9 becomes 4
    // and -2 becomes 0.
    const struct {
        bool allDone;
        int picked;
        int maxVilla;
        bool shown;
        int villa;
    } cases[] = {{false, -1, 2, true, 2},
                 {true, -1, 4, false, 4},
                 {true, 1, 4, true, 1},
                 {false, -1, 9, true, 4},
                 // A stored pick outside the five villas is no pick.
                 {false, 7, 3, true, 3},
                 {false, -4, -2, true, 0}};
    for (const auto& c : cases) {
        GameHarness h;
        setStoredBool("complete_pet_4", c.allDone);
        setStoredInt("villa2InIndex", c.picked);
        setStoredInt("maxPetIndex", c.maxVilla);
        LayerVilla::prepareVillaData();
        EXPECT_EQ(LayerVilla::isShow, c.shown);
        EXPECT_EQ(LayerVilla::m_petIndex, c.villa);
        // The pick is used up by one call. The read falls back to 0, so getting -1 proves that the
        // value was really written.
        EXPECT_EQ(getStoredInt("villa2InIndex", 0), -1);
        EXPECT_TRUE(getStoredBool("unlock_pet_0", false));
    }
}

// --- price and completion -----------------------------------------------------------------

TEST(LayerVillaPurchaseTest, PriceAndCompletionAreStoredInOneBuy) {
    // Completion needs the villa's last piece and a villa that is the current maximum. Villa 0
    // going from 23 to 24 pieces moves the maximum from 0 to 1, while villa 1 going from 28 to 29
    // with the maximum at 3 is paid for but sets no flag.
    const struct {
        const char* name;
        int villa, stars, placed, max;
        bool bought;
        int starsAfter, maxAfter;
        bool completes, redDot;
    } cases[] = {
        {"villa 0 costs 3", 0, 3, 0, 0, true, 0, 0, false, false},
        {"one star short", 0, 2, 0, 0, false, 2, 0, false, false},
        {"later villas cost 6", 1, 6, 5, 1, true, 0, 1, false, false},
        {"one star short of 6", 3, 5, 5, 3, false, 5, 3, false, false},
        {"villa 4 costs 6", 4, 7, 0, 4, true, 1, 4, false, false},
        {"the last piece unlocks the next villa", 0, 3, 23, 0, true, 0, 1, true, true},
        {"the last piece of villa 3", 3, 6, 25, 3, true, 0, 4, true, true},
        {"a villa below max completes nothing more", 1, 6, 28, 3, true, 0, 3, false, false},
        {"completing villa 4 keeps max at 4", 4, 6, 25, 4, true, 0, 4, true, false},
        {"a complete villa buys nothing", 2, 60, 27, 2, false, 60, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        setStoredInt("maxPetIndex", c.max);
        setStoredInt(key("furnitureIndex_", c.villa), c.placed);
        LayerVilla::setStars(c.stars);
        // storePurchase works on this static index and on storage, so no home scene is needed
        // here.
        LayerVilla::m_petIndex = c.villa;
        EXPECT_EQ(LayerVilla::getFurnitureStarCost(), c.villa == 0 ? 3 : 6);
        EXPECT_EQ(LayerVilla::storePurchase(), c.bought);
        EXPECT_EQ(LayerVilla::getStars(), c.starsAfter);
        EXPECT_EQ(getStoredInt(key("furnitureIndex_", c.villa), 0), c.placed + (c.bought ? 1 : 0));
        EXPECT_EQ(getStoredInt("maxPetIndex", 0), c.maxAfter);
        EXPECT_EQ(getStoredBool(key("complete_pet_", c.villa), false), c.completes);
        EXPECT_EQ(getStoredBool("show_villa_red_dot", false), c.redDot);
        // The setup writes no unlock flag, so one found here came from the purchase. For villa 4
        // the maximum stays at 4, and it is villa 4's own flag that gets set.
        EXPECT_EQ(getStoredBool(key("unlock_pet_", c.maxAfter), false), c.completes);
    }
}

TEST(LayerVillaPurchaseTest, AStoredPlacedCountBeyondTheVillaReadsAsComplete) {
    GameHarness h(noScene());
    auto home = openVilla(h, 2, 99, 60);
    auto villa = liveVilla();
    ASSERT_TRUE(villa);
    // The stored 99 is cut to the 27 pieces that villa 2 has, so loops over the pieces stay in
    // range.
    EXPECT_EQ(villa->getPlacedCount(), 27);
    EXPECT_FALSE(villa->getMarker()->isVisible());
    for (int i = 0; i < 27; ++i) {
        EXPECT_TRUE(villa->getPiece(i)->isVisible()) << i;
    }
    // 60 stars would pay for ten pieces at 6 each, so an unchanged count means that the tap bought
    // nothing, not that the stars ran short.
    h.tap(villa->getPiece(3));
    h.stepSeconds(1.0);
    EXPECT_EQ(LayerVilla::getStars(), 60);
}

// --- a purchase through touches ------------------------------------------------------------

TEST(LayerVillaPurchaseTest, MarkerPanelStarsRevealAndTheLastPieceOpeningTheMap) {
    for (int v = 0; v < kVillaCount; ++v) {
        SCOPED_TRACE(v);
        GameHarness h(noScene());
        const int count = villaPieceCount(v);
        const int price = furnitureStarCost(v);
        // Two pieces are left, with stars for exactly two. Villa 0 has 24 pieces and a price of 3,
        // so it starts with 22 placed and 6 stars, goes to 23 and 3, and ends at 24 and 0.
        auto home = openVilla(h, v, count - 2, 2 * price);
        auto villa = liveVilla();
        ASSERT_TRUE(villa);
        ASSERT_EQ(villa->getVilla(), v);
        ASSERT_TRUE(home->isTouchable());
        int notices = 0;
        int observer = 0;
        // The address of the local observer serves as the registration's identity, and the
        // callback writes to a local counter. It therefore has to be removed before this round of
        // the loop ends.
        engine::NotificationCenter::getInstance().addObserver(&observer, "show_villa_view",
                                                              [&] { ++notices; });

        // The next piece's marker, its panel, and the second tap or the buy button.
        EXPECT_EQ(villa->getMarker()->getPosition(), markerPosition(v, count - 2));
        EXPECT_FALSE(villa->getPiece(count - 2)->isVisible());
        tapToBuy(h, *villa);
        EXPECT_FALSE(villa->isPanelOpen());
        // Paid and placed at the tap, before any star has flown.
        EXPECT_EQ(LayerVilla::getStars(), price);
        EXPECT_EQ(getStoredInt(key("furnitureIndex_", v), 0), count - 1);
        EXPECT_FALSE(home->isTouchable());
        // The counter on screen still shows the old total although storage is already charged. It
        // drops to the new one while the stars fly, which is checked 1.5 s later.
        EXPECT_EQ(starCounterText(*home), std::to_string(2 * price));
        h.stepSeconds(1.5);
        EXPECT_EQ(countOf(h.soundsPlayed(), "qx_cak_order"), price);
        EXPECT_EQ(starCounterText(*home), std::to_string(price));
        // The marker stays hidden until the reveal is over; it then reappears at the next piece.
        EXPECT_FALSE(villa->getMarker()->isVisible());
        h.stepSeconds(2.5);
        EXPECT_TRUE(home->isTouchable());
        EXPECT_TRUE(villa->getPiece(count - 2)->isVisible());
        // Full scale and full opacity show that the reveal ran to its end and left nothing
        // half-animated. The 1.428 is the scale at which a piece rests.
        EXPECT_FLOAT_EQ(villa->getPiece(count - 2)->getScale(), 1.428f);
        EXPECT_EQ(villa->getPiece(count - 2)->getOpacity(), 255);
        EXPECT_TRUE(villa->getMarker()->isVisible());
        EXPECT_EQ(villa->getMarker()->getPosition(), markerPosition(v, count - 1));
        EXPECT_EQ(notices, 0);

        // The last piece: the next villa is unlocked with the payment.
        tapToBuy(h, *villa);
        EXPECT_EQ(LayerVilla::getStars(), 0);
        EXPECT_TRUE(getStoredBool(key("complete_pet_", v), false));
        // The maximum stops at the last villa: finishing villa 3 gives 4, and finishing villa 4
        // gives 4 as well.
        EXPECT_EQ(getStoredInt("maxPetIndex", 0), std::min(v + 1, 4));
        EXPECT_TRUE(getStoredBool(key("unlock_pet_", std::min(v + 1, 4)), false));
        EXPECT_EQ(getStoredBool("show_villa_red_dot", false), v < 4);
        h.stepSeconds(4.0);
        EXPECT_TRUE(villa->getPiece(count - 1)->isVisible());
        EXPECT_FALSE(villa->getMarker()->isVisible());
        // The notice, the gift flag and the opened villa view all depend on there being a next
        // villa, so none of them appears after villa 4.
        EXPECT_EQ(notices, v < 4 ? 1 : 0);
        EXPECT_EQ(ItemVillaProgressBar::bShowVillaGift, v < 4);
        EXPECT_EQ(childrenNamed(home.get(), LayerVilla::kGameVillaViewName), v < 4 ? 1 : 0);
        engine::NotificationCenter::getInstance().removeAllObservers(&observer);
        // The villa's layout, timelines, skeletons, effects, star frame and sounds all exist.
        for (const std::string& missing : h.missingResources()) {
            ADD_FAILURE() << "missing " << missing;
        }
        for (const engine::Diagnostic& d : h.diagnostics()) {
            // Only diagnostics of the "malformed" category fail the test; others may be reported
            // without breaking it.
            EXPECT_NE(d.category, "malformed") << d.subject << ": " << d.message;
        }
    }
}

TEST(LayerVillaPurchaseTest, TooFewStarsOpenTheNotEnoughPopupOnceAndStoreNothing) {
    GameHarness h(noScene());
    // Villa 1 asks 6 stars for a piece, so 5 is one short.
    auto home = openVilla(h, 1, 0, 5);
    auto villa = liveVilla();
    ASSERT_TRUE(villa);
    const std::string name = getEncString(LayerVilla::kNotEnoughNameEntry);
    // The second round repeats the attempt with the popup already present. The count must stay at
    // 1, which shows that a new popup isn't stacked on the old one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tapToBuy(h, *villa);
        EXPECT_EQ(childrenNamed(home.get(), name), 1);
        EXPECT_FALSE(home->isTouchable());
        EXPECT_EQ(LayerVilla::getStars(), 5);
        EXPECT_EQ(getStoredInt("furnitureIndex_1", 0), 0);
        // Touch stays locked at 1.0 s and is back by 2.1 s. The next round depends on this,
        // because its taps need a touchable home.
        h.stepSeconds(1.0);
        EXPECT_FALSE(home->isTouchable());
        h.stepSeconds(1.1);
        EXPECT_TRUE(home->isTouchable());
    }
    auto* popup = home->getChildByName(name);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(villa->getPiece(0)->isVisible());
}

TEST(LayerVillaPurchaseTest, AHomeReplacedDuringTheLastPurchaseStillUnlocksTheNextVilla) {
    GameHarness h(noScene());
    // Villa 0 holds 24 pieces, so with 23 placed and 3 stars the next purchase is the last one and
    // uses up all the stars.
    openVilla(h, 0, 23, 3);
    auto villa = liveVilla();
    ASSERT_TRUE(villa);
    tapToBuy(h, *villa);
    // Half a second is well before the reveal, so the scene goes away while the stars are still in
    // flight.
    h.stepSeconds(0.5);
    SceneHome::fromType = kEnterFromStart;
    engine::Director::getInstance().replaceScene(SceneHome::createScene(), 0.0f);
    // Drops the test's own reference so that the old view can be destroyed with its scene. The 5 s
    // that follow run past the time when its reveal would have come.
    villa.reset();
    h.stepSeconds(5.0);
    EXPECT_EQ(LayerVilla::getStars(), 0);
    EXPECT_EQ(getStoredInt("furnitureIndex_0", 0), 24);
    EXPECT_TRUE(getStoredBool("complete_pet_0", false));
    EXPECT_EQ(getStoredInt("maxPetIndex", 0), 1);
    EXPECT_TRUE(getStoredBool("unlock_pet_1", false));
    // The new home shows the next villa, and the static names that view.
    auto next = liveVilla();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getVilla(), 1);
    // Comparing the parent with the current home proves that the static reference names the new
    // view and not one left from the old scene.
    EXPECT_EQ(next->getParent(), SceneHome::instance.lock().get());
}

// --- the reveal, checked for one villa by what shows -------------------------------------

TEST(LayerVillaRevealTest, EachPurchaseInVillaThreeShowsItsPieceLinkedPartsAndOldNodes) {
    GameHarness h(noScene());
    // All 26 pieces at 6 stars each are paid for up front, 156 in total, so the loop never runs
    // short.
    openVilla(h, 3, 0, 6 * 26);
    auto villa = liveVilla();
    ASSERT_TRUE(villa);
    // The villa's pop-in purchases; the others fade their piece in.
    const std::vector<int> popIn{5, 6, 10, 11, 12, 13, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26};
    // Each tag is a piece index, followed by the entries of the nodes that appear with that piece.
    // Tag 2 belongs to purchase 3, so its parts must be hidden through p = 2 and visible from p =
    // 3.
    const std::vector<std::pair<int, std::vector<int>>> linked{{2, {1325, 1328, 1329}},
                                                               {5, {1326, 1330, 1331, 1332}},
                                                               {7, {1327, 1317, 1318, 1319}},
                                                               {9, {1336}},
                                                               {14, {1337, 1338}}};
    // An old node stands in place until the piece with the same index is bought. Old node 4 is
    // visible through p = 4 and gone at p = 5.
    const std::vector<int> oldPieces{0, 1, 2, 4};
    for (int p = 1; p <= 26; ++p) {
        SCOPED_TRACE(p);
        tapToBuy(h, *villa);
        // The reveal comes 1.8 s after the stars set off; 0.2 s in, a pop-in still waits.
        h.stepSeconds(2.0);
        engine::Node* piece = villa->getPiece(p - 1);
        const bool pops = std::find(popIn.begin(), popIn.end(), p) != popIn.end();
        EXPECT_EQ(piece->isVisible(), !pops);
        // At this moment a fading piece is already visible but not yet opaque, which is what
        // separates the two kinds of reveal.
        if (!pops) {
            EXPECT_LT(piece->getOpacity(), 255);
        }
        // Brings the wait to 4 s, by which time the reveal is finished and the home takes touches
        // again for the next purchase.
        h.stepSeconds(2.0);
        // Checks every piece after each purchase, so a reveal that shows or hides a neighbour is
        // caught too.
        for (int i = 0; i < 26; ++i) {
            EXPECT_EQ(villa->getPiece(i)->isVisible(), i < p) << "piece " << i;
        }
        EXPECT_FLOAT_EQ(piece->getScale(), 1.428f);
        for (int k : oldPieces) {
            EXPECT_EQ(villa->getOldNode(k)->isVisible(), k >= p) << "old " << k;
        }
        for (const auto& [tag, entries] : linked) {
            for (int entry : entries) {
                engine::Node* part = villa->getView()->getChildByName(getEncString(entry));
                ASSERT_NE(part, nullptr) << entry;
                EXPECT_EQ(part->isVisible(), p > tag) << "linked " << entry;
                if (p > tag) {
                    EXPECT_EQ(part->getOpacity(), 255) << "linked " << entry;
                }
            }
        }
    }
    EXPECT_FALSE(villa->getMarker()->isVisible());
}

TEST(LayerVillaRevealTest, PressingTintsThePressSetAndPieceOneNeverBounces) {
    GameHarness h(noScene());
    // Eight placed pieces make indices 0 to 7 visible, including both pieces pressed here and the
    // part linked to piece 2. Zero stars keep a purchase out of the picture.
    openVilla(h, 3, 8, 0);
    auto villa = liveVilla();
    ASSERT_TRUE(villa);
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    // Sends a single touch phase, so the state between press and release can be inspected.
    auto press = [&](engine::Node* node, engine::TouchPhase phase) {
        dispatcher.dispatch(phase, 77, worldOf(node));
    };
    engine::Node* link = villa->getView()->getChildByName(getEncString(1325));
    press(villa->getPiece(2), engine::TouchPhase::Began);
    EXPECT_EQ(villa->getPiece(2)->getColor(), (engine::Color3B{213, 213, 213}));
    // The linked part must follow its piece in tint and in motion, since both belong to the same
    // press set.
    EXPECT_EQ(link->getColor(), (engine::Color3B{213, 213, 213}));
    EXPECT_GT(villa->getPiece(2)->getNumberOfRunningActions(), 0u);
    EXPECT_GT(link->getNumberOfRunningActions(), 0u);
    press(villa->getPiece(2), engine::TouchPhase::Ended);
    EXPECT_EQ(villa->getPiece(2)->getColor(), engine::Color3B::white());
    EXPECT_EQ(link->getColor(), engine::Color3B::white());

    h.stepSeconds(1.0);
    press(villa->getPiece(1), engine::TouchPhase::Began);
    // Piece 1 starts no action when pressed, and its scale after the release is still the resting
    // one.
    EXPECT_EQ(villa->getPiece(1)->getNumberOfRunningActions(), 0u);
    press(villa->getPiece(1), engine::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(villa->getPiece(1)->getScale(), 1.428f);
}

// --- panning and the pet ----------------------------------------------------------------------

TEST(LayerVillaTouchTest, PanningStopsWhereTheViewStillCoversTheScreen) {
    // In each row the two limits add up to 720 across, and to 1280 upwards or 1440 on the tall
    // screen, so the range is centred on the screen. For villa 0, 800 and -80 lie 440 to either
    // side of 360.
    const struct {
        int villa;
        bool tall;
        engine::Vec2 highest;
        engine::Vec2 lowest;
    } cases[] = {
        {0, false, {800.0f, 792.0f}, {-80.0f, 488.0f}},
        {1, false, {1200.0f, 792.0f}, {-480.0f, 488.0f}},
        {4, false, {800.0f, 742.0f}, {-80.0f, 538.0f}},
        {2, true, {800.0f, 792.0f}, {-80.0f, 648.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.villa);
        GameHarness h(noScene());
        // The screen kind must be set before the view is created, as the view's starting position
        // and limits depend on it.
        setTallScreen(c.tall ? 1 : 0);
        openVilla(h, c.villa, 0, 0);
        auto villa = liveVilla();
        ASSERT_TRUE(villa);
        engine::Node* view = villa->getView();
        const engine::Vec2 start = view->getPosition();
        // Each drag starts on the view away from the marker and the pet, which pan with it.
        auto clearPoint = [&] {
            for (engine::Vec2 point :
                 {engine::Vec2{360.0f, 700.0f}, engine::Vec2{360.0f, 950.0f},
                  engine::Vec2{300.0f, 450.0f}, engine::Vec2{450.0f, 850.0f}}) {
                if (worldOf(villa->getMarkerButton()).distance(point) > 150.0f &&
                    worldOf(villa->getPet()).distance(point) > 150.0f) {
                    return point;
                }
            }
            ADD_FAILURE() << "no clear point";
            return engine::Vec2{};
        };
        engine::Vec2 from = clearPoint();
        h.drag(from, {from + engine::Vec2{50.0f, -20.0f}}, from + engine::Vec2{100.0f, -40.0f});
        // The expected place goes through the same clamp, since even this short drag may reach a
        // limit from where the view starts.
        EXPECT_EQ(view->getPosition(),
                  clampViewPosition(start + engine::Vec2{100.0f, -40.0f}, view->getContentSize(),
                                    {0.5f, 0.5f}, c.tall));
        from = clearPoint();
        // Overshoots on purpose. The widest range is villa 1's, 1680 from -480 to 1200, so 2100
        // reaches the limit from any starting place.
        h.drag(from, {from + engine::Vec2{500.0f, 800.0f}}, from + engine::Vec2{2100.0f, 1800.0f});
        EXPECT_EQ(view->getPosition(), c.highest);
        from = clearPoint();
        h.drag(from, {from - engine::Vec2{900.0f, 900.0f}}, from - engine::Vec2{2800.0f, 2800.0f});
        EXPECT_EQ(view->getPosition(), c.lowest);
        // Puts the normal screen back, as the other tests here don't set it themselves.
        setTallScreen(0);
    }
}

TEST(LayerVillaTouchTest, TheDraggedPetIsStoredUntilTheViewIsCreatedAgain) {
    GameHarness h(noScene());
    openVilla(h, 2, 3, 0);
    auto villa = liveVilla();
    ASSERT_TRUE(villa);
    const VillaCamera& camera = villaCamera(2, 3);
    engine::Widget* pet = villa->getPet();
    EXPECT_EQ(pet->getPosition(), camera.pet);
    // The pet's place is stored as soon as the view exists, before any drag. Storage holds whole
    // numbers, so the expected values are cut with the same cast.
    EXPECT_EQ(getStoredInt("villa_game_cat_pos_x_2", -1), static_cast<int>(camera.pet.x));
    const engine::Vec2 viewAt = villa->getView()->getPosition();

    const engine::Vec2 from = worldOf(pet);
    h.drag(from, {from + engine::Vec2{40.0f, 10.0f}}, from + engine::Vec2{90.5f, -60.25f});
    // The node keeps the fractions of the drag, 90.5 and -60.25, while the stored values lose
    // them.
    EXPECT_EQ(pet->getPosition(), (camera.pet + engine::Vec2{90.5f, -60.25f}));
    // The view hasn't moved, so dragging the pet does not pan the villa as well.
    EXPECT_EQ(villa->getView()->getPosition(), viewAt);
    EXPECT_EQ(getStoredInt("villa_game_cat_pos_x_2", -1), static_cast<int>(camera.pet.x + 90.5f));
    EXPECT_EQ(getStoredInt("villa_game_cat_pos_y_2", -1), static_cast<int>(camera.pet.y - 60.25f));
    // The press made the pet react and the release on it showed a tip.
    EXPECT_TRUE(villa->isPetBusy());
    const std::string reaction = villa->getPetSkeleton()->getCurrentAnimation();
    // Either reaction is accepted, so the test doesn't depend on which one gets picked.
    EXPECT_TRUE(reaction == "dance" || reaction == "smile") << reaction;
    EXPECT_TRUE(villa->isTipShowing());
    h.stepSeconds(2.0);
    EXPECT_FALSE(villa->isPetBusy());
    EXPECT_EQ(villa->getPetSkeleton()->getCurrentAnimation(), "idle1");

    // Far off the villa the pet stops at its bounds.
    const engine::Vec2 again = worldOf(pet);
    // Goes too far on both axes at once, left and up, so each must stop at its own bound: -50 for
    // x and 1610 for y.
    h.drag(again, {again + engine::Vec2{-900.0f, 0.0f}}, again + engine::Vec2{-2400.0f, 3000.0f});
    EXPECT_EQ(pet->getPosition(), (engine::Vec2{-50.0f, 1610.0f}));
    EXPECT_EQ(getStoredInt("villa_game_cat_pos_x_2", 0), -50);
    EXPECT_EQ(getStoredInt("villa_game_cat_pos_y_2", 0), 1610);

    // A purchase's camera step keeps the dragged place; a new view goes back to the table's.
    h.stepSeconds(4.0);
    SceneHome::fromType = kEnterFromStart;
    engine::Director::getInstance().replaceScene(SceneHome::createScene(), 0.0f);
    // Releases the old view so that the lookup below finds the one belonging to the new scene.
    villa.reset();
    h.stepSeconds(0.6);
    auto next = liveVilla();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getPet()->getPosition(), camera.pet);
    // Creating the view also overwrites the stored place, so the -50 from the drag is gone.
    EXPECT_EQ(getStoredInt("villa_game_cat_pos_x_2", -1), static_cast<int>(camera.pet.x));
}

TEST(LayerVillaTouchTest, ATipShowsOneAtATimeAndTheIdleReturnsOnItsPeriod) {
    GameHarness h(noScene());
    openVilla(h, 0, 2, 0);
    auto villa = liveVilla();
    ASSERT_TRUE(villa);
    h.tap(villa->getPet());
    EXPECT_TRUE(villa->isTipShowing());
    h.stepSeconds(2.0);
    h.tap(villa->getPet());
    EXPECT_TRUE(villa->isTipShowing());
    // Four seconds after the first tap no tip is left, although a second tap came halfway through.
    h.stepSeconds(2.0);
    EXPECT_FALSE(villa->isTipShowing());
    // The idle queue plays idle1, idle2, idle1, idle3 and then loops idle1, and starts again
    // every 16.83 s.
    engine::SkeletonNode* pet = villa->getPetSkeleton();
    // Restarts the queue by hand so that the period counts from a known moment. The animation now
    // playing is not in the queued list, which is why five steps leave four queued.
    villa->playPetIdle();
    EXPECT_EQ(pet->getCurrentAnimation(), "idle1");
    EXPECT_EQ(pet->getQueuedAnimations(),
              (std::vector<std::string>{"idle2", "idle1", "idle3", "idle1"}));
    // 16.5 s falls just before the restart at 16.83 s, when only the looping idle1 remains.
    // Another 0.5 s gives 17.0 s, just after it, with a fresh queue of four behind a first
    // animation that doesn't loop.
    h.stepSeconds(16.5);
    EXPECT_EQ(pet->getCurrentAnimation(), "idle1");
    EXPECT_TRUE(pet->isCurrentLooping());
    EXPECT_TRUE(pet->getQueuedAnimations().empty());
    h.stepSeconds(0.5);
    EXPECT_FALSE(pet->isCurrentLooping());
    EXPECT_EQ(pet->getQueuedAnimations().size(), 4u);
}

TEST(LayerVillaTouchTest, TheHandPointsAtTheMarkerOnceTheGuideIsDoneAndTwoPiecesArePaid) {
    // Two pieces in villa 0 cost 6 stars, and the hand needs more than that: 7 shows it and
    // exactly 6 does not. With the guide not done, even 30 stars leave it hidden.
    const struct {
        bool guideDone;
        int stars;
        bool shown;
    } cases[] = {{true, 7, true}, {true, 6, false}, {false, 30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        GameHarness h(noScene());
        openVilla(h, 0, 2, c.stars);
        // openVilla has already marked the guide as seen, so the case's own value must be written
        // after it. The marker is then shown again to have the hand decided from that value.
        setStoredBool("firstClearHouse", c.guideDone);
        auto villa = liveVilla();
        ASSERT_TRUE(villa);
        villa->showNextPieceMarker();
        EXPECT_EQ(villa->getHand()->isVisible(), c.shown);
        // The hand's animation is set even in the cases where the hand stays hidden.
        EXPECT_EQ(villa->getHand()->getCurrentAnimation(), "animation");
        if (c.shown) {
            h.tap(villa->getMarkerButton());
            // Opening the panel from the marker takes the hand away, as its hint has been
            // followed.
            EXPECT_FALSE(villa->getHand()->isVisible());
        }
    }
}

} // namespace
