/*
 * Models playback by bookkeeping alone: a sound is a record with seconds left, and update() counts
 * those down and drops what has ended. Effects live in a map by id, while music has a single slot
 * that counts only while hasMusic is set. All of it sits in one State behind one mutex, taken
 * inside each call that touches it. Starts, stops, pauses and resumes are also appended to a log
 * that callers can copy out.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

constexpr double kDefaultLength = 1.0;
// Steps of 1/60 s summed in floating point fall just short of a whole second; a sound whose
// length has passed up to this much counts as ended.
constexpr double kEndTolerance = 1e-6;

struct Sound {
    std::string path;
    bool loop = false;
    float volume = 1.0f;
    double remaining = kDefaultLength;
    bool paused = false;
};

// lengthOf() takes no lock itself, so call it with the mutex held. The mutex is not recursive:
// code holding it must not call back into a public method.
struct State {
    std::mutex mutex;
    int nextId = 1;
    std::map<int, Sound> effects;
    bool hasMusic = false;
    Sound music;
    bool paused = false;
    std::unordered_map<std::string, double> lengths;
    std::vector<AudioLogEntry> log;

    double lengthOf(const std::string& path) const {
        auto it = lengths.find(path);
        return it == lengths.end() ? kDefaultLength : it->second;
    }
};

State& state() {
    static State s;
    return s;
}

// Advances one sound; false once a non-looping one has ended.
bool advance(Sound& sound, double dt) {
    // Neither a paused nor a looping sound loses time, so a paused one resumes with exactly what
    // it had left.
    if (sound.paused || sound.loop) {
        return true;
    }
    // A 0.5 s sound stepped by 0.2 s has 0.3, then 0.1, then -0.1 left, and ends on the third
    // step.
    sound.remaining -= dt;
    return sound.remaining > kEndTolerance;
}

} // namespace

int AudioEngine::playEffect(const std::string& path, bool loop, float volume) {
    // Looked up outside the lock: the file lookup records a missing file itself.
    if (FileUtils::fullPathForFilename(path).empty()) {
        return -1;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not reused until reset(), so a stale id cannot stop a newer
    // sound; -1 stays free to mean failure.
    const int id = s.nextId++;
    // The length is looked up by the path exactly as passed, and copied: a later setEffectLength()
    // does not alter a sound already playing.
    s.effects[id] = Sound{path, loop, volume, s.lengthOf(path), false};
    s.log.push_back({"effect", path, loop, id});
    return id;
}

void AudioEngine::stopEffect(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.effects.find(id);
    if (it == s.effects.end()) {
        return;
    }
    // Logged before the erase, which invalidates the iterator the entry reads from.
    s.log.push_back({"stop", it->second.path, it->second.loop, id});
    s.effects.erase(it);
}

bool AudioEngine::isPlaying(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.effects.count(id) != 0;
}

void AudioEngine::stopAll() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.effects.clear();
    s.hasMusic = false;
    s.log.push_back({"stop_all", {}, false, -1});
}

void AudioEngine::pauseAll() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (auto& [id, sound] : s.effects) {
        sound.paused = true;
    }
    s.music.paused = true;
    s.paused = true;
    s.log.push_back({"pause", {}, false, -1});
}

void AudioEngine::resumeAll() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (auto& [id, sound] : s.effects) {
        sound.paused = false;
    }
    s.music.paused = false;
    s.paused = false;
    s.log.push_back({"resume", {}, false, -1});
}

bool AudioEngine::isPaused() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.paused;
}

void AudioEngine::playMusic(const std::string& path, bool loop) {
    // A failed lookup leaves the current music playing. A successful one replaces it without a
    // "stop_music" entry.
    if (FileUtils::fullPathForFilename(path).empty()) {
        return;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.music = Sound{path, loop, 1.0f, s.lengthOf(path), false};
    s.hasMusic = true;
    s.log.push_back({"music", path, loop, -1});
}

void AudioEngine::stopMusic() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.hasMusic) {
        return;
    }
    s.hasMusic = false;
    s.log.push_back({"stop_music", s.music.path, s.music.loop, -1});
}

bool AudioEngine::isMusicPlaying() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.hasMusic;
}

std::string AudioEngine::currentMusic() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.hasMusic ? s.music.path : std::string();
}

void AudioEngine::setEffectLength(const std::string& path, float seconds) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.lengths[path] = seconds;
}

void AudioEngine::update(float dt) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (auto it = s.effects.begin(); it != s.effects.end();) {
        // Erasing yields the next iterator, so the loop survives removals. A sound that ends by
        // itself leaves no log entry, unlike one that is stopped.
        it = advance(it->second, dt) ? std::next(it) : s.effects.erase(it);
    }
    if (s.hasMusic && !advance(s.music, dt)) {
        s.hasMusic = false;
    }
}

std::vector<AudioLogEntry> AudioEngine::log() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.log;
}

void AudioEngine::clearLog() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.log.clear();
}

// Goes further than stopAll(): the registered lengths are lost too, so sounds fall back to one
// second until they are set again, and ids held from before may come to name new sounds.
void AudioEngine::reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.nextId = 1;
    s.effects.clear();
    s.hasMusic = false;
    s.music = Sound{};
    s.paused = false;
    s.lengths.clear();
    s.log.clear();
}

} // namespace engine
