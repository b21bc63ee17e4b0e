/*
 * Drives the engine through its static calls and checks effect ids, playing time, pausing, music
 * and the event log. The engine, file lookup and diagnostics are shared by the whole process, so
 * the fixture resets them and points lookup at a fresh temporary folder before each test. Engine
 * time is advanced by hand, through step or a direct update, so ten seconds of playback need no
 * real waiting.
 */
#include "engine/AudioEngine.h"
#include "engine/Diagnostics.h"
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::Diagnostics;
using engine::FileUtils;

// A resource root holding two placeholder sounds.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this must be a writable string;
        // afterwards it holds the name of the created folder.
        std::string pattern = (fs::temp_directory_path() / "audio_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Empty files are enough: the tests need the names to resolve, and playing time comes from
        // the default or setEffectLength.
        FileUtils::writeString(root + "/click.ogg", "");
        FileUtils::writeString(root + "/roll.mp3", "");
        FileUtils::setResourceRoot(root);
        FileUtils::clearSearchPaths();
        AudioEngine::reset();
        Diagnostics::clear();
    }
    void TearDown() override {
        AudioEngine::reset();
        FileUtils::setResourceRoot({});
        fs::remove_all(root);
    }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            AudioEngine::update(1.0f / 60.0f);
        }
    }
    std::string root;
};

TEST_F(AudioEngineTest, IdsAreFreshAndMissingFilesGiveMinusOne) {
    const int a = AudioEngine::playEffect("click.ogg");
    AudioEngine::stopEffect(a);
    const int b = AudioEngine::playEffect("click.ogg", true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2); // a stopped id is not handed out again
    EXPECT_FALSE(AudioEngine::isPlaying(a));
    EXPECT_TRUE(AudioEngine::isPlaying(b));
    EXPECT_EQ(AudioEngine::playEffect("none.ogg"), -1);
    EXPECT_TRUE(Diagnostics::has("missing", "none.ogg"));
    AudioEngine::stopEffect(a); // a stale id is ignored
    AudioEngine::stopEffect(-1);
    EXPECT_TRUE(AudioEngine::isPlaying(b));

    // Three entries for seven play and stop calls: the failed play and the two ignored stops leave
    // no trace.
    const auto log = AudioEngine::log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, "effect");
    EXPECT_EQ(log[1].kind, "stop");
    EXPECT_EQ(log[1].id, a);
    EXPECT_EQ(log[2].kind, "effect");
    EXPECT_TRUE(log[2].loop);
    EXPECT_EQ(log[2].path, "click.ogg");
}

TEST_F(AudioEngineTest, OnceEffectEndsAfterItsLengthAndPausedTimeDoesNotCount) {
    struct Case {
        float length; // 0: the default of 1 s
        int framesStillPlaying;
    };
    // At 60 frames per second, 0.5 s is 30 frames: the effect must still play after 29 and be over
    // after one more.
    const Case cases[] = {{0.0f, 59}, {0.5f, 29}, {2.0f, 119}};
    for (const Case& c : cases) {
        AudioEngine::reset();
        if (c.length > 0.0f) {
            AudioEngine::setEffectLength("click.ogg", c.length);
        }
        const int id = AudioEngine::playEffect("click.ogg");
        const int loop = AudioEngine::playEffect("click.ogg", true);
        step(c.framesStillPlaying - 10);
        AudioEngine::pauseAll();
        EXPECT_TRUE(AudioEngine::isPaused());
        // Ten seconds, longer than the longest case, so an effect that aged while paused would
        // have ended here.
        step(600);
        EXPECT_TRUE(AudioEngine::isPlaying(id)) << c.length; // paused, not ended
        AudioEngine::resumeAll();
        step(10);
        EXPECT_TRUE(AudioEngine::isPlaying(id)) << c.length;
        step(1);
        EXPECT_FALSE(AudioEngine::isPlaying(id)) << c.length;
        EXPECT_TRUE(AudioEngine::isPlaying(loop));
    }
    // One large step ends it too.
    const int id = AudioEngine::playEffect("roll.mp3");
    AudioEngine::update(5.0f);
    EXPECT_FALSE(AudioEngine::isPlaying(id));
}

TEST_F(AudioEngineTest, MusicAndStopAll) {
    AudioEngine::playMusic("roll.mp3", true);
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    EXPECT_EQ(AudioEngine::currentMusic(), "roll.mp3");
    // Ten seconds is well past the default length of 1 s, so only looping keeps the track alive.
    step(600);
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::playMusic("none.mp3", true); // a missing track leaves the current one
    EXPECT_EQ(AudioEngine::currentMusic(), "roll.mp3");
    AudioEngine::stopMusic();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    EXPECT_EQ(AudioEngine::currentMusic(), "");

    AudioEngine::playMusic("roll.mp3", false);
    // 61 frames is just over the default 1 s, which ends a track that does not loop.
    step(61);
    EXPECT_FALSE(AudioEngine::isMusicPlaying());

    AudioEngine::playMusic("roll.mp3", true);
    const int a = AudioEngine::playEffect("click.ogg", true);
    const int b = AudioEngine::playEffect("click.ogg");
    // No time has passed since b started, so it can't have ended by itself.
    AudioEngine::stopAll();
    EXPECT_FALSE(AudioEngine::isPlaying(a));
    EXPECT_FALSE(AudioEngine::isPlaying(b));
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    EXPECT_EQ(AudioEngine::log().back().kind, "stop_all");
}

} // namespace
