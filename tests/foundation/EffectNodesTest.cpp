/*
 * Checks effect nodes that play a layout and then remove themselves, a countdown badge, and
 * sprites drawn through a shader effect. The tests write small JSON layouts into the harness's
 * temporary folder, load them through the nodes and step frames to catch the state just before and
 * just after a deadline. Effect settings travel as text in the layout's ComExtensionData, in the
 * form that parseEffectParams reads. The shader tests count program links to see whether an effect
 * is rebuilt with the renderer. Frame counts assume 60 steps per second.
 */
#include "foundation/EffectNodes.h"
#include "foundation/ShaderEffect.h"

#include "support/GameHarness.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// A harness whose temporary folder also holds the test's own effect layouts.
class EffectNodesTest : public ::testing::Test {
protected:
    // With the temporary folder as a search path, a test can name its layout by the bare file
    // name.
    void SetUp() override { engine::FileUtils::addSearchPath(h.tempDir()); }

    // The stream is a temporary, so the text is flushed and the file closed when the statement
    // ends, before a test loads it. The parent folders come first, because ofstream does not
    // create them.
    void writeFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(h.tempDir()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Four sprites around the origin under the parameter holder (string-table entry 2).
    void writeEffect(const std::string& name, const std::string& params) {
        // Without parameters the ComExtensionData key is left out altogether and not written as an
        // empty text.
        const std::string custom =
            params.empty() ? "" : ", \"ComExtensionData\": \"" + params + "\"";
        // The raw string stops right after the opening quote of the holder's name, and the closing
        // quote is added as a piece of its own before custom. The pieces must keep this order for
        // the JSON to parse.
        writeFile(name, R"({"root": {"type": "Node", "children": [{"type": "Node", "name": ")" +
                            getEncString(2) + "\"" + custom + R"(, "children": [
            {"type": "Sprite", "name": "a", "position": [0, 40]},
            {"type": "Sprite", "name": "b", "position": [30, 0]},
            {"type": "Sprite", "name": "c", "position": [-20, -20]},
            {"type": "Sprite", "name": "d", "position": [0, 0]}]}]},
          "timeline": {"duration": 60, "animations": [{"name": "play", "start": 0, "end": 60}]}})");
    }

    // The tree is the effect, the loaded root, the holder, and then the four sprites. The pointer
    // is borrowed from the effect and must not outlive it.
    engine::Node* sprites(engine::Node* effect) {
        return effect->getChildren().at(0)->getChildByName(getEncString(2));
    }

    GameHarness h;
};

} // namespace

TEST(EffectParamsTest, KeysValuesAndDefaults) {
    struct Case {
        std::string text;
        float start, end, time, distance;
    };
    // The text alternates keys and values. A missing or unreadable value leaves the default of 30,
    // 0, 1 or 50, and an unknown key is skipped with its value, so time*12.5*colour*3*end sets the
    // time alone. start*big*end*5 shows that a bad value does not disturb the pair behind it.
    const Case cases[] = {
        {"", 30, 0, 1, 50},
        {"ab", 30, 0, 1, 50},
        {"start", 30, 0, 1, 50},
        {"start*40", 40, 0, 1, 50},
        {"start*40*end*10*time*30*distance*80", 40, 10, 30, 80},
        {"time*12.5*colour*3*end", 30, 0, 12.5, 50},
        {"start*big*end*5", 30, 5, 1, 50},
        {"distance*-20", 30, 0, 1, -20},
    };
    for (const Case& c : cases) {
        const EffectParams p = parseEffectParams(c.text);
        EXPECT_FLOAT_EQ(p.start, c.start) << c.text;
        EXPECT_FLOAT_EQ(p.end, c.end) << c.text;
        EXPECT_FLOAT_EQ(p.time, c.time) << c.text;
        EXPECT_FLOAT_EQ(p.distance, c.distance) << c.text;
    }
}

TEST_F(EffectNodesTest, AnEffectWithoutParametersLastsOneFrameAndGoes0_3SecondsLater) {
    writeEffect("plain.csb", "");
    // Both effect classes end in the same way, so one loop checks them. The shared pointer keeps
    // the node alive after it leaves the scene, so that its parent can still be asked for.
    for (bool burst : {true, false}) {
        std::shared_ptr<engine::Node> effect;
        if (burst) {
            auto node = NodeBurstEffect::create();
            node->loadLayout("plain.csb", h.runningScene());
            effect = node;
        } else {
            auto node = NodeSpinFadeEffect::create();
            node->loadLayout("plain.csb", h.runningScene());
            effect = node;
        }
        ASSERT_EQ(effect->getParent(), h.runningScene());
        engine::Node* holder = sprites(effect.get());
        ASSERT_TRUE(holder);
        for (const auto& s : holder->getChildren()) {
            // start 30 %: half of it plus up to 0.2.
            EXPECT_GE(s->getScale(), 0.15f - 1e-4f);
            EXPECT_LE(s->getScale(), 0.35f + 1e-4f);
            EXPECT_GE(s->getOpacity(), 128);
        }
        // The default time of 1 is one frame and 0.3 s are 18 frames, 19 together. After 18 the
        // effect must still hang in the scene; two more make 20, and it must be gone.
        h.stepFrames(18); // one frame and 0.3 s, less one frame
        EXPECT_EQ(effect->getParent(), h.runningScene()) << burst;
        h.stepFrames(2);
        EXPECT_EQ(effect->getParent(), nullptr) << burst;
    }
}

TEST_F(EffectNodesTest, BurstSpritesFlyOutwardAndVanish) {
    writeEffect("burst.csb", "start*40*end*10*time*30*distance*80");
    auto effect = NodeBurstEffect::create();
    effect->loadLayout("burst.csb", h.runningScene());
    engine::Node* holder = sprites(effect.get());
    // This sprite is read again after it has left its parent, so the handle from self() is kept
    // instead of the plain child pointer.
    auto a = holder->getChildByName("a")->self();
    auto d = holder->getChildByName("d")->self();
    // time*30 counts frames, so after 29 of them the sprites are still in flight.
    h.stepFrames(29); // before the shortest flight ends
    // a: g = 40, R = 40 -> reach = 1 x 0.8 x 80 + 40 = 104, times 0.5 to 0.9 along +y.
    EXPECT_NEAR(a->getPositionX(), 0, 1e-3);
    EXPECT_GT(a->getPositionY(), 40);
    // The sprite at the origin has no reach and stays.
    EXPECT_EQ(d->getPosition(), engine::Vec2(0, 0));
    EXPECT_LT(a->getOpacity(), 255);
    // 0.3 s add 18 frames, which makes 47. The flights of 30 frames are over, but the effect
    // itself stays for 30 + 18 = 48 frames; the two frames stepped below bring 49.
    h.stepSeconds(0.3);
    EXPECT_EQ(a->getParent(), nullptr);
    // A centre of 52 with a margin of 41.6 puts the upper limit at 93.6, the reach of 104 times
    // 0.9.
    EXPECT_NEAR(a->getPositionY(), 104 * 0.5f, 104 * 0.4f + 1e-3f);
    EXPECT_EQ(effect->getParent(), h.runningScene());
    h.stepFrames(2);
    EXPECT_EQ(effect->getParent(), nullptr);
}

// Unlike the burst, this effect leaves the sprites where the layout put them. It lasts 45 + 18 =
// 63 frames: at 40 the sprite is still at (30, 0), and 0.5 s later, at 70, both sprite and effect
// are gone.
TEST_F(EffectNodesTest, SpinFadeSpritesStayAndTheLayoutPlaysItsTimeline) {
    writeEffect("spin.csb", "start*60*end*20*time*45");
    auto effect = NodeSpinFadeEffect::create();
    effect->loadLayout("spin.csb", h.runningScene());
    engine::Node* holder = sprites(effect.get());
    auto b = holder->getChildByName("b")->self();
    h.stepFrames(40);
    EXPECT_EQ(b->getPosition(), engine::Vec2(30, 0));
    h.stepSeconds(0.5);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(effect->getParent(), nullptr);
}

// A layout that cannot be loaded must leave the effect outside the scene, so that no empty node
// stays behind.
TEST_F(EffectNodesTest, MissingLayoutAddsNothing) {
    auto effect = NodeBurstEffect::create();
    effect->loadLayout("no_such_effect.csb", h.runningScene());
    EXPECT_EQ(effect->getParent(), nullptr);
}

TEST_F(EffectNodesTest, CountdownBadgeShowsTheDaysCountdown) {
    // The node names come from the string table, and the lookups further down use the same
    // entries, so both have to change together.
    writeFile("badge.csb", R"({"root": {"type": "Node", "children": [
        {"type": "Node", "name": ")" +
                               getEncString(576) + R"(", "children": [
          {"type": "Node", "name": ")" +
                               getEncString(577) + R"(", "children": [
            {"type": "Sprite", "name": ")" +
                               getEncString(578) + R"("},
            {"type": "Sprite", "name": ")" +
                               getEncString(579) + R"("}]},
          {"type": "Text", "name": "Text", "text": "", "fontSize": 20, "ComExtensionData": "200*40"}]}]},
      "timeline": {"duration": 30, "tracks": [{"node": ")" +
                               getEncString(576) + R"(",
        "scale": [{"frame": 0, "value": 0.5}, {"frame": 30, "value": 1}]}]}})");
    std::shared_ptr<engine::Node> root = engine::loadLayout("badge.csb");
    ASSERT_TRUE(root);
    auto holder = engine::Node::create();
    h.runningScene()->addChild(root);
    h.runningScene()->addChild(holder);
    auto badge = NodeOfferCountdown::create();
    badge->bindNode(root.get(), holder.get(), "badge.csb");
    // bindNode hangs the badge under the holder, not under the layout root, and gives it a name by
    // which it can be found again.
    EXPECT_EQ(holder->getChildByName(getEncString(287)), badge.get());

    engine::Node* panel = root->getChildByName(getEncString(576));
    auto* text = panel->getChildByName<engine::Text>("Text");
    // A negative count is shown as zero, and the day part appears from 86400 s on: 90061 = 86400 +
    // 3600 + 60 + 1 gives 1d 01:01:01.
    const struct {
        int seconds;
        std::string shown;
    } cases[] = {{-1, "00:00:00"},    {0, "00:00:00"},        {59, "00:00:59"},
                 {86399, "23:59:59"}, {86400, "1d 00:00:00"}, {90061, "1d 01:01:01"}};
    for (const auto& c : cases) {
        badge->refreshView(c.seconds);
        EXPECT_EQ(text->getString(), c.shown) << c.seconds;
    }

    h.stepSeconds(1.0);
    // The scale track goes from 0.5 to 1 within 30 frames, so after a full second a playing
    // timeline would have left 0.5.
    EXPECT_FLOAT_EQ(panel->getScale(), 0.5f) << "the timeline stands on frame 0";
    engine::Node* shines = panel->getChildByName(getEncString(577));
    // After one second the angle equals the speed in degrees per second. One frame more or less
    // would shift this one by 1.2 degrees, beyond the tolerance of 0.5.
    EXPECT_NEAR(shines->getChildByName(getEncString(578))->getRotation(), 72.0f, 0.5f);
    EXPECT_NEAR(shines->getChildByName(getEncString(579))->getRotation(), 18.0f, 0.5f);
}

TEST_F(EffectNodesTest, GreySpriteKeepsItsShaderWhenTheRendererIsRecreated) {
    auto source = engine::Sprite::createWithSpriteFrameName("lead/items/item_2.png");
    source->setPosition(120, 80);
    // The two scales differ, so swapped or merged axes would show in the copy.
    source->setScale(0.5f, 0.75f);
    auto grey = makeGreySprite(source.get());
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->getPosition(), engine::Vec2(120, 80));
    EXPECT_FLOAT_EQ(grey->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(grey->getScaleY(), 0.75f);
    EXPECT_EQ(grey->getSpriteFrameName(), "lead/items/item_2.png");

    auto state = grey->getGLProgramState();
    ASSERT_TRUE(state);
    const auto program = state->getGLProgram();
    const std::string shader = engine::FileUtils::getString(GreyScaleEffect::kFragmentFile);
    ASSERT_FALSE(shader.empty());
    EXPECT_EQ(program->getFragmentSource(), shader);
    EXPECT_EQ(program->getVertexSource(), engine::kPositionTextureColorNoMvpVert);
    EXPECT_EQ(program->getLinkCount(), 1);
    // Noted before the renderer is recreated, because only the increase matters.
    const int uniformUpdates = program->getUniformUpdateCount();

    // The program has to be linked again and its uniforms set once more, while the sprite keeps
    // the same state object and the same shader source.
    engine::Director::getInstance().recreateRenderer();
    EXPECT_TRUE(program->isLinked());
    EXPECT_EQ(program->getLinkCount(), 2);
    EXPECT_EQ(program->getUniformUpdateCount(), uniformUpdates + 1);
    EXPECT_EQ(program->getFragmentSource(), shader);
    EXPECT_EQ(grey->getGLProgramState(), state);

    // A sprite that is gone takes its effect with it: nothing is rebuilt for it any more.
    grey.reset();
    // The test still holds the program, so the unchanged count of 2 shows that the rebuild depends
    // on the sprite and not on the program's own lifetime.
    engine::Director::getInstance().recreateRenderer();
    EXPECT_EQ(program->getLinkCount(), 2);
}

TEST_F(EffectNodesTest, ShaderSpritesWithoutAUsableEffect) {
    auto sprite = ShaderEffectSprite::create();
    EXPECT_FALSE(sprite->getGLProgramState());
    auto broken = std::make_shared<ShaderEffect>();
    EXPECT_FALSE(broken->initWithFragmentFile("managed/no_such_shader.fsh"));
    // An effect whose shader file could not be loaded may be set, but it yields no program state.
    // Recreating the renderer while it is attached has no check of its own and simply has to get
    // through.
    sprite->setEffect(broken);
    EXPECT_FALSE(sprite->getGLProgramState());
    engine::Director::getInstance().recreateRenderer();
    EXPECT_FALSE(makeGreySprite(nullptr));
}
