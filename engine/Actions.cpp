/*
 * Runs the concrete actions: containers that lay other actions out in time, intervals that
 * interpolate node state, instants that act at once and eases that bend progress. Factories store
 * what was asked for; startWithTarget reads the node's state where an action needs it, so starting
 * comes before updating. Containers turn elapsed time into local times through advanceTo and
 * drive, giving nested containers the time itself and plain actions a progress from 0 to 1. A
 * callback may stop the container that runs it, so target and started flags are checked again
 * after a part's end is applied.
 */
#include "engine/Actions.h"

#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

// [SECTION] helpers
// [SECTION] CompositeAction
// [SECTION] Sequence, Spawn, Repeat, RepeatForever, Speed, TargetedAction
// [SECTION] intervals
// [SECTION] instants
// [SECTION] eases

namespace engine {

// [SECTION] helpers ----------------------------------------------------------------------------

namespace {
// Float steps of 1/60 s summed in double land within this of a boundary (as in Action.cpp).
constexpr double kTimeEpsilon = 1e-6;
constexpr float kPi = std::numbers::pi_v<float>;

// Progress 1 gives b itself, so an action that ends lands exactly on its end value; other
// values (an ease may overshoot) interpolate.
template <class T> T lerp(T a, T b, float t) {
    // The end is a case of its own because a + (b - a) can round to something other than b in
    // float.
    return t == 1.0f ? b : a + (b - a) * t;
}

// Rounds to the nearest whole value and clamps, so an ease that overshoots cannot wrap the byte:
// 280.5 becomes 281 and then 255, and -3 becomes 0.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The cast is unchecked and relies on a finite action's clone being finite too. The argument must
// not be null; the factories that store inner actions skip or refuse null ones.
std::shared_ptr<FiniteTimeAction> cloneFinite(const std::shared_ptr<FiniteTimeAction>& a) {
    return std::static_pointer_cast<FiniteTimeAction>(a->clone());
}

// Lets a plane action's clone pick the Vec2 overload of create, so that the copy is a plane action
// as well.
Vec2 xy(Vec3 v) {
    return {v.x, v.y};
}
} // namespace

// [SECTION] CompositeAction --------------------------------------------------------------------

void CompositeAction::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    }
    // The clock is zeroed before the first dt is added, so the first step counts in full.
    elapsed_ += dt;
    // Once the duration is reached the parts get kFinish instead of the summed time, so that
    // rounding in the sum cannot leave the last part short of its end.
    advanceTo(isDone() ? kFinish : elapsed_);
}

bool CompositeAction::stepAndCheckDone(float dt) {
    // The qualified call skips the vtable, so a subclass that overrides step has to override this
    // method as well or its step is bypassed here.
    CompositeAction::step(dt);
    return ActionInterval::isDone();
}

// Used when something else, such as an ease, drives the container by progress: 0.5 of a 4 s
// container is local time 2. Progress of 1 or more finishes the parts, and a Sequence, Spawn or
// Repeat does not go back to finished parts if progress falls again. Negative progress ends up as
// time 0 in advanceTo.
void CompositeAction::update(float t) {
    advanceTo(t >= 1.0f ? kFinish : static_cast<double>(t) * duration_);
}

namespace {
// The common leaves' own update, called directly; the rest through the vtable.
[[gnu::always_inline]] inline void updateLeaf(FiniteTimeAction& child, float t) {
    using Kind = FiniteTimeAction::Kind;
    // The casts rest on the kind that the factories set. A kind also covers derived types such as
    // MoveTo or FadeIn, which share the base's update; a subclass with an update of its own must
    // keep Kind::Other, or the qualified calls here would bypass it.
    switch (child.getKind()) {
    case Kind::Move:
        static_cast<MoveBy&>(child).MoveBy::update(t);
        return;
    case Kind::Delay:
        return;
    case Kind::Scale:
        static_cast<ScaleBy&>(child).ScaleBy::update(t);
        return;
    case Kind::Rotate:
        static_cast<RotateBy&>(child).RotateBy::update(t);
        return;
    case Kind::Fade:
        static_cast<FadeTo&>(child).FadeTo::update(t);
        return;
    default:
        child.update(t);
        return;
    }
}

// Brings a plain inner action to its local time.
[[gnu::always_inline]] inline void driveLeaf(FiniteTimeAction& child, double time) {
    // Divides by the child's own duration, so 0.2 s into a 0.5 s action is progress 0.4. A child
    // without duration gets progress 1 at whatever time.
    updateLeaf(child, progressOf(time, child.getDuration()));
}
} // namespace

// composite must be the result of asComposite for this same child, or null for a plain action. A
// container receives its local time in double, which spares nested containers a round trip through
// a float progress.
void CompositeAction::drive(FiniteTimeAction& child, CompositeAction* composite, double time) {
    if (!composite) {
        driveLeaf(child, time);
    } else if (child.getKind() == Kind::Sequence) {
        static_cast<Sequence*>(composite)->advanceTo(time);
    } else {
        composite->advanceTo(time);
    }
}

// The result doesn't own the action; it stays valid only while the shared pointer kept beside it
// does. Factories store it so that the dynamic cast is paid once and not per step.
CompositeAction* CompositeAction::asComposite(const std::shared_ptr<FiniteTimeAction>& action) {
    return dynamic_cast<CompositeAction*>(action.get());
}

// [SECTION] Sequence ---------------------------------------------------------------------------

std::shared_ptr<Sequence> Sequence::create(const Actions& actions) {
    auto seq = std::make_shared<Sequence>();
    seq->kind_ = Kind::Sequence;
    double start = 0.0;
    // Lays the parts end to end: durations 1, 0.5 and 2 get starts 0, 1 and 1.5 and a total of
    // 3.5. Null entries are dropped, and a negative duration counts as 0 so that starts don't run
    // backwards.
    for (const auto& a : actions) {
        if (!a) {
            continue;
        }
        const double d = std::max(0.0f, a->getDuration());
        seq->parts_.push_back({a, asComposite(a), start, d});
        start += d;
    }
    seq->duration_ = static_cast<float>(start);
    return seq;
}

// Copies the parts themselves, since an action can run on one node at a time. Going through create
// lays them out again and leaves progress behind.
std::shared_ptr<Action> Sequence::clone() const {
    Actions copies;
    copies.reserve(parts_.size());
    for (const auto& p : parts_) {
        copies.push_back(cloneFinite(p.action));
    }
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    // A restart in the middle of a part first stops that part on its old node.
    stop();
    CompositeAction::startWithTarget(target);
    current_ = 0;
    setCurrentStarted(false);
    // Later parts are started when their turn comes, not here, so a move in second place begins
    // where the first part left the node.
    if (!parts_.empty()) {
        parts_[0].action->startWithTarget(target);
        setCurrentStarted(true);
    }
}

// Keeps the cached leaf fields in line with the running part; advanceTo's short path trusts them.
// leaf_ is null while the current part is a container or not started. It reads current_, so with
// started true current_ has to be set beforehand.
void Sequence::setCurrentStarted(bool started) {
    currentStarted_ = started;
    const Part* p = started && current_ < parts_.size() ? &parts_[current_] : nullptr;
    leaf_ = p && !p->composite ? p->action.get() : nullptr;
    leafStart_ = p ? p->start : 0.0;
    leafDuration_ = p ? p->duration : 0.0;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < parts_.size()) {
        // The flag is cleared before the part is stopped, so a nested stop() finds nothing left to
        // stop. advanceParts also reads it to see that the part was stopped behind its back.
        setCurrentStarted(false);
        parts_[current_].action->stop();
    }
    CompositeAction::stop();
}

void Sequence::advanceTo(double time) {
    time = std::max(0.0, time);
    // The common step, kept small enough to inline: a plain running part that goes on.
    if (leaf_ && target_) {
        // With a part that starts at 1 and lasts 0.5, time 1.2 gives local 0.2. If less than
        // kTimeEpsilon remains, the part counts as over and advanceParts ends it.
        const double local = time - leafStart_;
        if (local + kTimeEpsilon < leafDuration_) {
            driveLeaf(*leaf_, local);
            return;
        }
    }
    advanceParts(time);
}

void Sequence::advanceParts(double time) {
    // The time is not used up by a part; the next one measures it from its own start, so what runs
    // past a boundary carries over. With three parts of 1 s, time 2.25 finishes the first two and
    // brings the third to 0.25, in one call. Parts without duration run through in the same way.
    while (current_ < parts_.size() && target_) {
        Part& p = parts_[current_];
        if (!currentStarted_) {
            p.action->startWithTarget(target_);
            setCurrentStarted(true);
        }
        const double local = time - p.start;
        if (local + kTimeEpsilon < p.duration) {
            if (p.composite) {
                drive(*p.action, p.composite, local);
            } else {
                driveLeaf(*p.action, local);
            }
            return;
        }
        // Uses kFinish and not local, because local may still be a hair short of the duration
        // here, such as 0.9999995 of 1, and the part must land on its end value.
        drive(*p.action, p.composite, kFinish);
        // A callback may have stopped (or removed) us; stop() then stopped this part already.
        if (!target_ || !currentStarted_) {
            return;
        }
        // Cleared before the part's stop for the same reason as in stop(): a stop() reached from
        // there must not stop the part twice.
        setCurrentStarted(false);
        p.action->stop();
        ++current_;
    }
}

// [SECTION] Spawn ------------------------------------------------------------------------------

std::shared_ptr<Spawn> Spawn::create(const Actions& actions) {
    auto spawn = std::make_shared<Spawn>();
    double longest = 0.0;
    // The parts run side by side, so the longest sets the duration: 1, 3 and 2 give 3. Null
    // entries are dropped and negative durations count as 0.
    for (const auto& a : actions) {
        if (!a) {
            continue;
        }
        const double d = std::max(0.0f, a->getDuration());
        spawn->parts_.push_back({a, asComposite(a), d, false});
        longest = std::max(longest, d);
    }
    spawn->duration_ = static_cast<float>(longest);
    return spawn;
}

std::shared_ptr<Action> Spawn::clone() const {
    Actions copies;
    copies.reserve(parts_.size());
    for (const auto& p : parts_) {
        copies.push_back(cloneFinite(p.action));
    }
    return create(copies);
}

void Spawn::startWithTarget(Node* target) {
    stop();
    CompositeAction::startWithTarget(target);
    // All parts start before one of them runs, so they read the same initial node state. Two
    // MoveBy parts still add up, because each takes the other's movement as drift.
    for (auto& p : parts_) {
        p.action->startWithTarget(target);
        p.running = true;
    }
}

void Spawn::stop() {
    for (auto& p : parts_) {
        if (p.running) {
            // Cleared first, so that a nested stop() passes over this part.
            p.running = false;
            p.action->stop();
        }
    }
    CompositeAction::stop();
}

void Spawn::advanceTo(double time) {
    time = std::max(0.0, time);
    for (auto& p : parts_) {
        // Checked per part, since a callback in an earlier part may have stopped the whole spawn,
        // and the remaining parts then have no node to work on.
        if (!target_) {
            return;
        }
        // A part that reached its end earlier was stopped then and must not be applied again.
        if (!p.running) {
            continue;
        }
        if (time + kTimeEpsilon < p.duration) {
            drive(*p.action, p.composite, time);
            continue;
        }
        drive(*p.action, p.composite, kFinish);
        // If the part's own callback stopped the spawn, stop() has already stopped this part and
        // cleared running.
        if (target_ && p.running) {
            p.running = false;
            p.action->stop();
        }
    }
}

// [SECTION] Repeat -----------------------------------------------------------------------------

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<FiniteTimeAction> action, unsigned times) {
    if (!action) {
        return nullptr;
    }
    auto rep = std::make_shared<Repeat>();
    // The duration and the container pointer are read here, before the move below leaves the local
    // pointer null.
    rep->innerDuration_ = std::max(0.0f, action->getDuration());
    rep->composite_ = asComposite(action);
    rep->inner_ = std::move(action);
    rep->times_ = times;
    // Three loops of 0.5 s last 1.5 s; zero times gives a repeat without duration, whose inner
    // action is not started.
    rep->duration_ = static_cast<float>(rep->innerDuration_ * times);
    return rep;
}

std::shared_ptr<Action> Repeat::clone() const {
    return create(cloneFinite(inner_), times_);
}

void Repeat::startWithTarget(Node* target) {
    stop();
    CompositeAction::startWithTarget(target);
    loop_ = 0;
    innerStarted_ = false;
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerStarted_ = true;
    }
}

void Repeat::stop() {
    // innerStarted_ pairs the inner action's starts and stops, so a stop between loops or a second
    // stop() does not reach it.
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    CompositeAction::stop();
}

void Repeat::advanceTo(double time) {
    time = std::max(0.0, time);
    while (loop_ < times_ && target_) {
        // The inner action is started anew for each loop, so a MoveBy goes on from where the
        // previous loop left the node.
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        // Multiplying by the loop count avoids the error that repeated subtraction would build up.
        // For 0.5 s loops, time 1.2 finishes loops 0 and 1 and leaves loop 2 at 0.2. An inner
        // action without duration runs its remaining loops in one call, bounded by times_.
        const double local = time - innerDuration_ * loop_;
        if (local + kTimeEpsilon < innerDuration_) {
            drive(*inner_, composite_, local);
            return;
        }
        drive(*inner_, composite_, kFinish);
        // The inner action's callback may have stopped this repeat, in which case stop() has
        // already dealt with the inner action.
        if (!target_ || !innerStarted_) {
            return;
        }
        innerStarted_ = false;
        inner_->stop();
        ++loop_;
    }
}

// [SECTION] RepeatForever ----------------------------------------------------------------------

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<FiniteTimeAction> action) {
    // Gives null for null, as the other wrapping factories do, so callers that may pass null have
    // to check the result.
    if (!action) {
        return nullptr;
    }
    auto rep = std::make_shared<RepeatForever>();
    rep->innerDuration_ = std::max(0.0f, action->getDuration());
    rep->composite_ = CompositeAction::asComposite(action);
    rep->inner_ = std::move(action);
    return rep;
}

std::shared_ptr<Action> RepeatForever::clone() const {
    return create(cloneFinite(inner_));
}

void RepeatForever::startWithTarget(Node* target) {
    // Comes before the fields are touched: while the manager holds the state, the actions' own
    // copy is out of date.
    reclaim();
    // A set target_ means that the inner action is running, so it is ended before the restart.
    if (target_) {
        inner_->stop();
    }
    Action::startWithTarget(target);
    local_ = 0.0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // The inner action has to be given its current state back before it is stopped.
    reclaim();
    if (target_) {
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    RepeatForever::stepAndCheckDone(dt);
}

// Carries the work of step as well, and returns false on every path because a repeat without end
// is not done until something stops it.
bool RepeatForever::stepAndCheckDone(float dt) {
    reclaim();
    if (!target_) {
        return false;
    }
    // Kept to compare with target_ after callbacks: a difference shows that the repeat was stopped
    // or put on another node, and this step must then leave it alone.
    Node* const target = target_;
    if (innerDuration_ <= kTimeEpsilon) {
        // Looping an action of no duration within one step would never end.
        CompositeAction::drive(*inner_, composite_, CompositeAction::kFinish);
        if (target_ == target) {
            inner_->stop();
            inner_->startWithTarget(target);
        }
        return false;
    }
    local_ += dt;
    // Finishes as many loops as the step covers. With a 1 s loop at 0.9, a dt of 0.3 makes 1.2:
    // the loop ends, 0.2 stays in local_, and the restarted inner action is driven to 0.2 below.
    // The tolerance may leave local_ slightly negative, which the drive clamps to 0.
    while (local_ + kTimeEpsilon >= innerDuration_) {
        CompositeAction::drive(*inner_, composite_, CompositeAction::kFinish);
        if (target_ != target) {
            return false;
        }
        inner_->stop();
        local_ -= innerDuration_;
        inner_->startWithTarget(target);
    }
    CompositeAction::drive(*inner_, composite_, local_);
    return false;
}

// The shapes whose every step the manager can take without a call into the actions: no part
// runs code of the game's or reads more than the node's plane position.
bool RepeatForever::canStepFlat() const {
    // Being a Sequence here is what allows the static cast below and those in copyToFlat and
    // copyFromFlat; both rely on this check having passed. A loop too short to advance is refused
    // because it takes one pass per step instead.
    if (!target_ || innerDuration_ <= kTimeEpsilon ||
        inner_->getKind() != FiniteTimeAction::Kind::Sequence) {
        return false;
    }
    const auto& parts = static_cast<const Sequence&>(*inner_).parts_;
    // FlatRepeatParts keeps the part index and count in 16 bits.
    if (parts.empty() || parts.size() > UINT16_MAX) {
        return false;
    }
    return std::all_of(parts.begin(), parts.end(), [](const auto& p) {
        const FiniteTimeAction& a = *p.action;
        if (a.getKind() == FiniteTimeAction::Kind::Delay) {
            return true;
        }
        // The kind is not enough: MoveTo shares Kind::Move, but its end is a goal and not start
        // plus delta_. Moves in 3D are refused since the held path carries x and y alone.
        return typeid(a) == typeid(MoveBy) && !static_cast<const MoveBy&>(a).is3D_;
    });
}

void RepeatForever::copyToFlat(const FlatRepeat& flat, FlatRepeatParts& parts,
                               ActionManager& holder) {
    // Brings the actions up to date first, in case the state is already held; the lines below read
    // from them.
    reclaim();
    const auto& seq = static_cast<const Sequence&>(*inner_);
    parts.reset(innerDuration_, seq.parts_.size());
    for (const auto& p : seq.parts_) {
        const FiniteTimeAction& a = *p.action;
        // canStepFlat lets no other type with this kind through, so the cast to MoveBy holds.
        const bool moving = a.getKind() == FiniteTimeAction::Kind::Move;
        const Vec3 delta = moving ? static_cast<const MoveBy&>(a).delta_ : Vec3{};
        parts.add(p.start, p.duration, a.getDuration(), delta.x, delta.y, moving);
    }
    // Comes before the lines below, which read the running part and its moving flag from the held
    // state.
    parts.setPart(flat, static_cast<std::uint16_t>(seq.current_), seq.currentStarted_);
    flat.clock.local = local_;
    if (flat.clock.moving) {
        const auto& move = static_cast<const MoveBy&>(*seq.parts_[parts.part].action);
        // Hands over the path as it stands, so a move caught halfway goes on with its own start
        // and end instead of beginning again from the node's present place.
        parts.setPath(flat, move.start_.x, move.start_.y, move.end_.x, move.end_.y);
        flat.path.previousX = move.previous_.x;
        flat.path.previousY = move.previous_.y;
    }
    // Set last, once the copy is complete: from here on the manager's state is the current one.
    holder_ = &holder;
}

// The parts ran on the held state alone: each gets the node if it is the running one.
void RepeatForever::copyFromFlat(const FlatRepeat& flat, const FlatRepeatParts& parts) {
    holder_ = nullptr;
    local_ = flat.clock.local;
    auto& seq = static_cast<Sequence&>(*inner_);
    for (std::size_t i = 0; i < seq.parts_.size(); ++i) {
        // A part that passed canStepFlat is a DelayTime or a MoveBy, and both are intervals.
        auto& part = static_cast<ActionInterval&>(*seq.parts_[i].action);
        if (i == parts.part && parts.partStarted) {
            // A part already bound to the node is left as it is, because starting it would reset
            // its progress. The qualified start binds the part without MoveBy's override, which
            // would take a new path from the node; the true path is written back below.
            if (part.getTarget() != target_) {
                part.ActionInterval::startWithTarget(target_);
            }
        } else if (part.getTarget()) {
            // Parts that are no longer running let go of the node, as they would have if the
            // sequence had ended them itself.
            part.Action::stop();
        }
    }
    seq.current_ = parts.part;
    // Follows the write to current_, which it reads to refresh the sequence's leaf cache.
    seq.setCurrentStarted(parts.partStarted);
    if (parts.partStarted && flat.clock.moving) {
        auto& move = static_cast<MoveBy&>(*seq.parts_[parts.part].action);
        // z takes no part in a plane move.
        move.start_ = {flat.path.startX, flat.path.startY, move.start_.z};
        // The end comes from its own fields, since start plus span could round to a slightly
        // different value.
        move.end_ = {parts.endX, parts.endY, move.end_.z};
        move.previous_ = {flat.path.previousX, flat.path.previousY, move.previous_.z};
    }
}

// [SECTION] Speed ------------------------------------------------------------------------------

std::shared_ptr<Speed> Speed::create(std::shared_ptr<Action> action, float speed) {
    if (!action) {
        return nullptr;
    }
    auto s = std::make_shared<Speed>();
    s->inner_ = std::move(action);
    s->speed_ = speed;
    return s;
}

std::shared_ptr<Action> Speed::clone() const {
    return create(inner_->clone(), speed_);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    // An inner action without a node has already been stopped, or was not started, and must not be
    // stopped again.
    if (inner_->getTarget()) {
        inner_->stop();
    }
    Action::stop();
}

bool Speed::isDone() const {
    return inner_->isDone();
}

void Speed::step(float dt) {
    // Scales the time and not the progress, so this also works for an inner action without a
    // duration. At speed 2 a dt of 0.1 counts as 0.2; at speed 0 the inner action stands still.
    inner_->step(dt * speed_);
}

// [SECTION] TargetedAction ---------------------------------------------------------------------

std::shared_ptr<TargetedAction> TargetedAction::create(std::shared_ptr<Node> target,
                                                       std::shared_ptr<FiniteTimeAction> action) {
    if (!target || !action) {
        return nullptr;
    }
    auto ta = std::make_shared<TargetedAction>();
    ta->duration_ = action->getDuration();
    ta->composite_ = asComposite(action);
    // The shared pointer keeps the other node alive as long as this action exists. A clone works
    // on the same node, with its own copy of the inner action.
    ta->other_ = std::move(target);
    ta->inner_ = std::move(action);
    return ta;
}

std::shared_ptr<Action> TargetedAction::clone() const {
    return create(other_, cloneFinite(inner_));
}

void TargetedAction::startWithTarget(Node* target) {
    stop();
    CompositeAction::startWithTarget(target);
    // The inner action runs on the stored node; the node passed in only serves as this action's
    // own target.
    inner_->startWithTarget(other_.get());
    innerStarted_ = true;
}

void TargetedAction::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    CompositeAction::stop();
}

void TargetedAction::advanceTo(double time) {
    // The flag guards against driving the inner action after a stop. Reaching the end does not
    // clear it, so the inner action stays bound to its node until stop().
    if (innerStarted_) {
        drive(*inner_, composite_, std::max(0.0, time));
    }
}

// [SECTION] DelayTime --------------------------------------------------------------------------

std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    auto d = std::make_shared<DelayTime>();
    // The kind lets updateLeaf skip the call, as there is nothing to apply, and lets a repeat with
    // delays be held by the manager.
    d->kind_ = Kind::Delay;
    d->duration_ = duration;
    return d;
}

std::shared_ptr<Action> DelayTime::clone() const {
    return create(duration_);
}

// [SECTION] MoveBy / MoveTo --------------------------------------------------------------------

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    auto m = std::make_shared<MoveBy>();
    m->kind_ = Kind::Move;
    m->duration_ = duration;
    // is3D_ is left alone here, so updates take the plane path and the node's z is not written.
    m->delta_ = {delta.x, delta.y, 0.0f};
    return m;
}

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec3 delta) {
    auto m = std::make_shared<MoveBy>();
    m->kind_ = Kind::Move;
    m->duration_ = duration;
    m->delta_ = delta;
    m->is3D_ = true;
    return m;
}

std::shared_ptr<Action> MoveBy::clone() const {
    return is3D_ ? create(duration_, delta_) : create(duration_, xy(delta_));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in create, so the same move can be started again, as repeats do,
    // from wherever the node is by then.
    start_ = target->getPosition3D();
    end_ = start_ + delta_;
    // Makes the first drift zero.
    previous_ = start_;
}

void MoveBy::update(float t) {
    if (!is3D_) {
        update2D(t);
        return;
    }
    // Exactly zero while nothing else moves the node, so the end stays exact.
    const Vec3 drift = target_->getPosition3D() - previous_;
    // Whatever else moved the node since the last update shifts the whole path, so both movements
    // survive: a push of 5 on x moves start and end by 5.
    start_ = start_ + drift;
    end_ = end_ + drift;
    const Vec3 p = lerp(start_, end_, t);
    previous_ = p;
    if (is3D_) {
        target_->setPosition3D(p);
    } else {
        target_->setPosition(p.x, p.y);
    }
}

// The plane case of update: the same sums on x and y; z is never applied to the node.
void MoveBy::update2D(float t) {
    // With start 0, end 10 and a last placement at 4, a node found at 7 has drifted by 3. The path
    // becomes 3 to 13, and progress 0.5 puts the node at 8.
    const Vec2 at = target_->getPosition();
    const float driftX = at.x - previous_.x;
    const float driftY = at.y - previous_.y;
    start_.x = start_.x + driftX;
    start_.y = start_.y + driftY;
    end_.x = end_.x + driftX;
    end_.y = end_.y + driftY;
    // As the vector sums: each operation rounded on its own (never fused into one).
    float x = end_.x;
    float y = end_.y;
    // At progress 1 the end itself is used, without a sum that could round away from it.
    // FlatPath::steadyStep does these same sums below 1, so a change here has to be made there
    // too, or held and unheld moves drift apart.
    if (t != 1.0f) {
        const float spanX = end_.x - start_.x;
        const float spanY = end_.y - start_.y;
        const float partX = spanX * t;
        const float partY = spanY * t;
        x = start_.x + partX;
        y = start_.y + partY;
    }
    previous_.x = x;
    previous_.y = y;
    target_->setPosition(x, y);
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 end) {
    auto m = std::make_shared<MoveTo>();
    // Shares MoveBy's kind because it shares its update; only the way the end is found differs.
    m->kind_ = Kind::Move;
    m->duration_ = duration;
    m->goal_ = {end.x, end.y, 0.0f};
    return m;
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec3 end) {
    auto m = std::make_shared<MoveTo>();
    m->kind_ = Kind::Move;
    m->duration_ = duration;
    m->goal_ = end;
    m->is3D_ = true;
    return m;
}

std::shared_ptr<Action> MoveTo::clone() const {
    return is3D_ ? create(duration_, goal_) : create(duration_, xy(goal_));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition3D();
    // A plane move keeps the node's own z as the end. Since update shifts the end along with
    // drift, a node pushed by something else on the way lands at the goal plus that push.
    end_ = is3D_ ? goal_ : Vec3{goal_.x, goal_.y, start_.z};
    previous_ = start_;
}

// [SECTION] ScaleBy / ScaleTo ------------------------------------------------------------------

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
    // A single factor is used for both axes.
    return create(duration, factor, factor);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    auto s = std::make_shared<ScaleBy>();
    s->kind_ = Kind::Scale;
    s->duration_ = duration;
    s->given_ = {factorX, factorY};
    return s;
}

std::shared_ptr<Action> ScaleBy::clone() const {
    return create(duration_, given_.x, given_.y);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
    // The factor applies to the scale found at the start: 2 with a factor of 1.5 ends at 3.
    // Repeating the action therefore multiplies again.
    end_ = {start_.x * given_.x, start_.y * given_.y};
}

void ScaleBy::update(float t) {
    const Vec2 s = lerp(start_, end_, t);
    // Writes the scale outright, without the drift handling of moves, so a scale set elsewhere
    // during the action is overwritten.
    target_->setScale(s.x, s.y);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto s = std::make_shared<ScaleTo>();
    s->kind_ = Kind::Scale;
    s->duration_ = duration;
    s->given_ = {scaleX, scaleY};
    return s;
}

std::shared_ptr<Action> ScaleTo::clone() const {
    return create(duration_, given_.x, given_.y);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
    // The given values are the end as they stand, whatever the scale was at the start.
    end_ = given_;
}

// [SECTION] RotateBy / RotateTo ----------------------------------------------------------------

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    auto r = std::make_shared<RotateBy>();
    r->kind_ = Kind::Rotate;
    r->duration_ = duration;
    // A plain angle is a turn about z, kept in the same vector as the 3D angles so that both forms
    // share their start.
    r->given_ = {0.0f, 0.0f, degrees};
    return r;
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, Vec3 degrees) {
    auto r = std::make_shared<RotateBy>();
    r->kind_ = Kind::Rotate;
    r->duration_ = duration;
    r->given_ = degrees;
    r->is3D_ = true;
    return r;
}

std::shared_ptr<Action> RotateBy::clone() const {
    return is3D_ ? create(duration_, given_) : create(duration_, given_.z);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
    end_ = start_ + given_;
}

void RotateBy::update(float t) {
    // The plane form writes the z angle alone and leaves the other two axes to whoever sets them.
    if (is3D_) {
        target_->setRotation3D(lerp(start_, end_, t));
    } else {
        target_->setRotation(lerp<float>(start_.z, end_.z, t));
    }
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    auto r = std::make_shared<RotateTo>();
    r->kind_ = Kind::Rotate;
    r->duration_ = duration;
    r->given_ = {0.0f, 0.0f, degrees};
    return r;
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, Vec3 degrees) {
    auto r = std::make_shared<RotateTo>();
    r->kind_ = Kind::Rotate;
    r->duration_ = duration;
    r->given_ = degrees;
    r->is3D_ = true;
    return r;
}

std::shared_ptr<Action> RotateTo::clone() const {
    return is3D_ ? create(duration_, given_) : create(duration_, given_.z);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
    // The angle runs straight from start to goal and is not shortened to the nearer way round:
    // from 350 to 10 it turns back through 340 degrees. The plane form keeps the x and y angles it
    // found.
    end_ = is3D_ ? given_ : Vec3{start_.x, start_.y, given_.z};
}

// [SECTION] FadeTo / FadeIn / FadeOut ----------------------------------------------------------

std::shared_ptr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    auto f = std::make_shared<FadeTo>();
    f->kind_ = Kind::Fade;
    f->duration_ = duration;
    f->end_ = opacity;
    return f;
}

std::shared_ptr<Action> FadeTo::clone() const {
    // end_ is a float for the interpolation but holds a whole value from 0 to 255, so the way back
    // to a byte loses nothing.
    return create(duration_, toByte(end_));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only the start is read; the end was fixed by the factory, which is how FadeIn and FadeOut
    // reuse this class.
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // From opacity 100 to 255, progress 0.5 gives 177.5, which is set as 178.
    target_->setOpacity(toByte(lerp<float>(start_, end_, t)));
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) {
    auto f = std::make_shared<FadeIn>();
    f->kind_ = Kind::Fade;
    f->duration_ = duration;
    // The fade begins at the node's opacity at the start, not at 0, so a node that is already
    // opaque shows no change.
    f->end_ = 255.0f;
    return f;
}

// Overridden so that the copy is a FadeIn and not a plain FadeTo.
std::shared_ptr<Action> FadeIn::clone() const {
    return create(duration_);
}

std::shared_ptr<FadeOut> FadeOut::create(float duration) {
    auto f = std::make_shared<FadeOut>();
    f->kind_ = Kind::Fade;
    f->duration_ = duration;
    f->end_ = 0.0f;
    return f;
}

std::shared_ptr<Action> FadeOut::clone() const {
    return create(duration_);
}

// [SECTION] TintTo / TintBy --------------------------------------------------------------------

std::shared_ptr<TintTo> TintTo::create(float duration, Color3B color) {
    auto tint = std::make_shared<TintTo>();
    tint->duration_ = duration;
    tint->goal_ = color;
    return tint;
}

std::shared_ptr<TintTo> TintTo::create(float duration, std::uint8_t r, std::uint8_t g,
                                       std::uint8_t b) {
    return create(duration, Color3B{r, g, b});
}

std::shared_ptr<Action> TintTo::clone() const {
    return create(duration_, goal_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    // The channels are interpolated apart, each from its starting value, and clamped so that an
    // overshooting ease cannot wrap a colour.
    target_->setColor({toByte(lerp<float>(start_.r, goal_.r, t)),
                       toByte(lerp<float>(start_.g, goal_.g, t)),
                       toByte(lerp<float>(start_.b, goal_.b, t))});
}

std::shared_ptr<TintBy> TintBy::create(float duration, int dr, int dg, int db) {
    auto tint = std::make_shared<TintBy>();
    tint->duration_ = duration;
    tint->delta_[0] = dr;
    tint->delta_[1] = dg;
    tint->delta_[2] = db;
    return tint;
}

std::shared_ptr<Action> TintBy::clone() const {
    return create(duration_, delta_[0], delta_[1], delta_[2]);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Color3B c = target->getColor();
    const std::uint8_t channels[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        start_[i] = channels[i];
        // The end is clamped and not the steps, so the tint spreads over the whole duration: 200
        // plus 100 aims at 255 and passes 228 halfway. The sum is done in int, so negative deltas
        // work as well.
        end_[i] = static_cast<float>(std::clamp(channels[i] + delta_[i], 0, 255));
    }
}

void TintBy::update(float t) {
    target_->setColor({toByte(lerp<float>(start_[0], end_[0], t)),
                       toByte(lerp<float>(start_[1], end_[1], t)),
                       toByte(lerp<float>(start_[2], end_[2], t))});
}

// [SECTION] JumpBy / JumpTo --------------------------------------------------------------------

std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    auto j = std::make_shared<JumpBy>();
    j->duration_ = duration;
    j->given_ = delta;
    j->height_ = height;
    j->jumps_ = jumps;
    return j;
}

std::shared_ptr<Action> JumpBy::clone() const {
    return create(duration_, given_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = given_;
    previous_ = start_;
}

void JumpBy::update(float t) {
    // Takes up movement made by others since the last update, so a jump can be combined with a
    // move.
    start_ += target_->getPosition() - previous_;
    if (t == 1.0f) {
        previous_ = start_ + delta_;
        target_->setPosition(previous_);
        return;
    }
    // Each hop is a parabola over its share of the way, 0 at both ends and height at its middle.
    const float hops = t * static_cast<float>(std::max(0, jumps_));
    // With 2 jumps and a height of 40, progress 0.25 gives hops 0.5 and frac 0.5, so 40 * 4 * 0.25
    // = 40, the top of the first hop. The rise of delta_.y comes on top. Zero or negative jumps
    // leave a straight line.
    const float frac = hops - std::floor(hops);
    const float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
    previous_ = {start_.x + delta_.x * t, start_.y + y};
    target_->setPosition(previous_);
}

std::shared_ptr<JumpTo> JumpTo::create(float duration, Vec2 end, float height, int jumps) {
    auto j = std::make_shared<JumpTo>();
    j->duration_ = duration;
    j->given_ = end;
    j->height_ = height;
    j->jumps_ = jumps;
    return j;
}

std::shared_ptr<Action> JumpTo::clone() const {
    return create(duration_, given_, height_, jumps_);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // given_ holds a place here and not a distance, so the distance is worked out once the start
    // is known; the update is then the same as for JumpBy.
    delta_ = given_ - start_;
    previous_ = start_;
}

// [SECTION] BezierBy / BezierTo ----------------------------------------------------------------

std::shared_ptr<BezierBy> BezierBy::create(float duration, Vec2 control1, Vec2 control2, Vec2 end) {
    auto b = std::make_shared<BezierBy>();
    b->duration_ = duration;
    b->given_[0] = control1;
    b->given_[1] = control2;
    b->given_[2] = end;
    return b;
}

std::shared_ptr<Action> BezierBy::clone() const {
    return create(duration_, given_[0], given_[1], given_[2]);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Vec2 start = target->getPosition();
    points_[0] = start;
    for (int i = 0; i < 3; ++i) {
        // The control points and the end are offsets from the starting place, turned into absolute
        // points with the start itself in slot 0.
        points_[i + 1] = start + given_[i];
    }
    previous_ = start;
}

void BezierBy::update(float t) {
    const Vec2 drift = target_->getPosition() - previous_;
    // Moving all four points shifts the curve without changing its shape.
    for (auto& p : points_) {
        p += drift;
    }
    if (t == 1.0f) {
        previous_ = points_[3];
        target_->setPosition(previous_);
        return;
    }
    const float u = 1.0f - t;
    // The cubic Bezier weights, which add up to 1: at progress 0.5 they are 0.125, 0.375, 0.375
    // and 0.125.
    const float w0 = u * u * u;
    const float w1 = 3.0f * u * u * t;
    const float w2 = 3.0f * u * t * t;
    const float w3 = t * t * t;
    previous_ = points_[0] * w0 + points_[1] * w1 + points_[2] * w2 + points_[3] * w3;
    target_->setPosition(previous_);
}

std::shared_ptr<BezierTo> BezierTo::create(float duration, Vec2 control1, Vec2 control2, Vec2 end) {
    auto b = std::make_shared<BezierTo>();
    b->duration_ = duration;
    b->given_[0] = control1;
    b->given_[1] = control2;
    b->given_[2] = end;
    return b;
}

std::shared_ptr<Action> BezierTo::clone() const {
    return create(duration_, given_[0], given_[1], given_[2]);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    points_[0] = target->getPosition();
    for (int i = 0; i < 3; ++i) {
        // The given points are absolute places, so a different start changes the curve's shape
        // while its end stays put.
        points_[i + 1] = given_[i];
    }
    previous_ = points_[0];
}

// [SECTION] ProgressTo / ProgressFromTo --------------------------------------------------------

std::shared_ptr<ProgressTo> ProgressTo::create(float duration, float percent) {
    auto p = std::make_shared<ProgressTo>();
    p->duration_ = duration;
    p->to_ = percent;
    return p;
}

std::shared_ptr<Action> ProgressTo::clone() const {
    return create(duration_, to_);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A node that is not a PercentageTarget leaves bar_ null. The action then changes nothing but
    // still takes its full duration. The pointer is looked up again at each start, since the node
    // may differ.
    bar_ = dynamic_cast<PercentageTarget*>(target);
    from_ = bar_ ? bar_->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    if (bar_) {
        bar_->setPercentage(lerp<float>(from_, to_, t));
    }
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float duration, float from, float to) {
    auto p = std::make_shared<ProgressFromTo>();
    p->duration_ = duration;
    p->givenFrom_ = from;
    p->to_ = to;
    return p;
}

std::shared_ptr<Action> ProgressFromTo::clone() const {
    return create(duration_, givenFrom_, to_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // Has to follow the base's start, which sets from_ to the bar's present percentage.
    from_ = givenFrom_;
}

// [SECTION] ActionFloat ------------------------------------------------------------------------

std::shared_ptr<ActionFloat> ActionFloat::create(float duration, float from, float to,
                                                 Callback fn) {
    auto a = std::make_shared<ActionFloat>();
    a->duration_ = duration;
    a->from_ = from;
    a->to_ = to;
    a->fn_ = std::move(fn);
    return a;
}

std::shared_ptr<Action> ActionFloat::clone() const {
    // The clone gets its own copy of the callback, but whatever that callback refers to is shared
    // by both.
    return create(duration_, from_, to_, fn_);
}

void ActionFloat::update(float t) {
    if (fn_) {
        // The last call gets to_ exactly, because progress 1 skips the interpolation.
        fn_(lerp<float>(from_, to_, t));
    }
}

// [SECTION] instants ---------------------------------------------------------------------------

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto c = std::make_shared<CallFunc>();
    c->fn_ = std::move(fn);
    return c;
}

std::shared_ptr<Action> CallFunc::clone() const {
    return create(fn_);
}

void CallFunc::update(float) {
    if (fn_) {
        // The callback may stop or remove the very actions that are running it, which is why the
        // containers check their state again after finishing a part.
        fn_();
    }
}

std::shared_ptr<Show> Show::create() {
    return std::make_shared<Show>();
}

std::shared_ptr<Action> Show::clone() const {
    return create();
}

void Show::update(float) {
    target_->setVisible(true);
}

std::shared_ptr<Hide> Hide::create() {
    return std::make_shared<Hide>();
}

std::shared_ptr<Action> Hide::clone() const {
    return create();
}

void Hide::update(float) {
    target_->setVisible(false);
}

std::shared_ptr<ToggleVisibility> ToggleVisibility::create() {
    return std::make_shared<ToggleVisibility>();
}

std::shared_ptr<Action> ToggleVisibility::clone() const {
    return create();
}

void ToggleVisibility::update(float) {
    // A second call would flip the node back, so this relies on being applied once per start.
    // Sequence and Spawn take a part without duration straight to its end and then stop it.
    target_->setVisible(!target_->isVisible());
}

std::shared_ptr<Place> Place::create(Vec2 p) {
    auto a = std::make_shared<Place>();
    a->position_ = p;
    return a;
}

std::shared_ptr<Action> Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    target_->setPosition(position_);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    auto a = std::make_shared<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}

std::shared_ptr<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    // The removal's cleanup stops this action (clearing target_), so work from a copy; the
    // action manager keeps the node alive until its step returns.
    Node* node = target_;
    // Stays the last statement, since the action may have lost its node by the time the call
    // returns.
    node->removeFromParent(cleanup_);
}

// [SECTION] eases ------------------------------------------------------------------------------

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action is bound to the node but its own clock is not stepped; it moves solely by
    // the progress passed to it in update.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends bypass the curve. Some curves miss them slightly, such as the elastic ones by up to
    // about 0.001, and the inner updates compare progress with exactly 1 to land on their end
    // values.
    inner_->update(t == 0.0f || t == 1.0f ? t : ease(t));
}

namespace {
constexpr float kBackOvershoot = 1.70158f;
// The in-out back curve pulls back by as much over each half as the plain one over its whole.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
} // namespace

float EaseIn::ease(float t) const {
    // With param_ 2, progress 0.5 becomes 0.25; an exponent above 1 starts slowly.
    return std::pow(t, param_);
}

float EaseOut::ease(float t) const {
    // The inverse power of EaseIn: with param_ 2, progress 0.5 becomes about 0.707. param_ must
    // not be 0.
    return std::pow(t, 1.0f / param_);
}

float EaseInOut::ease(float t) const {
    // Doubling splits the way into two halves that mirror each other: with param_ 2, progress 0.25
    // gives 0.125 and 0.75 gives 0.875.
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * std::pow(t, param_);
    }
    return 1.0f - 0.5f * std::pow(2.0f - t, param_);
}

float EaseSineIn::ease(float t) const {
    // A quarter of a cosine wave: slow at first, about 0.293 at the middle.
    return 1.0f - std::cos(t * kPi / 2.0f);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2.0f);
}

float EaseSineInOut::ease(float t) const {
    // Half a cosine wave, flat at both ends and 0.5 at the middle.
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float EaseCubicActionIn::ease(float t) const {
    return t * t * t;
}

float EaseCubicActionOut::ease(float t) const {
    // The shift to -1..0 turns the cubic round, so it starts fast and settles: progress 0.5 gives
    // 1 - 0.125 = 0.875.
    t -= 1.0f;
    return t * t * t + 1.0f;
}

float EaseCubicActionInOut::ease(float t) const {
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * t * t * t;
    }
    // Brings the second half to -1..0: progress 0.75 is doubled to 1.5, becomes -0.5 and gives
    // 0.9375.
    t -= 2.0f;
    return 0.5f * (t * t * t + 2.0f);
}

float EaseBackIn::ease(float t) const {
    const float s = kBackOvershoot;
    // Dips to about -0.1 near progress 0.42 before it rises, so the inner action first moves
    // backwards. Negative progress is intended for plain intervals; containers clamp it to their
    // start.
    return t * t * ((s + 1.0f) * t - s);
}

float EaseBackOut::ease(float t) const {
    const float s = kBackOvershoot;
    t -= 1.0f;
    // EaseBackIn turned round: it passes the end, to about 1.1 near progress 0.58, and comes back
    // to 1.
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float EaseBackInOut::ease(float t) const {
    const float s = kBackInOutOvershoot;
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * (t * t * ((s + 1.0f) * t - s));
    }
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

float EaseElasticIn::ease(float t) const {
    const float period = param_;
    // A quarter period of shift puts the sine at -1 when the shifted progress is 0, so the curve
    // arrives at 1. param_ is the length of one swing and must not be 0, as it divides.
    const float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}

float EaseElasticOut::ease(float t) const {
    const float period = param_;
    const float s = period / 4.0f;
    // At progress 0 the sine is -1 and cancels the added 1; after that the swings about 1 die away
    // by the power of two.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float EaseElasticInOut::ease(float t) const {
    const float period = param_;
    const float s = period / 4.0f;
    // Maps progress to -1..1 so that a growing and a dying swing meet in the middle, where both
    // formulas give 0.5.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) {
        return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
    }
    return 0.5f * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

} // namespace engine
