/*
 * Checks that layouts and timelines served from LayoutCache match what a fresh read gives and that
 * loaded copies share no state. The tests load through loadLayout and loadTimeline, then compare
 * trees as text with describe() or look at what Diagnostics recorded. Cache, diagnostics and
 * search folders are reached through static calls, so state carries over from one load to the next
 * within a test, and a test clears it where a count or a fresh read depends on it.
 */
#include "ResourceFixture.h"

#include "engine/LayoutCache.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"

#include <filesystem>
#include <string>

using namespace engine;

namespace {

// The nested ProjectNode makes one load of this file compile two, and the timeline fades the panel
// from 0 at frame 0 to 255 at frame 10.
constexpr const char* kPopup = R"({
  "root": {"type": "Layer", "name": "popup", "children": [
    {"type": "Sprite", "name": "panel", "position": [360, 640], "scale": 2, "children": [
      {"type": "Text", "name": "title", "text": "Hi", "fontSize": 30},
      {"type": "Button", "name": "btn_ok", "children": [{"type": "Text", "name": "Text"}]},
      {"type": "ListView", "name": "list", "size": [200, 300], "children": [
        {"type": "Layout", "name": "a", "size": [200, 50]}]}]},
    {"type": "ProjectNode", "name": "icon", "file": "icon.csb", "tag": 9}]},
  "timeline": {"duration": 10, "tracks": [{"node": "panel", "opacity": [
    {"frame": 0, "value": 0}, {"frame": 10, "value": 255}]}]}
})";
constexpr const char* kIcon = R"({"root": {"name": "icon_root", "size": [80, 80]}})";

// Everything of a tree the game reads, one line per node, children indented.
std::string describe(const Node& node, int depth = 0) {
    std::string text(static_cast<std::size_t>(depth) * 2, ' ');
    // typeid on a reference to a polymorphic object gives the runtime type, so a Sprite that came
    // back as a plain Node would show up. The name's spelling depends on the compiler, which is
    // fine while both texts come from the same run. Only fields added to this line take part in
    // the comparisons.
    text += typeid(node).name() + std::string(" ") + node.getName() + " tag " +
            std::to_string(node.getTag()) + " at " + std::to_string(node.getPositionX()) + "," +
            std::to_string(node.getPositionY()) + " scale " + std::to_string(node.getScaleX()) +
            " size " + std::to_string(node.getContentSize().width) + "x" +
            std::to_string(node.getContentSize().height) + " opacity " +
            std::to_string(node.getOpacity()) + (node.isVisible() ? "" : " hidden");
    if (const auto* label = dynamic_cast<const Text*>(&node)) {
        text += " \"" + label->getString() + "\"";
    }
    text += "\n";
    // Children are written in stored order, so two trees with the same nodes in a different order
    // compare as unequal.
    for (const auto& child : node.getChildren()) {
        text += describe(*child, depth + 1);
    }
    return text;
}

class LayoutCacheTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        write("popup.csb", kPopup);
        write("icon.csb", kIcon);
    }
};

TEST_F(LayoutCacheTest, EveryLoadGivesItsOwnTreeEqualToTheFirst) {
    auto first = loadLayout("popup.csb");
    auto second = loadLayout("popup.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(describe(*first), describe(*second));
    // Two loads of the popup still leave two entries, because the cache counts files and not
    // trees.
    EXPECT_EQ(LayoutCache::size(), 2u); // the popup and the icon it nests, each read once
    EXPECT_TRUE(Diagnostics::all().empty());
}

TEST_F(LayoutCacheTest, ChangingALoadedTreeLeavesTheNextLoadAsTheFileSays) {
    // Kept as text before anything is changed, since the tree itself is a temporary that is gone
    // after this line.
    const std::string asFile = describe(*loadLayout("popup.csb"));
    auto changed = loadLayout("popup.csb");
    Node* panel = changed->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    // The edits reach different depths on purpose: fields of a node, the string of a label, a
    // removed child and the root of the nested file. Sharing at any of these places would show in
    // the third load.
    panel->setPosition(1, 2);
    panel->setScale(5);
    dynamic_cast<Text*>(panel->getChildByName("title"))->setString("changed");
    panel->getChildByName("btn_ok")->removeFromParent();
    changed->getChildByName("icon")->setName("renamed");
    EXPECT_EQ(describe(*loadLayout("popup.csb")), asFile);
}

TEST_F(LayoutCacheTest, TimelinesAreIndependentCopiesOfOneFile) {
    auto root = loadLayout("popup.csb");
    auto a = loadTimeline("popup.csb");
    auto b = loadTimeline("popup.csb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    // The track names its node, so the timeline needs a tree holding "panel" before a frame can
    // show on it.
    root->runAction(a);
    a->gotoFrameAndPause(10);
    EXPECT_EQ(a->getCurrentFrame(), 10);
    // Moving a to frame 10 must not move b, though both came from one file.
    EXPECT_EQ(b->getCurrentFrame(), 0);
    EXPECT_EQ(b->getDuration(), 10);
    EXPECT_EQ(root->getChildByName("panel")->getOpacity(), 255);
}

TEST_F(LayoutCacheTest, ChangingTheSearchFoldersDropsWhatWasCompiled) {
    ASSERT_NE(loadLayout("popup.csb"), nullptr);
    // Without something in the cache here, the zero expected after clearing the folders would
    // prove nothing.
    EXPECT_GT(LayoutCache::size(), 0u);
    // A second folder holding its own popup.csb, searched first after the change.
    const auto other = dir / "other";
    std::filesystem::create_directories(other);
    ASSERT_TRUE(FileUtils::writeString((other / "popup.csb").string(),
                                       R"({"root": {"name": "other_popup"}})"));
    FileUtils::clearSearchPaths();
    EXPECT_EQ(LayoutCache::size(), 0u);
    FileUtils::addSearchPath(other.string());
    FileUtils::addSearchPath(dir.string());
    EXPECT_EQ(loadLayout("popup.csb")->getName(), "other_popup");
    // Going back the other way shows that the result from the second folder is dropped as well.
    FileUtils::clearSearchPaths();
    FileUtils::addSearchPath(dir.string());
    EXPECT_EQ(loadLayout("popup.csb")->getName(), "popup");
}

// A file that failed is not read again, but every load reports it as the first did.
TEST_F(LayoutCacheTest, ABrokenFileIsReportedOnEveryLoad) {
    write("broken.csb", R"({"root": {"opacity": 300}})");
    write("a.csb", R"({"root": {"children": [{"type": "ProjectNode", "file": "b.csb"}]}})");
    write("b.csb", R"({"root": {"children": [{"type": "ProjectNode", "file": "a.csb"}]}})");
    write("outer.csb", R"({"root": {"children": [
        {"type": "ProjectNode", "name": "inner", "file": "text.csb", "fontSize": -1}]}})");
    write("text.csb", R"({"root": {"type": "Text", "name": "label"}})");
    struct Case {
        const char* load;
        bool loads;
        const char* reported;
        const char* fault;
    };
    // Loading a.csb reaches b.csb, whose child leads back to a.csb, so b.csb is blamed and a.csb
    // still loads. Starting at b.csb turns the roles round, so b.csb having failed as a nested
    // file must not make it fail as the outer one.
    const Case cases[] = {
        {"broken.csb", false, "broken.csb", "root.opacity"},
        {"a.csb", true, "b.csb", "contains itself"},
        {"b.csb", true, "a.csb", "contains itself"},
        // The nested root is a label, so the outer node's label fields are checked: a fault of
        // the outer file.
        {"outer.csb", false, "outer.csb", "fontSize"},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(c.load) + " round " + std::to_string(round));
            // Cleared per round so that the count of one below belongs to this load alone;
            // otherwise the second round would find two.
            Diagnostics::clear();
            EXPECT_EQ(loadLayout(c.load) != nullptr, c.loads);
            const auto found = malformed(c.reported);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_NE(found.front().message.find(c.fault), std::string::npos)
                << found.front().message;
        }
    }
    for (int round = 0; round < 2; ++round) {
        Diagnostics::clear();
        EXPECT_EQ(loadLayout("nowhere.csb"), nullptr);
        EXPECT_EQ(loadTimeline("nowhere.csb"), nullptr);
        // Two loaders ask for the file, yet the list holds its name once.
        EXPECT_EQ(Diagnostics::missingResources(), std::vector<std::string>{"nowhere.csb"});
    }
}

// A layout and its timeline broken apart: each loader reports only its own fault.
TEST_F(LayoutCacheTest, ALayoutAndItsTimelineFailApart) {
    // The root is valid and only "tracks" has the wrong shape, an object in place of an array.
    write("half.csb", R"({"root": {"name": "half"}, "timeline": {"tracks": {}}})");
    EXPECT_NE(loadLayout("half.csb"), nullptr);
    EXPECT_TRUE(malformed("half.csb").empty());
    EXPECT_EQ(loadTimeline("half.csb"), nullptr);
    ASSERT_EQ(malformed("half.csb").size(), 1u);
    EXPECT_NE(malformed("half.csb").front().message.find("timeline.tracks"), std::string::npos);
}

// Every layout of the game builds the same tree from the cache as from a fresh read.
TEST_F(LayoutCacheTest, EveryGameLayoutBuildsTheSameTreeFromTheCache) {
    // Three parents up from tests/engine/LayoutCacheTest.cpp is the repository root. __FILE__ is
    // the path the compiler was given, so a relative one resolves against the working directory.
    const auto repo = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    const auto files = repo / "assets" / "files";
    FileUtils::addSearchPath(files.string());
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(files)) {
        if (entry.path().extension() != ".csb") {
            continue;
        }
        const std::string name = std::filesystem::relative(entry.path(), files).string();
        SCOPED_TRACE(name);
        // An earlier layout may have nested this one and left it in the cache, and then the
        // "fresh" load would not read the file.
        LayoutCache::clear();
        auto fresh = loadLayout(name);
        auto cached = loadLayout(name);
        ASSERT_NE(fresh, nullptr);
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(describe(*fresh), describe(*cached));
        ++checked;
    }
    // Keeps the test from passing on an empty or nearly empty folder.
    EXPECT_GT(checked, 100);
    EXPECT_FALSE(Diagnostics::has("malformed"));
}

} // namespace
