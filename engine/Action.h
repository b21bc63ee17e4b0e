#pragma once

// The action base classes and the manager that ticks them. The concrete actions live in
// engine/Actions.h.

#include "engine/Node.h"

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
/// else runs or stops them. This is what every step reads, one cache line per node; the parts
/// and the loop are in FlatRepeatParts, read where a part ends.
struct alignas(64) FlatRepeat {
    // The node, while the manager holds the state (else null).
    Node* node = nullptr;
    // The repeat's time in its loop.
    double local = 0.0;
    // While local stays below this, the running part goes on within the loop (the common
    // step); -infinity sends every step down the part-by-part path.
    double limit = 0.0;
    double partStart = 0.0;
    // The running part's own duration, which its progress divides by.
    float leafDuration = 0.0f;
    // The running move's path: its start, its end less its start, where it last put the node
    // (its end is in FlatRepeatParts).
    float startX = 0.0f;
    float startY = 0.0f;
    float spanX = 0.0f;
    float spanY = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    bool moving = false;
    // The node has actions after this one.
    bool more = false;
    // The path's start and end are finite and not -0, so a node that has not moved since gives
    // a drift that leaves them as they are.
    bool steady = false;

    /// A part's progress at its own time, as the sequence computes it (duration above 0).
    static float progressOf(double time, double duration) {
        // As std::clamp gives it here (the time is never -0 or NaN).
        const double t = time / duration;
        const double low = t > 0.0 ? t : 0.0;
        return static_cast<float>(low < 1.0 ? low : 1.0);
    }
    /// The running part's progress at the loop's time.
    float progressAt(double at) const {
        // As std::max gives it.
        const double time = at > 0.0 ? at : 0.0;
        return progressOf(time - partStart, leafDuration);
    }
    /// A move's update where the node stayed where the move put it, which leaves the path as it
    /// is; false (nothing changed) otherwise.
    bool moveSteady(float t) {
        const Vec2 at = node->getPosition();
        if (!steady || t == 1.0f || !samePlace(at)) {
            return false;
        }
        const float x = startX + spanX * t;
        const float y = startY + spanY * t;
        previousX = x;
        previousY = y;
        node->setPosition(x, y);
        return true;
    }

private:
    bool samePlace(Vec2 at) const {
        return std::bit_cast<std::uint64_t>(at) ==
               std::bit_cast<std::uint64_t>(Vec2{previousX, previousY});
    }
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

    /// Drops the parts and sets the loop's duration.
    void reset(double loop);
    /// Adds a part of the sequence (start and duration as the sequence keeps them).
    void add(double start, double duration, float leafDuration, float deltaX, float deltaY,
             bool moving);
    const Part& at(std::size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    /// The step where a part or the loop ends: the repeat's loop over the sequence's parts.
    void step(FlatRepeat& flat, float dt);
    /// Makes part index the running one (started or not), with its times in flat.
    void setPart(FlatRepeat& flat, std::uint16_t index, bool started);
    /// Sets flat's limit from the running part.
    void setLimit(FlatRepeat& flat) const;
    /// A plane move's update: the same sums in the same order, each rounded on its own.
    void move(FlatRepeat& flat, float t);
    /// Sets the running move's path (and what the steady update reads of it).
    void setPath(FlatRepeat& flat, float sx, float sy, float ex, float ey);

private:
    static constexpr std::size_t kInline = 2;

    void advance(FlatRepeat& flat, double time);
    void startPart(FlatRepeat& flat);
    void driveTo(FlatRepeat& flat, double time);

    Part inline_[kInline];
    std::vector<Part> more_;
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
    std::size_t indexOf(const Entry& entry) const {
        return static_cast<std::size_t>(&entry - entries_.data());
    }
    void sweep();
    void compactEntries();

    // In the order the nodes got their first action: the order they are stepped in.
    std::vector<Entry> entries_;
    // Beside entries_, index for index: the held state of each node's first action.
    std::vector<FlatRepeat> flats_;
    std::vector<FlatRepeatParts> flatParts_;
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
