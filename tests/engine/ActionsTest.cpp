/*
 * Runs engine actions through the director in steps of chosen length and checks where they leave
 * their nodes. A table of end states is run twice, in frames and in one long step, and compared
 * exactly. Other tests check values worked out by hand part way through, and the last group runs
 * the same sway on two nodes, once directly and once wrapped in a Speed of 1, and demands equal
 * results. Nodes go into the fixture's scene before they are stepped, except where a test is about
 * being outside it. Most callbacks capture test locals by reference, so those locals have to
 * outlive the steps.
 */
#include "EngineFixture.h"

#include "engine/Actions.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// A node with a percentage, as the progress widgets have.
class PercentNode : public Node, public PercentageTarget {
public:
    static std::shared_ptr<PercentNode> create() { return std::make_shared<PercentNode>(); }
    float getPercentage() const override { return percent_; }
    void setPercentage(float p) override { percent_ = p; }

private:
    float percent_ = 20.0f;
};

/// Everything an action may change, compared exactly.
struct State {
    Vec3 position;
    Vec2 scale;
    Vec3 rotation;
    std::uint8_t opacity = 0;
    Color3B color;
    bool visible = false;
    float percent = 0.0f;
    // The defaulted comparison goes member by member with no tolerance, so an action has to finish
    // on the very float expected. A result that is off by one rounding step fails.
    bool operator==(const State&) const = default;
};

// The braces fill State by position, so this order has to follow the order of the members.
// Inserting or swapping a member there without doing it here, in startState and in operator<<
// would mix values up or fail to compile.
State stateOf(const PercentNode& n) {
    return {n.getPosition3D(), {n.getScaleX(), n.getScaleY()},
            n.getRotation3D(), n.getOpacity(),
            n.getColor(),      n.isVisible(),
            n.getPercentage()};
}

// Lets a failed comparison print readable values. The one-byte opacity and colour channels are
// cast to int because a stream would otherwise write them as characters.
std::ostream& operator<<(std::ostream& os, const State& s) {
    return os << "pos(" << s.position.x << "," << s.position.y << "," << s.position.z << ") scale("
              << s.scale.x << "," << s.scale.y << ") rot(" << s.rotation.x << "," << s.rotation.y
              << "," << s.rotation.z << ") opacity " << int(s.opacity) << " colour("
              << int(s.color.r) << "," << int(s.color.g) << "," << int(s.color.b) << ") visible "
              << s.visible << " percent " << s.percent;
}

// The start every end-value case runs from.
constexpr Vec3 kStartPos{10.0f, 20.0f, 5.0f};
// None of the start values is zero, so relative and absolute actions give different results:
// turning by 720 ends at 750, while turning to 720 would end at 720.
constexpr Vec3 kStartRot{10.0f, 20.0f, 30.0f};
constexpr Color3B kStartColor{100, 150, 200};

// The same values that applyStart writes to a node, kept as data. The two must change together,
// since each expected state is built from this one by altering what the action should touch;
// whatever a case leaves alone is thereby checked as unchanged.
State startState() {
    return {kStartPos, {2.0f, 3.0f}, kStartRot, 100, kStartColor, true, 20.0f};
}

void applyStart(PercentNode& n) {
    n.setPosition3D(kStartPos);
    n.setScale(2.0f, 3.0f);
    n.setRotation3D(kStartRot);
    n.setOpacity(100);
    n.setColor(kStartColor);
    n.setVisible(true);
    n.setPercentage(20.0f);
}

using Factory = std::function<std::shared_ptr<Action>(PercentNode&)>;
using Expect = std::function<void(State&)>;

struct EndCase {
    const char* name;
    // The total duration times 60, for example 0.7 s gives 42 and 0.3 + 0.5 + 0.3 s gives 66.
    // Actions that take no time end on the first step, so they have 1 here.
    int frames; // at 60 steps a second, the step on which the action ends
    // Called once for each node, so the framed run and the single-step run never share an action.
    // It receives the node because some cases bind a callback to it or prepare it before the
    // action starts.
    Factory make;
    Expect expect; // turns the start state into the expected end state
};

std::vector<EndCase> endCases() {
    // The lambdas that use these points capture them by value, because they are called after
    // endCases has returned and a reference to these locals would dangle by then.
    const Vec2 c1{40.0f, 300.0f};
    const Vec2 c2{-105.0f, -34.0f};
    return {
        {"DelayTime", 30, [](auto&) { return DelayTime::create(0.5f); }, [](State&) {}},
        {"MoveBy2D", 30,
         [](auto&) {
             return MoveBy::create(0.5f, Vec2{3.3f, -7.1f});
         },
         [](State& s) {
             // The expectation is one float addition, start plus whole delta. Adding up thirty
             // small moves could round differently, so exact equality checks that the end does not
             // carry the error of the steps before it.
             s.position.x += 3.3f;
             s.position.y += -7.1f;
         }},
        {"MoveTo2DKeepsZ", 42,
         [](auto&) {
             return MoveTo::create(0.7f, Vec2{0.3f, 0.1f});
         },
         [](State& s) {
             // A target given as a Vec2 leaves the depth alone, so z stays at the start value of
             // 5.
             s.position = {0.3f, 0.1f, 5.0f};
         }},
        {"MoveBy3D", 30,
         [](auto&) {
             return MoveBy::create(0.5f, Vec3{1.0f, 2.0f, -300.0f});
         },
         [](State& s) {
             s.position = kStartPos + Vec3{1.0f, 2.0f, -300.0f};
         }},
        {"MoveTo3D", 90,
         [](auto&) {
             return MoveTo::create(1.5f, Vec3{0.1f, 0.2f, -0.3f});
         },
         [](State& s) {
             s.position = {0.1f, 0.2f, -0.3f};
         }},
        {"ScaleByUniform", 30, [](auto&) { return ScaleBy::create(0.5f, 1.5f); },
         [](State& s) {
             // Factors multiply each axis of the start scale: 2 * 1.5 = 3 and 3 * 1.5 = 4.5.
             s.scale = {3.0f, 4.5f};
         }},
        {"ScaleByXY", 30, [](auto&) { return ScaleBy::create(0.5f, 0.5f, 2.0f); },
         [](State& s) {
             s.scale = {1.0f, 6.0f};
         }},
        {"ScaleToUniformNegative", 6, [](auto&) { return ScaleTo::create(0.1f, -1.0f); },
         [](State& s) {
             s.scale = {-1.0f, -1.0f};
         }},
        {"ScaleToXY", 42, [](auto&) { return ScaleTo::create(0.7f, 1.627f, 2.056f); },
         [](State& s) {
             s.scale = {1.627f, 2.056f};
         }},
        {"RotateBy2DKeepsExtraTurns", 60, [](auto&) { return RotateBy::create(1.0f, 720.0f); },
         [](State& s) { s.rotation.z = 750.0f; }},
        {"RotateTo2DLiteral", 12, [](auto&) { return RotateTo::create(0.2f, -350.0f); },
         [](State& s) { s.rotation.z = -350.0f; }},
        {"RotateTo3DLiteral", 84,
         [](auto&) {
             // Angles beyond a full turn are kept as given and not reduced to the range of one
             // turn: 2160 is six turns, yet the node must read 2160 afterwards and not 0.
             return RotateTo::create(1.4f, Vec3{2160.0f, 1440.0f, 1440.1f});
         },
         [](State& s) {
             s.rotation = {2160.0f, 1440.0f, 1440.1f};
         }},
        {"RotateBy3D", 30,
         [](auto&) {
             // Relative to the start rotation, so y goes from 20 to 10 while x and z keep their 10
             // and 30.
             return RotateBy::create(0.5f, Vec3{0.0f, -10.0f, 0.0f});
         },
         [](State& s) { s.rotation.y = 10.0f; }},
        {"FadeIn", 30, [](auto&) { return FadeIn::create(0.5f); },
         [](State& s) { s.opacity = 255; }},
        {"FadeOut", 48, [](auto&) { return FadeOut::create(0.8f); },
         [](State& s) { s.opacity = 0; }},
        {"FadeOutOfNoDuration", 1, [](auto&) { return FadeOut::create(0.0f); },
         [](State& s) { s.opacity = 0; }},
        {"FadeTo", 50, [](auto&) { return FadeTo::create(0.8333333f, 128); },
         [](State& s) { s.opacity = 128; }},
        {"TintTo", 12, [](auto&) { return TintTo::create(0.2f, 180, 180, 180); },
         [](State& s) {
             s.color = {180, 180, 180};
         }},
        {"TintByClampsEachChannel", 30, [](auto&) { return TintBy::create(0.5f, 100, -200, 10); },
         [](State& s) {
             // Channels stop at the ends of the byte range and do not wrap: 100 + 100 = 200, 150 -
             // 200 = -50 becomes 0, and 200 + 10 = 210.
             s.color = {200, 0, 210};
         }},
        {"JumpByInPlace", 36, [](auto&) { return JumpBy::create(0.6f, Vec2{}, 150.0f, 1); },
         [](State&) {}},
        {"JumpTo", 46,
         [](auto&) {
             return JumpTo::create(0.76666665f, Vec2{300.0f, -40.3f}, 80.0f, 2);
         },
         [](State& s) {
             s.position = {300.0f, -40.3f, 5.0f};
         }},
        {"BezierTo", 36,
         [=](auto&) {
             // The control points bend the path but have no part in where it ends; the last point
             // is the target.
             return BezierTo::create(0.6f, c1, c2, {-105.0f, -134.1f});
         },
         [](State& s) {
             s.position = {-105.0f, -134.1f, 5.0f};
         }},
        {"BezierBy", 60,
         [=](auto&) {
             return BezierBy::create(1.0f, c1, c2, {7.5f, -3.25f});
         },
         [](State& s) {
             s.position.x += 7.5f;
             s.position.y += -3.25f;
         }},
        {"ProgressTo", 12, [](auto&) { return ProgressTo::create(0.2f, 66.7f); },
         [](State& s) { s.percent = 66.7f; }},
        {"ProgressFromTo", 60, [](auto&) { return ProgressFromTo::create(1.0f, 100.0f, 0.3f); },
         [](State& s) { s.percent = 0.3f; }},
        {"ActionFloat", 30,
         [](PercentNode& n) {
             // The callback holds a reference to the node, which stays valid because the test
             // keeps its own pointer until the case is finished.
             return ActionFloat::create(0.5f, 10.0f, 90.1f, [&n](float v) { n.setPercentage(v); });
         },
         [](State& s) { s.percent = 90.1f; }},
        {"Show", 1,
         [](PercentNode& n) {
             // The start state is already visible, so the node is hidden first. Without that the
             // case would pass even if Show did nothing.
             n.setVisible(false);
             return Show::create();
         },
         [](State&) {}},
        {"Hide", 1, [](auto&) { return Hide::create(); }, [](State& s) { s.visible = false; }},
        {"ToggleVisibility", 1, [](auto&) { return ToggleVisibility::create(); },
         [](State& s) { s.visible = false; }},
        {"Place", 1,
         [](auto&) {
             return Place::create({-5.5f, 0.1f});
         },
         [](State& s) {
             s.position = {-5.5f, 0.1f, 5.0f};
         }},
        {"SequenceOfKinds", 66,
         [](auto&) {
             // Hide and Show take no time and sit between the timed parts, so the length is 1.1 s,
             // or 66 steps. The node is visible at the end because Show comes after Hide.
             return Sequence::create(MoveTo::create(0.3f, Vec2{0.7f, 0.9f}), Hide::create(),
                                     ScaleTo::create(0.5f, 0.9f), Show::create(),
                                     FadeTo::create(0.3f, 7));
         },
         [](State& s) {
             s.position = {0.7f, 0.9f, 5.0f};
             s.scale = {0.9f, 0.9f};
             s.opacity = 7;
         }},
        {"SpawnTakesTheLongest", 60,
         [](auto&) {
             // The length is that of the slowest part, 1 s, and the fade of no duration must not
             // shorten it. The rotation ends at 30 + 45.5 = 75.5.
             return Spawn::create(MoveTo::create(0.5f, Vec2{0.1f, 0.2f}),
                                  RotateBy::create(1.0f, 45.5f), FadeOut::create(0.0f));
         },
         [](State& s) {
             s.position = {0.1f, 0.2f, 5.0f};
             s.rotation.z = 75.5f;
             s.opacity = 0;
         }},
        {"RepeatAddsUp", 60,
         [](auto&) {
             // Each round starts from where the last one ended, so the four moves give 10 + 4 * 10
             // = 50 over 4 * 0.25 = 1 s.
             return Repeat::create(MoveBy::create(0.25f, Vec2{10.0f, 0.0f}), 4);
         },
         [](State& s) { s.position.x = 50.0f; }},
        {"EaseOfSequence", 60,
         [](auto&) {
             return EaseCubicActionInOut::create(Sequence::create(
                 MoveTo::create(0.5f, Vec2{0.3f, 0.3f}), MoveTo::create(0.5f, Vec2{0.7f, 0.1f})));
         },
         [](State& s) {
             s.position = {0.7f, 0.1f, 5.0f};
         }},
        {"NestedEasesOvershooting", 60,
         [](auto&) {
             // These curves leave the range from 0 to 1 on the way, so the inner move is asked for
             // places before its start and past its target. The end must still be the target
             // itself, with no trace of the overshoot.
             return EaseBackOut::create(
                 EaseElasticIn::create(MoveTo::create(1.0f, Vec2{0.3f, -0.3f})));
         },
         [](State& s) {
             s.position = {0.3f, -0.3f, 5.0f};
         }},
        {"SpeedDoubles", 30,
         [](auto&) { return Speed::create(ScaleTo::create(1.0f, 0.35f), 2.0f); },
         [](State& s) {
             // At twice the rate the 1 s scale is over after 0.5 s, which is step 30.
             s.scale = {0.35f, 0.35f};
         }},
    };
}

// Seeded draws for the random sways.
struct Draws {
    // A fixed seed repeats the same run each time with a given standard library, so a failure
    // reported by round and frame can be reached again. Adding, removing or reordering a draw
    // changes all the draws after it.
    explicit Draws(std::uint32_t seed) : random(seed) {}
    float pick(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    // Draws from 0 to 99 inclusive and compares with less than, so chance(8) is true for the eight
    // values 0 to 7, chance(0) never and chance(100) always.
    bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; }
    std::mt19937 random;
};

class ActionsTest : public EngineTest {
protected:
    // The scene shares ownership of the node with the caller. A test that watches a node being
    // destroyed therefore has to drop its own pointer as well as take the node out of the scene.
    std::shared_ptr<PercentNode> addNode() {
        auto n = PercentNode::create();
        scene->addChild(n);
        return n;
    }
    // One director step of any length, used where a test needs an exact or uneven time. The steps
    // helper runs a number of steps instead.
    static void step(float dt) { Director::getInstance().step(dt); }
};

} // namespace

// Each case gets two new nodes and two new actions. The second run covers the whole action in one
// step of 5 s, longer than any case in the table, so every part inside a container has to be
// started and finished within that step.
TEST_F(ActionsTest, EndsExactlyOnItsEndValuesAtSixtyStepsAndInOneLargeStep) {
    for (const auto& c : endCases()) {
        State expected = startState();
        c.expect(expected);

        auto framed = addNode();
        applyStart(*framed);
        framed->runAction(c.make(*framed));
        // Stops one step short to catch an action that ends early; the next single step catches
        // one that ends late. For cases of one frame this runs no step at all, and the action must
        // still be counted as running.
        steps(c.frames - 1);
        EXPECT_EQ(framed->getNumberOfRunningActions(), 1u) << c.name << " ended early";
        steps(1);
        EXPECT_EQ(framed->getNumberOfRunningActions(), 0u) << c.name << " did not end";
        EXPECT_EQ(stateOf(*framed), expected) << c.name << " at 60 steps a second";

        auto once = addNode();
        applyStart(*once);
        once->runAction(c.make(*once));
        step(5.0f);
        EXPECT_EQ(once->getNumberOfRunningActions(), 0u) << c.name;
        EXPECT_EQ(stateOf(*once), expected) << c.name << " in one step";

        framed->removeFromParent();
        once->removeFromParent();
    }
}

TEST_F(ActionsTest, EasesFollowTheirCurves) {
    using std::numbers::pi;
    // Sets how far the Back curves swing outside the range. With t = 0.25 BackIn gives 0.0625 *
    // (2.70158 * 0.25 - 1.70158), about -0.064, so the node stands near -6.4 before it turns
    // towards 100.
    const double s = 1.70158;
    const double s2 = s * 1.525;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Action>(std::shared_ptr<FiniteTimeAction>)> wrap;
        std::function<double(double)> curve;
    };
    // The argument p is the period of the swing. At t = 0 this formula does not reach zero: with p
    // = 0.3 it gives about -0.0005, which over 100 units is -0.05 and far outside the tolerance
    // used below. That is why the two ends are not taken from the curves.
    const auto elasticIn = [](double t, double p) {
        return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - p / 4.0) * 2.0 * pi / p);
    };
    // The mirror image of elasticIn: its value at t equals 1 - elasticIn(1 - t, p).
    const auto elasticOut = [](double t, double p) {
        return std::pow(2.0, -10.0 * t) * std::sin((t - p / 4.0) * 2.0 * pi / p) + 1.0;
    };
    const std::vector<Case> cases = {
        {"In3", [](auto a) { return EaseIn::create(a, 3.0f); }, [](double t) { return t * t * t; }},
        {"Out2", [](auto a) { return EaseOut::create(a, 2.0f); },
         [](double t) { return std::sqrt(t); }},
        {"InOut2", [](auto a) { return EaseInOut::create(a, 2.0f); },
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
        {"SineIn", [](auto a) { return EaseSineIn::create(a); },
         [](double t) { return 1 - std::cos(t * pi / 2); }},
        {"SineOut", [](auto a) { return EaseSineOut::create(a); },
         [](double t) { return std::sin(t * pi / 2); }},
        {"SineInOut", [](auto a) { return EaseSineInOut::create(a); },
         [](double t) { return (1 - std::cos(t * pi)) / 2; }},
        {"SineOutTwice", [](auto a) { return EaseSineOut::create(EaseSineOut::create(a)); },
         [](double t) { return std::sin(std::sin(t * pi / 2) * pi / 2); }},
        {"CubicIn", [](auto a) { return EaseCubicActionIn::create(a); },
         [](double t) { return t * t * t; }},
        {"CubicOut", [](auto a) { return EaseCubicActionOut::create(a); },
         [](double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }},
        {"CubicInOut", [](auto a) { return EaseCubicActionInOut::create(a); },
         [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t); }},
        {"BackIn", [](auto a) { return EaseBackIn::create(a); },
         [=](double t) { return t * t * ((s + 1) * t - s); }},
        {"BackOut", [](auto a) { return EaseBackOut::create(a); },
         [=](double t) { return 1 - (1 - t) * (1 - t) * ((s + 1) * (1 - t) - s); }},
        {"BackInOut", [](auto a) { return EaseBackInOut::create(a); },
         [=](double t) {
             // Doubled distance from the nearer end, so both halves share one formula and the
             // second is the first turned round. For t = 0.25 and t = 0.75 alike u is 0.5 and half
             // is about -0.0997, which gives about -0.0997 and 1.0997.
             const double u = t < 0.5 ? 2 * t : 2 - 2 * t;
             const double half = u * u * ((s2 + 1) * u - s2) / 2;
             return t < 0.5 ? half : 1 - half;
         }},
        {"ElasticIn", [](auto a) { return EaseElasticIn::create(a); },
         [=](double t) { return elasticIn(t, 0.3); }},
        {"ElasticOutPeriod", [](auto a) { return EaseElasticOut::create(a, 0.4f); },
         [=](double t) { return elasticOut(t, 0.4); }},
        {"ElasticInOut", [](auto a) { return EaseElasticInOut::create(a); },
         [=](double t) {
             // Each half runs a full curve over doubled time and is scaled to half the height, so
             // the two meet at 0.5 in the middle.
             return t < 0.5 ? elasticIn(2 * t, 0.45) / 2 : (elasticOut(2 * t - 1, 0.45) + 1) / 2;
         }},
    };
    for (const auto& c : cases) {
        // A new node for each sample, moved there by a single step. The move lasts 1 s and covers
        // 100 units, so the step length is the progress and x is 100 times the eased value. The
        // first sample is a step of no time.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            auto node = addNode();
            node->runAction(c.wrap(MoveTo::create(1.0f, Vec2{100.0f, 0.0f})));
            step(static_cast<float>(t));
            // Both ends map to themselves, whatever the curve.
            const double expected = t == 0.0 || t == 1.0 ? 100.0 * t : 100.0 * c.curve(t);
            EXPECT_NEAR(node->getPositionX(), expected, 1e-3) << c.name << " t=" << t;
            node->removeFromParent();
        }
    }
}

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeIntoTheNextAction) {
    auto node = addNode();
    std::vector<Vec2> seen;
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2{100.0f, 0.0f}),
                                     CallFunc::create([&] { seen.push_back(node->getPosition()); }),
                                     MoveBy::create(0.5f, Vec2{0.0f, 100.0f})));
    // The first move uses 0.5 s, the callback runs with the node exactly at its target, and the
    // remaining 0.2 s goes to the second move: 100 * 0.2 / 0.5 = 40. If the leftover were lost, y
    // would still be 0 here.
    step(0.7f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Vec2{100.0f, 0.0f}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-3);
    step(0.3f);
    EXPECT_EQ(node->getPosition(), (Vec2{100.0f, 100.0f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(seen.size(), 1u);
}

// Small steps through plain moves around a nested sequence: each part moves the node in its own
// time, and the same instance stopped half way and run on another node starts over there.
TEST_F(ActionsTest, SmallStepsDriveEachPartInTurnAndARunOnAnotherNodeStartsOver) {
    auto seq = Sequence::create(MoveBy::create(0.5f, Vec2{10.0f, 0.0f}),
                                Sequence::create(MoveBy::create(0.25f, Vec2{20.0f, 0.0f}),
                                                 MoveBy::create(0.25f, Vec2{40.0f, 0.0f})),
                                MoveBy::create(0.5f, Vec2{80.0f, 0.0f}));
    // The parts end at 0.5, 0.75, 1.0 and 1.5 s. Twelve steps are 0.6 s, so the first move is done
    // and the second has 0.1 of its 0.25 s: 10 + 20 * 0.4 = 18. Sixteen steps are 0.8 s: 30 + 40 *
    // 0.2 = 38.
    const struct {
        int steps; // of 0.05 s from the start
        float x;
    } cases[] = {{6, 6.0f}, {12, 18.0f}, {16, 38.0f}, {20, 70.0f}, {25, 110.0f}, {30, 150.0f}};
    auto first = addNode();
    first->runAction(seq);
    // Counts across the cases, because the table gives steps from the start and the node is never
    // put back between them.
    int done = 0;
    for (const auto& c : cases) {
        for (; done < c.steps; ++done) {
            step(0.05f);
        }
        EXPECT_NEAR(first->getPositionX(), c.x, 1e-3) << "after " << c.steps << " steps";
    }
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);

    auto second = addNode();
    first->setPosition(0.0f, 0.0f);
    first->runAction(seq);
    steps(6, 0.05f);
    // Stopped before the instance is given to the other node. The first node must then stay at 6,
    // and the second must reach 18 after twelve steps, as a new run does, instead of going on from
    // 0.3 s.
    first->stopAllActions();
    second->runAction(seq);
    steps(12, 0.05f);
    EXPECT_NEAR(first->getPositionX(), 6.0f, 1e-3);
    EXPECT_NEAR(second->getPositionX(), 18.0f, 1e-3);
}

TEST_F(ActionsTest, OneLargeStepFiresEveryCallbackInOrderAtItsPlace) {
    auto node = addNode();
    std::vector<std::string> log;
    // Records the label together with the node's x at the moment of the call. The cast to int cuts
    // off the fraction, so a move that ended a little short, at 9.999, would be logged as 9 and
    // fail.
    const auto mark = [&](const char* what) {
        return CallFunc::create([&log, &node, what] {
            log.push_back(std::string(what) + "@" + std::to_string(int(node->getPositionX())));
        });
    };
    node->runAction(Sequence::create(
        mark("a"), MoveBy::create(0.5f, Vec2{10.0f, 0.0f}), mark("b"), DelayTime::create(0.2f),
        Spawn::create(mark("c"), MoveBy::create(0.1f, Vec2{5.0f, 0.0f})), mark("d"),
        Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2{1.0f, 0.0f}), mark("r")), 2)));
    // Far longer than the 1 s the sequence needs. Each callback must still see the node where the
    // parts before it have left it: c fires at 10 because it comes before its sibling's move in
    // the Spawn, and d at 15 after that move is complete.
    step(100.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@10", "c@10", "d@15", "r@16", "r@17"}));
}

TEST_F(ActionsTest, InstantsInsideSequencesFireOnTheStepThatReachesTheirTime) {
    struct Case {
        float delay;
        int frame; // 1-based step at 60 steps a second
    };
    // Delays that are a whole number of frames must fire on that frame, though the sum of many
    // steps of 1/60 may round to slightly less than the delay. A third of a second has to fire on
    // step 20, not 21. A delay of 0 fires on the first step.
    for (const Case c :
         {Case{0.0f, 1}, Case{0.25f, 15}, Case{0.5f, 30}, Case{1.0f / 3.0f, 20}, Case{1.0f, 60}}) {
        auto node = addNode();
        int firedAt = 0;
        int frame = 0;
        node->runAction(Sequence::create(DelayTime::create(c.delay),
                                         CallFunc::create([&] { firedAt = frame; })));
        // Counting before the step makes the number 1-based and leaves 0 to mean not fired. The
        // limit of 70 lies past the latest expected frame, so a callback that never fires fails
        // the test and does not hang it.
        while (frame < 70 && firedAt == 0) {
            ++frame;
            step(1.0f / 60.0f);
        }
        EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, RepeatRunsItsCountAtAnyStepSize) {
    // From six steps for each round to all five rounds in one step. With 0.35 s the first step
    // completes three rounds and carries 0.05 s over, and the second completes the other two;
    // nothing may run a sixth time.
    for (float dt : {1.0f / 60.0f, 0.05f, 0.35f, 10.0f}) {
        auto node = addNode();
        int count = 0;
        node->runAction(Repeat::create(
            Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; })), 5));
        for (int i = 0; i < 60 && node->getNumberOfRunningActions() > 0; ++i) {
            step(dt);
        }
        EXPECT_EQ(count, 5) << "dt " << dt;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
    auto node = addNode();
    int count = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; })), 5));
    // 18 steps are 0.3 s, enough for three rounds of 0.1 s, so the count also has to be right
    // while the repeat is still running.
    steps(18);
    EXPECT_EQ(count, 3);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverAcrossLoops) {
    auto node = addNode();
    int loops = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++loops; }))));
    step(1.0f);
    EXPECT_EQ(loops, 3);
    // 0.1 s was left over from the first step; 0.2 s more completes the fourth loop.
    step(0.2f);
    EXPECT_EQ(loops, 4);
    // Another 3 s brings the total to 4.2 s, and 4.2 / 0.3 = 14 loops. The total falls exactly on
    // the end of a loop, so a small loss of time in each loop would show up as 13.
    steps(180);
    EXPECT_EQ(loops, 14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    auto mover = addNode();
    mover->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(0.5f, Vec2{10.0f, 0.0f}), MoveBy::create(0.5f, Vec2{-10.0f, 0.0f}))));
    // Two loops of 1 s cancel out, and the remaining 0.25 s is half of the first move, which gives
    // 5.
    step(2.25f);
    EXPECT_NEAR(mover->getPositionX(), 5.0f, 1e-4);
}

TEST_F(ActionsTest, RepeatForeverOfNoDurationRunsOncePerStep) {
    auto node = addNode();
    int calls = 0;
    // A round that uses no time would leave the whole step over each time, and repeating until the
    // time is used up would never finish. One round for each step is the rule that prevents this.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    steps(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, SpawnRunsTogetherForTheLongestDuration) {
    auto node = addNode();
    int calls = 0;
    auto spawn = Spawn::create(MoveTo::create(1.0f, Vec2{100.0f, 0.0f}), FadeTo::create(0.5f, 0),
                               CallFunc::create([&] { ++calls; }));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    node->runAction(spawn);
    // Half of the move and the whole of the fade. The callback takes no time, so it runs on this
    // first step, and it must not run again when the Spawn ends.
    step(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    node->setOpacity(77); // a finished part no longer writes
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getOpacity(), 77);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ContainersRerunFromTheStartWhenTheSameInstanceRunsAgain) {
    auto node = addNode();
    int calls = 0;
    auto seq = Sequence::create(MoveBy::create(0.5f, Vec2{10.0f, 0.0f}),
                                CallFunc::create([&] { ++calls; }));
    auto rep = Repeat::create(ScaleBy::create(0.25f, 2.0f), 2);
    auto spawn = Spawn::create(RotateBy::create(0.5f, 10.0f), FadeOut::create(0.25f));
    // Each run is 30 steps, or 0.5 s, the length of all three containers. Relative actions take
    // their start from the node anew: the scale is doubled twice in each run, from 1 to 4 and then
    // from 4 to 16. The opacity is reset because the fade left it at 0.
    for (int run = 1; run <= 2; ++run) {
        node->setOpacity(255);
        node->runAction(seq);
        node->runAction(rep);
        node->runAction(spawn);
        steps(30);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "run " << run;
        EXPECT_EQ(node->getPositionX(), 10.0f * run);
        EXPECT_EQ(calls, run);
        EXPECT_EQ(node->getScale(), run == 1 ? 4.0f : 16.0f);
        EXPECT_EQ(node->getRotation(), 10.0f * run);
        EXPECT_EQ(node->getOpacity(), 0);
    }
    // Stopped half way, it starts over too.
    node->runAction(seq);
    steps(15);
    node->stopAllActions();
    node->runAction(seq);
    steps(30);
    // Two full runs gave 20, the stopped half added 5 and the last full run 10. The callback count
    // grows by one because the stopped run never got that far.
    EXPECT_EQ(node->getPositionX(), 35.0f);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, RemoveSelfInsideItsOwnSequenceIsSafeAndEndsTheNodesActions) {
    std::weak_ptr<Node> watch;
    bool after = false;
    bool cleaned = false;
    {
        // The node is local to this block, so after it the test holds nothing but a weak pointer.
        // The scene's reference is then the one that removal has to release.
        auto node = addNode();
        watch = node;
        node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                         CallFunc::create([&] { after = true; })));
        node->runAction(
            Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { cleaned = true; })));
    }
    // 0.1 s, when RemoveSelf runs. By default it also cleans up the node, which ends the sequence
    // it is part of and the second one too. The twelve steps further down go past 0.2 s to show
    // that the second callback does not come late.
    steps(6);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(after);
    steps(12);
    EXPECT_FALSE(cleaned);
}

TEST_F(ActionsTest, RemovingAnAlreadyRemovedNodeDoesNothing) {
    auto parent = Node::create();
    scene->addChild(parent);
    auto node = Node::create();
    parent->addChild(node);
    std::weak_ptr<Node> watch = node;
    bool after = false;
    // The callback takes the node out without cleanup, so its sequence goes on and removes
    // it again.
    node->runAction(Sequence::create(
        CallFunc::create([&] { watch.lock()->removeFromParent(false); }), RemoveSelf::create(),
        RemoveSelf::create(false), CallFunc::create([&] { after = true; })));
    // Leaves the parent as the owner. The first callback takes that reference away in the middle
    // of the step, so the node has to be kept alive while its sequence goes on and be released by
    // the end of the step.
    node.reset();
    steps(1);
    // Had the first RemoveSelf still found a parent, its cleanup would have ended the sequence
    // before this flag was set. With no parent there is nothing to remove, so the parts after it
    // run.
    EXPECT_TRUE(after);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, StopFromInsideACallbackEndsTheContainer) {
    auto inSequence = addNode();
    auto inSpawn = addNode();
    auto inLoop = addNode();
    bool spawnSibling = false;
    int loops = 0;
    inSequence->runAction(Sequence::create(CallFunc::create([&] { inSequence->stopAllActions(); }),
                                           MoveBy::create(0.5f, Vec2{10.0f, 0.0f})));
    inSpawn->runAction(Spawn::create(CallFunc::create([&] { inSpawn->stopAllActions(); }),
                                     CallFunc::create([&] { spawnSibling = true; })));
    inLoop->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                   ++loops;
                                                   inLoop->stopAllActions();
                                               }))));
    // Long enough for the move, the sibling and ten loops to run in this one step, so any
    // container that carried on after being stopped would leave a mark.
    step(1.0f);
    EXPECT_EQ(inSequence->getPositionX(), 0.0f);
    EXPECT_FALSE(spawnSibling);
    EXPECT_EQ(loops, 1);
    for (const auto& n : {inSequence, inSpawn, inLoop}) {
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, PositionActionsRunningTogetherAddUp) {
    auto node = addNode();
    // Both parts write the position. Each has to add its own change and not overwrite the whole
    // value: half way the move gives x = 50 and the jump is at its height of 40, and neither may
    // erase the other.
    node->runAction(Spawn::create(MoveTo::create(1.0f, Vec2{100.0f, 0.0f}),
                                  JumpBy::create(1.0f, Vec2{}, 40.0f, 1)));
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 40.0f);
    step(0.5f);
    EXPECT_EQ(node->getPosition(), (Vec2{100.0f, 0.0f}));

    // A move by the game meanwhile shifts the rest of the way.
    auto moved = addNode();
    moved->runAction(BezierBy::create(1.0f, Vec2{0.0f, 10.0f}, Vec2{10.0f, 10.0f}, {10.0f, 0.0f}));
    step(0.5f);
    // The curve alone would end at (10, 0). The 100 added here is kept, and the rest of the curve
    // is laid on top of it, ending at (10, 100).
    moved->setPosition(moved->getPosition() + Vec2{0.0f, 100.0f});
    step(0.5f);
    EXPECT_EQ(moved->getPosition(), (Vec2{10.0f, 100.0f}));
}

TEST_F(ActionsTest, CloneRunsIndependentlyOnASecondNode) {
    auto a = addNode();
    auto b = addNode();
    b->setPosition(100.0f, 0.0f);
    int calls = 0;
    auto seq = Sequence::create(MoveBy::create(0.5f, Vec2{10.0f, 0.0f}),
                                CallFunc::create([&] { ++calls; }));
    a->runAction(seq);
    // Cloned after the original has been given a target. The copy must not take over that target
    // or any progress: it starts at b's 100 and is at 105 when a has already finished. Both
    // callbacks count in the same variable, so it reaches 2.
    auto copy = seq->clone();
    EXPECT_EQ(copy->getTarget(), nullptr);
    step(0.25f);
    b->runAction(copy);
    step(0.25f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 105.0f);
    EXPECT_EQ(calls, 1);
    step(0.25f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 110.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionsTest, StopOneByTagAllByTagAndAll) {
    auto node = addNode();
    // Returns the plain pointer that runAction gives, which a test uses to stop one particular
    // move. The distances are powers of ten, so the digits of the final x tell which moves ran.
    const auto mover = [&](float dx, int tag) {
        auto m = MoveBy::create(1.0f, Vec2{dx, 0.0f});
        m->setTag(tag);
        return node->runAction(m);
    };
    mover(1.0f, 1);
    mover(10.0f, 2);
    mover(100.0f, 2);
    mover(1000.0f, 3);
    node->stopActionByTag(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    step(1.0f);
    // 1 + 100 + 1000. Stopping by tag took the first of the two moves with tag 2, the one of 10,
    // and left the other.
    EXPECT_FLOAT_EQ(node->getPositionX(), 1101.0f);

    node->setPositionX(0.0f);
    mover(1.0f, 1);
    mover(10.0f, 2);
    mover(100.0f, 2);
    Action* last = mover(1000.0f, 3);
    node->stopAllActionsByTag(2);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    ASSERT_NE(node->getActionByTag(1), nullptr);
    node->stopAction(last);
    step(1.0f);
    // Both moves with tag 2 were stopped together and the one of 1000 through its pointer, so the
    // move of 1 is what remains.
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.0f);

    mover(1.0f, 1);
    mover(10.0f, 2);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    step(1.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.0f);
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    auto node = PercentNode::create();
    node->runAction(MoveBy::create(1.0f, Vec2{100.0f, 0.0f}));
    step(2.0f);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene->addChild(node);
    // Had the 2 s outside the scene been saved up, the move would end at once. Reaching 25 means
    // that its clock started on entry.
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
    // Taken out without cleanup it pauses, and goes on once it is back.
    node->removeFromParent(false);
    step(2.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
    scene->addChild(node);
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
}

TEST_F(ActionsTest, SpeedScalesTheRateAndCanChangeWhileRunning) {
    auto node = addNode();
    auto fast = Speed::create(MoveBy::create(1.0f, Vec2{100.0f, 0.0f}), 2.0f);
    node->runAction(fast);
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    // The move has 0.5 s of its own time left. At half rate 0.5 s adds 0.25 s and gives 75, and
    // the following 1 s adds up to 0.5 s, more than the rest, so the move ends on its target.
    fast->setSpeed(0.5f);
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    auto spinner = addNode();
    // Speed also accepts an endless action. 0.5 s at three times the rate is 1.5 turns, and the
    // rotation reads 540 without being reduced to one turn.
    spinner->runAction(Speed::create(RepeatForever::create(RotateBy::create(1.0f, 360.0f)), 3.0f));
    step(0.5f);
    EXPECT_NEAR(spinner->getRotation(), 540.0f, 1e-3);
}

TEST_F(ActionsTest, TargetedActionMovesTheOtherNodeOnTheRunnersClock) {
    auto runner = addNode();
    auto other = addNode();
    bool done = false;
    // The move counts as the runner's action: the other node changes position but reports no
    // running action, and the callback waits for the targeted move as for any other part.
    runner->runAction(
        Sequence::create(TargetedAction::create(other, MoveBy::create(0.5f, Vec2{10.0f, 0.0f})),
                         CallFunc::create([&] { done = true; })));
    step(0.25f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 5.0f);
    EXPECT_EQ(runner->getPositionX(), 0.0f);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    step(0.25f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10.0f);
    EXPECT_TRUE(done);
}

TEST_F(ActionsTest, ProgressStartsFromTheTargetsPercentageAndIgnoresOtherNodes) {
    auto bar = addNode();
    bar->setPercentage(20.0f);
    bar->runAction(ProgressTo::create(0.5f, 80.0f));
    // Half way from the bar's own 20 to 80 is 50; starting from zero would have given 40.
    step(0.25f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);

    auto plain = Node::create();
    scene->addChild(plain);
    // A plain Node has no percentage to set. The action still runs for its time and ends, so it
    // does not block whatever waits for it.
    plain->runAction(ProgressFromTo::create(0.5f, 0.0f, 100.0f));
    step(1.0f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FactoriesOfNullActionsGiveNull) {
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
    EXPECT_EQ(TargetedAction::create(nullptr, DelayTime::create(1.0f)), nullptr);
    // Null entries in the list are skipped and add no time, so a sequence of one real action
    // between two nulls lasts just as long as that action.
    auto seq = Sequence::create(Sequence::Actions{nullptr, DelayTime::create(0.5f), nullptr});
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.5f);
    auto node = addNode();
    node->runAction(seq);
    steps(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The step drops what ended or was removed during it, however it went, and keeps the rest.
TEST_F(ActionsTest, TheStepRemovesWhatEndedOrWasRemovedAndKeepsTheRest) {
    auto& manager = Director::getInstance().getActionManager();
    constexpr int kNodes = 300;
    std::vector<std::weak_ptr<Node>> nodes;
    auto group = Node::create();
    scene->addChild(group);
    for (int i = 0; i < kNodes; ++i) {
        auto node = Node::create();
        group->addChild(node);
        nodes.push_back(node);
        node->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2{0, 1})));
        node->runAction(MoveBy::create(0.05f, Vec2{1, 0})); // ends on the third step
    }
    auto quitter = Node::create();    // removes itself
    auto stopper = Node::create();    // stops another node's actions and its own
    auto parentGone = Node::create(); // removes the container it sits in
    auto container = Node::create();
    scene->addChild(quitter);
    scene->addChild(stopper);
    scene->addChild(container);
    container->addChild(parentGone);
    // The first child, which is also nodes[0]. The group keeps it alive, so a plain pointer is
    // enough until the group is taken out.
    Node* victim = group->getChildren().front().get();
    quitter->runAction(Sequence::create(DelayTime::create(0.02f), RemoveSelf::create()));
    Action* own = stopper->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2{1, 1})));
    // 0.02 s is passed on the second step. The callback then stops actions while the manager is in
    // the middle of its pass: those of another node, and another action on the node whose own
    // sequence is running the callback.
    stopper->runAction(Sequence::create(DelayTime::create(0.02f), CallFunc::create([&] {
                                            victim->stopAllActions();
                                            stopper->stopAction(own);
                                        })));
    int after = 0;
    // Captured as a plain pointer because a shared one inside the callback would keep the
    // container alive, and the checks that it is gone would depend on when the action is dropped.
    Node* box = container.get();
    parentGone->runAction(Sequence::create(DelayTime::create(0.02f),
                                           CallFunc::create([box] { box->removeFromParent(); }),
                                           CallFunc::create([&] { ++after; })));
    const std::weak_ptr<Node> quitterAlive = quitter, containerAlive = container,
                              parentGoneAlive = parentGone;
    quitter.reset();
    container.reset();
    parentGone.reset();
    steps(3);
    EXPECT_TRUE(quitterAlive.expired());
    EXPECT_TRUE(containerAlive.expired());
    EXPECT_TRUE(parentGoneAlive.expired());
    EXPECT_EQ(after, 0); // its cleanup dropped the rest of the sequence
    EXPECT_EQ(victim->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(stopper->getNumberOfRunningActions(), 0u);
    const Vec2 victimAt = victim->getPosition();
    // Starts at 1 because node 0 is the victim and has no actions left. On the others the short
    // move has ended and the endless one remains, so a removal that took a neighbour along would
    // show here.
    for (int i = 1; i < kNodes; ++i) {
        ASSERT_EQ(nodes[static_cast<std::size_t>(i)].lock()->getNumberOfRunningActions(), 1u);
    }
    steps(60);
    EXPECT_EQ(victim->getPosition(), victimAt);
    // Holds the node past the removal of its group, so that the manager can be asked about it
    // afterwards and must answer 0.
    auto last = nodes.back().lock();
    EXPECT_FLOAT_EQ(last->getPositionX(), 1.0f);
    // 3 + 60 steps have run at one unit a second, so y is 63/60. A step skipped or taken twice
    // while entries were being removed would be off by 1/60.
    EXPECT_NEAR(last->getPositionY(), 63.0f / 60.0f, 1e-4);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(last.get()), 1u);
    group->removeFromParent();
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(last.get()), 0u);
}

// Nodes step in the order they got their first action. A node whose last action went keeps its
// place if it gets another before the next step; one whose actions were all stopped goes last;
// lookups stay right when the stopped ones are dropped.
TEST_F(ActionsTest, StepOrderAndLookupsHoldAcrossRemovals) {
    std::vector<int> order;
    auto logger = [&order](int id) {
        // A callback of no duration repeats once for each step, so each running logger adds its id
        // exactly once and the list shows the order in which the nodes were stepped.
        return RepeatForever::create(CallFunc::create([&order, id] { order.push_back(id); }));
    };
    std::vector<std::shared_ptr<PercentNode>> nodes;
    std::vector<Action*> first;
    for (int i = 0; i < 10; ++i) {
        nodes.push_back(addNode());
        first.push_back(nodes.back()->runAction(logger(i)));
        // The first actions are tagged from 100 and their replacements from 200, so a lookup that
        // finds an old entry can be told from one that finds the new.
        first.back()->setTag(100 + i);
    }
    steps(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    nodes[1]->stopAction(first[1]);
    nodes[1]->runAction(logger(1))->setTag(201);
    nodes[2]->stopAllActions();
    nodes[2]->runAction(logger(2))->setTag(202);
    for (int i = 3; i <= 8; ++i) {
        nodes[static_cast<std::size_t>(i)]->stopAllActions();
    }
    order.clear();
    steps(1);
    // Node 1 got its new action before the step and kept its place, 3 to 8 are gone, and 2 had
    // been stopped altogether, so it comes after 9.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 9, 2}));
    EXPECT_EQ(nodes[0]->getActionByTag(100), first[0]);
    EXPECT_EQ(nodes[9]->getActionByTag(109), first[9]);
    EXPECT_EQ(nodes[1]->getActionByTag(101), nullptr);
    EXPECT_NE(nodes[1]->getActionByTag(201), nullptr);
    EXPECT_EQ(nodes[2]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(nodes[5]->getNumberOfRunningActions(), 0u);

    nodes[5]->runAction(logger(5));
    nodes[9]->stopActionByTag(109);
    nodes[0]->stopAllActions();
    order.clear();
    steps(2);
    // Node 5 had lost its place and joins after 2; 9 and 0 have nothing left to run. Two steps
    // give the same order twice.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 5, 1, 2, 5}));
    EXPECT_EQ(nodes[2]->getActionByTag(202)->getTarget(), nodes[2].get());
}

// An endless sway is stepped from the manager's own copy of its state; wrapped in a Speed of 1
// the same actions step through their own calls. Both must leave the node at exactly the same
// place every frame, with a second action and the game moving the node meanwhile, for the
// shapes that stay flat and for those that fall back.
TEST_F(ActionsTest, AnEndlessSwayLandsWhereItsOwnStepWould) {
    using Make = std::function<std::shared_ptr<FiniteTimeAction>(int& calls)>;
    struct Case {
        const char* name;
        // Called once for each node, so the two runs share no action. The counter is passed in to
        // keep the callbacks of the two nodes apart.
        Make make;
    };
    const std::vector<Case> cases = {
        {"two moves",
         [](int&) {
             return Sequence::create(MoveBy::create(0.3f, Vec2{0.0f, 2.0f}),
                                     MoveBy::create(0.3f, Vec2{0.0f, -2.0f}));
         }},
        {"moves, a move to and delays",
         [](int&) {
             // Mixes the cases that are easy to get wrong: a move to a fixed place, whose distance
             // depends on where the node is when each loop reaches it, and a move of no duration
             // that must still be applied in full once in every loop.
             return Sequence::create(DelayTime::create(0.05f), MoveBy::create(0.21f, Vec2{7, 3}),
                                     DelayTime::create(0.1f), MoveTo::create(0.13f, Vec2{1, 1}),
                                     MoveBy::create(0.0f, Vec2{2, 0}));
         }},
        {"a callback between moves",
         [](int& calls) {
             return Sequence::create(MoveBy::create(0.25f, Vec2{5, 0}),
                                     CallFunc::create([&calls] { ++calls; }),
                                     MoveBy::create(0.25f, Vec2{-5, 1}));
         }},
        {"a 3D move and a fade (fall back)",
         [](int&) {
             return Sequence::create(MoveBy::create(0.2f, Vec3{1, 2, 3}), FadeOut::create(0.2f),
                                     MoveBy::create(0.2f, Vec2{-1, 0}), FadeIn::create(0.1f));
         }},
        {"an eased move (falls back)",
         [](int&) {
             return Sequence::create(EaseInOut::create(MoveBy::create(0.4f, Vec2{9, 9}), 2.0f),
                                     MoveBy::create(0.2f, Vec2{-9, -9}));
         }},
    };
    for (const auto& c : cases) {
        int flatCalls = 0;
        int ownCalls = 0;
        auto flat = addNode();
        auto own = addNode();
        flat->runAction(RepeatForever::create(c.make(flatCalls)));
        own->runAction(Speed::create(RepeatForever::create(c.make(ownCalls)), 1.0f));
        for (auto* n : {flat.get(), own.get()}) {
            // Starts at 0.4 s and ends at 1.1 s, so the sway runs alone, then together with
            // another move, then alone again.
            n->runAction(
                Sequence::create(DelayTime::create(0.4f), MoveBy::create(0.7f, Vec2{3.0f, 1.0f})));
        }
        for (int frame = 0; frame < 240; ++frame) {
            // A longer frame now and then makes the ends of the parts fall at changing points
            // inside a step, so the time carried over differs from loop to loop.
            step(frame % 7 == 3 ? 0.037f : 1.0f / 60.0f);
            // Moves both nodes alike between two steps. A copied state that still remembered the
            // old position would pull the node back here.
            if (frame == 100) {
                flat->setPosition(flat->getPositionX() + 0.5f, 4.0f);
                own->setPosition(own->getPositionX() + 0.5f, 4.0f);
            }
            ASSERT_EQ(stateOf(*flat), stateOf(*own)) << c.name << " frame " << frame;
        }
        EXPECT_EQ(flatCalls, ownCalls) << c.name;
        EXPECT_EQ(flat->getNumberOfRunningActions(), 1u) << c.name;
        flat->removeFromParent();
        own->removeFromParent();
    }
}

// What a callback earlier or later in the same step does to a node whose sway is flat: it stops
// at once and stays stopped, and the same action run again starts afresh.
TEST_F(ActionsTest, AFlatSwayStoppedOrRemovedMidStepStaysStopped) {
    using Stop = std::function<void(Node & sway, Action * action)>;
    struct Case {
        const char* name;
        Stop stop;
    };
    const std::vector<Case> cases = {
        {"stopAction", [](Node& n, Action* a) { n.stopAction(a); }},
        {"stopAllActions", [](Node& n, Action*) { n.stopAllActions(); }},
        {"stopActionByTag", [](Node& n, Action*) { n.stopActionByTag(7); }},
        {"removeFromParent", [](Node& n, Action*) { n.removeFromParent(); }},
    };
    for (const auto& c : cases) {
        // Covers both orders: the stop comes before the sway has had its turn in that step, or
        // after it.
        for (const bool stopperFirst : {true, false}) {
            // Nodes step in the order they got their first action.
            auto stopper = addNode();
            auto sway = addNode();
            auto sequence = Sequence::create(MoveBy::create(0.5f, Vec2{0.0f, 2.0f}),
                                             MoveBy::create(0.5f, Vec2{0.0f, -2.0f}));
            // Kept in a shared pointer because the test looks at the action after it has been
            // stopped and then runs the same instance again.
            std::shared_ptr<Action> repeat = RepeatForever::create(sequence);
            repeat->setTag(7);
            Node* const target = sway.get();
            Vec2 stoppedAt;
            auto stopLater = Sequence::create(DelayTime::create(0.1f),
                                              CallFunc::create([&c, target, &repeat, &stoppedAt] {
                                                  c.stop(*target, repeat.get());
                                                  // Taken right after the stop, inside the step.
                                                  // Comparing with it later catches even one more
                                                  // movement in the same step, which a position read
                                                  // after the step would hide.
                                                  stoppedAt = target->getPosition();
                                              }));
            if (stopperFirst) {
                stopper->runAction(stopLater);
            }
            sway->runAction(repeat);
            if (!stopperFirst) {
                stopper->runAction(stopLater);
            }
            steps(30);
            EXPECT_EQ(sway->getNumberOfRunningActions(), 0u) << c.name;
            EXPECT_EQ(repeat->getTarget(), nullptr) << c.name;
            EXPECT_FALSE(repeat->isDone()) << c.name;
            EXPECT_EQ(sway->getPosition(), stoppedAt) << c.name << " moved after its stop";

            // True after the removeFromParent case; the other ways of stopping leave the node in
            // the scene, where it must not be added twice.
            if (!sway->getParent()) {
                scene->addChild(sway);
            }
            sway->setPosition(10.0f, 10.0f);
            sway->runAction(repeat);
            // 0.25 s is half of the upward move of 2, so y is 10 + 1 = 11. Thirty steps later, at
            // 0.75 s, the node is half way down from 12 and at 11 again. Progress left from the
            // stopped run would shift both values.
            steps(15);
            EXPECT_NEAR(sway->getPositionY(), 11.0f, 1e-4) << c.name << " run again";
            steps(30);
            EXPECT_NEAR(sway->getPositionY(), 11.0f, 1e-4) << c.name << " run again";
            stopper->removeFromParent();
            sway->removeFromParent();
        }
    }
}

// Random sways of moves (some of no or a very long duration, some by -0) and delays, stepped
// by the manager and, wrapped in a Speed of 1, through their own calls, from odd places (-0,
// far away), with uneven and over-long frames, the game moving the node now and then and the
// repeat stepped and run again by hand: the two nodes must stay bit for bit where the other is.
TEST_F(ActionsTest, RandomSwaysLandBitForBitWhereTheirOwnStepsWould) {
    Draws draw(20261231);
    // The chances apply one after another: 8 in 100 are zero, 5 in 100 of the rest are far shorter
    // than a frame, 4 in 100 of what is left last longer than the usual frames of a round add up
    // to, and the others take up to 0.7 s.
    auto duration = [&] {
        if (draw.chance(8)) {
            return 0.0f;
        }
        if (draw.chance(5)) {
            return 1e-7f;
        }
        return draw.chance(4) ? draw.pick(20.0f, 40.0f) : draw.pick(0.01f, 0.7f);
    };
    auto coordinate = [&] {
        return draw.chance(10) ? -0.0f : (draw.chance(10) ? 0.0f : draw.pick(-50, 50));
    };
    // Compares the raw bits of both coordinates, so 0 and -0 count as different although == calls
    // them equal. The cast compiles because a Vec2 is exactly as large as the 64-bit integer.
    auto bits = [](const Node& n) { return std::bit_cast<std::uint64_t>(n.getPosition()); };
    for (int round = 0; round < 150; ++round) {
        std::vector<std::pair<float, Vec2>> parts(1 + draw.random() % 4);
        for (auto& [d, delta] : parts) {
            d = duration();
            delta = draw.chance(20) ? Vec2{} : Vec2{coordinate(), coordinate()};
        }
        // Can be called repeatedly for the same round: it draws nothing and reads the parts, so
        // both nodes get equal but separate actions.
        auto make = [&parts] {
            Sequence::Actions actions;
            for (const auto& [d, delta] : parts) {
                // A zero change becomes a delay, except when x is -0, which stays a move. Adding
                // -0 leaves a coordinate of -0 as it is, while adding +0 turns it into +0, so the
                // two kinds of zero can be told apart in the result.
                if (delta.x == 0.0f && delta.y == 0.0f && !std::signbit(delta.x)) {
                    actions.push_back(DelayTime::create(d));
                } else {
                    actions.push_back(MoveBy::create(d, delta));
                }
            }
            return RepeatForever::create(Sequence::create(actions));
        };
        auto flat = addNode();
        auto own = addNode();
        const Vec2 from{coordinate(), coordinate()};
        flat->setPosition(from);
        own->setPosition(from);
        auto flatRepeat = make();
        auto ownRepeat = make();
        flat->runAction(flatRepeat);
        own->runAction(Speed::create(ownRepeat, 1.0f));
        for (int frame = 0; frame < 200; ++frame) {
            // Every draw in this loop is made once and used for both nodes. Drawing separately for
            // each would give them different frames and make the comparison meaningless. The
            // frames of 1.5 s can cross several parts or whole loops.
            const float dt =
                draw.chance(80) ? 1.0f / 60.0f : (draw.chance(50) ? draw.pick(0, 0.1f) : 1.5f);
            if (draw.chance(3)) {
                const Vec2 to = draw.chance(30) ? Vec2{-0.0f, coordinate()}
                                                : flat->getPosition() + Vec2{draw.pick(-1, 1), 0};
                flat->setPosition(to);
                own->setPosition(to);
            }
            if (draw.chance(2)) {
                // Stepped by hand outside the manager's pass, which means any state the manager
                // keeps for the sway has to agree with the action again by the next step. The
                // wrapped repeat is stepped directly as well; at a speed of 1 the wrapper would
                // not change the time.
                flatRepeat->step(dt);
                ownRepeat->step(dt);
            }
            step(dt);
            ASSERT_EQ(bits(*flat), bits(*own)) << "round " << round << " frame " << frame;
        }
        if (draw.chance(50)) {
            // Run again from where it stands.
            flat->stopAllActions();
            own->stopAllActions();
            flat->runAction(flatRepeat);
            // The repeat is the same instance as before, in a new Speed. The nodes are not put
            // back, so the second run starts from wherever the first one ended.
            own->runAction(Speed::create(ownRepeat, 1.0f));
            for (int frame = 0; frame < 40; ++frame) {
                step(1.0f / 60.0f);
                ASSERT_EQ(bits(*flat), bits(*own)) << "round " << round << " run again";
            }
        }
        flat->removeFromParent();
        own->removeFromParent();
    }
}

// The same at the edges: frames of no time and going back, paths out where a float overflows,
// moves of endless duration, and the nodes leaving the scene and coming back between frames.
TEST_F(ActionsTest, SwaysAtTheEdgesLandBitForBitWhereTheirOwnStepsWould) {
    Draws draw(20270101);
    // The largest float is about 3.4e38, so two values of this size added together give infinity,
    // and taking infinity from infinity gives a value that is not a number.
    constexpr float kFar = 3e38f;
    // Needed here for one more reason: a value that is not a number is unequal to itself, so ==
    // would fail for two nodes in the very same state, while equal bits still compare equal.
    auto bits = [](const Node& n) { return std::bit_cast<std::uint64_t>(n.getPosition()); };
    // Both nodes sit under one parent, so they leave and enter the scene in the same frame. The
    // test's own pointer keeps the parent alive while it is out.
    auto holder = Node::create();
    scene->addChild(holder);
    for (int round = 0; round < 120; ++round) {
        std::vector<std::pair<float, Vec2>> parts(1 + draw.random() % 3);
        for (auto& [d, delta] : parts) {
            // A part of endless duration is never completed, so the parts after it are not
            // reached.
            d = draw.chance(10) ? std::numeric_limits<float>::infinity() : draw.pick(0.01f, 0.4f);
            delta = draw.chance(30) ? Vec2{draw.pick(-kFar, kFar), draw.pick(-kFar, kFar)}
                                    : Vec2{draw.pick(-5, 5), draw.pick(-5, 5)};
        }
        auto make = [&parts] {
            Sequence::Actions actions;
            for (const auto& [d, delta] : parts) {
                actions.push_back(MoveBy::create(d, delta));
            }
            return RepeatForever::create(Sequence::create(actions));
        };
        auto flat = Node::create();
        auto own = Node::create();
        holder->addChild(flat);
        holder->addChild(own);
        const Vec2 from =
            draw.chance(40) ? Vec2{draw.pick(-kFar, kFar), kFar} : Vec2{draw.pick(-5, 5), 0};
        flat->setPosition(from);
        own->setPosition(from);
        flat->runAction(make());
        own->runAction(Speed::create(make(), 1.0f));
        for (int frame = 0; frame < 150; ++frame) {
            float dt = 1.0f / 60.0f;
            if (draw.chance(10)) {
                // Half of these frames take no time and the other half run backwards by up to 0.05
                // s.
                dt = draw.chance(50) ? 0.0f : -draw.pick(0.0f, 0.05f);
            }
            // Removal without cleanup keeps the actions, which pause and go on later. Once
            // outside, the holder comes back with a chance of about one half in each frame, so it
            // usually misses a few steps.
            if (draw.chance(4)) {
                holder->removeFromParent(false);
            } else if (!holder->getParent() && draw.chance(50)) {
                scene->addChild(holder);
            }
            step(dt);
            ASSERT_EQ(bits(*flat), bits(*own)) << "round " << round << " frame " << frame;
        }
        holder->removeAllChildren(true);
        // A round can end while the holder is out. It is put back so that the next round's nodes
        // start inside the running scene.
        if (!holder->getParent()) {
            scene->addChild(holder);
        }
    }
}

// What the game can do to a running sway by hand: stop it (it stays on the node, doing
// nothing), run it on a second node (the first one's entry lets it go), and step it out of the
// scene; each as the same actions stepped through their own calls do.
TEST_F(ActionsTest, ASwayHandledByHandBehavesAsItsOwnStepsWould) {
    auto sway = [] {
        return RepeatForever::create(Sequence::create(MoveBy::create(0.2f, Vec2{0, 3}),
                                                      DelayTime::create(0.05f),
                                                      MoveBy::create(0.2f, Vec2{0, -3})));
    };
    // Keeps the repeat itself within reach even when a Speed wraps it, so that a test can stop or
    // step it directly in both pairs.
    struct Pair {
        std::shared_ptr<PercentNode> node;
        std::shared_ptr<RepeatForever> repeat;
    };
    auto start = [&](bool wrapped) {
        Pair p{addNode(), sway()};
        // Both branches are converted to the base pointer because pointers to Speed and to
        // RepeatForever have no common type for the conditional.
        p.node->runAction(wrapped ? std::shared_ptr<Action>(Speed::create(p.repeat, 1.0f))
                                  : std::shared_ptr<Action>(p.repeat));
        return p;
    };
    Pair flat = start(false);
    Pair own = start(true);
    steps(10);
    // Stops the action itself and not through its node. It loses its target, so the node stands
    // still, but the node's list keeps the entry and still counts it.
    flat.repeat->stop();
    own.repeat->stop();
    steps(10);
    EXPECT_EQ(flat.node->getPosition(), own.node->getPosition());
    EXPECT_EQ(flat.node->getNumberOfRunningActions(), 1u) << "a stopped repeat stays";
    EXPECT_EQ(flat.repeat->getTarget(), nullptr);

    Pair second = start(false);
    steps(7);
    // The same repeat on another node: the first node's entry no longer steps it by itself.
    auto other = addNode();
    other->runAction(second.repeat);
    steps(20);
    EXPECT_EQ(second.repeat->getTarget(), other.get());
    const Vec2 left = second.node->getPosition();
    steps(20);
    EXPECT_EQ(second.node->getPosition(), left);
    // Forty steps are about 0.667 s. One loop takes 0.45 s, so the sway is about 0.217 s into its
    // second loop, in the pause at the top, and well away from the start.
    EXPECT_NE(other->getPosition(), Vec2{});

    Pair outside = start(false);
    Pair outsideOwn = start(true);
    steps(5);
    // Removal with the default cleanup ends the run on both nodes. The repeats are then stepped by
    // hand without the manager, and the direct one must leave its node where the wrapped one
    // leaves its own.
    outside.node->removeFromParent();
    outsideOwn.node->removeFromParent();
    outside.repeat->step(0.1f);
    outsideOwn.repeat->step(0.1f);
    EXPECT_EQ(outside.node->getPosition(), outsideOwn.node->getPosition());
}
