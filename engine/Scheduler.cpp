/*
 * Walks a flat list of entries on each update and calls those that are due. While callbacks run,
 * entries are reached by index and not by pointer, since a callback may grow the list.
 * Unscheduling during an update just marks entries dead and sets dirty_; they are erased when the
 * update ends, so its indices don't shift.
 */
#include "engine/Scheduler.h"

#include "engine/Node.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;
}

Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) {
    for (auto& e : entries_) {
        if (e.alive && e.target == target && e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::schedule(Node* target, const std::string& key, float interval, Callback fn,
                         unsigned repeat) {
    Entry fresh;
    fresh.target = target;
    fresh.key = key;
    fresh.interval = std::max(0.0f, interval);
    // Counts the first fire too: repeat 2 becomes 3. The forever value is kept apart because
    // adding 1 would wrap it to 0.
    fresh.firesLeft = repeat == kRepeatForever ? kRepeatForever : repeat + 1;
    fresh.fn = std::move(fn);
    fresh.generation = ++generation_;
    if (target) {
        target->markRegistered();
    }
    if (Entry* existing = find(target, key)) {
        // Replaced in place so that the firing order stays that of the first scheduling.
        *existing = std::move(fresh);
        return;
    }
    entries_.push_back(std::move(fresh));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Entry* e = find(target, key)) {
        e->alive = false;
        e->fn = nullptr;
        dirty_ = true;
    }
    if (!updating_) {
        compact();
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& e : entries_) {
        if (e.target == target && e.alive) {
            e.alive = false;
            e.fn = nullptr;
            dirty_ = true;
        }
    }
    if (!updating_) {
        compact();
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

bool Scheduler::fireOnce(std::size_t index, float dt) {
    // Copies: the callback may schedule (reallocating entries_) or replace its own entry.
    Entry& e = entries_[index];
    const std::uint64_t generation = e.generation;
    // Retired before its last call, so the callback finds the key free and can schedule it again
    // as a new entry.
    if (e.firesLeft != kRepeatForever && --e.firesLeft == 0) {
        e.alive = false;
        dirty_ = true;
    }
    auto fn = e.fn;
    fn(dt);
    const Entry& after = entries_[index];
    // False tells fireEntry to stop catching up: the entry died, or its generation shows that the
    // key was replaced during the call.
    return after.alive && after.generation == generation;
}

void Scheduler::fireEntry(std::size_t index, float dt) {
    if (entries_[index].interval <= 0.0f) {
        fireOnce(index, dt);
        return;
    }
    // From zero, an interval of 0.5 and a dt of 1.2 fire twice and leave 0.2 for later updates.
    entries_[index].elapsed += dt;
    // Once per interval crossed, while the entry is still the one that was due.
    while (entries_[index].elapsed + kTimeEpsilon >= entries_[index].interval) {
        const float interval = entries_[index].interval;
        entries_[index].elapsed -= interval;
        if (!fireOnce(index, interval)) {
            return;
        }
    }
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Taken up front, so entries appended by callbacks wait for the next update.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // A skipped entry gathers no elapsed time, so its interval resumes where it stood.
        if (!e.alive || (e.target && !e.target->isRunning())) {
            continue;
        }
        firingNode_.set(e.target);
        fireEntry(i, dt);
        firingNode_.set(nullptr);
    }
    updating_ = false;
    compact();
}

void Scheduler::willDetach(const Node* node) {
    firingNode_.willDetach(node);
}

void Scheduler::compact() {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive; }),
        entries_.end());
}

void Scheduler::clear() {
    entries_.clear();
    dirty_ = false;
}

} // namespace engine
