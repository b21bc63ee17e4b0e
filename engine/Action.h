#pragma once

// The action base classes and the manager that ticks them. The concrete actions live in
// engine/Actions.h.

#include "engine/Node.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;
class MoveBy;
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

/// Engine-internal: the hot state of an endless repeat of a sequence while its running part is
/// a plane move or a delay, copied out of the actions so that the common step is a few sums on
/// one record. Part and loop ends go back through the actions themselves.
struct FlatRepeat {
    // Null while the actions hold the state.
    RepeatForever* owner = nullptr;
    double local = 0.0;
    // Where the running part starts in the sequence.
    double partStart = 0.0;
    // Durations, each a float in the actions too.
    float loopDuration = 0.0f;
    float partDuration = 0.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    // The running part is a move (else a delay).
    bool moving = false;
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

private:
    struct Entry {
        // Null once the node's actions were all removed (the slot waits for a compaction).
        Node* target = nullptr;
        std::vector<std::shared_ptr<Action>> actions;
        // On holed_: a slot was emptied since the last sweep.
        bool holed = false;
        // The first action when it is an endless repeat of a sequence, and its state while
        // that is flat.
        RepeatForever* repeat = nullptr;
        FlatRepeat flat;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void endAction(Entry& entry, std::size_t slot);
    void markHoled(const Entry& entry);
    void retireIfStepping(std::shared_ptr<Action>& action);
    void stepActions(std::size_t index, std::size_t first, float dt);
    static void dropFlat(Entry& entry);
    void sweep();
    void compactEntries();

    // In the order the nodes got their first action: the order they are stepped in.
    std::vector<Entry> entries_;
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
