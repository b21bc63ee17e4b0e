#include "engine/Action.h"

#include "engine/Actions.h"
#include "engine/Node.h"

#include <algorithm>

namespace engine {
namespace {
// Float steps of 1/60 s summed in double land within this of a whole duration.
constexpr double kTimeEpsilon = 1e-6;

// A plane move's update on the flat copy: the same sums in the same order.
inline void moveFlat(FlatRepeat& f, Node& node, float t) {
    const Vec2 at = node.getPosition();
    const float driftX = at.x - f.previousX;
    const float driftY = at.y - f.previousY;
    f.startX = f.startX + driftX;
    f.startY = f.startY + driftY;
    f.endX = f.endX + driftX;
    f.endY = f.endY + driftY;
    float x = f.endX;
    float y = f.endY;
    if (t != 1.0f) {
        const float spanX = f.endX - f.startX;
        const float spanY = f.endY - f.startY;
        const float partX = spanX * t;
        const float partY = spanY * t;
        x = f.startX + partX;
        y = f.startY + partY;
    }
    f.previousX = x;
    f.previousY = y;
    node.setPosition(x, y);
}

// The repeat's step while its running part goes on; false (nothing changed) when the part or
// the loop would end, which the actions themselves then step.
inline bool stepFlat(FlatRepeat& f, Node& node, float dt) {
    const double local = f.local + dt;
    if (local + kTimeEpsilon >= f.loopDuration) {
        return false;
    }
    const double partLocal = std::max(0.0, local) - f.partStart;
    const double d = f.partDuration;
    if (!(partLocal + kTimeEpsilon < d)) {
        return false;
    }
    f.local = local;
    if (f.moving) {
        moveFlat(f, node, static_cast<float>(std::clamp(partLocal / d, 0.0, 1.0)));
    }
    return true;
}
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

bool ActionInterval::stepAndCheckDone(float dt) {
    step(dt);
    return ActionInterval::isDone();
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

bool ActionInstant::stepAndCheckDone(float dt) {
    step(dt);
    return done_;
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::addAction(const std::shared_ptr<Action>& action, Node* target) {
    if (!action || !target) {
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        index_[target] = entries_.size();
        entry = &entries_.emplace_back();
        entry->target = target;
        target->markRegistered();
    }
    const bool first = entry->actions.empty();
    entry->actions.push_back(action);
    action->startWithTarget(target);
    if (first) {
        auto* repeat = dynamic_cast<RepeatForever*>(action.get());
        entry->repeat = repeat && repeat->repeatsSequence() ? repeat : nullptr;
        if (entry->repeat) {
            entry->repeat->copyToFlat(entry->flat);
        }
    }
}

// Hands the first action's state back to it and stops keeping it flat.
void ActionManager::dropFlat(Entry& entry) {
    if (entry.flat.owner) {
        entry.flat.owner->copyFromFlat(entry.flat);
        entry.flat.owner = nullptr;
    }
    entry.repeat = nullptr;
}

void ActionManager::markHoled(const Entry& entry) {
    if (!entry.holed) {
        const auto index = static_cast<std::size_t>(&entry - entries_.data());
        entries_[index].holed = true;
        holed_.push_back(index);
    }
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
    dropFlat(*entry);
    auto actions = std::move(entry->actions);
    entry->actions.clear();
    entry->target = nullptr;
    index_.erase(target);
    ++deadEntries_;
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
            if (&a == entry->actions.data()) {
                dropFlat(*entry);
            }
            std::shared_ptr<Action> keep = std::move(a);
            markHoled(*entry);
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
        Entry& entry = entries_[e];
        Node* const target = entry.target;
        if (!target || !target->isRunning()) {
            continue;
        }
        // A flat step runs no code of the game's, so nothing can change under it.
        const std::size_t first = entry.flat.owner && stepFlat(entry.flat, *target, dt) ? 1 : 0;
        if (first < entry.actions.size()) {
            stepActions(e, first, dt);
        }
    }
    updating_ = false;
    if (!holed_.empty()) {
        sweep();
    }
    // Dead entries are skipped until they are half of all, so dropping them stays amortised.
    if (deadEntries_ * 2 > entries_.size()) {
        compactEntries();
    }
}

void ActionManager::stepActions(std::size_t e, std::size_t first, float dt) {
    steppingNode_.set(entries_[e].target);
    // A step may add entries (moving the vector) or remove the node's actions, so the entry is
    // looked up again after each one.
    // While the node keeps its entry, its list only grows during the update.
    const std::size_t actionCount = entries_[e].actions.size();
    for (std::size_t i = first; i < actionCount && entries_[e].target; ++i) {
        Action* const action = entries_[e].actions[i].get();
        if (!action) {
            continue;
        }
        if (i == 0 && entries_[e].flat.owner) {
            entries_[e].flat.owner->copyFromFlat(entries_[e].flat);
            entries_[e].flat.owner = nullptr;
        }
        steppingAction_ = action;
        const bool done = action->stepAndCheckDone(dt);
        Entry& entry = entries_[e];
        if (done && entry.target && entry.actions[i].get() == action) {
            endAction(entry, i);
        }
        // The repeat's next part may be flat again.
        if (i == 0 && entry.repeat && entry.actions[0].get() == entry.repeat) {
            entry.repeat->copyToFlat(entry.flat);
        }
    }
    steppingAction_ = nullptr;
    steppingNode_.set(nullptr);
    if (!retired_.empty()) {
        retired_.clear();
    }
}

void ActionManager::endAction(Entry& entry, std::size_t slot) {
    std::shared_ptr<Action> ended = std::move(entry.actions[slot]);
    markHoled(entry);
    ended->stop();
}

void ActionManager::willDetach(const Node* node) {
    steppingNode_.willDetach(node);
}

// Drops the emptied slots, and the entries left without actions (a node that gets an action
// again before this keeps its place in the order).
void ActionManager::sweep() {
    for (const std::size_t index : holed_) {
        Entry& entry = entries_[index];
        entry.holed = false;
        if (!entry.target) {
            continue;
        }
        auto& acts = entry.actions;
        acts.erase(std::remove(acts.begin(), acts.end(), nullptr), acts.end());
        if (acts.empty()) {
            index_.erase(entry.target);
            entry.target = nullptr;
            ++deadEntries_;
        }
    }
    holed_.clear();
}

void ActionManager::compactEntries() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.target == nullptr; }),
                   entries_.end());
    deadEntries_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        index_[entries_[i].target] = i;
    }
}

void ActionManager::clear() {
    entries_.clear();
    index_.clear();
    holed_.clear();
    deadEntries_ = 0;
}

} // namespace engine
