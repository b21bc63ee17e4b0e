#include "engine/Action.h"

#include "engine/Node.h"

#include <algorithm>

namespace engine {
namespace {
// Float steps of 1/60 s summed in double land within this of a whole duration.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= duration_;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    }
    elapsed_ += dt;
    const double t = duration_ > 0.0f ? elapsed_ / duration_ : 1.0;
    update(static_cast<float>(std::clamp(isDone() ? 1.0 : t, 0.0, 1.0)));
}

double ActionInterval::getOverrun() const {
    return std::max(0.0, elapsed_ - duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(const std::shared_ptr<Action>& action, Node* target) {
    if (!action || !target) {
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        index_[target] = entry;
        target->markRegistered();
    }
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// A removed action that is being stepped lives until the update is over.
void ActionManager::retireIfStepping(std::shared_ptr<Action>& action) {
    if (updating_ && action && action.get() == steppingAction_) {
        retired_.push_back(std::move(action));
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    auto actions = std::move(entry->actions);
    entry->actions.clear();
    entry->target = nullptr;
    index_.erase(target);
    dirty_ = true;
    for (auto& a : actions) {
        if (a && a->getTarget()) {
            a->stop();
        }
    }
    for (auto& a : actions) {
        retireIfStepping(a);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Entry* entry = find(action->getTarget());
    if (!entry) {
        return;
    }
    for (auto& a : entry->actions) {
        if (a.get() == action) {
            std::shared_ptr<Action> keep = std::move(a);
            dirty_ = true;
            keep->stop();
            retireIfStepping(keep);
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) {
        removeAction(a);
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    while (Action* a = getActionByTag(tag, target)) {
        removeAction(a);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) {
        return nullptr;
    }
    for (const auto& a : entry->actions) {
        if (a && a->getTag() == tag) {
            return a.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](auto& a) { return !!a; }));
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Entries and actions added during this update wait for the next one.
    const std::size_t entryCount = entries_.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        Entry* entry = entries_[e].get();
        if (!entry->target || !entry->target->isRunning()) {
            continue;
        }
        steppingNode_.set(entry->target);
        const std::size_t actionCount = entry->actions.size();
        for (std::size_t i = 0; i < actionCount && entry->target; ++i) {
            Action* action = entry->actions[i].get();
            if (!action) {
                continue;
            }
            steppingAction_ = action;
            action->step(dt);
            if (entry->target && i < entry->actions.size() && entry->actions[i].get() == action &&
                action->isDone()) {
                std::shared_ptr<Action> done = std::move(entry->actions[i]);
                dirty_ = true;
                done->stop();
            }
        }
        steppingAction_ = nullptr;
        steppingNode_.set(nullptr);
        retired_.clear();
    }
    updating_ = false;
    if (dirty_) {
        compact();
    }
}

void ActionManager::willDetach(const Node* node) {
    steppingNode_.willDetach(node);
}

void ActionManager::compact() {
    dirty_ = false;
    for (auto& entry : entries_) {
        auto& acts = entry->actions;
        acts.erase(std::remove(acts.begin(), acts.end(), nullptr), acts.end());
        if (entry->target && acts.empty()) {
            index_.erase(entry->target);
            entry->target = nullptr;
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return e->target == nullptr; }),
                   entries_.end());
}

void ActionManager::clear() {
    entries_.clear();
    index_.clear();
    dirty_ = false;
}

} // namespace engine
