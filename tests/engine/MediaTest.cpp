/*
 * Tests emitters, skeletons, render textures, shader programs, streaks, 3D sprites, the asset pack
 * and image sizes by running them and reading back the state they keep. Time passes only through
 * steps(), where 60 steps make one second, so the step counts in the tables are durations times
 * 60. Many cases check the step just before an event and the one on which it happens. Missing or
 * broken files are followed through Diagnostics, and the objects built from them are expected to
 * exist without content.
 */
#include "ResourceFixture.h"

#include "engine/AssetPack.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Media.h"
#include "engine/SpriteFrameCache.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// [SECTION] Particles

TEST_F(ResourceTest, ParticleSystemsEndAndRemoveThemselvesWhenAsked) {
    struct Case {
        const char* name;
        float duration;
        bool autoRemove;
        int stopAtStep; ///< -1: never stopped
        int steps;
        bool attached;
        bool active;
    };
    // Half a second is 30 steps, so an emitter is still there after 29 and gone after 30. In the
    // stopped rows ten steps pass, stopSystem() is called, and the eleventh step takes the emitter
    // out. Without auto-removal it ends in the same way but stays attached.
    const Case cases[] = {
        {"still emitting", 0.5f, true, -1, 29, true, true},
        {"duration over", 0.5f, true, -1, 30, false, false},
        {"over, kept", 0.5f, false, -1, 60, true, false},
        {"for ever", ParticleSystem::kDurationInfinity, true, -1, 600, true, true},
        {"stopped", ParticleSystem::kDurationInfinity, true, 10, 11, false, false},
        {"stopped, kept", ParticleSystem::kDurationInfinity, false, 10, 11, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ps = ParticleSystem::createWithDuration(c.duration);
        ps->setAutoRemoveOnFinish(c.autoRemove);
        scene->addChild(ps);
        for (int i = 0; i < c.steps; ++i) {
            // Stopping comes before the step with that number, so with stopAtStep 10 there is
            // exactly one step left to act on it.
            if (i == c.stopAtStep) {
                ps->stopSystem();
            }
            steps(1);
        }
        // The local pointer keeps the emitter alive after the scene has let go of it, so its
        // parent can still be asked for.
        EXPECT_EQ(ps->getParent() != nullptr, c.attached);
        EXPECT_EQ(ps->isActive(), c.active);
        // Emitters that were kept would otherwise still run in the scene during the following
        // rows.
        ps->removeFromParent();
    }
}

TEST_F(ResourceTest, ParticleFilesGiveDurationAndPositionTypeAndResetRestarts) {
    write("alone/braz_roll.plist", R"({"duration": 1, "positionType": "relative"})");
    auto ps = ParticleSystem::create("alone/braz_roll.plist");
    EXPECT_FLOAT_EQ(ps->getDuration(), 1.0f);
    EXPECT_EQ(ps->getPositionType(), ParticlePositionType::Relative);
    scene->addChild(ps);
    steps(60);
    EXPECT_FALSE(ps->isActive());
    // The emitter has finished but was not set to remove itself, so it is still in the scene and
    // can run again.
    ps->resetSystem();
    // A duration set after the reset counts for the new run: 0.25 s is 15 steps, active after 14
    // and over on the next.
    ps->setDuration(0.25f);
    steps(14);
    EXPECT_TRUE(ps->isActive());
    steps(1);
    EXPECT_FALSE(ps->isActive());

    // A missing file is recorded; its emitter is done, so a self-removing one goes at once.
    auto lost = ParticleSystem::create("alone/none.plist");
    lost->setAutoRemoveOnFinish(true);
    scene->addChild(lost);
    steps(1);
    EXPECT_EQ(lost->getParent(), nullptr);
    EXPECT_TRUE(Diagnostics::has("missing", "alone/none.plist"));
}

// [SECTION] Skeletons

class SkeletonTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // In steps the animations last 60 for a, 30 for b and 120 for c. The counts in the tests
        // below are built on these lengths.
        write("chest.skel", R"({"animations": [{"name": "a", "duration": 1},
                                              {"name": "b", "duration": 0.5},
                                              {"name": "c", "duration": 2}]})");
        write("chest.atlas", "");
        skeleton = SkeletonNode::create("chest.skel", "chest.atlas");
        // Both listeners write to one string, so the order of completing and ending is checked
        // along with the events themselves.
        skeleton->setCompleteListener([this](int track, const std::string& name) {
            log += "+" + name + std::to_string(track);
        });
        skeleton->setEndListener([this](int track, const std::string& name) {
            log += "-" + name + std::to_string(track);
        });
        scene->addChild(skeleton);
    }
    std::shared_ptr<SkeletonNode> skeleton;
    std::string log;
};

TEST_F(SkeletonTest, QueuesAndCompletionsFollowTheTimeScale) {
    struct Case {
        float timeScale;
        bool loopFirst;
        float delay;
        int steps;
        const char* current;
        const char* log; ///< +name: completed, -name: ended, with the track
    };
    // Animation a lasts 1 s, so at normal speed it completes and ends at step 60 and b, looping
    // every 30 steps, completes first at step 90. A scale of 2 halves these counts, 0.5 doubles
    // them and 0 stops time. A delay of 0.25 switches at step 15, and one of -0.5 at 1 - 0.5 = 0.5
    // s, step 30; both cut a short, so it ends without completing. With a looping and a delay of
    // 2, two passes fit in before b takes over.
    const Case cases[] = {
        {1.0f, false, 0.0f, 59, "a", ""},
        {1.0f, false, 0.0f, 60, "b", "+a0-a0"},
        {1.0f, false, 0.0f, 90, "b", "+a0-a0+b0"},
        {2.0f, false, 0.0f, 30, "b", "+a0-a0"},
        {2.0f, false, 0.0f, 45, "b", "+a0-a0+b0"},
        {0.5f, false, 0.0f, 119, "a", ""},
        {0.5f, false, 0.0f, 120, "b", "+a0-a0"},
        {0.0f, false, 0.0f, 600, "a", ""},
        // A positive delay counts from the start of the entry before, cutting it short.
        {1.0f, false, 0.25f, 15, "b", "-a0"},
        // A negative one counts back from its end.
        {1.0f, false, -0.5f, 30, "b", "-a0"},
        // A loop completes every pass and hands over at the end of its first.
        {1.0f, true, 0.0f, 60, "b", "+a0-a0"},
        {1.0f, true, 2.0f, 120, "b", "+a0+a0-a0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " loop " << c.loopFirst
                                        << " delay " << c.delay << " x" << c.steps);
        // The log is emptied after the tracks, so anything reported while clearing them does not
        // leak into this row.
        skeleton->clearTracks();
        log.clear();
        skeleton->setTimeScale(c.timeScale);
        ASSERT_TRUE(skeleton->setAnimation(0, "a", c.loopFirst));
        // b loops so that it is still the current animation however long a row runs past the
        // switch.
        ASSERT_TRUE(skeleton->addAnimation(0, "b", true, c.delay));
        steps(c.steps);
        EXPECT_EQ(skeleton->getCurrentAnimation(0), c.current);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(SkeletonTest, TracksAreIndependentAndSettingReplacesTheQueue) {
    skeleton->setAnimation(0, "c", true);
    // Queued behind a loop without a delay, a waits for the first pass of c to end at step 120, so
    // it is still waiting when 60 steps have run.
    skeleton->addAnimation(0, "a", false);
    skeleton->addAnimation(1, "b", false, 0.5f); // empty track: starts after the delay
    EXPECT_EQ(skeleton->getQueuedAnimations(0), std::vector<std::string>{"a"});
    steps(60);
    EXPECT_EQ(skeleton->getCurrentAnimation(0), "c");
    // Sixty additions of a sixtieth of a second gather rounding error, so the time is compared
    // with a tolerance.
    EXPECT_NEAR(skeleton->getAnimationTime(0), 1.0f, 1e-4);
    EXPECT_EQ(skeleton->getCurrentAnimation(1), "b");
    // The wait and the run of b take 0.5 s each, together the 60 steps. There is no "-b1", because
    // nothing follows it on the track.
    EXPECT_EQ(log, "+b1"); // b ran 0.5 s after its wait
    // Setting replaces c at once and drops the queued a. c was cut off halfway, so it ends without
    // completing.
    skeleton->setAnimation(0, "b", false);
    EXPECT_TRUE(skeleton->getQueuedAnimations(0).empty());
    EXPECT_EQ(log, "+b1-c0");
    EXPECT_FALSE(skeleton->isCurrentLooping(0));
    steps(60);
    EXPECT_EQ(skeleton->getCurrentAnimation(0), "b"); // a finished entry holds its last pose
    // A whole second has passed, but the time stops at the animation's own length.
    EXPECT_FLOAT_EQ(skeleton->getAnimationTime(0), 0.5f);
}

TEST_F(SkeletonTest, KnowsItsAnimationsAndRefusesUnknownOnes) {
    ASSERT_EQ(skeleton->getAnimations().size(), 3u);
    EXPECT_EQ(skeleton->getAnimations()[2].name, "c");
    EXPECT_FLOAT_EQ(skeleton->getAnimationDuration("b"), 0.5f);
    EXPECT_FLOAT_EQ(skeleton->getAnimationDuration("zzz"), 0.0f);
    skeleton->setAnimation(0, "a", true);
    // A refused call leaves the track as it was, which is why a is still current after both
    // attempts.
    EXPECT_FALSE(skeleton->setAnimation(0, "zzz", true));
    EXPECT_FALSE(skeleton->setAnimation(-1, "a", true));
    EXPECT_EQ(skeleton->getCurrentAnimation(0), "a");
    // The entry joins the skeleton file and the animation name with "#", so it tells which of the
    // two is at fault.
    EXPECT_TRUE(Diagnostics::has("missing", "chest.skel#zzz"));
}

TEST_F(SkeletonTest, AListenerMayReplaceTheAnimationOrRemoveTheNode) {
    // Replaces the logging listener from SetUp. Both branches change the skeleton while it is
    // reporting its own completion, which the stepping has to survive.
    skeleton->setCompleteListener([this](int track, const std::string& name) {
        if (name == "b") {
            skeleton->setAnimation(track, "c", false);
        } else if (name == "c") {
            skeleton->removeFromParent();
        }
    });
    // b would go round again after step 30, so c being current shows that the listener's choice
    // beats the loop.
    skeleton->setAnimation(0, "b", true);
    steps(30);
    EXPECT_EQ(skeleton->getCurrentAnimation(0), "c");
    steps(120);
    EXPECT_EQ(skeleton->getParent(), nullptr);
    // The node left the scene in the middle of a step; these extra steps check that the scene goes
    // on without it. The fixture still holds the skeleton, so it is not destroyed.
    steps(10);
}

TEST_F(ResourceTest, ASkeletonWithoutItsAtlasIsRecorded) {
    write("fox.skel", R"({"animations": [{"name": "idle", "duration": 1}]})");
    auto sk = SkeletonNode::create("fox.skel", "fox.atlas", 1.2f);
    // The animations come from the skeleton file alone and can be used even though the atlas is
    // missing.
    EXPECT_TRUE(sk->hasAnimation("idle"));
    EXPECT_TRUE(Diagnostics::has("missing", "fox.atlas"));
}

// [SECTION] Render textures

TEST_F(ResourceTest, RenderTextureRecordsTheNodesDrawnIntoIt) {
    auto rt = RenderTexture::create(720, 1280);
    // The offset of the parent lets the check at the end tell a world position from a local one.
    auto holder = Node::create();
    holder->setPosition(100, 50);
    auto shown = Node::create();
    shown->setName("target");
    shown->setContentSize({20, 10});
    shown->setPosition(5, 5);
    holder->addChild(shown);
    auto hidden = Node::create();
    hidden->setVisible(false);
    auto late = Node::create();
    scene->addChild(holder);

    // "visited" is the complete content expected after the step, not just what that step added.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<const Node*> visited;
    };
    // The steps build on one another and must stay in this order. Visits count only between a
    // begin and its end, and invisible nodes leave no entry. A plain begin() keeps the earlier
    // visits, while beginWithClear() drops them. The last step has no end(), so its pass stays
    // open for the code after the loop.
    const Step script[] = {
        {"before begin", [&] { rt->visit(shown.get()); }, {}},
        {"drawn",
         [&] {
             rt->beginWithClear(0, 0, 0, 0.5f);
             rt->visit(shown.get());
             rt->visit(hidden.get());
             rt->end();
             rt->visit(late.get());
         },
         {shown.get()}},
        {"kept by begin",
         [&] {
             rt->begin();
             rt->visit(late.get());
             rt->end();
         },
         {shown.get(), late.get()}},
        {"cleared", [&] { rt->beginWithClear(0, 0, 0, 0); }, {}},
    };
    for (const auto& s : script) {
        SCOPED_TRACE(s.what);
        s.act();
        // Equal sizes together with each expected node being found mean that nothing else was
        // recorded.
        ASSERT_EQ(rt->getVisits().size(), s.visited.size());
        for (const Node* n : s.visited) {
            EXPECT_TRUE(rt->wasVisited(n));
        }
    }
    // Goes into the pass that the last step left open, and is therefore the only visit left.
    rt->visit(shown.get());
    rt->end();
    ASSERT_EQ(rt->getVisits().size(), 1u);
    EXPECT_EQ(rt->getVisits()[0].name, "target");
    // The holder at (100, 50) plus the node's own (5, 5) gives (105, 55). The size is unchanged,
    // as nothing is scaled.
    EXPECT_EQ(rt->getVisits()[0].worldBox, Rect(105, 55, 20, 10));
    // The clear colour is that of the latest clear, with alpha 0, and not the earlier 0.5.
    EXPECT_EQ(rt->getClearColor().a, 0);
    auto sprite = rt->createSprite();
    EXPECT_FALSE(sprite->hasEmptyFrame());
    EXPECT_EQ(sprite->getContentSize(), Size(720, 1280));
}

// [SECTION] Shaders

TEST_F(ResourceTest, ShaderProgramsRebuildWhenTheRendererIsRecreated) {
    write("managed/qx_man_twentieth.fsh", "void main() { gl_FragColor = vec4(0.5); }\n");
    const std::string fragment = FileUtils::getString("managed/qx_man_twentieth.fsh");
    auto program = GLProgram::createWithByteArrays(kPositionTextureColorNoMvpVert, fragment);
    ASSERT_NE(program, nullptr);
    auto state = GLProgramState::create(program);
    ASSERT_NE(state, nullptr);
    // Set only once here, so the value found after the renderer is recreated must have been kept
    // by the state.
    state->setUniformVec2("u_center", {0.5f, 0.25f});
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    // Ties the program to the sprite, which decides whether it is rebuilt later on.
    keepProgramAlive(sprite.get(), program);
    EXPECT_EQ(program->getLinkCount(), 1);

    Director::getInstance().recreateRenderer();
    EXPECT_TRUE(program->isLinked());
    EXPECT_EQ(program->getLinkCount(), 2);
    // One update for each link: a relinked program starts without its uniform values, so they have
    // to be sent again.
    EXPECT_EQ(program->getUniformUpdateCount(), 2);
    EXPECT_EQ(program->getFragmentSource(), fragment);
    EXPECT_EQ(program->getVertexSource(), kPositionTextureColorNoMvpVert);
    EXPECT_EQ(state->getUniform("u_center"), (std::vector<float>{0.5f, 0.25f}));

    // Once its sprite is gone the program is left alone.
    sprite->removeFromParent();
    Director::getInstance().recreateRenderer();
    EXPECT_EQ(program->getLinkCount(), 2);
}

TEST_F(ResourceTest, AProgramWithoutSourceFails) {
    const std::string missing = FileUtils::getString("managed/none.fsh");
    // Reading a missing file gives a text that the program refuses, so the failure appears as null
    // here and as a diagnostic for the file.
    EXPECT_EQ(GLProgram::createWithByteArrays(kPositionTextureColorNoMvpVert, missing), nullptr);
    EXPECT_EQ(GLProgramState::create(nullptr), nullptr);
    EXPECT_TRUE(Diagnostics::has("missing", "managed/none.fsh"));
}

// [SECTION] Streaks, 3D sprites

TEST_F(ResourceTest, StreaksAnd3DSpritesRecordWhatTheyWereGiven) {
    auto streak = MotionStreak::create(0.3f, 5, 50, Color3B::white(),
                                       "pumpkin/examination/inte_reflection.png");
    streak->setBlendFunc({kBlendOne, kBlendOne});
    EXPECT_FLOAT_EQ(streak->getFadeTime(), 0.3f);
    EXPECT_FLOAT_EQ(streak->getMinSegment(), 5.0f);
    EXPECT_FLOAT_EQ(streak->getStroke(), 50.0f);
    EXPECT_EQ(streak->getBlendFunc(), (BlendFunc{1, 1}));
    EXPECT_EQ(streak->getTexture(), "pumpkin/examination/inte_reflection.png");

    // The model only has to exist; an empty file keeps it off the list of missing resources.
    write("politely/qx_dir_politely.c3b", "");
    auto die = Sprite3D::create("politely/qx_dir_politely.c3b");
    die->setTexture("politely/qx_pro_bus.png");
    die->setRotation3D({230, 60, 96});
    EXPECT_EQ(die->getModel(), "politely/qx_dir_politely.c3b");
    EXPECT_EQ(die->getRotation3D(), Vec3(230, 60, 96));
    // The names are listed in the order they were asked for, the streak's picture first. Both
    // objects still return the path they were given.
    EXPECT_EQ(Diagnostics::missingResources(),
              (std::vector<std::string>{"pumpkin/examination/inte_reflection.png",
                                        "politely/qx_pro_bus.png"}));
}

// [SECTION] The asset pack and images

std::string pngHeader(unsigned w, unsigned h) {
    // Builds just the start of a PNG, 29 bytes: the signature, the chunk length and type, and the
    // 13 bytes of header data. There is no checksum and no pixel data, so it suits code that reads
    // the size and nothing more.
    std::string png = "\x89PNG\r\n\x1a\n";
    // The explicit length of 4 is needed because the text begins with a zero byte; without it the
    // string would be empty.
    png += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Width and then height, highest byte first as PNG stores them: 64 becomes 00 00 00 40 in hex.
    for (unsigned v : {w, h}) {
        png += static_cast<char>((v >> 24) & 0xff);
        png += static_cast<char>((v >> 16) & 0xff);
        png += static_cast<char>((v >> 8) & 0xff);
        png += static_cast<char>(v & 0xff);
    }
    // Five zero bytes fill up the header data, 8 for the two sizes and 5 for the remaining fields.
    return png + std::string(5, '\0');
}

TEST_F(ResourceTest, TheAssetPackRegistersSheetsAndSoundLengths) {
    write("pack_index.json", R"({
      "sheets": [{"file": "smtp/allocator/sealed.png", "frames": [
        {"name": "smtp/allocator/sealed/twen_white.png", "size": [80, 100]}]}],
      "sounds": [{"file": "wonderful/qx_pol_moment.ogg", "seconds": 0.25}]})");
    // The sound file is empty, so its length can only come from the 0.25 s in the pack index.
    write("wonderful/qx_pol_moment.ogg", "");
    ASSERT_TRUE(loadAssetPack());
    EXPECT_TRUE(SpriteFrameCache::getInstance().hasSheet("smtp/allocator/sealed.png"));
    auto tile = Sprite::createWithSpriteFrameName("smtp/allocator/sealed/twen_white.png");
    EXPECT_EQ(tile->getContentSize(), Size(80, 100));
    const int id = AudioEngine::playEffect("wonderful/qx_pol_moment.ogg");
    // A quarter of a second is 15 steps. The checks fall on 14 and 16, which leaves a step of room
    // on the exact end.
    steps(14);
    EXPECT_TRUE(AudioEngine::isPlaying(id));
    steps(2);
    EXPECT_FALSE(AudioEngine::isPlaying(id));
}

TEST_F(ResourceTest, ABrokenAssetPackRegistersNothing) {
    // The sheet is valid and comes first; only the sound's length has the wrong type. The frame
    // must still be absent afterwards, so the pack is accepted as a whole or not at all.
    write("pack_index.json",
          R"({"sheets": [{"file": "a.png", "frames": [{"name": "f.png", "size": [1, 1]}]}],
                                 "sounds": [{"file": "s.ogg", "seconds": "long"}]})");
    EXPECT_FALSE(loadAssetPack());
    EXPECT_FALSE(SpriteFrameCache::getInstance().has("f.png"));
    ASSERT_EQ(malformed("pack_index.json").size(), 1u);
    EXPECT_NE(malformed("pack_index.json")[0].message.find("sounds[0]"), std::string::npos);
    // An absent index fails too, but is recorded as missing and not as malformed.
    EXPECT_FALSE(loadAssetPack("absent.json"));
    EXPECT_TRUE(Diagnostics::has("missing", "absent.json"));
}

TEST_F(ResourceTest, ImagesTakeTheirSizeFromThePngHeader) {
    write("translate/activate1.png", pngHeader(64, 32));
    // The name ends in .png but the content does not begin with the PNG signature, so the content
    // decides.
    write("not_an_image.png", "GIF89a");
    auto image = Sprite::create("translate/activate1.png");
    EXPECT_EQ(image->getContentSize(), Size(64, 32));
    EXPECT_FALSE(image->hasEmptyFrame());
    auto bad = Sprite::create("not_an_image.png");
    EXPECT_TRUE(bad->hasEmptyFrame());
    Sprite::create("not_an_image.png");
    EXPECT_EQ(malformed("not_an_image.png").size(), 1u); // once, however often it is asked for
    // A missing picture still gives a sprite, one with an empty frame, so callers get an object
    // and not null.
    auto none = Sprite::create("nowhere.png");
    EXPECT_TRUE(none->hasEmptyFrame());
    EXPECT_TRUE(Diagnostics::has("missing", "nowhere.png"));
}

} // namespace
