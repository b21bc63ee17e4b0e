#pragma once

// Timelines: keyframe animation of a layout's nodes, read from the "timeline" member of a layout
// file and run as an action on any root whose tree has the nodes its tracks name.

#include "engine/Action.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TimelineData;

/// A named event on one frame of a timeline.
struct FrameEvent {
    int frame = 0;
    std::string name;
    std::string node; ///< the path of the node it concerns, under the root ("" for the root)
};

/// A frame range the file names ("open": 0 to 35).
struct TimelineAnimation {
    std::string name;
    int start = 0;
    int end = 0;
};

/// Plays the keyframes of one timeline file on the root it runs on, at 60 frames per second. It
/// stays on its root until the root's actions are stopped, which leaves it on its current frame.
class Timeline : public Action {
public:
    static constexpr int kFramesPerSecond = 60;

    /// A timeline without tracks (frames still count).
    static std::shared_ptr<Timeline> create();
    /// A timeline over parsed data.
    static std::shared_ptr<Timeline> create(std::shared_ptr<const TimelineData> data);

    /// A fresh copy of the same file's timeline, standing on frame 0 and not playing.
    std::shared_ptr<Action> clone() const override;
    /// Binds the root and shows the current frame on it.
    void startWithTarget(Node* target) override;
    /// Unbinds the root; the frame stays where it was.
    void stop() override;
    /// Never done by itself: it waits on its root for the next range to play.
    bool isDone() const override { return false; }
    /// Advances the playhead by dt seconds.
    void step(float dt) override;

    /// Plays frames start..end once or in a loop, from start.
    void gotoFrameAndPlay(int start, int end, bool loop);
    /// Plays frames start..the last frame of the file.
    void gotoFrameAndPlay(int start, bool loop);
    /// Shows frame n and stands there.
    void gotoFrameAndPause(int frame);
    /// Plays frames start..end once or in a loop, from start (as gotoFrameAndPlay).
    void play(int start, int end, bool loop) { gotoFrameAndPlay(start, end, loop); }
    /// Plays the range the file names; false (recorded) when it names no such range.
    bool play(const std::string& animationName, bool loop);
    /// Stops the playhead where it is; resume() goes on from there.
    void pause();
    void resume();

    int getCurrentFrame() const { return currentFrame_; }
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    /// The file's length in frames.
    int getDuration() const;
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    /// The ranges the file names, in file order.
    const std::vector<TimelineAnimation>& getAnimations() const;
    /// The named range, or null.
    const TimelineAnimation* findAnimation(const std::string& name) const;
    /// The file the timeline came from ("" for an empty one).
    const std::string& getFile() const;

    /// Called each time the playhead reaches the end frame of the range (every pass when looping).
    void setLastFrameCallback(std::function<void()> fn) { lastFrameCallback_ = std::move(fn); }
    void clearLastFrameCallback() { lastFrameCallback_ = nullptr; }
    /// Called for each frame event the playhead reaches, with the node it names (null when the
    /// root has no such node).
    void setFrameEventCallback(std::function<void(const FrameEvent&, Node*)> fn) {
        frameEventCallback_ = std::move(fn);
    }
    void clearFrameEventCallback() { frameEventCallback_ = nullptr; }

private:
    void resetTracks();
    void startRange(int start, int end, bool loop);
    void applyFrame(bool force);
    // Each returns false when a callback changed the playhead (the caller stops there).
    bool fireEvents(int frame);
    bool arrive(int frame);

    std::shared_ptr<const TimelineData> data_;
    std::vector<int> trackSegment_; ///< the keyframe each track last applied (-1: none)
    int startFrame_ = 0;
    int endFrame_ = 0;
    int currentFrame_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    double elapsed_ = 0.0; ///< seconds since the range (or its last pass) began
    long long ticks_ = 0;  ///< whole frames the playhead has moved in this pass
    unsigned generation_ = 0;
    std::function<void()> lastFrameCallback_;
    std::function<void(const FrameEvent&, Node*)> frameEventCallback_;
};

/// The timeline of a layout file, ready to run on a root; null when the file is missing
/// (recorded) or its timeline is malformed (a "malformed" diagnostic). A file without a timeline
/// gives one without tracks.
std::shared_ptr<Timeline> loadTimeline(const std::string& path);

} // namespace engine
