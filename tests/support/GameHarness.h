#pragma once

// A fresh engine per test: a temporary store, a fixed clock, seeded randomness, the desktop Java
// part and the built assets, with helpers to step time, find and tap nodes, and read back what
// the game did.

#include "engine/Diagnostics.h"
#include "engine/Geometry.h"
#include "engine/KeyValueStore.h"
#include "platform/desktop/DesktopJavaPart.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

class GameHarness {
public:
    /// Monday 4 January 2027, 10:00:00 (the fixed clock reads it as local time).
    static constexpr std::int64_t kDefaultStartMillis = 1799056800000;

    struct Options {
        std::int64_t startMillis = kDefaultStartMillis;
        std::uint32_t seed = 12345;
        /// Runs an empty scene so that nodes added to it are live at once.
        bool runEmptyScene = true;
    };

    GameHarness();
    explicit GameHarness(const Options& options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // --- time ----------------------------------------------------------------------------------
    /// Steps the engine at 60 frames a second for the given seconds (rounded to whole frames).
    void stepSeconds(double seconds);
    void stepFrames(int frames);
    /// Sets the fixed clock to a local date and time.
    void setDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// Moves the fixed clock alone, without stepping.
    void advanceClock(double seconds);

    // --- nodes ---------------------------------------------------------------------------------
    engine::Scene* runningScene() const;
    /// The node at a "a/b/c" path of child names below the running scene, or null.
    engine::Node* find(const std::string& path) const;
    /// The first node of that name anywhere below the running scene, or null.
    engine::Node* findDeep(const std::string& name) const;
    /// Taps the node's world centre (began and ended); false when the node is null.
    bool tap(engine::Node* node);
    /// Taps a design point.
    void tapAt(engine::Vec2 point);
    /// Drags a finger through the view, in design points: a press at from, a move to each via point
    /// and then to to, one frame stepped after each move, and a release at to.
    void drag(engine::Vec2 from, std::initializer_list<engine::Vec2> via, engine::Vec2 to);
    void drag(engine::Vec2 from, engine::Vec2 to) { drag(from, {}, to); }
    /// Presses a design point through the view, holds it for the given seconds of steps, releases.
    void longPress(engine::Vec2 point, double seconds);

    // --- what the game did ---------------------------------------------------------------------
    engine::KeyValueStore& store() const;
    int storedInt(const std::string& key, int def = 0) const;
    std::string storedString(const std::string& key, const std::string& def = {}) const;
    /// Closes and reopens the store, as a relaunch of the process would.
    void reopenStore();
    /// Plays on in a forked copy of this process, which calls ready() where it is to be killed
    /// (or kills itself), and is killed there with SIGKILL; then reopens the store the child
    /// left, as a relaunch would. True when the child died of SIGKILL.
    bool playUntilKilled(const std::function<void(const std::function<void()>& ready)>& play);
    const std::string& storePath() const { return storePath_; }
    const std::string& tempDir() const { return tempDir_; }
    platform::DesktopJavaPart& java() const { return *java_; }
    std::vector<int> messages() const { return java_->messages(); }
    std::vector<platform::DesktopJavaPart::Event> events() const { return java_->events(); }
    /// The effect files played so far, in order.
    std::vector<std::string> soundsPlayed() const;
    std::vector<std::string> missingResources() const;
    std::vector<engine::Diagnostic> diagnostics() const;

    /// The built resource tree.
    static std::string assetRoot();

private:
    std::string tempDir_;
    std::string storePath_;
    std::shared_ptr<platform::DesktopJavaPart> java_;
    void sendTouch(int phase, int id, engine::Vec2 designPoint);

    int nextTouchId_ = 1;
};
