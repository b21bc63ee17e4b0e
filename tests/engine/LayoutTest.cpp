/*
 * Writes small JSON files, loads them and checks the nodes, timelines, emitters and skeletons that
 * come out. One large screen covers the typed fields, smaller files cover nesting and cycles, and
 * a table of broken files covers the faults. Loading has two kinds of result: a layout or timeline
 * that fails is null, while an emitter or skeleton is still created but has nothing to play.
 * Either way Diagnostics holds the reason under the file's name, which is what the tests look up.
 */
#include "ResourceFixture.h"

#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"

#include <filesystem>
#include <functional>
#include <string>

using namespace engine;

namespace {

// One screen with many node types, given values that are easy to tell from one another in the
// checks. The panel is declared second but has zOrder 3, and "row_0" has no type at all, so both
// the sorting and the untyped node are exercised.
constexpr const char* kScreen = R"({
  "root": {"type": "Layer", "name": "screen", "size": [720, 1280], "children": [
    {"type": "Layout", "name": "dim", "size": [720, 1280], "touchEnabled": true,
     "backgroundColor": [0, 0, 0], "backgroundOpacity": 200},
    {"type": "Sprite", "name": "panel", "tag": 7, "position": [360, 640], "anchor": [0.5, 0],
     "size": [500, 300], "scale": [1.5, 2], "rotation": 30, "opacity": 128, "color": [255, 0, 0],
     "zOrder": 3, "ComExtensionData": "150*36", "children": [
       {"type": "Text", "name": "title", "text": "Hi", "font": "feature/translateall_west.ttf",
        "fontSize": 40, "size": [150, 36], "textColor": [255, 0, 0, 255]},
       {"type": "Button", "name": "btn_ok", "normal": "ok.png", "enabled": false,
        "children": [{"type": "Text", "name": "Text", "text": "OK"}]},
       {"type": "LoadingBar", "name": "bar", "percent": 66, "direction": "right"},
       {"type": "ImageView", "name": "Image", "visible": false},
       {"type": "BitmapText", "name": "amount", "text": "x5", "font": "num.fnt", "lineHeight": 24}
     ]},
    {"type": "ScrollView", "name": "scroll", "size": [500, 400], "innerSize": [500, 1200],
     "direction": "vertical", "scrollBar": false, "children": [{"name": "row_0"}]},
    {"type": "ListView", "name": "list", "size": [200, 300], "itemsMargin": 10, "children": [
      {"type": "Layout", "name": "a", "size": [200, 50]}, {"type": "Layout", "name": "b", "size": [200, 50]}]},
    {"type": "ParticleSystem", "name": "burst", "duration": 2, "active": false, "positionType": "grouped"},
    {"type": "SkeletonNode", "name": "chest", "file": "chest.skel", "atlas": "chest.atlas",
     "skeletonScale": 0.8, "animation": "idle", "timeScale": 0.9}
  ]}
})";

TEST_F(ResourceTest, LayoutBuildsTypedNodesWithTheirFields) {
    write("screen.csb", kScreen);
    write("chest.skel", R"({"animations": [{"name": "idle", "duration": 1}]})");
    // An empty atlas is enough, as the file only has to exist. Without it the list of missing
    // resources below would hold more than the button's picture.
    write("chest.atlas", "");
    auto root = loadLayout("screen.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "screen");
    // The button's picture is the one file the test does not provide.
    EXPECT_EQ(Diagnostics::missingResources(), std::vector<std::string>{"ok.png"});
    EXPECT_FALSE(Diagnostics::has("malformed"));

    auto* panel = dynamic_cast<Sprite*>(root->getChildByName("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getPosition(), Vec2(360, 640));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(panel->getContentSize(), Size(500, 300));
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(panel->getScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(panel->getRotation(), 30.0f);
    EXPECT_EQ(panel->getOpacity(), 128);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into more macro arguments.
    EXPECT_EQ(panel->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    EXPECT_EQ(panel->getCustomProperty(), "150*36");
    EXPECT_EQ(root->getChildren().back()->getName(), "panel"); // z 3 sorts last

    auto* title = panel->getChildByName<Text>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hi");
    EXPECT_EQ(title->getFontName(), "feature/translateall_west.ttf");
    EXPECT_FLOAT_EQ(title->getFontSize(), 40.0f);
    // The file's "size" of 150 by 36 becomes the area the text may use, while the content size
    // checked next is measured from the string.
    EXPECT_EQ(title->getTextAreaSize(), Size(150, 36));
    EXPECT_EQ(title->getContentSize(), Size(40, 48)); // follows the text

    auto* ok = panel->getChildByName<Button>("btn_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled());
    // The button has no text field of its own; its title comes from the child label named "Text".
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getNormalTextureName(), "ok.png");
    EXPECT_FLOAT_EQ(panel->getChildByName<LoadingBar>("bar")->getPercent(), 66.0f);
    EXPECT_EQ(panel->getChildByName<LoadingBar>("bar")->getDirection(), LoadingBarDirection::Right);
    EXPECT_FALSE(panel->getChildByName("Image")->isVisible());
    EXPECT_EQ(panel->getChildByName<BitmapText>("amount")->getFntFile(), "num.fnt");

    auto* dim = root->getChildByName<Layout>("dim");
    EXPECT_TRUE(dim->isTouchEnabled());
    EXPECT_EQ(dim->getBackGroundColorOpacity(), 200);

    auto* scroll = root->getChildByName<ScrollView>("scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(500, 1200));
    EXPECT_FALSE(scroll->isScrollBarEnabled());
    // Children of a scroll view are placed in its inner container, 1200 high behind a window of
    // 400, so that is where the row has to be looked up.
    EXPECT_NE(scroll->getInnerContainer()->getChildByName("row_0"), nullptr);

    auto* list = root->getChildByName<ListView>("list");
    // Asserted before getItem(1), which counts from zero and needs a second item.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "b");

    auto* burst = root->getChildByName<ParticleSystem>("burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->isActive());
    EXPECT_FLOAT_EQ(burst->getDuration(), 2.0f);
    EXPECT_EQ(burst->getPositionType(), ParticlePositionType::Grouped);

    auto* chest = root->getChildByName<SkeletonNode>("chest");
    ASSERT_NE(chest, nullptr);
    // The file only names the animation. It starts on track 0 and loops without being told to.
    EXPECT_EQ(chest->getCurrentAnimation(0), "idle");
    EXPECT_TRUE(chest->isCurrentLooping(0));
    EXPECT_FLOAT_EQ(chest->getTimeScale(), 0.9f);
    EXPECT_FLOAT_EQ(chest->getSkeletonScale(), 0.8f);
}

// The nested root stands in the outer node's place. Fields given by the outer file win, here the
// name and position, and the rest stay as the nested file has them, here the 80 by 80 size.
TEST_F(ResourceTest, NestedLayoutsTakeTheOuterNodesPlaceAndFields) {
    write("icon.csb", R"({"root": {"name": "icon_root", "size": [80, 80],
                         "children": [{"type": "Text", "name": "Text", "text": "3"}]}})");
    // "Layout file" is a second type name that nests a file just as "ProjectNode" does.
    write("home.csb", R"({"root": {"name": "home", "children": [
        {"type": "ProjectNode", "name": "coin_icon", "file": "icon.csb", "position": [10, 20]},
        {"type": "Layout file", "name": "lost", "file": "nowhere.csb", "tag": 4}]}})");
    auto root = loadLayout("home.csb");
    ASSERT_NE(root, nullptr);
    Node* icon = root->getChildByName("coin_icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), Vec2(10, 20));
    EXPECT_EQ(icon->getContentSize(), Size(80, 80));
    // The path starts directly at "Text": the nested root is the icon node itself, with no
    // "icon_root" level between.
    EXPECT_EQ(dynamic_cast<Text*>(icon->findPath("Text"))->getString(), "3");
    // A nested file that is missing leaves a plain node, named as the outer file says.
    Node* lost = root->getChildByName("lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getTag(), 4);
    EXPECT_TRUE(Diagnostics::has("missing", "nowhere.csb"));
}

TEST_F(ResourceTest, ALayoutThatContainsItselfIsMalformed) {
    write("a.csb", R"({"root": {"children": [{"type": "ProjectNode", "file": "b.csb"}]}})");
    write("b.csb", R"({"root": {"children": [{"type": "ProjectNode", "file": "a.csb"}]}})");
    // Loading goes from a.csb to b.csb and meets a.csb again while it is still being loaded. The
    // file holding the closing reference, b.csb, gets the blame.
    EXPECT_NE(loadLayout("a.csb"), nullptr); // b fails on its cycle; a keeps a plain node
    EXPECT_FALSE(malformed("b.csb").empty());
    EXPECT_NE(malformed("b.csb").front().message.find("contains itself"), std::string::npos);
}

TEST_F(ResourceTest, AMissingLayoutIsNullAndRecorded) {
    EXPECT_EQ(loadLayout("ms_pock_safe.csb"), nullptr);
    EXPECT_EQ(Diagnostics::missingResources(), std::vector<std::string>{"ms_pock_safe.csb"});
}

// Every loader of our JSON files turns a broken file into a diagnostic naming the file and
// the fault, and the game gets its fallback.
TEST_F(ResourceTest, BrokenFilesGiveADiagnosticNotACrash) {
    // Picks the loader a row goes through, since the same text can be fine for one loader and
    // broken for another.
    enum Loader { kLayout, kTimeline, kParticle, kSkeleton };
    // "fault" is a piece of the expected message and not all of it, so wording around it may
    // change while the field path or reason has to stay.
    struct Case {
        Loader loader;
        const char* content;
        const char* fault;
    };
    // Each row must yield exactly one diagnostic, so put a single fault in a new one. Several rows
    // sit right at a limit: opacity 256 is one past the highest value, 1e12 is whole but too big
    // for a 32-bit tag, and 1e300 is a valid double that no float can hold. Indices in paths count
    // from zero, so in [{"name": "a"}, 3] the bad child is "root/1". Keys must rise strictly,
    // which is why two keys at frame 5 are out of order.
    const Case cases[] = {
        {kLayout, "", "empty file"},
        {kLayout, "{\"root\": {", "not valid JSON"},
        {kLayout, "[1, 2]", "root"},
        {kLayout, R"({"nodes": {}})", "root"},
        {kLayout, R"({"root": {"type": "Teapot"}})", "unknown node type"},
        {kLayout, R"({"root": {"position": [1]}})", "root.position"},
        {kLayout, R"({"root": {"position": [1, 1e300]}})", "out of range"},
        {kLayout, R"({"root": {"opacity": 300}})", "root.opacity"},
        {kLayout, R"({"root": {"tag": 1.5}})", "whole number"},
        {kLayout, R"({"root": {"tag": 1e12}})", "root.tag"},
        {kLayout, R"({"root": {"visible": "yes"}})", "root.visible"},
        {kLayout, R"({"root": {"children": {}}})", "root.children"},
        {kLayout, R"({"root": {"children": [{"name": "a"}, 3]}})", "root/1"},
        {kLayout, R"({"root": {"type": "Text", "fontSize": 0}})", "fontSize"},
        {kLayout, R"({"root": {"type": "ScrollView", "direction": "up"}})", "unknown value"},
        {kLayout, R"({"root": {"type": "ProjectNode"}})", "needs a file"},
        {kTimeline, "nope", "not valid JSON"},
        {kTimeline, R"({"timeline": []})", "timeline"},
        {kTimeline, R"({"timeline": {"tracks": {}}})", "timeline.tracks"},
        {kTimeline, R"({"timeline": {"tracks": [{"visible": [{"frame": 3}]}]}})",
         "needs a frame and a value"},
        {kTimeline, R"({"timeline": {"tracks": [{"visible": [{"frame": 3, "value": 1}]}]}})",
         "true or false"},
        {kTimeline, R"({"timeline": {"tracks": [{"opacity": [{"frame": 0, "value": 256}]}]}})",
         "out of range"},
        {kTimeline, R"({"timeline": {"tracks": [{"position": [{"frame": 5, "value": [0, 0]},
                                                             {"frame": 5, "value": [1, 1]}]}]}})",
         "out of order"},
        {kTimeline, R"({"timeline": {"tracks": [{"color": [{"frame": -1, "value": [0, 0, 0]}]}]}})",
         "frame"},
        {kTimeline, R"({"timeline": {"animations": [{"name": "open", "start": 9, "end": 3}]}})",
         "start <= end"},
        {kTimeline, R"({"timeline": {"events": [{"frame": 2}]}})", "needs a frame and a name"},
        {kTimeline, R"({"timeline": {"duration": -5}})", "duration"},
        {kParticle, "", "empty file"},
        {kParticle, R"({"positionType": "free"})", "duration"},
        {kParticle, R"({"duration": -3})", "duration"},
        {kParticle, R"({"duration": 1, "positionType": "sideways"})", "positionType"},
        {kSkeleton, "{", "not valid JSON"},
        {kSkeleton, R"({"animations": {}})", "animations"},
        {kSkeleton, R"({"animations": [{"name": "idle"}]})", "animations[0]"},
        {kSkeleton, R"({"animations": [{"name": "", "duration": 1}]})", "animations[0]"},
        {kSkeleton, R"({"animations": [{"name": "idle", "duration": -1}]})", "animations[0]"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Diagnostics are not cleared between rows, so a file name of its own keeps a row's count
        // apart from the others: broken_0.json, broken_1.json and so on.
        const std::string file = "broken_" + std::to_string(index++) + ".json";
        SCOPED_TRACE(file + ": " + c.content);
        write(file, c.content);
        switch (c.loader) {
        case kLayout:
            EXPECT_EQ(loadLayout(file), nullptr);
            break;
        case kTimeline:
            EXPECT_EQ(loadTimeline(file), nullptr);
            break;
        case kParticle: {
            // A broken emitter is done at once: a self-removing one goes at its first step.
            auto ps = ParticleSystem::create(file);
            ASSERT_NE(ps, nullptr);
            EXPECT_FALSE(ps->isActive());
            break;
        }
        case kSkeleton: {
            // The atlas does not exist either, but that is recorded under its own name and so does
            // not add to the count for this file.
            auto sk = SkeletonNode::create(file, "none.atlas");
            ASSERT_NE(sk, nullptr);
            EXPECT_TRUE(sk->getAnimations().empty());
            break;
        }
        }
        const auto found = malformed(file);
        // One fault gives one entry, and the assertion also protects front(), which is undefined
        // on an empty container.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found.front().message.find(c.fault), std::string::npos) << found.front().message;
    }
}

// The sample layout of the asset sources loads cleanly with its timeline.
TEST_F(ResourceTest, TheSampleLayoutLoads) {
    const auto repo = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    // The sample lives in the repository and not in the test's own files, so its folder has to be
    // searched too.
    FileUtils::addSearchPath((repo / "assets" / "files").string());
    auto root = loadLayout("layouts/sample_popup.csb");
    auto tl = loadTimeline("layouts/sample_popup.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(tl, nullptr);
    // Stricter than a check for "malformed": a picture missing from the assets would fail here as
    // well.
    EXPECT_TRUE(Diagnostics::all().empty());
    // The timeline advances with the scene, so the tree has to be attached before any steps are
    // run.
    scene->addChild(root);
    root->runAction(tl);
    ASSERT_TRUE(tl->play("open", false));
    // One step moves the timeline by one frame, so the length of "open" in frames is also the
    // number of steps it takes. Played without looping, it has stopped after the last one.
    steps(tl->getEndFrame() - tl->getStartFrame());
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_NE(root->findPath("panel/btn_close/Text"), nullptr);
}

} // namespace
