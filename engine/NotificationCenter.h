#pragma once

#include <functional>
#include <memory>
#include <string>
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

    /// Adds an observer; a second one of the same name on the same target is ignored.
    void addObserver(const void* target, const std::string& name, Handler handler);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    /// Calls every observer of the name, in the order they were added.
    void post(const std::string& name);
    /// Number of observers of a name.
    std::size_t observerCount(const std::string& name) const;
    /// Drops every observer (a fresh engine).
    void clear();

private:
    struct Observer {
        const void* target = nullptr;
        std::string name;
        Handler handler;
        bool alive = true;
    };
    void compact();

    std::vector<std::shared_ptr<Observer>> observers_;
    int posting_ = 0;
};

} // namespace engine
