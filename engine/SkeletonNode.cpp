/*
 * Plays named animations on numbered tracks by clock alone, using the names and durations read
 * from a JSON file. Requests pass checkRequest and then change tracks_, where a track holds a
 * current entry and a queue of followers. The scheduled advance steps the tracks through
 * advanceTrack, which reports finished passes through fireCompletions and replaced entries through
 * endEntry. Listeners may call back into the node at those points, so setAnimation, clearTrack and
 * a queue handover raise the track's generation, and the stepping code compares it before it goes
 * on.
 */
#include "engine/Diagnostics.h"
#include "engine/FileUtils.h"
#include "engine/JsonFile.h"
#include "engine/Media.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

const std::string kTickKey = "engine_skeleton";
// Steps of 1/60 s summed in double land within this of a whole duration.
constexpr double kTimeEpsilon = 1e-6;
// An animation longer than a day is a broken file.
constexpr double kMaxDuration = 86400.0;
// A very short loop under a long step still reports a bounded number of passes.
constexpr long long kMaxCompletionsPerStep = 1000;

// The list is built aside and moved into out at the very end, so a file with one bad entry leaves
// out as it was instead of half filled.
bool readSkeletonFile(const std::string& file, std::vector<SkeletonAnimation>& out) {
    json::Reader reader(file);
    json::Document doc = reader.parseFile();
    if (!doc) {
        return false;
    }
    const cJSON* list = cJSON_GetObjectItemCaseSensitive(doc.get(), "animations");
    if (!cJSON_IsObject(doc.get()) || !cJSON_IsArray(list)) {
        reader.fail("animations", "expected an array of {name, duration}");
    }
    std::vector<SkeletonAnimation> animations;
    // The ForEach macro runs zero times over a null array, so a failed shape check falls through
    // to the common report below.
    const cJSON* items = reader.ok() ? list : nullptr;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, items) {
        const std::string at = "animations[" + std::to_string(animations.size()) + "]";
        SkeletonAnimation anim;
        // -1 lies outside the accepted range, so an entry without a duration is refused while a
        // duration of 0 stays valid.
        double duration = -1;
        if (!cJSON_IsObject(item) || !reader.optString(item, "name", at, anim.name) ||
            !reader.optNumber(item, "duration", at, 0, kMaxDuration, duration) ||
            anim.name.empty() || duration < 0) {
            reader.fail(at, "expected {name, duration}");
            break;
        }
        anim.duration = static_cast<float>(duration);
        animations.push_back(std::move(anim));
    }
    if (reader.report()) {
        return false;
    }
    out = std::move(animations);
    return true;
}

} // namespace

std::shared_ptr<SkeletonNode> SkeletonNode::create(const std::string& skeletonFile,
                                                   const std::string& atlasFile, float scale) {
    auto node = std::make_shared<SkeletonNode>();
    node->skeletonFile_ = skeletonFile;
    node->atlasFile_ = atlasFile;
    node->skeletonScale_ = scale;
    // A node is returned even when the file can't be read. Its animation list is then empty, and
    // setAnimation and addAnimation refuse whatever name they get.
    if (readSkeletonFile(skeletonFile, node->animations_)) {
        // The atlas only has to exist; a missing one is recorded.
        FileUtils::fullPathForFilename(atlasFile);
    }
    return node;
}

SkeletonNode::SkeletonNode() = default;

void SkeletonNode::onEnter() {
    Node::onEnter();
    // Scheduled on entering, so a skeleton removed with cleanup and added again still ticks.
    schedule([this](float dt) { advance(dt); }, 0.0f, kTickKey);
}

// The first of several animations with the same name wins. The pointer leads into animations_ and
// holds as long as that vector is left alone.
const SkeletonAnimation* SkeletonNode::findAnimation(const std::string& name) const {
    for (const auto& a : animations_) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

float SkeletonNode::getAnimationDuration(const std::string& name) const {
    const SkeletonAnimation* a = findAnimation(name);
    return a ? a->duration : 0.0f;
}

// Null covers both a track that was never used and one that clearTrack emptied but left in the
// map.
const SkeletonNode::Entry* SkeletonNode::current(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.current.get();
}

// The name is checked before the track number, so a request wrong in both reports the name.
// Callers look up tracks_[track] after this succeeds, so a refused request creates no track.
bool SkeletonNode::checkRequest(int track, const std::string& name,
                                const SkeletonAnimation*& anim) {
    anim = findAnimation(name);
    if (!anim) {
        Diagnostics::report("missing", skeletonFile_ + "#" + name, "no such animation");
        return false;
    }
    if (track < 0 || track >= kMaxTracks) {
        Diagnostics::report("malformed", skeletonFile_, "track out of range");
        return false;
    }
    return true;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    const SkeletonAnimation* anim = nullptr;
    if (!checkRequest(track, name, anim)) {
        return false;
    }
    Track& t = tracks_[track];
    ++t.generation;
    t.queue.clear();
    // The new entry is in place before the end of the old one is reported. The listener therefore
    // sees the new animation as current, and an animation it sets itself is not overwritten here.
    std::unique_ptr<Entry> old = std::move(t.current);
    t.current = std::make_unique<Entry>(Entry{name, anim->duration, loop, 0.0, 0.0, 0});
    // A negative time means the entry was still waiting out its delay. It never started, so no end
    // is reported.
    if (old && old->time >= 0.0) {
        endEntry(track, old->name);
    }
    return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const SkeletonAnimation* anim = nullptr;
    if (!checkRequest(track, name, anim)) {
        return false;
    }
    Track& t = tracks_[track];
    Entry entry{name, anim->duration, loop, delay, 0.0, 0};
    if (!t.current) {
        // With nothing to follow, the delay becomes a negative clock: a delay of 0.5 starts at
        // -0.5 and reaches 0 after half a second. A negative delay counts as 0.
        entry.time = -std::max(0.0, entry.delay);
        t.current = std::make_unique<Entry>(std::move(entry));
        return true;
    }
    t.queue.push_back(std::move(entry));
    return true;
}

std::string SkeletonNode::getCurrentAnimation(int track) const {
    const Entry* e = current(track);
    return e ? e->name : std::string();
}

bool SkeletonNode::isCurrentLooping(int track) const {
    const Entry* e = current(track);
    return e && e->loop;
}

float SkeletonNode::getAnimationTime(int track) const {
    const Entry* e = current(track);
    if (!e || e->time <= 0.0) {
        return 0.0f;
    }
    // Guards the fmod below, which gives NaN for a zero divisor.
    if (e->duration <= 0.0) {
        return 0.0f;
    }
    // The stored time of a loop keeps growing and is wrapped just for the caller. With a duration
    // of 2 and a time of 5, a loop reports 1 and a single run reports 2.
    const double t = e->loop ? std::fmod(e->time, e->duration) : std::min(e->time, e->duration);
    return static_cast<float>(t);
}

std::vector<std::string> SkeletonNode::getQueuedAnimations(int track) const {
    std::vector<std::string> names;
    auto it = tracks_.find(track);
    if (it != tracks_.end()) {
        for (const auto& e : it->second.queue) {
            names.push_back(e.name);
        }
    }
    return names;
}

void SkeletonNode::clearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) {
        return;
    }
    // The track itself stays in the map, so its generation goes on counting and a step in progress
    // can tell that its entry is gone.
    ++it->second.generation;
    it->second.queue.clear();
    std::unique_ptr<Entry> old = std::move(it->second.current);
    if (old && old->time >= 0.0) {
        endEntry(track, old->name);
    }
}

void SkeletonNode::clearTracks() {
    // Clearing calls the end listener, which may add tracks and disturb a walk over the map. The
    // copied indices avoid that, and a track added meanwhile is not cleared.
    std::vector<int> indices;
    for (const auto& [index, track] : tracks_) {
        indices.push_back(index);
    }
    for (int index : indices) {
        clearTrack(index);
    }
}

void SkeletonNode::endEntry(int index, const std::string& name) {
    if (endListener_) {
        // The copy keeps the function alive if the listener replaces itself while it runs.
        auto fn = endListener_;
        fn(index, name);
    }
}

void SkeletonNode::advance(float dt) {
    // A negative time scale counts as 0, and a scale of 0 freezes the tracks without firing
    // anything.
    const double scaled = static_cast<double>(dt) * std::max(0.0f, timeScale_);
    if (scaled <= 0.0) {
        return;
    }
    // A listener may remove this node.
    auto keep = self();
    std::vector<int> indices;
    for (const auto& [index, track] : tracks_) {
        indices.push_back(index);
    }
    for (int index : indices) {
        advanceTrack(index, scaled);
    }
}

// Fires the passes an entry completes up to a time; false when a listener changed the track.
bool SkeletonNode::fireCompletions(int index, Entry& entry, double until) {
    long long reached = 0;
    // A zero-length entry is done as soon as its delay has run out, and dividing by its duration
    // must be avoided.
    if (entry.duration <= 0.0) {
        reached = until >= 0.0 ? 1 : 0;
    } else if (until + kTimeEpsilon >= entry.duration) {
        // Counts passes since the entry began: a loop of 0.5 at time 1.2 has reached 2, so with 1
        // already reported one more is due.
        reached = entry.loop ? static_cast<long long>((until + kTimeEpsilon) / entry.duration) : 1;
    }
    // A zero-length animation completes once, looping or not.
    const long long due = std::min(reached - entry.completions, kMaxCompletionsPerStep);
    if (due <= 0) {
        return true;
    }
    // Stored before the listener runs, and as the full count rather than the capped one, so passes
    // beyond the cap are dropped instead of being reported in later steps.
    entry.completions = reached;
    const unsigned generation = tracks_[index].generation;
    // The listener may replace the entry and destroy it, so the name is copied and entry is not
    // touched again after the first call.
    const std::string name = entry.name;
    for (long long i = 0; i < due; ++i) {
        if (completeListener_) {
            auto fn = completeListener_;
            fn(index, name);
        }
        auto it = tracks_.find(index);
        if (it == tracks_.end() || it->second.generation != generation) {
            return false;
        }
    }
    return true;
}

void SkeletonNode::advanceTrack(int index, double dt) {
    double remaining = dt;
    while (true) {
        auto it = tracks_.find(index);
        if (it == tracks_.end() || !it->second.current) {
            return;
        }
        Track& track = it->second;
        Entry& cur = *track.current;
        const double target = cur.time + remaining;
        double switchAt = std::numeric_limits<double>::infinity();
        if (!track.queue.empty()) {
            const Entry& next = track.queue.front();
            // The handover time is on the current entry's clock. A positive delay is taken as it
            // is; otherwise it counts from the end of the first pass, so a duration of 2 with a
            // delay of -0.5 switches at 1.5.
            switchAt = std::max(0.0, next.delay > 0.0 ? next.delay : cur.duration + next.delay);
        }
        // A loop may be past the handover time when something is queued. Taking the later of the
        // two switches at once instead of turning the clock back.
        const double until = std::min(target, std::max(switchAt, cur.time));
        if (!fireCompletions(index, cur, until)) {
            return;
        }
        cur.time = until;
        // With an empty queue switchAt is infinite, so the step ends here.
        if (until + kTimeEpsilon < switchAt) {
            return;
        }
        // The queued entry takes over and runs on with the rest of the step.
        remaining = std::max(0.0, target - until);
        // The new value is kept to compare after the end listener. If the listener changed the
        // track, the rest of this step must not be spent on the listener's entry.
        const unsigned generation = ++track.generation;
        const std::string ended = cur.name;
        const bool started = cur.time >= 0.0;
        track.current = std::make_unique<Entry>(std::move(track.queue.front()));
        track.queue.pop_front();
        track.current->time = 0.0;
        if (started) {
            endEntry(index, ended);
        }
        it = tracks_.find(index);
        if (it == tracks_.end() || it->second.generation != generation) {
            return;
        }
    }
}

} // namespace engine
