/*
 * Plays a small popup timeline on a layout loaded from the same file and checks what the nodes
 * look like at chosen frames. The fixture writes the file, loads layout and timeline, and runs the
 * timeline as an action on the layout's root, which is where node paths start. Tests then pick a
 * range or a frame, advance with steps(), one frame per step, and read back node properties, the
 * current frame and callback counts. The order matters: picture frames are registered and the root
 * is in the scene before the timeline runs.
 */
#include "ResourceFixture.h"

#include "engine/LayoutLoader.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Timeline.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// A popup: its coin hides at frame 30, its panel slides and fades from 0 to 20, its icon
// changes picture at 10, events at 0, 5 and 10; ranges "open" 0-20 and "close" 80-100.
constexpr const char* kPopup = R"({
  "root": {"name": "root", "children": [
    {"name": "panel", "children": [
      {"name": "coin", "type": "Sprite"},
      {"name": "icon", "type": "Sprite"}
    ]}
  ]},
  "timeline": {
    "duration": 100,
    "animations": [{"name": "open", "start": 0, "end": 20},
                   {"name": "close", "start": 80, "end": 100}],
    "tracks": [
      {"node": "panel/coin", "visible": [{"frame": 0, "value": true}, {"frame": 30, "value": false}]},
      {"node": "panel", "position": [{"frame": 0, "value": [0, 0]}, {"frame": 20, "value": [100, 40]}],
                        "opacity": [{"frame": 0, "value": 0}, {"frame": 20, "value": 255}],
                        "scale": [{"frame": 0, "value": 1}, {"frame": 10, "value": [2, 3], "tween": false},
                                  {"frame": 20, "value": 1}]},
      {"node": "panel/icon", "frame": [{"frame": 0, "value": "icon_a.png"}, {"frame": 10, "value": "icon_b.png"}]},
      {"node": "gone", "visible": [{"frame": 0, "value": false}]}
    ],
    "events": [{"frame": 10, "name": "burst", "node": "panel/icon"},
               {"frame": 0, "name": "begin"},
               {"frame": 5, "name": "half", "node": "panel"}]
  }
})";

class TimelineTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        write("popup.csb", kPopup);
        // The two pictures differ in size, so a node's content size also tells which one it shows.
        SpriteFrameCache::getInstance().addFrame({"icon_a.png", "sheet.png", {10, 10}});
        SpriteFrameCache::getInstance().addFrame({"icon_b.png", "sheet.png", {20, 20}});
        root = loadLayout("popup.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        tl = loadTimeline("popup.csb");
        ASSERT_NE(tl, nullptr);
        // Running the action ties the timeline to this root, and the tests can then move it with
        // the goto and play calls.
        root->runAction(tl);
    }
    // The path leaves out the root's own name, as in "panel/coin".
    Node* node(const char* path) const { return root->findPath(std::string_view(path)); }

    std::shared_ptr<Node> root;
    std::shared_ptr<Timeline> tl;
};

TEST_F(TimelineTest, HidesANodeAtFrame30AfterHalfASecond) {
    tl->gotoFrameAndPlay(0, 60, false);
    steps(29);
    EXPECT_TRUE(node("panel/coin")->isVisible());
    EXPECT_EQ(tl->getCurrentFrame(), 29);
    steps(1);
    // The key at frame 30 takes effect on reaching that frame, not one step later. The range runs
    // on to 60, so the timeline is still playing.
    EXPECT_FALSE(node("panel/coin")->isVisible());
    EXPECT_EQ(tl->getCurrentFrame(), 30);
    EXPECT_TRUE(tl->isPlaying());
}

TEST_F(TimelineTest, RangesPlayOnceOrLoopAndReportTheirLastFrame) {
    struct Case {
        int start, end;
        bool loop;
        int steps;
        int frame;
        bool playing;
        int lastFrameCalls;
    };
    // A looping range 0-10 has 11 frames, and the wrap from 10 to 0 takes a step of its own. After
    // 25 steps the frame is 25 - 2 * 11 = 3, and the last frame was met twice, at steps 10 and 21.
    // A range of one frame still needs one step before it reports its end.
    const Case cases[] = {
        {0, 10, false, 5, 5, true, 0},    {0, 10, false, 10, 10, false, 1},
        {0, 10, false, 40, 10, false, 1}, {0, 10, true, 10, 10, true, 1},
        {0, 10, true, 11, 0, true, 1},    {0, 10, true, 25, 3, true, 2},
        {5, 5, false, 1, 5, false, 1},    {5, 5, false, 0, 5, true, 0},
        {30, 20, false, 3, 30, false, 1}, // an end before the start stands on the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.start << "-" << c.end << " loop " << c.loop << " x" << c.steps);
        int calls = 0;
        // Set again for each case, since the previous callback refers to a counter that no longer
        // exists.
        tl->setLastFrameCallback([&] { ++calls; });
        tl->gotoFrameAndPlay(c.start, c.end, c.loop);
        steps(c.steps);
        EXPECT_EQ(tl->getCurrentFrame(), c.frame);
        EXPECT_EQ(tl->isPlaying(), c.playing);
        EXPECT_EQ(tl->isLooping(), c.loop);
        EXPECT_EQ(calls, c.lastFrameCalls);
        EXPECT_EQ(tl->getStartFrame(), c.start);
    }
}

TEST_F(TimelineTest, AppliesTweenedAndHeldKeyframes) {
    tl->gotoFrameAndPlay(0, 20, false);
    // Read before any step: gotoFrameAndPlay itself applies the first frame of the range.
    EXPECT_EQ(node("panel")->getOpacity(), 0);
    EXPECT_EQ(static_cast<Sprite*>(node("panel/icon"))->getSpriteFrameName(), "icon_a.png");
    steps(5);
    EXPECT_EQ(node("panel")->getPosition(), Vec2(25, 10));
    // A quarter of the way from 0 to 255 is 63.75, so the expected 64 needs rounding, where
    // truncation would give 63.
    EXPECT_EQ(node("panel")->getOpacity(), 64);
    // Halfway from the key at 0 (1) to the key at 10 ((2, 3)).
    EXPECT_FLOAT_EQ(node("panel")->getScaleX(), 1.5f);
    // Each axis tweens by itself: y goes from 1 to 3, so halfway is 2.
    EXPECT_FLOAT_EQ(node("panel")->getScaleY(), 2.0f);
    steps(5);
    // The key at frame 10 does not tween: its value holds until frame 20.
    EXPECT_FLOAT_EQ(node("panel")->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node("panel")->getScaleY(), 3.0f);
    EXPECT_EQ(static_cast<Sprite*>(node("panel/icon"))->getSpriteFrameName(), "icon_b.png");
    // Changing the picture also changes the sprite's content size to that of the new frame.
    EXPECT_EQ(node("panel/icon")->getContentSize(), Size(20, 20));
    steps(10);
    EXPECT_EQ(node("panel")->getPosition(), Vec2(100, 40));
    EXPECT_EQ(node("panel")->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node("panel")->getScaleX(), 1.0f);
}

TEST_F(TimelineTest, AHeldValueLeavesTheGamesChangeUntilTheNextKeyframe) {
    tl->gotoFrameAndPlay(0, 60, false);
    steps(1);
    // The coin's next key is at frame 30, so the ten steps from here to frame 11 cross no key and
    // leave this value alone.
    node("panel/coin")->setVisible(false);
    steps(10);
    EXPECT_FALSE(node("panel/coin")->isVisible());
    // Playing the range again shows its first frame as authored.
    tl->gotoFrameAndPlay(0, 60, false);
    EXPECT_TRUE(node("panel/coin")->isVisible());
}

TEST_F(TimelineTest, FrameEventsFireInOrderWithTheirNodes) {
    std::vector<std::string> seen;
    tl->setFrameEventCallback([&](const FrameEvent& e, Node* n) {
        seen.push_back(e.name + "@" + std::to_string(e.frame) + ":" + (n ? n->getName() : "-"));
    });
    tl->gotoFrameAndPlay(0, 10, true);
    // Eleven steps play frames 1 to 10 and wrap to 0, and five more reach frame 5, so "begin" and
    // "half" are seen twice but "burst" once. The file lists the events as 10, 0, 5, yet they come
    // in frame order, and the one without a node gets the root.
    steps(11 + 5);
    const std::vector<std::string> expected = {"begin@0:root", "half@5:panel", "burst@10:icon",
                                               "begin@0:root", "half@5:panel"};
    EXPECT_EQ(seen, expected);
}

TEST_F(TimelineTest, StandsOnAFrame) {
    tl->gotoFrameAndPause(40);
    EXPECT_FALSE(node("panel/coin")->isVisible());
    // Frame 40 lies past the panel's last key at 20, so the last value holds.
    EXPECT_EQ(node("panel")->getPosition(), Vec2(100, 40));
    steps(30);
    EXPECT_EQ(tl->getCurrentFrame(), 40);
    EXPECT_FALSE(tl->isPlaying());
    // Going backwards works too: the coin takes the key at 0 again, although the one at 30 was
    // already applied.
    tl->gotoFrameAndPause(0);
    EXPECT_TRUE(node("panel/coin")->isVisible());
}

TEST_F(TimelineTest, StoppingTheRootsActionsFreezesTheFrame) {
    tl->gotoFrameAndPlay(0, 20, false);
    steps(10);
    root->stopAllActions();
    EXPECT_EQ(tl->getCurrentFrame(), 10);
    EXPECT_FALSE(tl->isPlaying());
    const Vec2 at = node("panel")->getPosition();
    // Twenty more steps would have carried a running timeline to the end of its range at 20.
    steps(20);
    EXPECT_EQ(tl->getCurrentFrame(), 10);
    EXPECT_EQ(node("panel")->getPosition(), at);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(TimelineTest, NamedRangesComeFromTheFile) {
    ASSERT_EQ(tl->getAnimations().size(), 2u);
    EXPECT_EQ(tl->getDuration(), 100);
    EXPECT_TRUE(tl->play("close", false));
    EXPECT_EQ(tl->getStartFrame(), 80);
    EXPECT_EQ(tl->getEndFrame(), 100);
    EXPECT_FALSE(tl->play("missing", false));
    EXPECT_TRUE(Diagnostics::has("missing", "popup.csb#missing"));
    // A failed play() leaves the current range as it was.
    EXPECT_EQ(tl->getStartFrame(), 80);
}

TEST_F(TimelineTest, CallbacksMayChainRangesOrRemoveTheRoot) {
    int closes = 0;
    // The end frame tells which range has finished: "open" ends at 20 and starts "close" from
    // inside the callback, and "close" ends at 100 and takes the root out of the scene while its
    // own action is being stepped.
    tl->setLastFrameCallback([&] {
        if (tl->getEndFrame() == 20) {
            tl->play("close", false);
        } else {
            ++closes;
            root->removeFromParent();
        }
    });
    tl->play("open", false);
    steps(20);
    EXPECT_EQ(tl->getStartFrame(), 80);
    EXPECT_TRUE(tl->isPlaying());
    steps(20);
    EXPECT_EQ(closes, 1);
    // The fixture still holds the root, so it can be examined after its removal.
    EXPECT_EQ(root->getParent(), nullptr);
    steps(5);
    EXPECT_EQ(closes, 1);
}

TEST_F(TimelineTest, ACopyRunsOnAnotherRootOfTheSameShape) {
    auto other = loadLayout("popup.csb");
    scene->addChild(other);
    auto copy = std::static_pointer_cast<Timeline>(tl->clone());
    other->runAction(copy);
    // The copy finds its nodes under the other root, so only that coin hides and the first popup
    // keeps its own state.
    copy->gotoFrameAndPause(30);
    EXPECT_FALSE(other->findPath("panel/coin")->isVisible());
    EXPECT_TRUE(node("panel/coin")->isVisible());
}

TEST_F(TimelineTest, PlayingBeforeRunningStartsOnTheRoot) {
    auto fresh = loadTimeline("popup.csb");
    // There is no root yet, so the frame can only be remembered here. It is applied in runAction,
    // which hides the coin before any step.
    fresh->gotoFrameAndPlay(30, 40, false);
    auto other = loadLayout("popup.csb");
    scene->addChild(other);
    other->runAction(fresh);
    EXPECT_FALSE(other->findPath("panel/coin")->isVisible());
    steps(10);
    EXPECT_EQ(fresh->getCurrentFrame(), 40);
}

TEST_F(TimelineTest, AFileWithoutATimelineGivesAnEmptyOne) {
    write("plain.csb", R"({"root": {"name": "x"}})");
    // A readable file without a timeline gives an object with duration 0, while an absent file
    // gives null and a "missing" entry, so callers can tell the two apart.
    auto empty = loadTimeline("plain.csb");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDuration(), 0);
    EXPECT_EQ(loadTimeline("absent.csb"), nullptr);
    EXPECT_TRUE(Diagnostics::has("missing", "absent.csb"));
}

} // namespace
