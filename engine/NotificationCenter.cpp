#include "engine/NotificationCenter.h"

#include "engine/Node.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter centre;
    return centre;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Handler handler) {
    for (const auto& o : observers_) {
        if (o->alive && o->target == target && o->name == name) {
            return;
        }
    }
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(handler)}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto& o : observers_) {
        if (o->target == target && o->name == name) {
            o->alive = false;
        }
    }
    compact();
}

void NotificationCenter::removeAllObservers(const void* target) {
    for (auto& o : observers_) {
        if (o->target == target) {
            o->alive = false;
        }
    }
    compact();
}

void NotificationCenter::post(const std::string& name) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : observers_) {
        if (o->alive && o->name == name) {
            snapshot.push_back(o);
        }
    }
    ++posting_;
    for (const auto& o : snapshot) {
        if (o->alive) {
            auto handler = o->handler;
            handler();
        }
    }
    --posting_;
    compact();
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(observers_.begin(), observers_.end(),
                      [&](auto& o) { return o->alive && o->name == name; }));
}

void NotificationCenter::compact() {
    if (posting_ > 0) {
        return;
    }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const auto& o) { return !o->alive; }),
                     observers_.end());
}

void NotificationCenter::clear() {
    for (auto& o : observers_) {
        o->alive = false;
    }
    compact();
    if (posting_ == 0) {
        observers_.clear();
    }
}

} // namespace engine
