#include "villa/GameVillaView.h"

#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ItemVillaProgressBar.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "villa/LayerVilla.h"
#include "villa/VillaHome.h"
#include "villa/VillaRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kVillaButtonEntry = 2667;
constexpr engine::Color3B kGrey{180, 180, 180};

// What the store holds of the villas before the home scene starts.
struct VillaState {
    int max = 0;
    std::vector<int> complete;
    int placed = 0;
};

void storeVillas(const VillaState& state) {
    setStoredInt("maxPetIndex", state.max);
    for (int v = 0; v <= state.max && v < kVillaCount; ++v) {
        setStoredBool(villaKey("unlock_pet_%d", v), true);
    }
    for (int v : state.complete) {
        setStoredBool(villaKey("complete_pet_%d", v), true);
        setStoredInt(villaKey("furnitureIndex_%d", v), villaPieceCount(v));
    }
    if (state.max < kVillaCount) {
        setStoredInt(villaKey("furnitureIndex_%d", state.max), state.placed);
    }
}

std::shared_ptr<SceneHome> openHome(GameHarness& h, int stars = 0) {
    return arriveHome(h, stars, true);
}

GameVillaView* mapOn(SceneHome& home) {
    return home.getChildByName<GameVillaView>(LayerVilla::kGameVillaViewName);
}

// The map as a player opens it: the home scene's villa button.
GameVillaView* openMap(GameHarness& h, SceneHome& home) {
    h.tap(home.getIconNode(kVillaButtonEntry));
    return mapOn(home);
}

std::string progressText(const GameVillaView& map, int villa) {
    const engine::Text* text = map.getCard(villa)->progressText;
    return text ? text->getString() : std::string("(none)");
}

int villaOnScreen() {
    auto villa = LayerVilla::instance.lock();
    return villa ? villa->getVilla() : -1;
}

} // namespace

// --- the cards, the red dot and the scroll ---------------------------------------------------

TEST(GameVillaViewTest, TheCardsRedDotAndScrollFollowTheStoredVillas) {
    const struct {
        const char* name;
        VillaState state;
        bool redDot;
        // Per card: 'L' locked, 'P' in progress, 'D' done.
        const char* cards;
        const char* progress;
        float barPercent;
        float scrolled;
    } cases[] = {
        {"first villa", {0, {}, 5}, false, "PLLLL", "5/24", 500.0f / 24.0f, 0.0f},
        {"second villa", {1, {0}, 0}, true, "DPLLL", "0/29", 0.0f, 0.0f},
        {"third villa", {2, {0, 1}, 10}, true, "DDPLL", "10/27", 1000.0f / 27.0f, 100.0f},
        {"fourth villa", {3, {0, 1, 2}, 25}, false, "DDDPL", "25/26", 2500.0f / 26.0f, 100.0f},
        {"all done", {4, {0, 1, 2, 3, 4}, 0}, false, "DDDDD", "", 0.0f, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(villaHarnessOptions());
        storeVillas(c.state);
        // With all five done the home scene shows the villa picked last.
        setStoredInt("villa2InIndex", c.state.max == 4 ? 2 : -1);
        auto home = openHome(h);
        setStoredBool("show_villa_red_dot", c.redDot);
        GameVillaView* map = openMap(h, *home);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getMax(), c.state.max);
        int inProgress = -1;
        for (int v = 0; v < kVillaCount; ++v) {
            SCOPED_TRACE(v);
            const char expected = c.cards[v];
            EXPECT_EQ(map->getCard(v)->lock->isVisible(), expected == 'L');
            EXPECT_EQ(map->getCard(v)->picture->getColor(),
                      expected == 'L' ? kGrey : engine::Color3B::white());
            EXPECT_EQ(map->getCard(v)->done->isVisible(), expected == 'D');
            EXPECT_EQ(map->getCard(v)->progress->isVisible(), expected == 'P');
            inProgress = expected == 'P' ? v : inProgress;
        }
        if (inProgress >= 0) {
            EXPECT_EQ(progressText(*map, inProgress), c.progress);
            EXPECT_FLOAT_EQ(map->getCard(inProgress)->bar->getPercent(), c.barPercent);
        }
        EXPECT_EQ(map->getRedDot()->isVisible(), c.redDot);
        EXPECT_EQ(map->getRedDot()->getPosition(),
                  kVillaMapRedDot[static_cast<std::size_t>(c.state.max)]);
        EXPECT_EQ(getStoredBool("guide_villa2", false), c.state.max == 1);
        // Timed and eased out: on its way after a second, there after two.
        EXPECT_FLOAT_EQ(map->getList()->getScrollBarWidth(), 0.0f);
        h.stepSeconds(1.0);
        if (c.scrolled > 0.0f) {
            EXPECT_GT(map->getList()->getScrolledPercentVertical(), 50.0f);
            EXPECT_LT(map->getList()->getScrolledPercentVertical(), 100.0f);
        }
        h.stepSeconds(1.1);
        EXPECT_FLOAT_EQ(map->getList()->getScrolledPercentVertical(), c.scrolled);
        for (const std::string& missing : h.missingResources()) {
            ADD_FAILURE() << "missing " << missing;
        }
    }
}

// --- taps ------------------------------------------------------------------------------------

TEST(GameVillaViewTest, ALockedCardOnlyPlaysItsNoticeAndTheCloseButtonRemovesTheMap) {
    GameHarness h(villaHarnessOptions());
    storeVillas({0, {}, 3});
    auto home = openHome(h);
    GameVillaView* map = openMap(h, *home);
    ASSERT_NE(map, nullptr);
    h.stepSeconds(1.1);
    ASSERT_EQ(map->getNoticeTimeline()->isPlaying(), false);
    EXPECT_FALSE(map->getLockedNotice()->isVisible());

    h.tap(map->getCard(1)->button);
    // A switch would have made the next home scene at the tap.
    EXPECT_EQ(SceneHome::instance.lock(), home);
    h.stepSeconds(0.5);
    EXPECT_TRUE(map->getLockedNotice()->isVisible());
    EXPECT_EQ(map->getNoticeTimeline()->getEndFrame(), 120);
    EXPECT_FALSE(getStoredBool("unlock_pet_1", false));
    EXPECT_FALSE(getStoredBool("show_villa_red_dot", false));
    h.stepSeconds(2.0);
    EXPECT_FALSE(map->getLockedNotice()->isVisible());
    EXPECT_EQ(SceneHome::instance.lock(), home);

    h.tap(map->getCloseButton());
    EXPECT_EQ(map->getTimeline()->getEndFrame(), 100);
    h.stepSeconds(0.4);
    EXPECT_EQ(mapOn(*home), nullptr);
    EXPECT_EQ(SceneHome::instance.lock(), home);
    EXPECT_EQ(villaOnScreen(), 0);
    // From the map's opening on: the card's click, then the closing.
    const std::vector<std::string> sounds = h.soundsPlayed();
    auto next = sounds.begin();
    for (const char* name : {"qx_sup_printer", "qx_pol_moment", "qx_win_traverse"}) {
        next = std::find_if(next, sounds.end(), [&](const std::string& s) {
            return s.find(name) != std::string::npos;
        });
        EXPECT_NE(next, sounds.end()) << name;
    }
}

TEST(GameVillaViewTest, AnUnlockedCardSwitchesTheHomeSceneOnceToItsVilla) {
    GameHarness h(villaHarnessOptions());
    storeVillas({4, {0, 1, 2, 3, 4}, 0});
    setStoredInt("villa2InIndex", 2);
    auto home = openHome(h);
    setStoredBool("show_villa_red_dot", true);
    GameVillaView* map = openMap(h, *home);
    ASSERT_NE(map, nullptr);
    // At the bottom of the list the last three cards are in view.
    h.stepSeconds(2.1);
    // Two cards tapped before the fade starts: the first one decides.
    h.tap(map->getCard(3)->button);
    // The new home scene is made at the tap; it takes the pick and the red dot goes.
    auto next = SceneHome::instance.lock();
    ASSERT_TRUE(next);
    EXPECT_NE(next, home);
    h.tap(map->getCard(4)->button);
    EXPECT_EQ(SceneHome::instance.lock(), next);
    EXPECT_FALSE(getStoredBool("show_villa_red_dot", true));
    h.stepSeconds(0.7);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), next.get());
    EXPECT_EQ(villaOnScreen(), 3);
    EXPECT_EQ(getStoredInt("villa2InIndex", 0), -1);
    EXPECT_EQ(getStoredInt("maxPetIndex", 0), 4);
}

// --- the gift after a completion -------------------------------------------------------------

TEST(GameVillaViewTest, TheLastPieceOfTheFirstVillaPlaysTheGiftAndSwitchesToTheNext) {
    GameHarness h(villaHarnessOptions());
    storeVillas({0, {}, 23});
    auto home = openHome(h, 3);
    auto villa = LayerVilla::instance.lock();
    ASSERT_TRUE(villa);
    h.tap(villa->getMarkerButton());
    h.stepSeconds(0.2);
    h.tap(villa->getMarkerButton());
    ASSERT_EQ(getStoredInt("furnitureIndex_0", 0), 24);
    GameVillaView* map = nullptr;
    for (int frame = 0; frame < 6 * 60 && !map; ++frame) {
        h.stepFrames(1);
        map = mapOn(*home);
    }
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(ItemVillaProgressBar::bShowVillaGift);
    // The finished villa is done (stored with its last piece); the new one still shows locked.
    EXPECT_TRUE(map->getCard(0)->done->isVisible());
    EXPECT_TRUE(map->getCard(1)->lock->isVisible());
    EXPECT_EQ(map->getCard(1)->picture->getColor(), kGrey);

    h.stepSeconds(0.2);
    EXPECT_TRUE(map->getCard(0)->done->isVisible());
    EXPECT_FALSE(map->getCard(0)->progress->isVisible());
    EXPECT_TRUE(map->getCard(1)->progress->isVisible());
    EXPECT_EQ(progressText(*map, 1), "0/29");
    EXPECT_TRUE(map->getCard(1)->lock->isVisible());
    h.stepSeconds(1.3);
    EXPECT_FALSE(map->getCard(1)->lock->isVisible());
    EXPECT_EQ(map->getCard(1)->picture->getColor(), engine::Color3B::white());

    // Every tap is ignored while the gift plays: the cards, the close button.
    for (engine::Node* button :
         {static_cast<engine::Node*>(map->getCard(0)->button),
          static_cast<engine::Node*>(map->getCard(1)->button), map->getCloseButton()}) {
        h.tap(button);
        h.stepSeconds(0.5);
    }
    // No new home scene was made: a switch makes it at the tap.
    EXPECT_EQ(mapOn(*home), map);
    EXPECT_EQ(SceneHome::instance.lock(), home);

    // 7.2 s after the map opened the home scene shows the next villa, with nothing placed.
    h.stepSeconds(GameVillaView::kGiftSeconds - 0.2 - 1.3 - 1.5 - 0.1);
    EXPECT_EQ(SceneHome::instance.lock(), home);
    h.stepSeconds(0.2);
    auto next = SceneHome::instance.lock();
    ASSERT_TRUE(next);
    EXPECT_NE(next, home);
    EXPECT_FALSE(ItemVillaProgressBar::bShowVillaGift);
    h.stepSeconds(0.7);
    auto shown = LayerVilla::instance.lock();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getVilla(), 1);
    EXPECT_EQ(shown->getPlacedCount(), 0);
    EXPECT_FALSE(shown->getPiece(0)->isVisible());
    EXPECT_EQ(getStoredInt("villa2InIndex", 0), -1);
    EXPECT_FALSE(getStoredBool("show_villa_red_dot", true));
    EXPECT_EQ(shown->getParent(), next.get());
}

TEST(GameVillaViewTest, TheGiftShowsTheNewVillaFromNoPieceWhateverItsStoredCount) {
    GameHarness h(villaHarnessOptions());
    storeVillas({3, {0, 1, 2}, 9});
    auto home = openHome(h);
    ItemVillaProgressBar::bShowVillaGift = true;
    GameVillaView* map = openMap(h, *home);
    ASSERT_NE(map, nullptr);
    // The list jumps to the new villa at once.
    h.stepFrames(1);
    EXPECT_FLOAT_EQ(map->getList()->getScrolledPercentVertical(), 100.0f);
    EXPECT_TRUE(map->getCard(3)->lock->isVisible());
    h.stepSeconds(0.2);
    EXPECT_EQ(progressText(*map, 3), "0/26");
    EXPECT_FLOAT_EQ(map->getCard(3)->bar->getPercent(), 0.0f);
    EXPECT_TRUE(map->getCard(2)->done->isVisible());
}
