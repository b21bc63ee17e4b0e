#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

/// Synchronous named notices. Observers are (target, name) pairs; a post delivers to the
/// observers present when it began, skipping any removed meanwhile.
class NotificationCenter {
public:
    using Handler = std::function<void()>;

    /// The process-wide centre.
    static NotificationCenter& getInstance();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    /// Adds an observer; a second one of the same name on the same target is ignored.
    void addObserver(const void* target, const std::string& name, Handler handler);
    /// Removes the target's observer of a name (nothing when it has none).
    void removeObserver(const void* target, const std::string& name);
    /// Removes every observer of the target; cheap for a target that has none.
    void removeAllObservers(const void* target);
    /// Calls every observer of the name, in the order they were added.
    void post(const std::string& name);
    /// Number of observers of a name.
    std::size_t observerCount(const std::string& name) const;
    /// Drops every observer (a fresh engine).
    void clear();

private:
    struct Observer;
    struct NameList;

    void retire(Observer& observer);
    void compact(NameList& list);
    void finishPosts();

    // Per name, the observers in the order they were added; a removed one stays as a dead slot
    // until no post is running, so a running post can walk the list by index.
    std::unordered_map<std::string, NameList> byName_;
    // Per target, its live observers (a target has few).
    std::unordered_map<const void*, std::vector<Observer*>> byTarget_;
    // Removed while a post ran: their handlers may be running, so they go when the posts end.
    std::vector<Observer*> retiredDuringPost_;
    int posting_ = 0;
};

} // namespace engine
