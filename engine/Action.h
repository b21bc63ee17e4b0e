#pragma once

// The action base classes and the manager that ticks them. The concrete actions live in
// engine/Actions.h.

#include "engine/Node.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;
class RepeatForever;

/// Something that changes a node over time. An instance runs on one node at a time; `clone()`
/// gives a fresh copy for another node.
class Action : public std::enable_shared_from_this<Action> {
public:
    virtual ~Action() = default;
    /// A fresh copy, not started.
    virtual std::shared_ptr<Action> clone() const = 0;
    /// Binds the action to its node and resets its progress.
    virtual void startWithTarget(Node* target) { target_ = target; }
    /// Called once when the action ends or is stopped.
    virtual void stop() { target_ = nullptr; }
    /// True once the action has nothing left to do.
    virtual bool isDone() const = 0;
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    /// Engine-internal: step(dt), then whether the action is done (the manager's one call per
    /// action and step).
    virtual bool stepAndCheckDone(float dt) {
        step(dt);
        return isDone();
    }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

/// Engine-internal: a part's progress at its own time, as the containers drive their parts.
inline float progressOf(double time, double duration) {
    return static_cast<float>(duration > 0.0 ? std::clamp(time / duration, 0.0, 1.0) : 1.0);
}

/// An action with a known duration whose state is a function of progress t in 0..1.
class FiniteTimeAction : public Action {
public:
    /// Engine-internal: the exact type of a common action, so the containers call it directly
    /// instead of through the vtable (Other: a virtual call).
    enum class Kind : std::uint8_t { Other, Sequence, Delay, Move, Scale, Rotate, Fade };

    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    /// Applies progress t (0 at the start, 1 at the end).
    virtual void update(float t) = 0;
    /// Engine-internal: the exact type, set only by the factories of that type.
    Kind getKind() const { return kind_; }

protected:
    float duration_ = 0.0f;
    Kind kind_ = Kind::Other;
};

/// A finite action that spreads over its duration. Elapsed time is kept in double so that 60
/// steps of 1/60 s end exactly at one second.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const final;
    void step(float dt) override;
    bool stepAndCheckDone(float dt) override;
    double getElapsed() const { return elapsed_; }
    /// Time past the end of the duration after the last step (what a sequence carries on).
    double getOverrun() const;

protected:
    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

/// A finite action that happens at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const final { return done_; }
    void step(float dt) override;
    bool stepAndCheckDone(float dt) override;

protected:
    bool done_ = false;
};

/// Engine-internal: the state of an endless repeat of a sequence of plane moves and delays
/// while the manager holds it, stepped with the same sums in the same order as the actions
/// themselves, part and loop ends included. The actions get the state back before anything
/// else runs or stops them. The common step reads a repeat's clock (32 bytes, side by side
/// with the others) and, for a move, its path and the node's position (kept with the other
/// nodes' positions); the parts and the loop are in FlatRepeatParts, read where a part ends.
struct alignas(32) FlatClock {
    // The repeat's time in its loop.
    double local = 0.0;
    // While local stays below this, the running part goes on within the loop and its move, if
    // any, is stepped by FlatPath::steadyStep (the common step); -infinity sends every step
    // down the part-by-part path.
    double limit = 0.0;
    double partStart = 0.0;
    // The running part's own duration, which its progress divides by.
    float leafDuration = 0.0f;
    // The manager holds the state.
    bool held = false;
    // Held and the node runs (the node's flag, kept here as it changes).
    bool running = false;
    bool moving = false;
    // The node has actions after this one.
    bool more = false;

    /// The running part's progress at the loop's time below the limit, which keeps the time at
    /// or past the part's start and the progress below 1: there the sequence's clamps change
    /// nothing.
    float progressBelowLimit(double at) const {
        return static_cast<float>((at - partStart) / leafDuration);
    }
};

/// Engine-internal: the node's position of a held repeat and its running move's path.
struct alignas(32) FlatPath {
    // The node's position, while the manager holds the state (else null).
    Vec2* position = nullptr;
    // The running move's start, its end less its start, where it last put the node (its end is
    // in FlatRepeatParts).
    float startX = 0.0f;
    float startY = 0.0f;
    float spanX = 0.0f;
    float spanY = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;

    /// The running move's update below the limit, which also keeps the path where a node that
    /// stayed put leaves it as it is; false (nothing changed) where something else moved it.
    bool steadyStep(float t) {
        const Vec2 place = *position;
        if (!samePlace(place)) {
            return false;
        }
        const float x = startX + spanX * t;
        const float y = startY + spanY * t;
        previousX = x;
        previousY = y;
        *position = {x, y};
        return true;
    }

private:
    bool samePlace(Vec2 at) const {
        return std::bit_cast<std::uint64_t>(at) ==
               std::bit_cast<std::uint64_t>(Vec2{previousX, previousY});
    }
};

/// Engine-internal: a held repeat's clock and path together.
struct FlatRepeat {
    FlatClock& clock;
    FlatPath& path;
};

/// Engine-internal: the parts and loop of a held repeat (see FlatRepeat), read where a part
/// ends. Kept beside the others in one array, with the parts of a short sequence inside, so a
/// part's end reads one record rather than a list elsewhere.
struct alignas(64) FlatRepeatParts {
    /// One part of the sequence, as the sequence times it.
    struct Part {
        double start = 0.0;
        // The least loop time (clamped at 0) at which the sequence ends the part.
        double end = 0.0;
        // The least loop time from which the common step leaves the part: its end, or for a
        // move where its progress first rounds to 1 if that comes first.
        double steadyEnd = 0.0;
        // The part's own duration, which its progress divides by.
        float leafDuration = 0.0f;
        float deltaX = 0.0f;
        float deltaY = 0.0f;
        bool moving = false;
    };
    double loopDuration = 0.0;
    // The least local time that ends the loop.
    double loopLimit = 0.0;
    // The running move's end.
    float endX = 0.0f;
    float endY = 0.0f;
    std::uint16_t part = 0;
    std::uint16_t count = 0;
    bool partStarted = false;

    /// Drops the parts and sets the loop's duration and the number of parts to come.
    void reset(double loop, std::size_t parts);
    /// Adds a part of the sequence (start and duration as the sequence keeps them).
    void add(double start, double duration, float leafDuration, float deltaX, float deltaY,
             bool moving);
    const Part& at(std::size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    /// Sets flat's limit from the running part.
    void setLimit(const FlatRepeat& flat) const;
    /// The step where a part or the loop ends: the repeat's loop over the sequence's parts.
    void step(const FlatRepeat& flat, float dt);
    /// Makes part index the running one (started or not), with its times in flat.
    void setPart(const FlatRepeat& flat, std::uint16_t index, bool started);
    /// A plane move's update: the same sums in the same order, each rounded on its own.
    void move(const FlatRepeat& flat, float t);
    /// Sets the running move's path.
    void setPath(const FlatRepeat& flat, float sx, float sy, float ex, float ey);

private:
    static constexpr std::size_t kInline = 2;

    bool steadyPath(const FlatRepeat& flat) const;

    void advance(const FlatRepeat& flat, double time);
    void startPart(const FlatRepeat& flat);
    void driveTo(const FlatRepeat& flat, double time);

    Part inline_[kInline];
    std::unique_ptr<Part[]> more_;
};

/// Ticks every running action; actions of a node outside the running scene wait.
class ActionManager {
public:
    /// Starts an action on a node.
    void addAction(const std::shared_ptr<Action>& action, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// Advances every action of every running node by dt.
    void update(float dt);
    /// Engine-internal: a node is leaving its parent; keeps the node being stepped alive when it
    /// is that node or lies below it.
    void willDetach(const Node* node);
    /// Drops everything without calling stop (a fresh engine).
    void clear();
    /// Engine-internal: hands a held repeat's state back to it (before it runs by itself).
    void releaseFlat(RepeatForever& repeat);
    /// Engine-internal: a node with actions entered or left the running scene.
    void runningChanged(const Node* node);
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

private:
    struct Entry {
        // Null once the node's actions were all removed (the slot waits for a compaction).
        Node* target = nullptr;
        std::vector<std::shared_ptr<Action>> actions;
        // The first action when it is a repeat the manager can hold.
        RepeatForever* repeat = nullptr;
        // On holed_: a slot was emptied since the last sweep.
        bool holed = false;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void endAction(Entry& entry, std::size_t slot);
    void markHoled(const Entry& entry);
    void retireIfStepping(std::shared_ptr<Action>& action);
    void stepActions(std::size_t index, std::size_t first, float dt);
    bool holdFlat(std::size_t index);
    void dropFlat(std::size_t index);
    void stepEntry(std::size_t index, float dt);
    // Where stepHeld stopped: at next, which is a held repeat with further actions (stepped but
    // for those), an entry not held (not stepped), or the end.
    struct HeldRun {
        std::size_t next;
        enum class Stop : std::uint8_t { End, More, Other } stop;
    };
    HeldRun stepHeld(std::size_t first, std::size_t count, float dt);
    void endParts(float dt);
    FlatRepeat flatAt(std::size_t index) { return {clocks_[index], paths_[index]}; }
    void letGo(std::size_t index);
    std::size_t indexOf(const Entry& entry) const {
        return static_cast<std::size_t>(&entry - entries_.data());
    }
    void sweep();
    void compactEntries();

    // In the order the nodes got their first action: the order they are stepped in.
    std::vector<Entry> entries_;
    // Beside entries_, index for index: the held state of each node's first action.
    std::vector<FlatClock> clocks_;
    std::vector<FlatPath> paths_;
    std::vector<FlatRepeatParts> flatParts_;
    // Held repeats whose part or loop ends in this step, stepped together (their parts read at
    // once) before any other code runs: nothing else reads their nodes before then.
    std::vector<std::size_t> ending_;
    // Held moves of this step whose node something else moved, with their progress.
    std::vector<std::pair<std::size_t, float>> drifted_;
    std::unordered_map<const Node*, std::size_t> index_;
    // Entries with an emptied slot; swept at the end of an update, so a frame where nothing
    // ended costs no pass over the others.
    std::vector<std::size_t> holed_;
    std::size_t deadEntries_ = 0;
    bool updating_ = false;
    // The node and action being stepped. They are held only when a removal would free them
    // mid-step, so a frame takes no reference per action.
    RunningNode steppingNode_;
    Action* steppingAction_ = nullptr;
    std::vector<std::shared_ptr<Action>> retired_;
};

} // namespace engine
