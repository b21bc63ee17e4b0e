/*
 * Delivers named, argument-less notifications to handlers registered per target. Each name owns
 * its observers in slots, while a per-target index holds raw pointers to the same observers, so
 * removal by target needs no search through the names. Removal takes an observer out of that index
 * and then retires it. While any post is running, retired observers stay allocated, and the
 * outermost post releases them when it ends.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>

namespace engine {

struct NotificationCenter::Observer {
    const void* target = nullptr;
    // Points into the by-name map, so that map must keep its values at a fixed address as names
    // are added.
    NameList* list = nullptr;
    Handler handler;
    bool alive = true;
};

struct NotificationCenter::NameList {
    // Observers are allocated one by one, so their addresses survive growth of this vector; the
    // target index and a running post rely on that.
    std::vector<std::unique_ptr<Observer>> slots;
    std::size_t live = 0;
    std::size_t dead = 0;
    bool pendingCompaction = false;
};

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter centre;
    return centre;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Handler handler) {
    NameList& list = byName_[name];
    std::vector<Observer*>& own = byTarget_[target];
    for (const Observer* o : own) {
        // A second registration of the same target and name is ignored, and the first handler
        // stays.
        if (o->list == &list) {
            return;
        }
    }
    list.slots.push_back(std::make_unique<Observer>(Observer{target, &list, std::move(handler)}));
    ++list.live;
    own.push_back(list.slots.back().get());
}

// Marks an observer removed; the caller has taken it out of its target's list.
void NotificationCenter::retire(Observer& observer) {
    observer.alive = false;
    NameList& list = *observer.list;
    --list.live;
    ++list.dead;
    if (posting_ > 0) {
        // The handler may be the one executing now, so neither it nor its slot can be destroyed
        // until the posts end.
        retiredDuringPost_.push_back(&observer);
        list.pendingCompaction = true;
        return;
    }
    // What the handler holds goes now, as it would with the slot.
    observer.handler = nullptr;
    compact(list);
}

// Drops dead slots once they are half the list, so removal stays O(1) amortised.
void NotificationCenter::compact(NameList& list) {
    list.pendingCompaction = false;
    // With 5 slots, 2 dead ones stay (4 < 5), while a third triggers the erase (6 >= 5).
    if (list.dead * 2 < list.slots.size()) {
        return;
    }
    std::erase_if(list.slots, [](const std::unique_ptr<Observer>& o) { return !o->alive; });
    list.dead = 0;
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    auto own = byTarget_.find(target);
    auto list = byName_.find(name);
    if (own == byTarget_.end() || list == byName_.end()) {
        return;
    }
    auto& observers = own->second;
    auto it = std::find_if(observers.begin(), observers.end(),
                           [&](const Observer* o) { return o->list == &list->second; });
    if (it == observers.end()) {
        return;
    }
    Observer* observer = *it;
    // The pointer leaves the index before retiring, because compaction may free the observer.
    observers.erase(it);
    if (observers.empty()) {
        byTarget_.erase(own);
    }
    retire(*observer);
}

void NotificationCenter::removeAllObservers(const void* target) {
    auto own = byTarget_.find(target);
    if (own == byTarget_.end()) {
        return;
    }
    const std::vector<Observer*> observers = std::move(own->second);
    byTarget_.erase(own);
    for (Observer* o : observers) {
        retire(*o);
    }
}

void NotificationCenter::post(const std::string& name) {
    auto found = byName_.find(name);
    if (found == byName_.end()) {
        return;
    }
    NameList& list = found->second;
    // Observers added during the post sit past this end and wait for the next one.
    const std::size_t end = list.slots.size();
    ++posting_;
    for (std::size_t i = 0; i < end; ++i) {
        Observer& o = *list.slots[i];
        // Skips observers that an earlier handler in this post removed.
        if (o.alive) {
            o.handler();
        }
    }
    // Posts can nest, so only the outermost one cleans up.
    if (--posting_ == 0) {
        finishPosts();
    }
}

void NotificationCenter::finishPosts() {
    const std::vector<Observer*> retired = std::move(retiredDuringPost_);
    retiredDuringPost_.clear();
    std::vector<NameList*> lists;
    for (Observer* o : retired) {
        o->handler = nullptr;
        // The flag puts each list in once, however many of its observers were retired.
        if (o->list->pendingCompaction) {
            o->list->pendingCompaction = false;
            lists.push_back(o->list);
        }
    }
    // Compaction frees observers, so it waits until the loop over the retired pointers is done.
    for (NameList* list : lists) {
        compact(*list);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    auto found = byName_.find(name);
    // Drops as soon as an observer is retired, even mid-post.
    return found == byName_.end() ? 0 : found->second.live;
}

void NotificationCenter::clear() {
    if (posting_ == 0) {
        byTarget_.clear();
        byName_.clear();
        return;
    }
    // A handler is running: every observer is retired, the slots go when the posts end.
    byTarget_.clear();
    for (auto& [name, list] : byName_) {
        for (auto& o : list.slots) {
            if (o->alive) {
                retire(*o);
            }
        }
    }
}

} // namespace engine
