#pragma once

// The application object: the engine's launch hook and lifecycle calls.

#include <string>

inline constexpr float kDesignWidth = 720.0f;

// 1440 points tall for screen kind 1 only; every other kind (a failed query too) is 1280.
float designHeightForScreenKind(int screenKind);

// Which start events a launch sends, from the seconds since the first launch.
struct LaunchEvents {
    bool start = false;
    bool day2 = false;
    bool day7 = false;
};
LaunchEvents launchEventsFor(long long secondsSinceFirstStart);

class GameApplication {
public:
    GameApplication() = default;
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;
    ~GameApplication();

    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void initGLContextAttrs();

private:
    void createView(int screenKind);
    void recordFirstRun(int language, int screenKind);
    void sendStartEvents(int startsBefore, int language);
    void migrateCoins();
    void runFirstScene();
};
