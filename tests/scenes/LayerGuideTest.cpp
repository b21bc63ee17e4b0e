/*
 * Checks the guide overlay that dims the screen, cuts out a target and leads the player's tap to
 * it. Tables run the try-methods, which show a step when it is due and store its progress; further
 * tests call showGuide directly and tap through the overlay, and the last group plays the guides
 * on a real board. Progress lives in the harness store and event times in class statics, so looped
 * cases build a new harness, reset the statics and only then prepare their state. The guide must
 * lie above its targets, since its mask takes the touches first and a tag on its button decides
 * what a tap does.
 */
#include "scenes/LayerGuide.h"

#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Media.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemManager.h"
#include "foundation/ItemPreLevelBooster.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"
#include "villa/LayerBuild.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Name of the sprite that shows the cut-out targets above the mask.
constexpr const char* kCutOut = "nodeContentNew";

// The statics the guides and boards read; ctest runs each test in a process of its own, but the
// tests below start several engines in one.
void resetStatics() {
    // A new harness does not clear these, so a board, a selection or a running event would leak
    // from one case into the next.
    LayerMahjongBoard::configs.clear();
    LayerMahjongBoard::saveData.clear();
    LayerPlayLevel::isSelect = {};
    LayerPlayLevel::videoFinalBooster = -1;
    // An end time of -1 lies in the past, so neither event counts as running until a case gives it
    // a later one.
    LayerTreasureExpress::endTime = -1;
    LayerJigsaw::endTime = -1;
    setTallScreen(0);
}

// Finds the guide by type among the board's direct children. The board owns it, so the pointer is
// good only while the board lives; null means the board has none.
LayerGuide* boardGuide(LayerMahjongBoard* board) {
    for (const auto& child : board->getChildren()) {
        if (auto* guide = dynamic_cast<LayerGuide*>(child.get())) {
            return guide;
        }
    }
    return nullptr;
}

// A fresh board at a level, its intro run.
LayerMahjongBoard* startBoard(GameHarness& harness, int level) {
    // The level has to be set before the board is loaded, because loading and creating both depend
    // on it. The configs are cleared so that an earlier level's board is not used again.
    LevelDataManager::setLevel(level);
    LayerMahjongBoard::configs.clear();
    LayerMahjongBoard::loadSavedBoard();
    auto board = LayerMahjongBoard::create();
    harness.runningScene()->addChild(board);
    harness.stepSeconds(1.0);
    // The scene holds the board after this returns, so the raw pointer ends with the board's
    // removal.
    return board.get();
}

// Gives the world position of the node's anchor point, so that tiles and guide buttons with
// different parents can be compared.
engine::Vec2 worldOf(const engine::Node* node) {
    return node->convertToWorldSpaceAR({0, 0});
}

class LayerGuideTest : public ::testing::Test {
protected:
    // The harness is a member and so already exists when the statics are reset, the same order as
    // in the looped tests.
    void SetUp() override { resetStatics(); }

    LayerGuide* addGuide() {
        auto guide = LayerGuide::create();
        // Order 1 puts the guide above targets that are added without an order, and the scene
        // keeps it alive for the raw pointer.
        harness.runningScene()->addChild(guide, 1);
        return guide.get();
    }

    // A bare node is enough for a target. It hangs directly in the scene, so its position can be
    // compared with the guide's button.
    engine::Node* addTarget(engine::Vec2 at) {
        auto node = engine::Node::create();
        node->setPosition(at);
        harness.runningScene()->addChild(node);
        return node.get();
    }

    // Looking up a child by name yields one node at most, so duplicates have to be counted.
    static int childCount(engine::Node* parent, const std::string& name) {
        int count = 0;
        for (const auto& child : parent->getChildren()) {
            count += child->getName() == name ? 1 : 0;
        }
        return count;
    }

    GameHarness harness;
};

// --- the try-methods: due or not, and the step stored ----------------------------------------

struct StepCase {
    const char* name;
    // Runs once the store and the statics are fresh, and sets the state the step depends on.
    std::function<void()> prepare;
    std::function<bool(LayerGuide&, engine::Node*)> call;
    // Reads the progress wherever this guide keeps it, be it a stored key or a getter of the
    // feature's class.
    std::function<int()> step;
    // Expected both as the call's result and as the guide's visibility.
    bool shown;
    // The progress after the call. A refused step leaves it as it was.
    int after;
};

// A missing key reads as 0, which means that no step has been shown.
int stored(const char* key) {
    return getStoredInt(key, 0);
}

void runExpress() {
    // An end time ahead of now is what makes the event count as running, and 1000 s is far more
    // than a case takes.
    LayerTreasureExpress::endTime = nowSeconds() + 1000;
}

void runJigsaw() {
    LayerJigsaw::endTime = nowSeconds() + 1000;
}

std::vector<StepCase> stepCases() {
    // These helpers build the small callbacks of the table. They capture the bare pointer, which
    // works because the keys are string literals and outlive the table.
    auto key = [](const char* k) { return [k] { return stored(k); }; };
    auto set = [](const char* k, int v) { return [k, v] { setStoredInt(k, v); }; };
    auto level = [](int l) { return [l] { LevelDataManager::setLevel(l); }; };
    // Jigsaw and journey progress is read through their classes, so these rows do not depend on
    // the keys behind them.
    auto jigsaw = [] { return LayerJigsaw::getGuideStep(); };
    auto journey = [] { return LayerAsiaJourney::getGuideStep(); };
    using G = LayerGuide;
    using N = engine::Node*;
    // A later step is due when the stored progress is exactly one less than its number: monthly 2
    // shows at 1 and stores 2, but is refused at 0. Rows for unlock levels take both sides of the
    // limit, such as 19 and 20, and rows for events take a running and an ended one.
    return {
        {"level quest, unlocked", level(20), [](G& g, N t) { return g.tryShowLevelQuestGuide(t); },
         key("level_quest"), true, 1},
        {"level quest, below its level", level(19),
         [](G& g, N t) { return g.tryShowLevelQuestGuide(t); }, key("level_quest"), false, 0},
        {"level quest, seen",
         [] {
             // The level would allow the guide here, so the stored 1 alone must hold it back.
             LevelDataManager::setLevel(20);
             setStoredInt("level_quest", 1);
         },
         [](G& g, N t) { return g.tryShowLevelQuestGuide(t); }, key("level_quest"), false, 1},
        {"merge 1, season running",
         [] {
             LevelDataManager::setLevel(30);
             // The merge guide needs both the level and a season whose end still lies ahead.
             storeEndTime("merge_endtime", nowSeconds() + 1000);
         },
         [](G& g, N t) { return g.tryShowMergeGuide1(t); }, key("merge_guide"), true, 1},
        {"merge 1, in the pause",
         [] {
             LevelDataManager::setLevel(30);
             // Same level as in the row before, so the past end time is the sole reason for the
             // refusal.
             storeEndTime("merge_endtime", nowSeconds() - 1000);
         },
         [](G& g, N t) { return g.tryShowMergeGuide1(t); }, key("merge_guide"), false, 0},
        {"monthly 1, unlocked", level(67), [](G& g, N t) { return g.tryShowMonthlyGuide1(t); },
         key("monthly_guide"), true, 1},
        {"monthly 1, locked", level(66), [](G& g, N t) { return g.tryShowMonthlyGuide1(t); },
         key("monthly_guide"), false, 0},
        {"monthly 2", set("monthly_guide", 1), [](G& g, N t) { return g.tryShowMonthlyGuide2(t); },
         key("monthly_guide"), true, 2},
        {"monthly 2, step 0", [] {}, [](G& g, N t) { return g.tryShowMonthlyGuide2(t); },
         key("monthly_guide"), false, 0},
        {"express 1, running", runExpress,
         [](G& g, N t) { return g.tryShowTreasureExpressGuide1(t); }, key("te_guide"), true, 1},
        {"express 1, not running", [] {},
         [](G& g, N t) { return g.tryShowTreasureExpressGuide1(t); }, key("te_guide"), false, 0},
        {"express 2, running",
         [] {
             // Both the running event and the stored step 1 are needed. The row after this one has
             // the step without the event and is refused.
             runExpress();
             setStoredInt("te_guide", 1);
         },
         [](G& g, N t) { return g.tryShowTreasureExpressGuide2(t); }, key("te_guide"), true, 2},
        {"express 2, ended", set("te_guide", 1),
         [](G& g, N t) { return g.tryShowTreasureExpressGuide2(t); }, key("te_guide"), false, 1},
        {"express 3",
         [] {
             runExpress();
             setStoredInt("te_guide", 2);
         },
         [](G& g, N t) { return g.tryShowTreasureExpressGuide3(t); }, key("te_guide"), true, 3},
        {"jigsaw 1, running", runJigsaw, [](G& g, N t) { return g.tryShowJigsawGuide1(t); }, jigsaw,
         true, 1},
        {"jigsaw 1, not running", [] {}, [](G& g, N t) { return g.tryShowJigsawGuide1(t); }, jigsaw,
         false, 0},
        {"jigsaw 2", [] { LayerJigsaw::setGuideStep(1); },
         [](G& g, N t) { return g.tryShowJigsawGuide2(t); }, jigsaw, true, 2},
        {"jigsaw 3, step 1", [] { LayerJigsaw::setGuideStep(1); },
         [](G& g, N t) { return g.tryShowJigsawGuide3(t); }, jigsaw, false, 1},
        {"jigsaw 3", [] { LayerJigsaw::setGuideStep(2); },
         [](G& g, N t) { return g.tryShowJigsawGuide3(t); }, jigsaw, true, 3},
        {"build poster", [] {}, [](G& g, N t) { return g.tryShowBuildPosterGuide(t); },
         [] { return LayerBuild::isButtonGuideShown() ? 1 : 0; }, true, 1},
        {"build area, seen", [] { LayerBuild::setBuildGuideShown(); },
         [](G& g, N t) { return g.tryShowBuildGuide(t); },
         [] { return LayerBuild::isBuildGuideShown() ? 1 : 0; }, false, 1},
        {"journey 1", [] {}, [](G& g, N t) { return g.tryShowJourneyGuide1(t); }, journey, true, 1},
        {"journey 2, step 0", [] {}, [](G& g, N t) { return g.tryShowJourneyGuide2(t); }, journey,
         false, 0},
        {"journey 4", [] { LayerAsiaJourney::setGuideStep(3); },
         [](G& g, N t) { return g.tryShowJourneyGuide4(t, t); }, journey, true, 4},
        {"journey 6", [] { LayerAsiaJourney::setGuideStep(5); },
         [](G& g, N t) { return g.tryShowJourneyGuide6(t, t); }, journey, true, 6},
        {"journey directory", [] {}, [](G& g, N t) { return g.tryShowJourneyDirectoryGuide(t); },
         [] { return LayerAsiaJourney::getTaskPopupGuideStep(); }, true, 1},
        {"journey balloon, seen", [] { LayerAsiaJourney::setBalloonGuideStep(1); },
         [](G& g, N t) { return g.tryShowJourneyBalloonGuide(t); },
         [] { return LayerAsiaJourney::getBalloonGuideStep(); }, false, 1},
        {"merge 3, after the help", set("merge_guide", 2),
         [](G& g, N t) { return g.tryShowMergeGuide3(t, t); }, key("merge_guide"), true, 3},
        {"merge 3, help not seen", set("merge_guide", 1),
         [](G& g, N t) { return g.tryShowMergeGuide3(t, t); }, key("merge_guide"), false, 1},
        {"merge storage", [] {}, [](G& g, N t) { return g.tryShowMergeStorageGuide1(t); },
         key("merge_storage_guide"), true, 1},
        {"merge order 1", [] {}, [](G& g, N t) { return g.tryShowMergeOrderGuide1(t); },
         key("merge_order_guide"), true, 1},
        {"merge order 2", set("merge_order_guide", 1),
         [](G& g, N t) { return g.tryShowMergeOrderGuide2(t); }, key("merge_order_guide"), true, 2},
        {"merge build 1, seen", set("merge_build_guide", 1),
         [](G& g, N t) { return g.tryShowMergeBuildGuide1(t); }, key("merge_build_guide"), false,
         1},
        {"merge build 2", set("merge_build_guide", 1),
         [](G& g, N t) { return g.tryShowMergeBuildGuide2(t); }, key("merge_build_guide"), true, 2},
        {"merge build 3", set("merge_build_guide", 2),
         [](G& g, N t) { return g.tryShowMergeBuildGuide3(t); }, key("merge_build_guide"), true, 3},
        {"merge buy item", [] {}, [](G& g, N t) { return g.tryShowMergeBuyItemGuide(t, t); },
         key("merge_buy_item_guide"), true, 1},
        {"booster hint tiles", [] {},
         [](G& g, N t) { return g.tryShowBoosterGuide(t->getPosition(), 4); },
         key("booster_guide4"), true, 1},
        {"booster bucket, seen", set("booster_guide6", 1),
         [](G& g, N t) { return g.tryShowBoosterGuide(t->getPosition(), 6); },
         key("booster_guide6"), false, 1},
        {"board level 16", [] { LayerMahjongBoard::configs.clear(); },
         [](G& g, N t) { return g.tryShowTileBoardGuide7(t, t); },
         [] { return LayerMahjongBoard::isGuideShown(kGuideLevel16); }, true, 1},
        {"board level 17, seen", [] { LayerMahjongBoard::setGuideShown(kGuideLevel17, 1); },
         [](G& g, N t) { return g.tryShowTileBoardGuide8(t, t); },
         [] { return LayerMahjongBoard::isGuideShown(kGuideLevel17); }, false, 1},
    };
}

TEST(LayerGuideSteps, EachStepShowsWhenDueAndStoresItsNextStepFirst) {
    for (const StepCase& c : stepCases()) {
        GameHarness fresh; // each case on a fresh store
        // Has to come before the case's own preparation, which may set the same statics.
        resetStatics();
        c.prepare();
        auto guide = LayerGuide::create();
        fresh.runningScene()->addChild(guide, 1);
        auto target = engine::Node::create();
        target->setPosition(300, 400);
        fresh.runningScene()->addChild(target);
        // Kept for the failure message, to tell a step that did not advance from one that started
        // out wrong.
        const int before = c.step();
        // The same node serves as every target of the step, as this test looks at the progress and
        // not at the places.
        EXPECT_EQ(c.call(*guide, target.get()), c.shown) << c.name;
        EXPECT_EQ(guide->isVisible(), c.shown) << c.name;
        // Checked with no tap made yet: the progress is stored as the step appears, so leaving the
        // game during a guide does not bring it back.
        EXPECT_EQ(c.step(), c.after) << c.name << " (before " << before << ")";
        if (c.shown) {
            // Shown once: the same call again finds its step advanced.
            guide->setVisible(false);
            EXPECT_FALSE(c.call(*guide, target.get())) << c.name;
            // The guide was hidden by hand before the second call, so it would be visible here
            // only if that call had shown it again.
            EXPECT_FALSE(guide->isVisible()) << c.name;
        }
    }
}

// Where each kind of step puts its tap area, what a tap there does and whether a finger shows.
TEST(LayerGuideSteps, EachStepPlacesItsTapAreaWithItsAction) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<bool(LayerGuide&, engine::Node*)> call;
        // The tag on the button picks the action that a tap runs.
        int tag;
        // A scale of 100 makes the button cover the whole screen, so a tap anywhere counts. 1 and
        // 2 keep it around the target.
        float scale;
        // Where the button ends up. Most rows expect the target, while merge build 3 expects the
        // middle of the 720 by 1280 screen.
        engine::Vec2 at;
        // Whether a pointing finger, the child named \"guide\", is shown with the step.
        bool finger;
    };
    const engine::Vec2 target{300, 400};
    const Case cases[] = {
        {"core", [] { LevelDataManager::setLevel(20); },
         [](LayerGuide& g, engine::Node* t) { return g.tryShowLevelQuestGuide(t); },
         LayerGuide::kTagPassOn, 1, target, true},
        {"merge icon",
         [] {
             // The place can be checked only if the step is due, so the rows repeat the conditions
             // from the table above.
             LevelDataManager::setLevel(30);
             storeEndTime("merge_endtime", nowSeconds() + 1000);
         },
         [](LayerGuide& g, engine::Node* t) { return g.tryShowMergeGuide1(t); },
         LayerGuide::kTagOpenMerge, 2, target, true},
        {"tap anywhere", [] { setStoredInt("monthly_guide", 1); },
         [](LayerGuide& g, engine::Node* t) { return g.tryShowMonthlyGuide2(t); },
         LayerGuide::kTagClose, 100, target, true},
        {"merge build 3, no finger",
         [] { setStoredInt("merge_build_guide", 2); },
         [](LayerGuide& g, engine::Node* t) { return g.tryShowMergeBuildGuide3(t); },
         LayerGuide::kTagCloseKeepFinger,
         100,
         {360, 640},
         false},
        {"journey 1", [] {},
         [](LayerGuide& g, engine::Node* t) { return g.tryShowJourneyGuide1(t); },
         LayerGuide::kTagPassOn, 100, target, true},
        {"journey 3", [] { LayerAsiaJourney::setGuideStep(2); },
         [](LayerGuide& g, engine::Node* t) { return g.tryShowJourneyGuide3(t); },
         LayerGuide::kTagPassOn, 1, target, true},
        {"journey 4", [] { LayerAsiaJourney::setGuideStep(3); },
         [](LayerGuide& g, engine::Node* t) { return g.tryShowJourneyGuide4(t, t); },
         LayerGuide::kTagPassOn, 2, target, true},
        {"booster", [] {},
         [](LayerGuide& g, engine::Node* t) { return g.tryShowBoosterGuide(t->getPosition(), 3); },
         LayerGuide::kTagBooster, 1, target, true},
        {"board level 1", [] {},
         [](LayerGuide& g, engine::Node* t) { return g.tryShowTileBoardGuide0(t, t); },
         LayerGuide::kTagBoardFirst, 1, target, true},
    };
    for (const Case& c : cases) {
        GameHarness fresh;
        resetStatics();
        c.prepare();
        auto guide = LayerGuide::create();
        fresh.runningScene()->addChild(guide, 1);
        auto node = engine::Node::create();
        node->setPosition(target);
        fresh.runningScene()->addChild(node);
        // An assert, because the button's values mean nothing if the step was refused.
        ASSERT_TRUE(c.call(*guide, node.get())) << c.name;
        EXPECT_EQ(guide->targetButton->getTag(), c.tag) << c.name;
        EXPECT_FLOAT_EQ(guide->targetButton->getScale(), c.scale) << c.name;
        EXPECT_EQ(guide->targetButton->getPosition(), c.at) << c.name;
        EXPECT_TRUE(guide->targetButton->isVisible()) << c.name;
        EXPECT_EQ(guide->getChildByName("guide") != nullptr, c.finger) << c.name;
    }
}

TEST_F(LayerGuideTest, AStepShownBeforeARestartStaysShown) {
    LevelDataManager::setLevel(20);
    engine::Node* widget = addTarget({200, 300});
    EXPECT_TRUE(addGuide()->tryShowLevelQuestGuide(widget));
    // Opens the store afresh, so what is read next must have been saved and not just held in
    // memory.
    harness.reopenStore();
    // Set again so that the level still allows the guide, which leaves the saved step as the
    // reason for refusing it.
    LevelDataManager::setLevel(20);
    EXPECT_FALSE(addGuide()->tryShowLevelQuestGuide(widget));
    EXPECT_EQ(harness.storedInt("level_quest"), 1);
}

// --- the mechanism ---------------------------------------------------------------------------

TEST_F(LayerGuideTest, TheCoreGuideCutsOutItsTargetsUnderTheFinger) {
    LayerGuide* guide = addGuide();
    engine::Node* a = addTarget({100, 200});
    engine::Node* b = addTarget({500, 900});
    // A scale other than 1 shows below that the guide works from the target's own scale and does
    // not overwrite it.
    a->setScale(2.0f);
    // The first target places the button and the finger, while the others are only cut out. The
    // null in the middle must be skipped. 640 is the bubble's height, 90 the finger's rotation and
    // {10, 20} its offset from the target.
    guide->showGuide("Tap here", 1, 640, 90, {10, 20}, a, nullptr, b);
    ASSERT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->targetButton->getPosition(), (engine::Vec2{100, 200}));
    EXPECT_EQ(guide->targetButton->getTag(), LayerGuide::kTagPassOn);
    // The button cannot be seen but still takes taps, as the tap tests below rely on.
    EXPECT_EQ(guide->targetButton->getOpacity(), 0);
    EXPECT_FLOAT_EQ(guide->bubble->getPositionY(), 640.0f);
    engine::Node* finger = guide->getChildByName("guide");
    ASSERT_NE(finger, nullptr);
    // The target at (100, 200) plus the offset (10, 20).
    EXPECT_EQ(finger->getPosition(), (engine::Vec2{110, 220}));
    EXPECT_FLOAT_EQ(finger->getRotation(), 90.0f);
    // The finger lies at 2 and the cut-out at 1, so the finger is drawn over the targets it points
    // at.
    EXPECT_EQ(finger->getLocalZOrder(), 2);
    ASSERT_NE(guide->getCutOutTexture(), nullptr);
    // The texture records what was drawn into it: the two real targets, in the order they were
    // passed.
    const auto& visits = guide->getCutOutTexture()->getVisits();
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[0].node.lock().get(), a);
    EXPECT_EQ(visits[1].node.lock().get(), b);
    auto* cut = guide->getChildByName<engine::Sprite>(kCutOut);
    ASSERT_NE(cut, nullptr);
    // A render texture comes out upside down, so the sprite is flipped to show the targets the
    // right way up.
    EXPECT_TRUE(cut->isFlippedY());
    EXPECT_EQ(cut->getLocalZOrder(), 1);
    // The texture covers the whole screen and sits at its middle, so the cut-out copies fall
    // exactly on their targets.
    EXPECT_EQ(cut->getPosition(), (engine::Vec2{360, 640}));
    // The guide shrinks the target by one part in a million. For a scale of 2 that is 0.000002,
    // twice the tolerance, so an untouched scale would fail here.
    EXPECT_NEAR(a->getScale(), 2.0f * 0.999999f, 1e-6);
}

TEST_F(LayerGuideTest, ASecondGuideReusesTheFingerAndLeavesTheFirstCutOut) {
    LayerGuide* guide = addGuide();
    guide->showGuide("One", 1, 500, 0, {}, addTarget({100, 100}));
    guide->showGuide("Two", 1, 700, 0, {}, addTarget({300, 300}));
    // The finger is moved or replaced, so just one remains, while the cut-out of the first guide
    // stays beside the new one. Code that counts or removes cut-outs has to allow for several.
    EXPECT_EQ(childCount(guide, "guide"), 1);
    EXPECT_EQ(childCount(guide, kCutOut), 2);
    EXPECT_EQ(guide->targetButton->getPosition(), (engine::Vec2{300, 300}));
}

// A node that records the touches reaching it and whether the guide showed at the time.
struct TouchProbe {
    struct Seen {
        engine::TouchPhase phase;
        int id;
        engine::Vec2 at;
        // Taken at the moment of the touch, because by the end of the test the guide is hidden in
        // any case.
        bool guideVisible;
    };
    std::vector<Seen> seen;

    void attach(engine::Node* node, const LayerGuide* guide) {
        auto listener = engine::TouchListener::create();
        // The listener keeps pointers to the probe and the guide, so both have to outlive the
        // touches sent to the node.
        listener->onTouchBegan = [this, guide](const engine::Touch& t) {
            seen.push_back({engine::TouchPhase::Began, t.id, t.location, guide->isVisible()});
            // Accepting the start of the touch is what makes the dispatcher deliver its end as
            // well.
            return true;
        };
        listener->onTouchEnded = [this, guide](const engine::Touch& t) {
            seen.push_back({engine::TouchPhase::Ended, t.id, t.location, guide->isVisible()});
        };
        // Tied to the node, so the listener takes its place in the touch order from where the node
        // lies in the scene.
        engine::Director::getInstance().getEventDispatcher().addListener(listener, node);
    }
};

TEST(LayerGuideTap, APassOnTapReachesTheTargetOnceThroughTheView) {
    struct Case {
        float frameWidth;
        float frameHeight;
    };
    // The frames match the design size, halve it, or have another shape. With 1080 by 2400 the
    // axes scale by 1.5 and 1.875, so a mix-up of frame and design coordinates or of the two axes
    // would move the passed-on touch.
    for (const Case& c : {Case{720, 1280}, Case{360, 640}, Case{1080, 2400}}) {
        GameHarness fresh;
        resetStatics();
        auto view = engine::GLView::create("test", {0, 0, c.frameWidth, c.frameHeight});
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::ExactFit);
        // The passed-on tap travels through the view, so the director needs one before the tap.
        engine::Director::getInstance().setOpenGLView(view);
        auto guide = LayerGuide::create();
        auto target = engine::Node::create();
        target->setPosition(250, 330);
        fresh.runningScene()->addChild(target);
        // The guide goes above the target, or the target would get the tap directly and nothing
        // would be passed on.
        fresh.runningScene()->addChild(guide, 1);
        TouchProbe probe;
        probe.attach(target.get(), guide.get());
        guide->showGuide("Tap", 1, 500, 0, {0, 100}, target.get());

        // The mask keeps a tap elsewhere from the screen below.
        fresh.tapAt({600, 1000});
        EXPECT_TRUE(probe.seen.empty()) << c.frameWidth;
        fresh.tap(guide->targetButton);
        // One start and one end: the tap is passed on once, and the touch on the button itself
        // does not reach the target too.
        ASSERT_EQ(probe.seen.size(), 2u) << c.frameWidth;
        for (const auto& seen : probe.seen) {
            EXPECT_EQ(seen.id, 0);
            // The touch arrives at the target's design position in each frame size. The small
            // tolerance allows for rounding on the way to frame pixels and back.
            EXPECT_NEAR(seen.at.x, 250.0f, 0.01f) << c.frameWidth;
            EXPECT_NEAR(seen.at.y, 330.0f, 0.01f) << c.frameWidth;
            // The guide hides before it sends the tap on. Still visible, its mask would catch the
            // new touch and the target would get nothing.
            EXPECT_FALSE(seen.guideVisible);
        }
        EXPECT_EQ(probe.seen[0].phase, engine::TouchPhase::Began);
        EXPECT_EQ(probe.seen[1].phase, engine::TouchPhase::Ended);
        EXPECT_EQ(guide->getChildByName("guide"), nullptr);
        EXPECT_EQ(guide->getChildByName(kCutOut), nullptr);
        // The director outlasts the round, so the view is taken back before the next harness
        // starts.
        engine::Director::getInstance().setOpenGLView(nullptr);
    }
}

TEST_F(LayerGuideTest, ATapAnywhereGuideClosesOnATapInACorner) {
    setStoredInt("monthly_guide", 1);
    LayerGuide* guide = addGuide();
    ASSERT_TRUE(guide->tryShowMonthlyGuide2(addTarget({360, 640})));
    // The target is in the middle of the screen, so only a button scaled over the whole screen can
    // take this tap.
    harness.tapAt({5, 5});
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(guide->getChildByName("guide"), nullptr);
}

TEST_F(LayerGuideTest, TheMergeOrderGuideTakesTwoTaps) {
    setStoredInt("merge_order_guide", 1);
    LayerGuide* guide = addGuide();
    ASSERT_TRUE(guide->tryShowMergeOrderGuide2(addTarget({200, 700})));
    EXPECT_EQ(guide->targetButton->getPosition(), (engine::Vec2{640, 360}));
    // A copy, since the guide changes its text on the next tap.
    const std::string first = guide->text->getString();
    harness.tapAt({100, 100});
    EXPECT_TRUE(guide->isVisible());
    // Showing the guide stored 2 and the first tap stores 3, so the second page counts as seen as
    // soon as it appears.
    EXPECT_EQ(harness.storedInt("merge_order_guide"), 3);
    EXPECT_NE(guide->text->getString(), first);
    // The same place again: the button stays over the whole screen for the second page, and this
    // tap closes the guide.
    harness.tapAt({100, 100});
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(guide->getChildByName(kCutOut), nullptr);
}

TEST(LayerGuideMerge, TheStorageGuideDragSitsFurtherRightOnATallScreen) {
    // Indexed by the tall-screen flag, so each round fills its own entry.
    float dragX[2] = {};
    for (int tall : {0, 1}) {
        GameHarness fresh;
        resetStatics();
        // Set after the reset, which puts the flag back to 0, and before the guide is created.
        setTallScreen(tall);
        auto guide = LayerGuide::create();
        fresh.runningScene()->addChild(guide, 1);
        auto icon = engine::Node::create();
        // The icon stays in the same place in both rounds, so a difference between the drags comes
        // from the flag.
        icon->setPosition(500, 200);
        fresh.runningScene()->addChild(icon);
        ASSERT_TRUE(guide->tryShowMergeStorageGuide1(icon.get()));
        fresh.tapAt({50, 50});
        // The first tap leads to the second step: a dragging finger takes the place of the
        // pointing one and the mask turns clear, so the screen below can be seen.
        EXPECT_EQ(getStoredInt("merge_storage_guide", 0), 2);
        engine::Node* drag = guide->getChildByName("fingerMove");
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(guide->getChildByName("guide"), nullptr);
        EXPECT_EQ(guide->mask->getOpacity(), 0);
        dragX[tall] = drag->getPositionX();
        fresh.tapAt({50, 50});
        EXPECT_FALSE(guide->isVisible());
        EXPECT_EQ(guide->getChildByName("fingerMove"), nullptr);
        // Closing restores the mask's opacity, otherwise the next guide on this node would appear
        // without its dimming.
        EXPECT_EQ(guide->mask->getOpacity(), 200);
    }
    setTallScreen(0);
    EXPECT_FLOAT_EQ(dragX[1] - dragX[0], 80.0f);
}

TEST_F(LayerGuideTest, TheMergeGuideOpensTheMergeModeBesideTheGuide) {
    LevelDataManager::setLevel(30);
    storeEndTime("merge_endtime", nowSeconds() + 1000);
    LayerGuide* guide = addGuide();
    ASSERT_TRUE(guide->tryShowMergeGuide1(addTarget({600, 300})));
    // The button is twice its normal size, to match the larger merge icon.
    EXPECT_FLOAT_EQ(guide->targetButton->getScale(), 2.0f);
    harness.tap(guide->targetButton);
    EXPECT_FALSE(guide->isVisible());
    // This tag opens the merge mode itself instead of passing the tap on, so the bare target needs
    // no listener.
    EXPECT_NE(harness.find("SceneMerge"), nullptr);
}

TEST_F(LayerGuideTest, TheBoosterGuideSelectsTheSlotOfItsKindOnTheLevelStartPopup) {
    ItemManager::addItemCount(GameItem::HintTiles, 1);
    auto popup = engine::Layer::create();
    harness.runningScene()->addChild(popup);
    // The rocket slot is added first, so a guide that just took the first slot it found would
    // select the wrong booster.
    popup->addChild(ItemPreLevelBooster::create(GameItem::RocketTiles));
    popup->addChild(ItemPreLevelBooster::create(GameItem::HintTiles));
    LayerGuide* guide = addGuide();
    guide->levelStartPopup = popup;
    // The 4 is the booster's kind, and the guide finds the slot on the popup by it, not by the
    // tapped position.
    ASSERT_TRUE(guide->tryShowBoosterGuide({360, 500}, 4));
    harness.tapAt({360, 500});
    EXPECT_FALSE(guide->isVisible());
    EXPECT_TRUE(LayerPlayLevel::isSelect[1]);  // hint tiles
    EXPECT_FALSE(LayerPlayLevel::isSelect[2]); // rocket tiles
}

TEST_F(LayerGuideTest, TheBoosterGuideWithoutAPopupOnlyCloses) {
    LayerGuide* guide = addGuide();
    {
        auto popup = engine::Layer::create();
        // The test gives up its own reference to this popup at the end of the block, before the
        // guide is shown.
        guide->levelStartPopup = popup;
    }
    ASSERT_TRUE(guide->tryShowBoosterGuide({360, 500}, 5));
    harness.tapAt({360, 500});
    EXPECT_FALSE(guide->isVisible());
    // None of the four boosters got selected, so the tap did nothing but close the guide.
    EXPECT_EQ(LayerPlayLevel::isSelect, (std::array<bool, 4>{}));
}

TEST_F(LayerGuideTest, TheInstanceNamesOnlyALiveGuide) {
    auto guide = LayerGuide::create();
    // The guide is not added to a scene here, which makes the test's pointer its sole owner.
    EXPECT_EQ(LayerGuide::instance.lock(), guide);
    guide.reset();
    // The static refers to the guide without keeping it alive, so callers have to lock it and be
    // ready for null.
    EXPECT_EQ(LayerGuide::instance.lock(), nullptr);
}

// --- the board guides ------------------------------------------------------------------------

TEST_F(LayerGuideTest, TheLevelOneGuideLeadsBothTapsThroughTheOverlayToTheBoard) {
    // The board creates this guide itself, so the test takes it from the board's children instead
    // of adding one.
    LayerMahjongBoard* board = startBoard(harness, 1);
    LayerGuide* guide = boardGuide(board);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->isVisible());
    ASSERT_EQ(guide->targetButton->getTag(), LayerGuide::kTagBoardFirst);
    // Remembered to show later that exactly one pair has left the board.
    const std::size_t dealt = board->getTiles().size();

    // A tile the guide does not point at takes no tap.
    for (const auto& tile : board->getTiles()) {
        // 200 units from both buttons is far enough that the tap lands on the mask and not on a
        // button's edge.
        if (worldOf(tile.get()).distance(worldOf(guide->targetButton)) > 200 &&
            worldOf(tile.get()).distance(worldOf(guide->secondButton)) > 200) {
            harness.tap(tile.get());
            break;
        }
    }
    EXPECT_TRUE(board->getSelection().empty());

    // The tap goes to the overlay's button, and the guide has to hand it to the tile beneath for
    // the selection to change.
    harness.tap(guide->targetButton);
    EXPECT_EQ(board->getSelection().size(), 1u);
    // The guide is stored as shown after the first tap, while the guide itself stays up for the
    // second tile.
    EXPECT_EQ(LayerMahjongBoard::isGuideShown(kGuideLevel1), 1);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(guide->secondButton->isVisible());
    // The finger moves on to the second tile and stands 70 above its button.
    EXPECT_EQ(guide->getChildByName("guide")->getPosition(),
              (guide->secondButton->getPosition() + engine::Vec2{0, 70}));

    harness.tap(guide->secondButton);
    EXPECT_FALSE(guide->isVisible());
    // Matched tiles leave after an animation, so the count is read once that is over.
    harness.stepSeconds(2.0);
    EXPECT_EQ(board->getTiles().size(), dealt - 2);

    // Replayed, even after a restart, level 1 shows no guide.
    board->removeFromParent();
    harness.reopenStore();
    EXPECT_FALSE(boardGuide(startBoard(harness, 1))->isVisible());
}

TEST(LayerGuideBoard, TheTapGuideFinishesInEitherOrder) {
    for (bool secondFirst : {false, true}) {
        GameHarness fresh;
        resetStatics();
        LayerMahjongBoard* board = startBoard(fresh, 16);
        LayerGuide* guide = boardGuide(board);
        ASSERT_TRUE(guide->isVisible());
        // Stored as soon as the guide is up, before any tap, unlike the level 1 guide.
        EXPECT_EQ(LayerMahjongBoard::isGuideShown(kGuideLevel16), 1);
        EXPECT_FLOAT_EQ(guide->getChildByName("guide")->getScale(), 0.5f);
        const std::size_t dealt = board->getTiles().size();
        // Both buttons show at the same time here, so the player may start with either tile.
        engine::Button* first = secondFirst ? guide->secondButton : guide->targetButton;
        engine::Button* second = secondFirst ? guide->targetButton : guide->secondButton;

        fresh.tap(first);
        EXPECT_TRUE(guide->isVisible()) << secondFirst;
        EXPECT_EQ(board->getSelection().size(), 1u) << secondFirst;
        // This guide has two fingers, each with a name of its own. A tap takes away the finger of
        // its tile and must leave the other one.
        const int fingersLeft = (guide->getChildByName("guide") ? 1 : 0) +
                                (guide->getChildByName(getEncString(978)) ? 1 : 0);
        EXPECT_EQ(fingersLeft, 1) << secondFirst;

        fresh.tap(second);
        EXPECT_FALSE(guide->isVisible()) << secondFirst;
        // Finishing parks the second button at x = 820, beyond the 720 wide screen, where it
        // cannot take a tap.
        EXPECT_FLOAT_EQ(guide->secondButton->getPositionX(), 820.0f);
        // The panel has to be on again so that a later guide on this node keeps taps from the
        // screen below.
        EXPECT_TRUE(guide->maskPanel->isEnabled());
        fresh.stepSeconds(2.0);
        EXPECT_EQ(board->getTiles().size(), dealt - 2) << secondFirst;
    }
}

TEST_F(LayerGuideTest, TheLevelSixteenGuideShowsOnceAcrossARestart) {
    // Starting the board is enough to show the guide and store it. The board is removed untapped,
    // and the guide still does not return.
    startBoard(harness, 16)->removeFromParent();
    harness.reopenStore();
    EXPECT_FALSE(boardGuide(startBoard(harness, 16))->isVisible());
}

TEST(LayerGuideBoard, TheTextGuidesOfLevelsTwoAndThreeLeaveTheBoardPlayable) {
    for (int level : {2, 3}) {
        GameHarness fresh;
        resetStatics();
        LayerMahjongBoard* board = startBoard(fresh, level);
        LayerGuide* guide = boardGuide(board);
        ASSERT_TRUE(guide->isVisible()) << level;
        // These guides only explain: there is no tap area and no dimming, so touches go straight
        // to the tiles.
        EXPECT_FALSE(guide->targetButton->isVisible());
        EXPECT_EQ(guide->mask->getOpacity(), 0);
        const std::size_t dealt = board->getTiles().size();
        // The first two entries form a free pair, so tapping them one after the other is a match.
        const auto pairs = board->getFreePairs();
        ASSERT_GE(pairs.size(), 2u);
        fresh.tap(pairs[0].get());
        fresh.tap(pairs[1].get());
        fresh.stepSeconds(2.0);
        EXPECT_EQ(board->getTiles().size(), dealt - 2) << level;
        // A match does not close the text, so it stays up while the player goes on with the level.
        EXPECT_TRUE(guide->isVisible()) << level;
    }
}

} // namespace
