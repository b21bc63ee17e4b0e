#pragma once

// The concrete actions. Every one is made by a `create()` factory and copied by `clone()`.
//
// [SECTION] PercentageTarget: what the progress actions drive.
// [SECTION] CompositeAction: containers that drive inner actions by local time.
// [SECTION] Containers: Sequence, Spawn, Repeat, RepeatForever, Speed, TargetedAction.
// [SECTION] Intervals: DelayTime, Move, Scale, Rotate, Fade, Tint, Jump, Bezier, Progress, float.
// [SECTION] Instants: CallFunc, Show, Hide, ToggleVisibility, Place, RemoveSelf.
// [SECTION] Eases.

#include "engine/Action.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// [SECTION] PercentageTarget ------------------------------------------------------------------

/// A node with a percentage (radial progress, loading bar) that ProgressTo/ProgressFromTo drive.
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    /// The shown percentage, 0..100.
    virtual float getPercentage() const = 0;
    /// Shows a percentage.
    virtual void setPercentage(float percent) = 0;
};

// [SECTION] CompositeAction --------------------------------------------------------------------

/// An interval action that drives inner actions by its local time, kept in double so that
/// boundaries between inner actions fall exactly where their durations add up.
class CompositeAction : public ActionInterval {
public:
    void step(float dt) final;
    bool stepAndCheckDone(float dt) final;
    /// Drives the inner actions to t of the duration (1 finishes them all).
    void update(float t) override;

protected:
    // Loops its inner action by local time too, though it never ends itself.
    friend class RepeatForever;

    /// A local time beyond every end: finishes everything still running.
    static constexpr double kFinish = 1e300;
    /// Brings the inner actions to local time seconds (never backwards past a finished one).
    virtual void advanceTo(double time) = 0;
    /// Brings one started inner action to its local time.
    static void drive(FiniteTimeAction& child, CompositeAction* composite, double time);
    /// The composite view of an inner action, or null for a plain one (cast once, not per step).
    static CompositeAction* asComposite(const std::shared_ptr<FiniteTimeAction>& action);
};

// [SECTION] Containers -------------------------------------------------------------------------

/// Runs actions one after another; time left over when one ends goes on into the next.
class Sequence final : public CompositeAction {
public:
    using Actions = std::vector<std::shared_ptr<FiniteTimeAction>>;
    /// A sequence of the given actions (nulls are skipped).
    static std::shared_ptr<Sequence> create(const Actions& actions);
    /// A sequence of the given actions (nulls are skipped).
    template <class... Ts>
    static std::shared_ptr<Sequence> create(const std::shared_ptr<Ts>&... a) {
        return create(Actions{a...});
    }
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    void advanceTo(double time) override;

private:
    // Calls advanceTo directly (the class is final, so the call needs no vtable).
    friend class CompositeAction;
    // Copies the running part's state out and back.
    friend class RepeatForever;

    /// advanceTo from a time at or after 0, part by part.
    void advanceParts(double time);

    struct Part {
        std::shared_ptr<FiniteTimeAction> action;
        CompositeAction* composite = nullptr;
        double start = 0.0;
        double duration = 0.0;
    };
    /// Sets whether the current part runs, and the copy of it the common step reads.
    void setCurrentStarted(bool started);

    std::vector<Part> parts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    // The current part while it runs and is a plain action (else null), with its times: the
    // common step reads them here rather than through the list.
    FiniteTimeAction* leaf_ = nullptr;
    double leafStart_ = 0.0;
    double leafDuration_ = 0.0;
};

/// Runs actions together; its duration is the longest of theirs.
class Spawn final : public CompositeAction {
public:
    using Actions = std::vector<std::shared_ptr<FiniteTimeAction>>;
    /// A spawn of the given actions (nulls are skipped).
    static std::shared_ptr<Spawn> create(const Actions& actions);
    /// A spawn of the given actions (nulls are skipped).
    template <class... Ts> static std::shared_ptr<Spawn> create(const std::shared_ptr<Ts>&... a) {
        return create(Actions{a...});
    }
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    void advanceTo(double time) override;

private:
    struct Part {
        std::shared_ptr<FiniteTimeAction> action;
        CompositeAction* composite = nullptr;
        double duration = 0.0;
        bool running = false;
    };
    std::vector<Part> parts_;
};

/// Runs an action times times in a row, restarting it (By-actions add up).
class Repeat final : public CompositeAction {
public:
    /// Repeats action times times; null for a null action.
    static std::shared_ptr<Repeat> create(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    unsigned getTimes() const { return times_; }

protected:
    void advanceTo(double time) override;

private:
    std::shared_ptr<FiniteTimeAction> inner_;
    CompositeAction* composite_ = nullptr;
    double innerDuration_ = 0.0;
    unsigned times_ = 0;
    unsigned loop_ = 0;
    bool innerStarted_ = false;
};

/// Runs an action over and over until stopped, carrying leftover time into the next loop. An
/// inner action of no duration runs once per step.
class RepeatForever final : public Action {
public:
    /// Repeats action until stopped; null for a null action.
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<FiniteTimeAction> action);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    bool stepAndCheckDone(float dt) override;
    /// Engine-internal: whether the manager can hold the state (a running repeat of some
    /// duration over a sequence of plane moves and delays).
    bool canStepFlat() const;
    /// Engine-internal: copies the state out for the manager to hold from now on.
    void copyToFlat(const FlatRepeat& flat, FlatRepeatParts& parts, ActionManager& holder);
    /// Engine-internal: takes back the state the manager held, as stepped since.
    void copyFromFlat(const FlatRepeat& flat, const FlatRepeatParts& parts);

private:
    /// Takes the state back from a manager that holds it.
    void reclaim() {
        if (holder_) {
            holder_->releaseFlat(*this);
        }
    }

    std::shared_ptr<FiniteTimeAction> inner_;
    CompositeAction* composite_ = nullptr;
    double innerDuration_ = 0.0;
    double local_ = 0.0;
    // The manager holding the state, or null.
    ActionManager* holder_ = nullptr;
    friend class ActionManager;
};

/// Runs an action at a changed rate (2: twice as fast).
class Speed final : public Action {
public:
    /// Runs action at speed times its rate; null for a null action.
    static std::shared_ptr<Speed> create(std::shared_ptr<Action> action, float speed);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;
    float getSpeed() const { return speed_; }
    /// Changes the rate from the next step on.
    void setSpeed(float speed) { speed_ = speed; }

private:
    std::shared_ptr<Action> inner_;
    float speed_ = 1.0f;
};

/// Runs an action on another node, timed as a part of whatever runs it.
class TargetedAction final : public CompositeAction {
public:
    /// Runs action on target; null for a null node or action.
    static std::shared_ptr<TargetedAction> create(std::shared_ptr<Node> target,
                                                  std::shared_ptr<FiniteTimeAction> action);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    void advanceTo(double time) override;

private:
    std::shared_ptr<Node> other_;
    std::shared_ptr<FiniteTimeAction> inner_;
    CompositeAction* composite_ = nullptr;
    bool innerStarted_ = false;
};

// [SECTION] Intervals --------------------------------------------------------------------------

/// Waits.
class DelayTime final : public ActionInterval {
public:
    /// Waits duration seconds.
    static std::shared_ptr<DelayTime> create(float duration);
    std::shared_ptr<Action> clone() const override;
    void update(float) override {}
};

/// Moves by a delta from wherever the node is when the action starts. The position actions
/// (move, jump, Bezier) stack: a move made meanwhile by another action or by the game shifts
/// the rest of the path, so actions running together add up.
class MoveBy : public ActionInterval {
public:
    /// Moves by delta in the plane.
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    /// Moves by delta in 3D.
    static std::shared_ptr<MoveBy> create(float duration, Vec3 delta);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Copies the plane state out and back.
    friend class RepeatForever;

    void update2D(float t);

    Vec3 delta_;
    Vec3 start_;
    Vec3 end_;
    Vec3 previous_;
    bool is3D_ = false;
};

/// Moves to a point.
class MoveTo final : public MoveBy {
public:
    /// Moves to end in the plane (z is kept).
    static std::shared_ptr<MoveTo> create(float duration, Vec2 end);
    /// Moves to end in 3D.
    static std::shared_ptr<MoveTo> create(float duration, Vec3 end);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;

private:
    Vec3 goal_;
};

/// Multiplies the scale from its value when the action starts.
class ScaleBy : public ActionInterval {
public:
    /// Multiplies both scales by factor.
    static std::shared_ptr<ScaleBy> create(float duration, float factor);
    /// Multiplies the x and y scales by their factors.
    static std::shared_ptr<ScaleBy> create(float duration, float factorX, float factorY);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 given_;
    Vec2 start_;
    Vec2 end_;
};

/// Scales to a value.
class ScaleTo final : public ScaleBy {
public:
    /// Scales both axes to scale.
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    /// Scales the x and y axes to their values.
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
};

/// Turns by an angle in degrees (clockwise), or by an Euler triple per axis.
class RotateBy : public ActionInterval {
public:
    /// Turns by degrees in the plane.
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    /// Turns by an Euler triple (degrees per axis).
    static std::shared_ptr<RotateBy> create(float duration, Vec3 degrees);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec3 given_;
    Vec3 start_;
    Vec3 end_;
    bool is3D_ = false;
};

/// Turns to an angle. Each axis goes the literal difference (extra turns are kept, no short way).
class RotateTo final : public RotateBy {
public:
    /// Turns to degrees in the plane.
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    /// Turns to an Euler triple.
    static std::shared_ptr<RotateTo> create(float duration, Vec3 degrees);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
};

/// Fades the node's own opacity to a value.
class FadeTo : public ActionInterval {
public:
    /// Fades to opacity (0..255).
    static std::shared_ptr<FadeTo> create(float duration, std::uint8_t opacity);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float start_ = 0.0f;
    float end_ = 0.0f;
};

/// Fades to full opacity.
class FadeIn final : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration);
    std::shared_ptr<Action> clone() const override;
};

/// Fades to zero opacity.
class FadeOut final : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    std::shared_ptr<Action> clone() const override;
};

/// Tints the node's own colour to a value.
class TintTo final : public ActionInterval {
public:
    /// Tints to color.
    static std::shared_ptr<TintTo> create(float duration, Color3B color);
    /// Tints to (r, g, b).
    static std::shared_ptr<TintTo> create(float duration, std::uint8_t r, std::uint8_t g,
                                          std::uint8_t b);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B goal_;
    Color3B start_;
};

/// Changes the node's own colour by a delta per channel (each channel stays within 0..255).
class TintBy final : public ActionInterval {
public:
    /// Tints by (dr, dg, db).
    static std::shared_ptr<TintBy> create(float duration, int dr, int dg, int db);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int delta_[3] = {0, 0, 0};
    float start_[3] = {0, 0, 0};
    float end_[3] = {0, 0, 0};
};

/// Hops along a straight line: jumps arcs of height over the way, ending at start + delta.
class JumpBy : public ActionInterval {
public:
    /// Jumps by delta with jumps hops of height points.
    static std::shared_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 given_;
    Vec2 start_;
    Vec2 delta_;
    Vec2 previous_;
    float height_ = 0.0f;
    int jumps_ = 1;
};

/// Hops to a point.
class JumpTo final : public JumpBy {
public:
    /// Jumps to end with jumps hops of height points.
    static std::shared_ptr<JumpTo> create(float duration, Vec2 end, float height, int jumps);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
};

/// Follows a cubic Bezier curve whose control points and end are relative to the start.
class BezierBy : public ActionInterval {
public:
    /// Follows start → (start + control1, start + control2) → start + end.
    static std::shared_ptr<BezierBy> create(float duration, Vec2 control1, Vec2 control2, Vec2 end);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 given_[3];
    Vec2 points_[4];
    Vec2 previous_;
};

/// Follows a cubic Bezier curve through absolute control points to an absolute end.
class BezierTo final : public BezierBy {
public:
    /// Follows start → (control1, control2) → end.
    static std::shared_ptr<BezierTo> create(float duration, Vec2 control1, Vec2 control2, Vec2 end);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
};

/// Moves a PercentageTarget's percentage from its current value to a value (other nodes: no-op).
class ProgressTo : public ActionInterval {
public:
    /// Goes to percent.
    static std::shared_ptr<ProgressTo> create(float duration, float percent);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    PercentageTarget* bar_ = nullptr;
    float from_ = 0.0f;
    float to_ = 0.0f;
};

/// Moves a PercentageTarget's percentage from one value to another.
class ProgressFromTo final : public ProgressTo {
public:
    /// Goes from percent from to percent to.
    static std::shared_ptr<ProgressFromTo> create(float duration, float from, float to);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;

private:
    float givenFrom_ = 0.0f;
};

/// Tweens a float from one value to another, handing each value to a callback.
class ActionFloat final : public ActionInterval {
public:
    using Callback = std::function<void(float)>;
    /// Tweens from → to over duration, calling fn with each value (the last call gets to).
    static std::shared_ptr<ActionFloat> create(float duration, float from, float to, Callback fn);
    std::shared_ptr<Action> clone() const override;
    void update(float t) override;

private:
    float from_ = 0.0f;
    float to_ = 0.0f;
    Callback fn_;
};

// [SECTION] Instants ---------------------------------------------------------------------------

/// Calls a function.
class CallFunc final : public ActionInstant {
public:
    /// Calls fn when the action runs.
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    std::shared_ptr<Action> clone() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
};

/// Makes the node visible.
class Show final : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    std::shared_ptr<Action> clone() const override;
    void update(float t) override;
};

/// Makes the node invisible.
class Hide final : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    std::shared_ptr<Action> clone() const override;
    void update(float t) override;
};

/// Flips the node's visibility.
class ToggleVisibility final : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create();
    std::shared_ptr<Action> clone() const override;
    void update(float t) override;
};

/// Puts the node at a point.
class Place final : public ActionInstant {
public:
    /// Sets the position to p.
    static std::shared_ptr<Place> create(Vec2 p);
    std::shared_ptr<Action> clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

/// Removes the node from its parent (safe from inside its own action, and when already removed).
class RemoveSelf final : public ActionInstant {
public:
    /// With cleanup the node's actions, schedules, listeners and observers go with it.
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    std::shared_ptr<Action> clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

// [SECTION] Eases ------------------------------------------------------------------------------

/// Runs an inner action with its progress reshaped by a curve (0 and 1 map to themselves).
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The eased progress at t.
    virtual float ease(float t) const = 0;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    std::shared_ptr<FiniteTimeAction> inner_;
    /// The curve's rate, or period for the elastic eases (unused by the others).
    float param_ = 0.0f;
};

/// The factory and copy of one ease kind; Derived supplies ease() and, for curves that have
/// one, kDefaultParam.
template <class Derived> class EaseOf : public ActionEase {
public:
    /// Eases action with the curve's parameter; null for a null action.
    static std::shared_ptr<Derived> create(std::shared_ptr<FiniteTimeAction> action, float param) {
        if (!action) {
            return nullptr;
        }
        auto ease = std::make_shared<Derived>();
        ease->duration_ = action->getDuration();
        ease->inner_ = std::move(action);
        ease->param_ = param;
        return ease;
    }
    /// Eases action with the curve's default parameter.
    static std::shared_ptr<Derived> create(std::shared_ptr<FiniteTimeAction> action) {
        return create(std::move(action), Derived::kDefaultParam);
    }
    std::shared_ptr<Action> clone() const override {
        return create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()), param_);
    }
};

/// t^rate.
class EaseIn final : public EaseOf<EaseIn> {
public:
    float ease(float t) const override;
};
/// t^(1/rate).
class EaseOut final : public EaseOf<EaseOut> {
public:
    float ease(float t) const override;
};
/// Rate in over the first half, out over the second.
class EaseInOut final : public EaseOf<EaseInOut> {
public:
    float ease(float t) const override;
};
class EaseSineIn final : public EaseOf<EaseSineIn> {
public:
    static constexpr float kDefaultParam = 0.0f;
    float ease(float t) const override;
};
class EaseSineOut final : public EaseOf<EaseSineOut> {
public:
    static constexpr float kDefaultParam = 0.0f;
    float ease(float t) const override;
};
class EaseSineInOut final : public EaseOf<EaseSineInOut> {
public:
    static constexpr float kDefaultParam = 0.0f;
    float ease(float t) const override;
};
class EaseCubicActionIn final : public EaseOf<EaseCubicActionIn> {
public:
    static constexpr float kDefaultParam = 0.0f;
    float ease(float t) const override;
};
class EaseCubicActionOut final : public EaseOf<EaseCubicActionOut> {
public:
    static constexpr float kDefaultParam = 0.0f;
    float ease(float t) const override;
};
class EaseCubicActionInOut final : public EaseOf<EaseCubicActionInOut> {
public:
    static constexpr float kDefaultParam = 0.0f;
    float ease(float t) const override;
};
/// Pulls back before going (overshoot 1.70158).
class EaseBackIn final : public EaseOf<EaseBackIn> {
public:
    static constexpr float kDefaultParam = 0.0f;
    float ease(float t) const override;
};
/// Overshoots the end and settles back.
class EaseBackOut final : public EaseOf<EaseBackOut> {
public:
    static constexpr float kDefaultParam = 0.0f;
    float ease(float t) const override;
};
class EaseBackInOut final : public EaseOf<EaseBackInOut> {
public:
    static constexpr float kDefaultParam = 0.0f;
    float ease(float t) const override;
};
/// A growing spring oscillation of the given period (default 0.3).
class EaseElasticIn final : public EaseOf<EaseElasticIn> {
public:
    static constexpr float kDefaultParam = 0.3f;
    float ease(float t) const override;
};
/// A dying spring oscillation of the given period (default 0.3).
class EaseElasticOut final : public EaseOf<EaseElasticOut> {
public:
    static constexpr float kDefaultParam = 0.3f;
    float ease(float t) const override;
};
/// Elastic in over the first half, out over the second (default period 0.45).
class EaseElasticInOut final : public EaseOf<EaseElasticInOut> {
public:
    static constexpr float kDefaultParam = 0.45f;
    float ease(float t) const override;
};

} // namespace engine
