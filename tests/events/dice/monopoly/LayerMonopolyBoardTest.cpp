/*
 * Opens the monopoly board and its help layer on prepared stored values and checks what a player
 * then sees, hears and can tap. A test hands the fixture a lambda that writes the counters before
 * the board opens, so the first picture comes from storage and not from calls on the board. After
 * that, tests tap buttons or call board methods, then step time so that the timelines reach the
 * moment being checked. Nodes without a getter are found by name. Language and screen height are
 * settings outside the board, so the tests that change them set them back to 0.
 */
#include "events/dice/monopoly/LayerMonopoly.h"

#include "MonopolyFixture.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopolyHelp.h"
#include "foundation/ActivityManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(MonopolyBoardTest, OpeningShowsTheOneControlTheStateCallsFor) {
    struct Case {
        const char* name;
        // Counters in the order store() takes them. They are the values before opening, and
        // opening may already change them: 23 tickets give up 12 for dice and leave 11 on the
        // label.
        int dice, tickets, cash, built;
        bool diceButton, panel;
        const char* ticketLabel;
        // The bar holds whole percents, cut off and not rounded: 5 of 12 is 41.67 and must read
        // 41, 11 of 12 is 91.67 and must read 91.
        float percent;
        const char* cost; // nullptr: no build board
        // Not compared in rows whose cost is nullptr, because the loop moves on before the colour
        // and glow checks.
        bool red, glows;
    };
    const Case cases[] = {
        {"0 dice, 5 tickets", 0, 5, 0, 0, false, true, "5/12", 41.0f, "3000", true, false},
        {"3 dice, no cash", 3, 0, 0, 0, true, false, "0/12", 0.0f, "3000", true, false},
        {"3 dice, 3000 cash", 3, 0, 3000, 0, false, false, "0/12", 0.0f, "3000", false, true},
        {"fifth building", 1, 0, 9999, 4, true, false, "0/12", 0.0f, "10000", true, false},
        {"23 tickets become dice", 0, 23, 0, 0, true, false, "11/12", 91.0f, "3000", true, false},
        {"twelve built", 2, 0, 99999, 12, true, false, "0/12", 0.0f, nullptr, false, false},
        {"corrupt count past twelve", 2, 0, 0, 40, true, false, "0/12", 0.0f, nullptr, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonopolyBoardFixture f([&] { store(c.dice, c.tickets, c.cash, c.built); });
        for (const std::string& missing : f.h.missingResources()) {
            ADD_FAILURE() << "missing " << missing;
        }
        // With 3 dice and 3000 cash both of these are false: the build board is then the one
        // control left, and the glow check below confirms it.
        EXPECT_EQ(f.board->getDiceButton()->isVisible(), c.diceButton);
        EXPECT_EQ(f.board->getOutOfDicePanel()->isVisible(), c.panel);
        EXPECT_EQ(f.text(f.h.findDeep("ticket_label")), c.ticketLabel);
        auto* bar = dynamic_cast<engine::LoadingBar*>(f.h.findDeep("ticket_bar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent);
        engine::Node* buildBoard = f.board->getBuildBoard();
        // Twelve buildings leave nothing to buy, and a stored 40 has to behave like 12, so both
        // rows expect no build board at all.
        if (!c.cost) {
            EXPECT_EQ(buildBoard, nullptr);
            continue;
        }
        ASSERT_NE(buildBoard, nullptr);
        auto* cost =
            dynamic_cast<engine::Text*>(buildBoard->getChildByName("cost")->getChildByName("Text"));
        EXPECT_EQ(cost->getString(), c.cost);
        // A price the player cannot pay is drawn in pure red. With four built the price is 10000,
        // so 9999 cash is still red; exactly 3000 for the first building is enough for the normal
        // colour.
        EXPECT_EQ(cost->getTextColor().r, c.red ? 255 : 194);
        EXPECT_EQ(cost->getTextColor().g, c.red ? 0 : 114);
        EXPECT_EQ(f.glow() != nullptr && f.glow()->isVisible(), c.glows);
        // The board stands over its plot.
        const int plot = std::clamp(c.built, 0, 11);
        // Plot names count from 1 while the built count starts at 0, so with four built the board
        // must stand 20 units above plot_5.
        EXPECT_EQ(buildBoard->getPosition().y,
                  f.h.findDeep("plot_" + std::to_string(plot + 1))->getPosition().y + 20.0f);
    }
}

TEST(MonopolyBoardTest, RedrawShowsBuildingsTokenDiceAndCountdown) {
    struct Case {
        int pos;
        int cell;
        int dice;
        float scale;
    };
    // The second number is the cell the token must stand on. 23 is the last valid position; 24 and
    // -2 are out of range and both fall back to cell 0. Going from 9 to 10 dice adds a digit, and
    // the label shrinks from 0.8 to 0.7.
    const Case cases[] = {{5, 5, 9, 0.8f}, {23, 23, 10, 0.7f}, {24, 0, 3, 0.8f}, {-2, 0, 3, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pos " + std::to_string(c.pos));
        MonopolyBoardFixture f([&] {
            store(c.dice, 0, 0, 3);
            setStoredInt("monopoly_user_pos", c.pos);
            setStoredInt("monopoly_extra_coin", 70);
        });
        EXPECT_EQ(f.board->getToken()->getPosition().x, f.board->getCell(c.cell)->getPosition().x);
        EXPECT_EQ(f.board->getToken()->getPosition().y, f.board->getCell(c.cell)->getPosition().y);
        EXPECT_EQ(f.board->getDiceCountText()->getString(), std::to_string(c.dice));
        EXPECT_FLOAT_EQ(f.board->getDiceCountText()->getScale(), c.scale);
        // With three built, number 3 is the last finished building and number 4 the first open
        // plot. Checking both sides of that border catches a redraw that is off by one, or one
        // that leaves a plot showing beneath its building.
        EXPECT_TRUE(f.h.findDeep("building_3")->isVisible());
        EXPECT_FALSE(f.h.findDeep("plot_3")->isVisible());
        EXPECT_FALSE(f.h.findDeep("building_4")->isVisible());
        EXPECT_TRUE(f.h.findDeep("plot_4")->isVisible());
        EXPECT_EQ(f.text(f.h.findDeep("extra_coins")), "+70");
        EXPECT_EQ(f.board->getCountdownText()->getString(), formatCountdown(5000 - 2));
    }
}

// Opens the board once per screen kind and compares only the differences, so the expectations hold
// even if the normal layout is moved as a whole.
TEST(MonopolyBoardTest, ATallScreenSpreadsTheBarsAndGrowsTheFrame) {
    struct Place {
        float root, top, bottom, frame;
    };
    Place places[2]{};
    // The index serves both as the screen setting and as the slot in places, so slot 0 is the
    // normal screen and slot 1 the tall one.
    for (int tall = 0; tall < 2; ++tall) {
        // The harness starts on a normal screen.
        MonopolyBoardFixture f([tall] {
            setTallScreen(tall);
            store(3, 0, 0, 0);
        });
        places[tall] = {f.board->getRoot()->getPositionY(), f.h.findDeep("top_bar")->getPositionY(),
                        f.h.findDeep("bottom_bar")->getPositionY(),
                        f.h.findDeep("board_frame")->getContentSize().height};
    }
    setTallScreen(0);
    // Root and top bar move up by 80 and the bottom bar moves down by the same amount, so the bars
    // end up 160 further apart.
    EXPECT_FLOAT_EQ(places[1].root - places[0].root, 80.0f);
    EXPECT_FLOAT_EQ(places[1].top - places[0].top, 80.0f);
    EXPECT_FLOAT_EQ(places[1].bottom - places[0].bottom, -80.0f);
    EXPECT_FLOAT_EQ(places[1].frame - places[0].frame, 113.47518f);
}

TEST(MonopolyBoardTest, CashRedrawsAndDiceArrivingReplaceThePanel) {
    MonopolyBoardFixture f([] { store(0, 0, 0, 0); });
    ASSERT_TRUE(f.board->getOutOfDicePanel()->isVisible());
    f.board->addCash(3000);
    EXPECT_EQ(f.text(f.h.findDeep("cash")), "3000");
    // addDice is static and works on the stored count without a board, so refreshButtons has to
    // follow to make this board choose its control again. The second of stepping lets the change
    // play out.
    LayerMonopoly::addDice(2);
    f.board->refreshButtons();
    f.h.stepSeconds(1);
    EXPECT_FALSE(f.board->getOutOfDicePanel()->isVisible());
    // Cash for the first building: the player builds before throwing.
    EXPECT_FALSE(f.board->getDiceButton()->isVisible());
    // Takes the cash back to 0 with two dice left. The first building is out of reach again, so
    // the dice button must return and settle in its looping animation.
    f.board->addCash(-3000);
    f.board->refreshButtons();
    f.h.stepSeconds(1);
    EXPECT_TRUE(f.board->getDiceButton()->isVisible());
    EXPECT_TRUE(f.board->getDiceButtonTimeline()->isLooping());
}

// Turns each control around while it is still leaving. The end of an interrupted exit must not
// hide a control that has been called back. The two are driven directly, past the rule that picks
// one of them, which is why both can be visible at the end.
TEST(MonopolyBoardTest, AControlThatComesBackBeforeItsGoingEndsStays) {
    MonopolyBoardFixture f([] { store(3, 0, 0, 0); });
    ASSERT_TRUE(f.board->getDiceButton()->isVisible());
    f.board->setDiceButtonState(BuildCashBoardStatus::Out);
    f.h.stepSeconds(0.2);
    f.board->setDiceButtonState(BuildCashBoardStatus::In);
    // Three dice mean the panel was hidden from the start, so this also covers sending away a
    // panel that is not on screen and then calling it in.
    f.board->showOutOfDice(BuildCashBoardStatus::Out);
    f.h.stepSeconds(0.1);
    f.board->showOutOfDice(BuildCashBoardStatus::In);
    f.h.stepSeconds(1);
    EXPECT_TRUE(f.board->getDiceButton()->isVisible());
    EXPECT_TRUE(f.board->getDiceButtonTimeline()->isLooping());
    EXPECT_TRUE(f.board->getOutOfDicePanel()->isVisible());
}

TEST(MonopolyBoardTest, CloseWithThePanelShownResumesTheQueueAfterItsFrames) {
    // No dice and too few tickets to convert, so the out-of-dice panel is up and closing has to
    // play its exit as well as the board's.
    MonopolyBoardFixture f([] { store(0, 3, 0, 0); });
    int notices = 0;
    // The address of the local counter is the observer's key. The lambda holds a reference to that
    // counter, so the observer has to be removed before the test returns.
    engine::NotificationCenter::getInstance().addObserver(&notices, "check_show_layer",
                                                          [&notices] { ++notices; });
    ASSERT_TRUE(f.h.tap(f.board->getCloseButton()));
    EXPECT_EQ(f.board->getPanelTimeline()->getStartFrame(), 50);
    EXPECT_EQ(f.board->getTimeline()->getStartFrame(), 200);
    EXPECT_FLOAT_EQ(f.board->getCloseButton()->getScale(), 1.0f) << "colour feedback only";
    // The two steps bracket the end of the exit: at 0.7 s the board is still attached and silent,
    // at 0.8 s it is gone and has posted once. Posting earlier would let the next layer open over
    // a board that is still leaving.
    f.h.stepSeconds(0.7);
    EXPECT_EQ(notices, 0);
    EXPECT_NE(f.board->getParent(), nullptr);
    f.h.stepSeconds(0.1);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(f.board->getParent(), nullptr);
    engine::NotificationCenter::getInstance().removeAllObservers(&notices);
}

TEST(MonopolyBoardTest, HelpOpensOnceAndPlayAsksForTheLevelStart) {
    MonopolyBoardFixture f([] { store(0, 0, 0, 0); });
    int notices = 0;
    engine::NotificationCenter::getInstance().addObserver(&notices, "check_show_layer",
                                                          [&notices] { ++notices; });
    ASSERT_TRUE(f.h.tap(f.board->getHelpButton()));
    auto* help = f.board->getChildByName<LayerMonopolyHelp>(LayerMonopolyHelp::kNodeName);
    ASSERT_NE(help, nullptr);
    f.h.stepSeconds(0.1);
    ASSERT_TRUE(f.h.tap(help->getCloseButton()));
    f.h.stepSeconds(1);
    EXPECT_EQ(f.board->getChildByName(LayerMonopolyHelp::kNodeName), nullptr);
    // Closing the board posts check_show_layer, but closing the help must not, because the board
    // beneath it is still open.
    EXPECT_EQ(notices, 0) << "the help leaves the arrival queue alone";

    // layerToShow is static and may hold a value from earlier, so it is set to -1 first; only the
    // tap can then produce the expected value.
    SceneHome::layerToShow = -1;
    ASSERT_TRUE(f.h.tap(f.board->getPlayButton()));
    EXPECT_EQ(SceneHome::layerToShow, kLayerLevelStart);
    // Play only leaves a request in layerToShow. Right after the tap the board is still attached.
    EXPECT_NE(f.board->getParent(), nullptr);
    engine::NotificationCenter::getInstance().removeAllObservers(&notices);
}

} // namespace

namespace {

TEST(MonopolyHelpTest, RulesOnThreeLinesAndTheTitleByLanguage) {
    for (const int language : {0, 3}) {
        SCOPED_TRACE(language);
        MonopolyBoardFixture f([language] {
            // The language is set before the board opens, and it stays set through the checks
            // because the expected strings are looked up in the current language too.
            store(0, 0, 0, 0);
            setLanguageIndex(language);
        });
        ASSERT_TRUE(f.h.tap(f.board->getHelpButton()));
        auto* help = f.board->getChildByName<LayerMonopolyHelp>(LayerMonopolyHelp::kNodeName);
        ASSERT_NE(help, nullptr);
        engine::Node* panel = help->getRoot()->getChildByName("panel");
        for (int i = 0; i < 3; ++i) {
            // Strings 314 to 316 fill rule1 to rule3, each broken with a line count of 3.
            EXPECT_EQ(f.text(panel->getChildByName("rule" + std::to_string(i + 1))),
                      breakIntoLines(getStringById(314 + i), 3));
        }
        // Language 0 shows the title as a picture, language 3 as text. The text node is filled in
        // both cases, so its string is compared even while it is hidden.
        EXPECT_EQ(panel->getChildByName("title_pic")->isVisible(), language == 0);
        EXPECT_EQ(panel->getChildByName("title")->isVisible(), language != 0);
        EXPECT_EQ(f.text(panel->getChildByName("title")),
                  CsvTextTable::getString("display_flower_sale.csv", 14));
        EXPECT_EQ(help->getRoot()->getChildByName("bg")->getChildren().front()->getOpacity(), 250);
        // The board's click, then the rules' own opening sound.
        const std::vector<std::string> played = f.h.soundsPlayed();
        // Stops here with fewer than two sounds, since size() is unsigned and size() - 2 would
        // wrap around to a huge index.
        ASSERT_GE(played.size(), 2u);
        EXPECT_EQ(played[played.size() - 2], "wonderful/qx_pol_moment.ogg");
        EXPECT_EQ(played.back(), "wonderful/qx_bol_satisfiability.ogg");
        setLanguageIndex(0);
    }
}

} // namespace
