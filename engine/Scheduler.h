#pragma once

#include "engine/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

/// Keyed callbacks per target, fired in the order they were first scheduled. A node's callbacks
/// wait while the node is outside the running scene; a null target is always live.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    /// Schedules fn under (target, key). interval 0 fires every step with the step's dt; a
    /// positive interval fires once per interval crossed, the first one interval from now, with
    /// the interval as dt. repeat counts the fires after the first (kRepeatForever: no end), so
    /// 0 fires once. A key already scheduled on that target is replaced in place (new interval,
    /// elapsed reset), also from inside its own call.
    void schedule(Node* target, const std::string& key, float interval, Callback fn,
                  unsigned repeat = kRepeatForever);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    /// Fires what is due after dt more seconds.
    void update(float dt);
    /// Engine-internal: a node is leaving its parent; keeps the node whose callback is running
    /// alive when it is that node or lies below it.
    void willDetach(const Node* node);
    /// Drops everything (a fresh engine).
    void clear();

    static constexpr unsigned kRepeatForever = 0xffffffffu;

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;
        float interval = 0.0f;
        double elapsed = 0.0;
        unsigned firesLeft = kRepeatForever;
        bool alive = true;
        std::uint64_t generation = 0;
        Callback fn;
    };
    Entry* find(const Node* target, const std::string& key);
    const Entry* find(const Node* target, const std::string& key) const;
    void fireEntry(std::size_t index, float dt);
    bool fireOnce(std::size_t index, float dt);
    void compact();

    std::vector<Entry> entries_;
    std::uint64_t generation_ = 0;
    bool updating_ = false;
    // An entry died since the last compaction.
    bool dirty_ = false;
    // The node whose callback runs, held only when a removal would free it mid-call.
    RunningNode firingNode_;
};

} // namespace engine
