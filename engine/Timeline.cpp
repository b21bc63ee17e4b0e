/*
 * Compiles the timeline part of a JSON document into keyframe tracks, named ranges and frame
 * events, and plays them on a node tree. The compiled data is shared read-only, while a Timeline
 * holds the range, clock and callbacks of one playback. Starting a range applies its first frame;
 * step then turns elapsed time into whole frames, and for each one it applies the tracks, fires
 * the events and checks for the end of the range. Callbacks may restart or stop the timeline, so
 * generation_ is raised by those calls and compared after a callback returns.
 */
#include "engine/Timeline.h"

#include "engine/Diagnostics.h"
#include "engine/JsonFile.h"
#include "engine/LayoutCache.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

#include <algorithm>
#include <cmath>

namespace engine {

// [SECTION] Data

namespace {

enum class Property { Visible, Position, Scale, Rotation, Opacity, Color, Frame };

struct PropertyInfo {
    const char* key;
    Property property;
};

// The order here is also the order in which the tracks of one node are stored and applied.
constexpr PropertyInfo kProperties[] = {
    {"visible", Property::Visible},   {"position", Property::Position}, {"scale", Property::Scale},
    {"rotation", Property::Rotation}, {"opacity", Property::Opacity},   {"color", Property::Color},
    {"frame", Property::Frame},
};

// Frame numbers beyond this are a broken file, not a long animation.
constexpr int kMaxFrame = 1000000;
// Steps of 1/60 s summed in double land within this of a whole frame.
constexpr double kFrameEpsilon = 1e-4;

// Which fields count depends on the track's property: flag for Visible, text for Frame, and value
// for the rest, with two numbers for Position and Scale, one for Rotation and Opacity and three
// for Color.
struct Keyframe {
    int frame = 0;
    float value[3] = {};
    bool flag = false;
    std::string text;
    bool tween = true;
};

// A stored track has at least one key, because readTracks drops empty ones. lastNamedFrame and
// applyFrame index the keys without checking.
struct Track {
    std::string node;
    Property property = Property::Visible;
    std::vector<Keyframe> keys; ///< ascending frames
};

} // namespace

struct TimelineData {
    std::string file;
    int duration = 0;
    std::vector<TimelineAnimation> animations;
    std::vector<Track> tracks;
    std::vector<FrameEvent> events; ///< ascending frames
};

namespace {

// These properties can't be blended, so their keyframes hold their value unless the file asks for
// a tween.
bool isStepProperty(Property p) {
    return p == Property::Visible || p == Property::Frame;
}

bool readValue(json::Reader& reader, const cJSON* value, const std::string& where, Property p,
               Keyframe& key) {
    std::vector<double> v;
    double d = 0;
    switch (p) {
    case Property::Visible:
        if (!cJSON_IsBool(value)) {
            reader.fail(where, "expected true or false");
            return false;
        }
        key.flag = cJSON_IsTrue(value);
        return true;
    case Property::Frame:
        if (!cJSON_IsString(value)) {
            reader.fail(where, "expected a frame name");
            return false;
        }
        key.text = value->valuestring;
        return true;
    case Property::Position:
        if (!reader.numbers(value, where, 2, -json::kMaxCoordinate, json::kMaxCoordinate, v)) {
            return false;
        }
        break;
    case Property::Scale:
        // A single number scales both axes: 2 becomes {2, 2}.
        if (cJSON_IsNumber(value)) {
            if (!reader.number(value, where, -json::kMaxCoordinate, json::kMaxCoordinate, d)) {
                return false;
            }
            v = {d, d};
        } else if (!reader.numbers(value, where, 2, -json::kMaxCoordinate, json::kMaxCoordinate,
                                   v)) {
            return false;
        }
        break;
    case Property::Rotation:
        if (!reader.number(value, where, -json::kMaxCoordinate, json::kMaxCoordinate, d)) {
            return false;
        }
        v = {d};
        break;
    case Property::Opacity:
        if (!reader.number(value, where, 0, 255, d)) {
            return false;
        }
        v = {d};
        break;
    case Property::Color:
        if (!reader.numbers(value, where, 3, 0, 255, v)) {
            return false;
        }
        break;
    }
    // Numbers the property doesn't use stay 0, so applyValue can blend all three without knowing
    // the property.
    for (std::size_t i = 0; i < v.size() && i < 3; ++i) {
        key.value[i] = static_cast<float>(v[i]);
    }
    return true;
}

bool readKeys(json::Reader& reader, const cJSON* list, const std::string& where, Property p,
              Track& track) {
    if (!cJSON_IsArray(list)) {
        reader.fail(where, "expected an array of keyframes");
        return false;
    }
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
        const std::string at = where + "[" + std::to_string(track.keys.size()) + "]";
        if (!cJSON_IsObject(item)) {
            reader.fail(at, "expected a keyframe object");
            return false;
        }
        Keyframe key;
        // -1 is outside the accepted range and marks a keyframe that gives no frame number.
        key.frame = -1;
        key.tween = !isStepProperty(p);
        if (!reader.optInt(item, "frame", at, 0, kMaxFrame, key.frame) ||
            !reader.optBool(item, "tween", at, key.tween)) {
            return false;
        }
        const cJSON* value = cJSON_GetObjectItemCaseSensitive(item, "value");
        if (key.frame < 0 || !value) {
            reader.fail(at, "a keyframe needs a frame and a value");
            return false;
        }
        // Two keys on the same frame are refused as well. segmentAt needs ascending frames, and
        // applyValue divides by the distance between neighbours, which this keeps at 1 or more.
        if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
            reader.fail(at, "keyframes out of order");
            return false;
        }
        if (!readValue(reader, value, at + ".value", p, key)) {
            return false;
        }
        track.keys.push_back(std::move(key));
    }
    return true;
}

bool readTracks(json::Reader& reader, const cJSON* list, TimelineData& data) {
    if (!cJSON_IsArray(list)) {
        reader.fail("timeline.tracks", "expected an array");
        return false;
    }
    int index = 0;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
        const std::string at = "timeline.tracks[" + std::to_string(index++) + "]";
        if (!cJSON_IsObject(item)) {
            reader.fail(at, "expected an object");
            return false;
        }
        std::string node;
        if (!reader.optString(item, "node", at, node)) {
            return false;
        }
        // One item can animate several properties of its node, and each property found becomes a
        // track of its own with the same node path.
        for (const auto& info : kProperties) {
            const cJSON* keys = cJSON_GetObjectItemCaseSensitive(item, info.key);
            if (!keys) {
                continue;
            }
            Track track{node, info.property, {}};
            if (!readKeys(reader, keys, at + "." + info.key, info.property, track)) {
                return false;
            }
            if (!track.keys.empty()) {
                data.tracks.push_back(std::move(track));
            }
        }
    }
    return true;
}

bool readAnimations(json::Reader& reader, const cJSON* list, TimelineData& data) {
    if (!cJSON_IsArray(list)) {
        reader.fail("timeline.animations", "expected an array");
        return false;
    }
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
        const std::string at =
            "timeline.animations[" + std::to_string(data.animations.size()) + "]";
        TimelineAnimation anim;
        anim.start = anim.end = -1;
        if (!cJSON_IsObject(item) || !reader.optString(item, "name", at, anim.name) ||
            !reader.optInt(item, "start", at, 0, kMaxFrame, anim.start) ||
            !reader.optInt(item, "end", at, 0, kMaxFrame, anim.end)) {
            reader.fail(at, "expected {name, start, end}");
            return false;
        }
        // start may equal end, which gives an animation of one frame. Both begin at -1, so a
        // missing start or end is refused here too.
        if (anim.name.empty() || anim.start < 0 || anim.end < anim.start) {
            reader.fail(at, "an animation needs a name and start <= end");
            return false;
        }
        data.animations.push_back(std::move(anim));
    }
    return true;
}

bool readEvents(json::Reader& reader, const cJSON* list, TimelineData& data) {
    if (!cJSON_IsArray(list)) {
        reader.fail("timeline.events", "expected an array");
        return false;
    }
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
        const std::string at = "timeline.events[" + std::to_string(data.events.size()) + "]";
        FrameEvent event;
        event.frame = -1;
        if (!cJSON_IsObject(item) || !reader.optInt(item, "frame", at, 0, kMaxFrame, event.frame) ||
            !reader.optString(item, "name", at, event.name) ||
            !reader.optString(item, "node", at, event.node)) {
            reader.fail(at, "expected {frame, name, node}");
            return false;
        }
        if (event.frame < 0 || event.name.empty()) {
            reader.fail(at, "an event needs a frame and a name");
            return false;
        }
        data.events.push_back(std::move(event));
    }
    // fireEvents searches by frame and needs this order. The stable sort keeps events of the same
    // frame in the order of the file.
    std::stable_sort(data.events.begin(), data.events.end(),
                     [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    return true;
}

// The last frame anything in the file names, for files that give no duration.
int lastNamedFrame(const TimelineData& data) {
    int last = 0;
    for (const auto& t : data.tracks) {
        last = std::max(last, t.keys.back().frame);
    }
    for (const auto& a : data.animations) {
        last = std::max(last, a.end);
    }
    for (const auto& e : data.events) {
        last = std::max(last, e.frame);
    }
    return last;
}

} // namespace

// A null result means a fault that was noted in the reader. A document without a timeline is no
// fault: it gives empty data with a duration of 0.
std::shared_ptr<const TimelineData> compileTimeline(json::Reader& reader, const cJSON* doc) {
    auto data = std::make_shared<TimelineData>();
    data->file = reader.path();
    if (!cJSON_IsObject(doc)) {
        reader.fail("", "expected an object at the top");
        return nullptr;
    }
    const cJSON* tl = cJSON_GetObjectItemCaseSensitive(doc, "timeline");
    if (!tl) {
        return data;
    }
    if (!cJSON_IsObject(tl)) {
        reader.fail("timeline", "expected an object");
        return nullptr;
    }
    // -1 tells a missing duration from a given 0, which is kept. When it is missing, the last
    // frame in use counts: with a key at 40, an animation ending at 60 and an event at 55, the
    // duration is 60.
    data->duration = -1;
    if (!reader.optInt(tl, "duration", "timeline", 0, kMaxFrame, data->duration)) {
        return nullptr;
    }
    const cJSON* part = nullptr;
    if ((part = cJSON_GetObjectItemCaseSensitive(tl, "tracks")) &&
        !readTracks(reader, part, *data)) {
        return nullptr;
    }
    if ((part = cJSON_GetObjectItemCaseSensitive(tl, "animations")) &&
        !readAnimations(reader, part, *data)) {
        return nullptr;
    }
    if ((part = cJSON_GetObjectItemCaseSensitive(tl, "events")) &&
        !readEvents(reader, part, *data)) {
        return nullptr;
    }
    if (data->duration < 0) {
        data->duration = lastNamedFrame(*data);
    }
    return data;
}

namespace {

// [SECTION] Applying keyframes

std::uint8_t toByte(float v) {
    // Rounds to the nearest whole number, so 127.5 gives 128. The clamp comes before the
    // narrowing, where 256 would wrap to 0.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// next is null on the last keyframe, whose value is then held. Between keys at 10 and 20 with
// values 0 and 100, frame 13 gives t = 0.3 and a value of 30.
void applyValue(Node* node, Property p, const Keyframe& key, const Keyframe* next, int frame) {
    float v[3] = {key.value[0], key.value[1], key.value[2]};
    if (next && key.tween && frame > key.frame) {
        const float t =
            static_cast<float>(frame - key.frame) / static_cast<float>(next->frame - key.frame);
        for (int i = 0; i < 3; ++i) {
            v[i] += (next->value[i] - key.value[i]) * t;
        }
    }
    switch (p) {
    case Property::Visible:
        node->setVisible(key.flag);
        break;
    case Property::Position:
        node->setPosition(v[0], v[1]);
        break;
    case Property::Scale:
        node->setScale(v[0], v[1]);
        break;
    case Property::Rotation:
        node->setRotation(v[0]);
        break;
    case Property::Opacity:
        node->setOpacity(toByte(v[0]));
        break;
    case Property::Color:
        node->setColor({toByte(v[0]), toByte(v[1]), toByte(v[2])});
        break;
    case Property::Frame:
        // A frame name means something just to these two node types; on another type the track has
        // no effect.
        if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            sprite->setSpriteFrame(key.text);
        } else if (auto* image = dynamic_cast<ImageView*>(node)) {
            image->loadTexture(key.text);
        }
        break;
    }
}

// The keyframe in force at a frame: the last one at or before it (the first one before it).
int segmentAt(const Track& track, int frame) {
    // upper_bound finds the first key after the frame, and the one before it is in force. With
    // keys at 5, 10 and 20, frame 10 gives index 1, frame 15 also 1, frame 25 gives 2, and frame 2
    // falls back to 0.
    auto it = std::upper_bound(track.keys.begin(), track.keys.end(), frame,
                               [](int f, const Keyframe& k) { return f < k.frame; });
    return it == track.keys.begin() ? 0 : static_cast<int>(it - track.keys.begin()) - 1;
}

// An empty path stands for the root itself, so tracks and events that name no node act on the
// timeline's target.
Node* resolve(Node* root, const std::string& path) {
    if (!root) {
        return nullptr;
    }
    return path.empty() ? root : root->findPath(std::string_view(path));
}

const std::vector<TimelineAnimation> kNoAnimations;
const std::string kNoFile;

} // namespace

// [SECTION] Timeline

std::shared_ptr<Timeline> Timeline::create() {
    return create(std::make_shared<const TimelineData>());
}

std::shared_ptr<Timeline> Timeline::create(std::shared_ptr<const TimelineData> data) {
    auto tl = std::make_shared<Timeline>();
    // Null data is replaced by an empty timeline, so playback code can use data_ unchecked.
    tl->data_ = data ? std::move(data) : std::make_shared<const TimelineData>();
    tl->resetTracks();
    return tl;
}

std::shared_ptr<Action> Timeline::clone() const {
    // The copy shares the compiled data but starts with fresh playback state: range, position and
    // callbacks are not carried over.
    return create(data_);
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // The remembered segments belong to the previous target. The new one gets the current frame in
    // full, which also shows a range that was started before there was a target.
    resetTracks();
    applyFrame(true);
}

void Timeline::stop() {
    playing_ = false;
    // Tells a step that is waiting for a callback to return that its playback is over.
    ++generation_;
    Action::stop();
}

int Timeline::getDuration() const {
    return data_->duration;
}

const std::vector<TimelineAnimation>& Timeline::getAnimations() const {
    return data_ ? data_->animations : kNoAnimations;
}

const TimelineAnimation* Timeline::findAnimation(const std::string& name) const {
    for (const auto& a : data_->animations) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

const std::string& Timeline::getFile() const {
    return data_ ? data_->file : kNoFile;
}

void Timeline::resetTracks() {
    // -1 matches no segment, so each track counts as changed the next time it is applied. The list
    // must be as long as the track list, since applyFrame indexes both together.
    trackSegment_.assign(data_->tracks.size(), -1);
}

void Timeline::gotoFrameAndPlay(int start, int end, bool loop) {
    startRange(start, end, loop);
}

void Timeline::gotoFrameAndPlay(int start, bool loop) {
    // Plays to the end of the file. A start beyond the duration leaves a range of one frame.
    startRange(start, data_->duration, loop);
}

bool Timeline::play(const std::string& animationName, bool loop) {
    const TimelineAnimation* anim = findAnimation(animationName);
    if (!anim) {
        Diagnostics::report("missing", getFile() + "#" + animationName, "no such animation");
        return false;
    }
    startRange(anim->start, anim->end, loop);
    return true;
}

void Timeline::gotoFrameAndPause(int frame) {
    ++generation_;
    frame = std::clamp(frame, 0, kMaxFrame);
    // The range shrinks to this one frame, so a later resume finds nothing left to play.
    startFrame_ = endFrame_ = currentFrame_ = frame;
    loop_ = false;
    playing_ = false;
    elapsed_ = 0.0;
    ticks_ = 0;
    if (target_) {
        resetTracks();
        applyFrame(true);
    }
}

void Timeline::pause() {
    // The clock and generation_ are left alone, so resume goes on from the same point. When a
    // callback pauses, the loop in step sees the flag and plays no further frame.
    playing_ = false;
}

void Timeline::resume() {
    // A range that doesn't loop stays stopped once it has reached its last frame.
    playing_ = loop_ || currentFrame_ < endFrame_;
}

void Timeline::startRange(int start, int end, bool loop) {
    ++generation_;
    startFrame_ = std::clamp(start, 0, kMaxFrame);
    // The end can't lie before the start: a request for 50 to 20 becomes 50 to 50.
    endFrame_ = std::clamp(end, startFrame_, kMaxFrame);
    currentFrame_ = startFrame_;
    loop_ = loop;
    playing_ = true;
    elapsed_ = 0.0;
    ticks_ = 0;
    // Without a target the range is just stored, and startWithTarget shows its first frame later.
    if (!target_) {
        return;
    }
    resetTracks();
    applyFrame(true);
    // The first frame's events fire inside the call that starts the range. This comes last because
    // the callback may start another range, whose state must stand.
    fireEvents(startFrame_);
}

void Timeline::applyFrame(bool force) {
    for (std::size_t i = 0; i < data_->tracks.size(); ++i) {
        const Track& track = data_->tracks[i];
        // Looked up anew for each frame, so nodes may come and go during playback. A track whose
        // node is absent is skipped and keeps its remembered segment.
        Node* node = resolve(target_, track.node);
        if (!node) {
            continue;
        }
        const int seg = segmentAt(track, currentFrame_);
        const Keyframe& key = track.keys[static_cast<std::size_t>(seg)];
        const bool hasNext = static_cast<std::size_t>(seg) + 1 < track.keys.size();
        // On the keyframe itself there is nothing to blend; the change of segment already causes
        // the write. With keys at 10 and 20 and no tween, the value is written at 10 and then not
        // again until 20.
        const bool tweening = key.tween && hasNext && currentFrame_ > key.frame;
        // Between keyframes a held value is left to the game; a tween moves every frame.
        if (force || seg != trackSegment_[i] || tweening) {
            applyValue(node, track.property, key, hasNext ? &track.keys[seg + 1] : nullptr,
                       currentFrame_);
        }
        trackSegment_[i] = seg;
    }
}

// False means that a callback restarted or stopped the timeline or left it without a target, and
// the caller must not go on with the old range.
bool Timeline::fireEvents(int frame) {
    if (!frameEventCallback_) {
        return true;
    }
    const unsigned generation = generation_;
    // The probe event needs just its frame, since the comparison looks at nothing else.
    auto range = std::equal_range(
        data_->events.begin(), data_->events.end(), FrameEvent{frame, {}, {}},
        [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    for (auto it = range.first; it != range.second; ++it) {
        // Copy the callback: it may replace itself.
        auto fn = frameEventCallback_;
        fn(*it, resolve(target_, it->node));
        if (generation != generation_ || !target_) {
            return false;
        }
    }
    return true;
}

bool Timeline::arrive(int frame) {
    if (frame != endFrame_) {
        return true;
    }
    const unsigned generation = generation_;
    // Cleared before the callback runs, so a callback that starts a new range is not stopped again
    // afterwards. A loop keeps playing and reports its last frame on each pass.
    if (!loop_) {
        playing_ = false;
    }
    if (lastFrameCallback_) {
        auto fn = lastFrameCallback_;
        fn();
    }
    return generation == generation_ && target_;
}

void Timeline::step(float dt) {
    if (!target_ || !playing_) {
        return;
    }
    // A callback may drop the last owner of this timeline or of its root.
    std::shared_ptr<Action> keep;
    if (lastFrameCallback_ || frameEventCallback_) {
        keep = shared_from_this();
    }
    // A one-frame range arrived when it began; its first step reports it.
    if (!loop_ && currentFrame_ >= endFrame_) {
        arrive(endFrame_);
        return;
    }
    // Time is summed from the start of the range and compared with the frames already played, so
    // fractions of a frame carry over. If 3.5 frames' worth has passed and ticks_ is 1, two frames
    // are played now.
    elapsed_ += dt;
    const auto reached =
        static_cast<long long>(std::floor(elapsed_ * kFramesPerSecond + kFrameEpsilon));
    // A long step goes through the frames one by one, so the events and the end of the range on
    // the way are not skipped.
    while (ticks_ < reached && playing_) {
        ++ticks_;
        // Going back to the start takes a tick like any other move: a loop over 10 to 12 shows 10,
        // 11, 12, 10 and so lasts three frames.
        currentFrame_ = currentFrame_ >= endFrame_ ? startFrame_ : currentFrame_ + 1;
        applyFrame(false);
        // After a callback restarted the timeline, elapsed_ and ticks_ belong to the new range, so
        // this step must leave them alone.
        if (!fireEvents(currentFrame_) || !arrive(currentFrame_)) {
            return;
        }
    }
}

// [SECTION] Loading

std::shared_ptr<Timeline> loadTimeline(const std::string& path) {
    auto parsed = LayoutCache::get(path);
    if (!parsed) {
        return nullptr;
    }
    // The file was parsed but its timeline part was faulty. The fault kept with the cached result
    // is reported again on each load.
    if (!parsed->timeline) {
        Diagnostics::report("malformed", path, parsed->timelineFault);
        return nullptr;
    }
    std::shared_ptr<const TimelineData> data = parsed->timeline;
    // The same file asked for by another name reports under that name.
    if (data->file != path) {
        // The cached data is shared with other timelines, so the new name goes into a copy.
        auto renamed = std::make_shared<TimelineData>(*data);
        renamed->file = path;
        data = std::move(renamed);
    }
    return Timeline::create(std::move(data));
}

} // namespace engine
