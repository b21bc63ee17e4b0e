#include "engine/Action.h"

#include "engine/Actions.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Float steps of 1/60 s summed in double land within this of a whole duration.
constexpr double kTimeEpsilon = 1e-6;

// A local time beyond every end: finishes the parts still running (as CompositeAction's).
constexpr double kFinish = 1e300;

double nextUp(double x) {
    return std::nextafter(x, std::numeric_limits<double>::infinity());
}

double nextDown(double x) {
    return std::nextafter(x, -std::numeric_limits<double>::infinity());
}

// The least x for which ends(x) holds, where ends is false below some point and true from
// there on, found from a guess a few roundings off.
template <class Ends> double firstWhere(double guess, Ends ends) {
    while (ends(guess)) {
        guess = nextDown(guess);
    }
    while (!ends(guess)) {
        guess = nextUp(guess);
    }
    return guess;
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

void FlatRepeatParts::reset(double loop, std::size_t parts) {
    loopDuration = loop;
    loopLimit =
        firstWhere(loop - kTimeEpsilon, [loop](double x) { return x + kTimeEpsilon >= loop; });
    count = 0;
    more_.reset();
    if (parts > kInline) {
        more_ = std::make_unique<Part[]>(parts - kInline);
    }
}

namespace {
// The least loop time at which a move's progress, as the common step computes it, rounds to 1
// (from where the move's update takes its end rather than its path); infinity where it never
// does, -infinity (no common step) where the times are not finite.
double progressReachesOne(double start, float leafDuration) {
    if (!std::isfinite(start) || !std::isfinite(leafDuration) || leafDuration <= 0.0f) {
        return std::isfinite(leafDuration) ? -std::numeric_limits<double>::infinity()
                                           : std::numeric_limits<double>::infinity();
    }
    const double duration = leafDuration;
    // A float rounds to 1 from 1 - 2^-25 on (the tie goes to the even 1).
    const double guess = start + duration * (1.0 - 0x1p-25);
    return firstWhere(guess, [start, duration](double x) {
        return static_cast<float>((x - start) / duration) >= 1.0f;
    });
}
} // namespace

// The part's end as Sequence tests it: the loop's time at which local + epsilon reaches it.
void FlatRepeatParts::add(double start, double duration, float leafDuration, float deltaX,
                          float deltaY, bool moving) {
    const double end = firstWhere(start + duration - kTimeEpsilon, [=](double x) {
        return !((x - start) + kTimeEpsilon < duration);
    });
    const double steadyEnd = moving ? std::min(end, progressReachesOne(start, leafDuration)) : end;
    const Part p{start, end, steadyEnd, leafDuration, deltaX, deltaY, moving};
    if (count < kInline) {
        inline_[count] = p;
    } else {
        more_[count - kInline] = p;
    }
    ++count;
}

namespace {
bool plain(float v) {
    return std::isfinite(v) && !(v == 0.0f && std::signbit(v));
}
} // namespace

// Folds the running part's end and the loop's into one bound on the loop's time; a part that
// ends at 0 (or none running), a move before its start or off its steady path leaves every
// step to the part-by-part path. Steps never go back in time, so a move at or past its start
// stays there.
void FlatRepeatParts::setLimit(const FlatRepeat& flat) const {
    flat.clock.limit = -std::numeric_limits<double>::infinity();
    if (!partStarted || part >= count || !(flat.clock.leafDuration > 0.0f) ||
        !(at(part).end > 0.0)) {
        return;
    }
    if (flat.clock.moving &&
        !(flat.clock.local >= flat.clock.partStart && flat.clock.local > 0.0 && steadyPath(flat))) {
        return;
    }
    flat.clock.limit = std::min(loopLimit, at(part).steadyEnd);
}

// RepeatForever's step on a sequence; its stop and restart at a loop's end only hand the node
// over, which the held state has no need of.
void FlatRepeatParts::step(const FlatRepeat& flat, float dt) {
    flat.clock.local += dt;
    while (flat.clock.local + kTimeEpsilon >= loopDuration) {
        advance(flat, kFinish);
        flat.clock.local -= loopDuration;
        part = 0;
        startPart(flat);
    }
    advance(flat, flat.clock.local);
    setLimit(flat);
}

// Sequence's advance over its parts.
void FlatRepeatParts::advance(const FlatRepeat& flat, double time) {
    time = std::max(0.0, time);
    while (part < count) {
        if (!partStarted) {
            startPart(flat);
        }
        const Part& p = at(part);
        if (time < p.end) {
            driveTo(flat, time - p.start);
            return;
        }
        driveTo(flat, kFinish);
        partStarted = false;
        ++part;
    }
}

void FlatRepeatParts::setPart(const FlatRepeat& flat, std::uint16_t index, bool started) {
    part = index;
    partStarted = started && index < count;
    flat.clock.moving = false;
    if (partStarted) {
        const Part& p = at(part);
        flat.clock.partStart = p.start;
        flat.clock.leafDuration = p.leafDuration;
        flat.clock.moving = p.moving;
    }
}

// A part's start: a move's path from where the node is.
void FlatRepeatParts::startPart(const FlatRepeat& flat) {
    setPart(flat, part, true);
    const Part& p = at(part);
    if (p.moving) {
        const Vec2 at = *flat.path.position;
        setPath(flat, at.x, at.y, at.x + p.deltaX, at.y + p.deltaY);
        flat.path.previousX = at.x;
        flat.path.previousY = at.y;
    }
}

void FlatRepeatParts::setPath(const FlatRepeat& flat, float sx, float sy, float ex, float ey) {
    flat.path.startX = sx;
    flat.path.startY = sy;
    endX = ex;
    endY = ey;
    flat.path.spanX = ex - sx;
    flat.path.spanY = ey - sy;
}

// A node that stayed where the move put it gives a drift of +0, which leaves such a path as it
// is; the path's sums stay finite from one step to the next.
bool FlatRepeatParts::steadyPath(const FlatRepeat& flat) const {
    constexpr double kMax = std::numeric_limits<float>::max();
    const auto within = [](float start, float span) {
        return std::fabs(double{start}) + std::fabs(double{span}) <= kMax;
    };
    return plain(flat.path.startX) && plain(flat.path.startY) && plain(endX) && plain(endY) &&
           within(flat.path.startX, flat.path.spanX) && within(flat.path.startY, flat.path.spanY) &&
           std::isfinite(flat.path.previousX) && std::isfinite(flat.path.previousY);
}

void FlatRepeatParts::move(const FlatRepeat& flat, float t) {
    const Vec2 at = *flat.path.position;
    const float driftX = at.x - flat.path.previousX;
    const float driftY = at.y - flat.path.previousY;
    setPath(flat, flat.path.startX + driftX, flat.path.startY + driftY, endX + driftX,
            endY + driftY);
    float x = endX;
    float y = endY;
    if (t != 1.0f) {
        const float partX = flat.path.spanX * t;
        const float partY = flat.path.spanY * t;
        x = flat.path.startX + partX;
        y = flat.path.startY + partY;
    }
    flat.path.previousX = x;
    flat.path.previousY = y;
    *flat.path.position = {x, y};
}

// A plain part at its local time, as the containers drive one.
void FlatRepeatParts::driveTo(const FlatRepeat& flat, double time) {
    if (!flat.clock.moving) {
        return;
    }
    move(flat, progressOf(time, flat.clock.leafDuration));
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
        clocks_.emplace_back();
        paths_.emplace_back();
        flatParts_.emplace_back();
        entry->target = target;
        target->markRegistered();
    }
    const std::size_t index = indexOf(*entry);
    const bool first = entry->actions.empty();
    entry->actions.push_back(action);
    clocks_[index].more = entry->actions.size() > 1;
    action->startWithTarget(target);
    if (first) {
        entries_[index].repeat = dynamic_cast<RepeatForever*>(action.get());
        holdFlat(index);
    }
}

ActionManager::~ActionManager() {
    clear();
}

// Takes the first action's state when it is a repeat the manager can step; else stops trying.
bool ActionManager::holdFlat(std::size_t index) {
    Entry& entry = entries_[index];
    RepeatForever* const repeat = entry.repeat;
    if (repeat && entry.actions.front().get() == repeat && repeat->getTarget() == entry.target &&
        repeat->canStepFlat()) {
        const FlatRepeat flat = flatAt(index);
        repeat->copyToFlat(flat, flatParts_[index], *this);
        flat.path.position = entry.target->positionSlot();
        flat.clock.held = true;
        flat.clock.running = entry.target->isRunning();
        flatParts_[index].setLimit(flat);
        return true;
    }
    entry.repeat = nullptr;
    return false;
}

// Hands the first action's state back to it and stops holding it.
void ActionManager::dropFlat(std::size_t index) {
    Entry& entry = entries_[index];
    const FlatRepeat flat = flatAt(index);
    if (flat.clock.held) {
        letGo(index);
        entry.repeat->copyFromFlat(flat, flatParts_[index]);
    }
    entry.repeat = nullptr;
}

// Stops holding the state (which stays in place for the repeat to take back).
void ActionManager::letGo(std::size_t index) {
    clocks_[index].held = false;
    clocks_[index].running = false;
    paths_[index].position = nullptr;
}

void ActionManager::releaseFlat(RepeatForever& repeat) {
    Entry* const entry = find(repeat.getTarget());
    const std::size_t index = entry ? indexOf(*entry) : 0;
    if (entry && clocks_[index].held && entry->repeat == &repeat) {
        letGo(index);
        repeat.copyFromFlat(flatAt(index), flatParts_[index]);
    } else {
        repeat.holder_ = nullptr;
    }
}

void ActionManager::runningChanged(const Node* node) {
    if (const Entry* const entry = find(node)) {
        FlatClock& clock = clocks_[indexOf(*entry)];
        clock.running = clock.held && node->isRunning();
    }
}

void ActionManager::markHoled(const Entry& entry) {
    if (!entry.holed) {
        const std::size_t index = indexOf(entry);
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
    const std::size_t index = indexOf(*entry);
    dropFlat(index);
    auto actions = std::move(entry->actions);
    entry->actions.clear();
    entry->target = nullptr;
    clocks_[index].more = false;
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
            if (action == entry->repeat) {
                dropFlat(indexOf(*entry));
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
    for (std::size_t e = 0; e < entryCount;) {
        const HeldRun run = stepHeld(e, entryCount, dt);
        e = run.next;
        if (run.stop == HeldRun::Stop::More) {
            stepActions(e++, 1, dt);
        } else if (run.stop == HeldRun::Stop::Other) {
            stepEntry(e++, dt);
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

// Steps the held repeats from entry first on, up to the next entry that runs other code, then
// the moves whose node something else moved and the part ends. A held step runs no code of the
// game's and touches its own node alone, so none of them sees another's order.
ActionManager::HeldRun ActionManager::stepHeld(std::size_t first, std::size_t count, float dt) {
    const double step = dt;
    // The common step goes forward only (which keeps a move at or past its start).
    const bool forward = dt >= 0.0f;
    HeldRun run{first, HeldRun::Stop::End};
    for (std::size_t& e = run.next; e < count; ++e) {
        FlatClock& clock = clocks_[e];
        if (!clock.running) {
            if (!clock.held) {
                run.stop = HeldRun::Stop::Other;
                break;
            }
            continue;
        }
        const double at = clock.local + step;
        if (forward && at < clock.limit) {
            clock.local = at;
            if (clock.moving) {
                const float t = clock.progressBelowLimit(at);
                if (!paths_[e].steadyStep(t)) {
                    drifted_.push_back({e, t});
                }
            }
        } else {
            ending_.push_back(e);
        }
        if (clock.more) {
            run.stop = HeldRun::Stop::More;
            break;
        }
    }
    for (const auto& [e, t] : drifted_) {
        const FlatRepeat flat = flatAt(e);
        flatParts_[e].move(flat, t);
        flatParts_[e].setLimit(flat);
    }
    drifted_.clear();
    endParts(dt);
    return run;
}

void ActionManager::endParts(float dt) {
    if (ending_.empty()) {
        return;
    }
    for (const std::size_t e : ending_) {
        __builtin_prefetch(&flatParts_[e]);
    }
    for (const std::size_t e : ending_) {
        flatParts_[e].step(flatAt(e), dt);
    }
    ending_.clear();
}

// The step of a node whose first action is not held: held from now on if it can be.
void ActionManager::stepEntry(std::size_t e, float dt) {
    Node* const target = entries_[e].target;
    if (!target || !target->isRunning()) {
        return;
    }
    std::size_t first = 0;
    if (entries_[e].repeat && holdFlat(e)) {
        flatParts_[e].step(flatAt(e), dt);
        first = 1;
    }
    if (first < entries_[e].actions.size()) {
        stepActions(e, first, dt);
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
        steppingAction_ = action;
        const bool done = action->stepAndCheckDone(dt);
        Entry& entry = entries_[e];
        if (done && entry.target && entry.actions[i].get() == action) {
            endAction(entry, i);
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
        clocks_[index].more = acts.size() > 1;
        if (acts.empty()) {
            index_.erase(entry.target);
            entry.target = nullptr;
            ++deadEntries_;
        }
    }
    holed_.clear();
}

void ActionManager::compactEntries() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].target) {
            if (kept != i) {
                entries_[kept] = std::move(entries_[i]);
                clocks_[kept] = clocks_[i];
                paths_[kept] = paths_[i];
                flatParts_[kept] = std::move(flatParts_[i]);
            }
            ++kept;
        }
    }
    entries_.resize(kept);
    clocks_.resize(kept);
    paths_.resize(kept);
    flatParts_.resize(kept);
    deadEntries_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        index_[entries_[i].target] = i;
    }
}

void ActionManager::clear() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        dropFlat(i);
    }
    entries_.clear();
    clocks_.clear();
    paths_.clear();
    flatParts_.clear();
    index_.clear();
    holed_.clear();
    deadEntries_ = 0;
}

} // namespace engine
