#pragma once

#include <string>
#include <vector>

namespace engine {

/// One thing the audio engine was asked to do, for tests to read.
struct AudioLogEntry {
    std::string kind; ///< "effect", "music", "stop", "stop_all", "stop_music", "pause", "resume"
    std::string path; ///< the file, where one is concerned
    bool loop = false;
    int id = -1; ///< the effect's id, where one is concerned
};

/// A recording audio engine: nothing sounds, but effects and music keep their playing state and
/// time as a real engine would. Thread-safe.
class AudioEngine {
public:
    /// Starts an effect; a fresh id (never reused, from 1), or -1 when the file is missing.
    static int playEffect(const std::string& path, bool loop = false, float volume = 1.0f);
    /// Stops the effect; an unknown or finished id is ignored.
    static void stopEffect(int id);
    /// True while the effect has not ended or been stopped (a paused one still counts).
    static bool isPlaying(int id);
    /// Stops every effect and the music.
    static void stopAll();
    /// Pauses every effect and the music; their time stands still.
    static void pauseAll();
    /// Resumes what pauseAll paused.
    static void resumeAll();
    /// True between pauseAll and resumeAll.
    static bool isPaused();

    /// Starts the music track, replacing the current one; nothing when the file is missing.
    static void playMusic(const std::string& path, bool loop = true);
    /// Stops the music.
    static void stopMusic();
    /// True while a music track plays (a paused one still counts).
    static bool isMusicPlaying();
    /// The path of the playing music track, or empty.
    static std::string currentMusic();

    /// Sets how long a file plays once (default 1 s).
    static void setEffectLength(const std::string& path, float seconds);
    /// Advances playing time; a non-looping sound ends once its length has passed.
    static void update(float dt);

    /// Everything asked of the engine since the last clear, in order.
    static std::vector<AudioLogEntry> log();
    /// Forgets the log.
    static void clearLog();
    /// A fresh engine: nothing playing, no lengths, empty log, ids from 1 again.
    static void reset();
};

} // namespace engine
