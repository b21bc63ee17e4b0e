/*
 * Ties one engine's life to one harness object: the constructor resets the process-wide state and
 * boots over a store in its own temporary folder, and the destructor takes it all down again. The
 * director, clock, store and current Java part are reached through statics, so harnesses have to
 * live one after another. Time moves through stepFrames, which the longer helpers build on. Taps
 * go straight to the director, while drags and long presses pass through sendTouch and, when there
 * is one, the view.
 */
#include "support/GameHarness.h"

#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/RandomDevice.h"
#include "foundation/GameStatics.h"
#include "game/GameFeatures.h"
#include "platform/JavaPart.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#ifndef MAHJONG_BUILT_ASSETS
#define MAHJONG_BUILT_ASSETS ""
#endif

namespace {

// stepSeconds multiplies by 60, so the two have to change together.
constexpr float kFrame = 1.0f / 60.0f;

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

// Depth first: a child's whole subtree is searched before its next sibling, so a match deep under
// the first child wins over a direct second child. The starting node itself is not compared.
engine::Node* findDeepBelow(engine::Node* node, const std::string& name) {
    for (const auto& child : node->getChildren()) {
        if (child->getName() == name) {
            return child.get();
        }
        if (engine::Node* found = findDeepBelow(child.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(const Options& options) : tempDir_(makeTempDir()) {
    storePath_ = tempDir_ + "/store.sqlite";
    // Every test starts from a fresh process's statics, whatever ran before it.
    resetGameStatics();
    // Cleared before the boot, so that what the boot itself reports is kept for the test.
    engine::Diagnostics::clear();
    engine::Clock::useFixed(options.startMillis);
    // Clock and both random sources, the engine's and the C library's, are set before the boot, so
    // code that runs during it already sees repeatable values.
    engine::RandomDevice::seed(options.seed);
    std::srand(options.seed);
    java_ = std::make_shared<platform::DesktopJavaPart>();
    platform::setCurrentJavaPart(java_);
    engine::boot({assetRoot(), storePath_});
    // As the launch does: tests that start no launch still meet every feature's rows.
    registerGameFeatures();
    if (options.runEmptyScene) {
        engine::Director::getInstance().runWithScene(engine::Scene::create());
    }
}

GameHarness::~GameHarness() {
    // The engine goes down while its Java part, fixed clock and store folder still exist; the
    // folder is removed last. The error code keeps a failed removal from throwing out of the
    // destructor.
    engine::shutdown();
    platform::setCurrentJavaPart(nullptr);
    engine::Clock::useSystem();
    engine::RandomDevice::useSystem();
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
}

std::string GameHarness::assetRoot() {
    return MAHJONG_BUILT_ASSETS;
}

void GameHarness::stepSeconds(double seconds) {
    // Rounds to the nearest frame: 2.5 seconds give 150 frames, 0.01 gives one and 0.005 gives
    // none.
    stepFrames(static_cast<int>(std::lround(seconds * 60.0)));
}

void GameHarness::stepFrames(int frames) {
    auto& director = engine::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director.step(kFrame);
    }
}

void GameHarness::setDateTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so March 2027 is 127 and 2. timegm takes the
    // fields as UTC, which keeps the host's time zone out of the result.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    engine::Clock::useFixed(static_cast<std::int64_t>(timegm(&t)) * 1000);
}

void GameHarness::advanceClock(double seconds) {
    engine::Clock::advance(seconds);
}

engine::Scene* GameHarness::runningScene() const {
    return engine::Director::getInstance().getRunningScene();
}

engine::Node* GameHarness::find(const std::string& path) const {
    engine::Scene* scene = runningScene();
    // Null also when no scene runs, as after a start with runEmptyScene off.
    return scene ? scene->findPath(path) : nullptr;
}

engine::Node* GameHarness::findDeep(const std::string& name) const {
    engine::Scene* scene = runningScene();
    return scene ? findDeepBelow(scene, name) : nullptr;
}

bool GameHarness::tap(engine::Node* node) {
    if (!node) {
        return false;
    }
    // The centre is taken in the node's own space, (50, 50) for a 100 by 100 node, and then
    // carried to world space. True means the touch was sent, not that anything reacted to it.
    const engine::Size size = node->getContentSize();
    tapAt(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    return true;
}

void GameHarness::tapAt(engine::Vec2 point) {
    auto& director = engine::Director::getInstance();
    // Each gesture takes a new id. No frame runs between press and release, nor after, so the
    // caller steps time for whatever the tap starts.
    const int id = nextTouchId_++;
    director.dispatchTouch(engine::TouchPhase::Began, id, point);
    director.dispatchTouch(engine::TouchPhase::Ended, id, point);
}

void GameHarness::drag(engine::Vec2 from, std::initializer_list<engine::Vec2> via,
                       engine::Vec2 to) {
    // One id spans the whole gesture. Two via points make three moves and four stepped frames;
    // none is stepped after the release.
    const int id = nextTouchId_++;
    sendTouch(static_cast<int>(engine::TouchPhase::Began), id, from);
    stepFrames(1);
    for (engine::Vec2 point : via) {
        sendTouch(static_cast<int>(engine::TouchPhase::Moved), id, point);
        stepFrames(1);
    }
    sendTouch(static_cast<int>(engine::TouchPhase::Moved), id, to);
    stepFrames(1);
    sendTouch(static_cast<int>(engine::TouchPhase::Ended), id, to);
}

void GameHarness::longPress(engine::Vec2 point, double seconds) {
    const int id = nextTouchId_++;
    sendTouch(static_cast<int>(engine::TouchPhase::Began), id, point);
    stepSeconds(seconds);
    sendTouch(static_cast<int>(engine::TouchPhase::Ended), id, point);
}

// Through the view when there is one, so the pixel conversion is exercised as on a device.
void GameHarness::sendTouch(int phase, int id, engine::Vec2 designPoint) {
    auto& director = engine::Director::getInstance();
    engine::GLView* view = director.getOpenGLView();
    const auto touchPhase = static_cast<engine::TouchPhase>(phase);
    if (!view) {
        director.dispatchTouch(touchPhase, id, designPoint);
        return;
    }
    // The inverse of the view's pixel-to-design conversion.
    const float x = designPoint.x * view->getScaleX();
    // Design y grows upwards and view y downwards, hence the flip. With a 1080 by 1920 frame at
    // scale 1.5, design (200, 300) becomes pixel (300, 1470).
    const float y = view->getFrameSize().height - designPoint.y * view->getScaleY();
    switch (touchPhase) {
    case engine::TouchPhase::Began:
        view->handleTouchesBegin(id, x, y);
        break;
    case engine::TouchPhase::Moved:
        view->handleTouchesMove(id, x, y);
        break;
    case engine::TouchPhase::Ended:
        view->handleTouchesEnd(id, x, y);
        break;
    case engine::TouchPhase::Cancelled:
        view->handleTouchesCancel(id, x, y);
        break;
    }
}

engine::KeyValueStore& GameHarness::store() const {
    // Looked up on every call, so the harness holds no reference that reopenStore would leave
    // behind.
    return engine::KeyValueStore::instance();
}

int GameHarness::storedInt(const std::string& key, int def) const {
    return store().getInt(key, def);
}

std::string GameHarness::storedString(const std::string& key, const std::string& def) const {
    return store().getString(key, def);
}

void GameHarness::reopenStore() {
    engine::KeyValueStore::closeInstance();
    engine::KeyValueStore::openInstance(storePath_);
}

bool GameHarness::playUntilKilled(
    const std::function<void(const std::function<void()>& ready)>& play) {
    // The child opens the store afresh: a database connection must not cross a fork.
    engine::KeyValueStore::closeInstance();
    // The pipe carries one byte from child to parent: the sign that ready() was reached.
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        engine::KeyValueStore::openInstance(storePath_);
        const int out = fds[1];
        // ready() never returns to play: after the mark the child sleeps, its game still live,
        // until the signal ends it.
        play([out] {
            const char mark = 'k';
            if (write(out, &mark, 1) != 1) {
                _exit(1);
            }
            for (;;) {
                pause();
            }
        });
        // Reached when play returns without being killed. _exit skips the exit handlers and
        // destructors copied from the parent, and the normal exit makes the result false.
        _exit(0);
    }
    // The parent has to drop its own write end, or the read below would never see end of file when
    // the child dies without a mark.
    close(fds[1]);
    char mark = 0;
    if (child > 0 && read(fds[0], &mark, 1) == 1) {
        kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    // Reaping comes before the reopen, so the child's connection is gone when the parent opens the
    // same file.
    const bool reaped = child > 0 && waitpid(child, &status, 0) == child;
    engine::KeyValueStore::openInstance(storePath_);
    // A child that killed itself with SIGKILL counts too; a normal exit or another signal does
    // not.
    return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::vector<std::string> GameHarness::soundsPlayed() const {
    std::vector<std::string> paths;
    for (const auto& entry : engine::AudioEngine::log()) {
        // The log holds other kinds of entry as well; repeated effects stay in the list as often
        // as they were played.
        if (entry.kind == "effect") {
            paths.push_back(entry.path);
        }
    }
    return paths;
}

std::vector<std::string> GameHarness::missingResources() const {
    return engine::Diagnostics::missingResources();
}

std::vector<engine::Diagnostic> GameHarness::diagnostics() const {
    return engine::Diagnostics::all();
}
