/*
 * Opens the tournament board and its icon in a harness scene and compares the nodes they show with
 * totals worked out by hand. The fixture stores an ended run, each test adds the player's stars,
 * and only then is the board or icon created, since it takes its rank and rows from that state.
 * The player's rank then decides which rows, pinned row, badge or "not placed" text can be seen.
 */
#include "engine/Widgets.h"
#include "events/progression/tournament/LayerTournament.h"
#include "events/progression/tournament/NodeTournamentIcon.h"
#include "events/progression/tournament/NodeTournamentRow.h"
#include "foundation/ActivityManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr int kRun = 172800;

std::string text(engine::Node* row, const char* name) {
    auto* t = row ? dynamic_cast<engine::Text*>(row->getChildByName(name)) : nullptr;
    return t ? t->getString() : std::string("<none>");
}

class TournamentScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelDataManager::setLevel(31);
        // Opponents' totals 300, 290, ..., 10 in a run that has ended (full totals shown).
        std::string joined = "300";
        for (int i = 1; i < 30; ++i) {
            joined += "*" + std::to_string(300 - 10 * i);
        }
        harness.store().setString("tournament_end_stars", joined);
        storeEndTime("tournament_endtime", nowSeconds() - 5);
        setStoredInt("tournament_idx", 2);
    }
    // Stores the stars before the board is built. The returned raw pointer does not own the board:
    // the scene keeps it alive, so the pointer must not be used after removeFromParent().
    LayerTournament* openBoard(int playerStars) {
        setStoredInt("tournament_user_star", playerStars);
        auto board = std::make_shared<LayerTournament>();
        harness.runningScene()->addChild(board);
        harness.stepSeconds(0.5);
        return board.get();
    }

    GameHarness harness;
};

TEST_F(TournamentScreensTest, TheBoardDrawsThirtyRowsAroundThePlayer) {
    // Row 3 is the player, so row 4 shows opponent 3 with the same 270 and row 29 shows opponent
    // 28 with 300 - 280 = 20. Rank 10 is the first without a reward.
    LayerTournament* board = openBoard(270); // ties place 4 (rank 3)
    ASSERT_EQ(board->getRows().size(), 30u);
    engine::Node* player = board->getRows()[3]->getRowNode();
    EXPECT_EQ(text(player, "rank"), "4");
    EXPECT_EQ(text(player, "name"), getStringById(538));
    EXPECT_EQ(text(player, "stars"), "270");
    EXPECT_TRUE(player->getChildByName("highlight")->isVisible());
    engine::Node* below = board->getRows()[4]->getRowNode();
    EXPECT_EQ(text(below, "stars"), "270");
    EXPECT_FALSE(below->getChildByName("highlight")->isVisible());
    EXPECT_EQ(text(below->getChildByName("reward"), "Text"), "21,000");
    EXPECT_FALSE(board->getRows()[10]->getRowNode()->getChildByName("reward")->isVisible());
    EXPECT_EQ(text(board->getRows()[29]->getRowNode(), "stars"), "20");
    EXPECT_TRUE(board->getList()->isVisible());
    EXPECT_FALSE(board->getNotPlacedText()->isVisible());
    // The list starts at its top, where the player's own row is in view.
    EXPECT_FALSE(board->getPinnedRow()->getRowNode()->isVisible());
    EXPECT_EQ(text(board->getPinnedRow()->getRowNode(), "rank"), "4");
}

TEST_F(TournamentScreensTest, ThePinnedRowFollowsTheScroll) {
    LayerTournament* board = openBoard(140); // rank 16
    engine::ScrollView* list = board->getList();
    engine::Node* pinned = board->getPinnedRow()->getRowNode();
    EXPECT_TRUE(pinned->isVisible());
    // This is -660, and (1860 - 660) / 75 = 16, so the player's row is the first in view. No step
    // follows the move, so the pinned row has to react to the scroll at once.
    list->setInnerContainerPosition({0, -1110 + 6 * 75}); // rows 16 to 20 in view
    EXPECT_FALSE(pinned->isVisible());
    list->setInnerContainerPosition({0, 0}); // the bottom
    EXPECT_TRUE(pinned->isVisible());
    EXPECT_EQ(text(pinned, "name"), getStringById(538));
    EXPECT_EQ(text(pinned, "stars"), "140");
}

TEST_F(TournamentScreensTest, NotPlacedTextFromPlace30) {
    struct Case {
        int stars;
        bool placed;
    };
    // 10 stars tie the last opponent for rank 29, which already counts as not placed; 20 tie index
    // 28 and are the lowest total here that shows the list.
    const Case cases[] = {{0, false}, {5, false}, {10, false}, {20, true}};
    for (const Case& c : cases) {
        LayerTournament* board = openBoard(c.stars);
        EXPECT_EQ(board->getNotPlacedText()->isVisible(), !c.placed) << c.stars;
        EXPECT_EQ(board->getList()->isVisible(), c.placed) << c.stars;
        if (!c.placed) {
            EXPECT_FALSE(board->getPinnedRow()->getRowNode()->isVisible()) << c.stars;
        }
        board->removeFromParent();
    }
}

TEST_F(TournamentScreensTest, TheIconShowsTheCountdownAndThePlaceUpToRank28) {
    struct Case {
        int stars;
        bool badge;
        const char* place;
    };
    // Mid-run the opponents show half their totals: 150, 145, ..., 5.
    const Case cases[] = {
        {150, true, "1"}, {15, true, "28"}, {10, true, "29"}, {5, false, ""}, {0, false, ""}};
    for (const Case& c : cases) {
        storeEndTime("tournament_endtime", nowSeconds() + kRun / 2);
        // Both caches must go before the icon is bound, or it could rank the player against full
        // totals from the ended run that SetUp stored.
        LayerTournament::endTime = -1;
        LayerTournament::vectorStars.clear();
        setStoredInt("tournament_user_star", c.stars);
        auto holder = engine::Node::create();
        auto iconNode = engine::Button::create();
        holder->addChild(iconNode);
        harness.runningScene()->addChild(holder);
        auto icon = NodeTournamentIcon::create();
        icon->bindNode(iconNode.get(), holder.get());
        EXPECT_TRUE(iconNode->isVisible());
        EXPECT_EQ(icon->getRankBadge()->isVisible(), c.badge) << c.stars;
        // 10 stars tie the halved total at index 28 and show "29"; 5 tie index 29 and get no
        // badge, the same limit as on the board.
        if (c.badge) {
            EXPECT_EQ(text(icon->getRankBadge(), "Text"), c.place);
        }
        holder->removeFromParent();
    }
}

} // namespace
