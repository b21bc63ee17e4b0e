#pragma once

// A season of play on top of the autoplay's road: the levels spread over simulated days (the
// clock jumps over the night between two visits, so event windows open and close), every
// feature's screen played by its player when it opens (from the arrival queue or from the home
// scene's icon, which the season taps once a visit for every running event), the purchases of
// the products to buy completed by the desktop Java part, and the invariants checked after every
// action and at every quiet point of the home scene. The last events are kept for a failure.

#include "host/season/SeasonFeature.h"
#include "host/season/SeasonReport.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

class Autoplay;
class SceneHome;
namespace platform {
class DesktopJavaPart;
}

class Season {
public:
    struct Options {
        int levels = 0;
        int days = 1;
        std::set<int> buy;
        bool watchVideos = false;
        std::uint32_t seed = 1;
        /// The features that must open for the season to pass.
        std::vector<std::string> mustOpen;
        /// Where the season keeps its clock (every second) and, at its end, the balances it left,
        /// for a relaunch; empty: nowhere.
        std::string stateFile;
    };
    static constexpr std::size_t kKeptEvents = 40;

    /// Installs itself as the autoplay's player; print gets every line the season reports.
    Season(Autoplay& autoplay, platform::DesktopJavaPart& java, Options options,
           std::function<void(const std::string&)> print);

    /// Call after every autoplay step.
    void afterStep();
    /// Every line the run printed goes through here, so the last ones are kept.
    void record(const std::string& line);

    /// After a relaunch: the balances must be what the last run left (the ledger it wrote).
    void checkRelaunch(const std::string& lastLedger);
    /// After the launch: the stored balances with their pending credits as they were before it,
    /// so a killed process's credits were paid once, none lost.
    void checkLaunch(const std::map<std::string, long long>& before);
    /// The end of the run: the last checks, the summary table, and on a failure the last events.
    /// True when the season passed.
    bool finish(bool allWon);

    const std::vector<std::string>& faults() const { return faults_; }
    const SeasonReport& report() const { return report_; }
    int day() const { return day_; }

private:
    bool act();
    bool playScreen(engine::Node& screen);
    bool visitHomeIcons();
    bool playLevelStart(engine::Node& screen);
    /// Unclaimed mails wait and the inbox was not visited today.
    bool inboxDue() const;
    bool openInbox(engine::Node& settings);
    /// The next running event whose icon this visit has not tapped yet.
    const SeasonFeature* nextIcon(SceneHome& home) const;
    void followOpenScreen(engine::Node* screen);
    /// The screen is the open feature's, or a popup that feature opened over it and plays.
    bool playsOpenFeature(const engine::Node& screen) const;
    void closeOpening();
    void watchMessages();
    void advanceDays();
    void checkQuietHome();
    void checkArrivalQueue();
    void saveState(bool withLedger) const;
    void addFaults(const std::vector<std::string>& faults, const char* where);

    Autoplay& autoplay_;
    platform::DesktopJavaPart& java_;
    Options options_;
    std::function<void(const std::string&)> print_;
    SeasonReport report_;
    std::deque<std::string> lastEvents_;
    std::vector<std::string> faults_;

    int day_ = 0;
    int startLevel_ = 0;
    std::int64_t firstMidnightMillis_ = 0;
    std::mt19937 random_;
    std::uint32_t randomNumber() { return static_cast<std::uint32_t>(random_()); }
    std::size_t messagesSeen_ = 0;

    // The feature screen open now and its player's state.
    std::weak_ptr<engine::Node> screen_;
    const SeasonFeature* feature_ = nullptr;
    SeasonPlay play_;
    bool playedThisOpening_ = false;
    long long coinsAtOpen_ = 0;

    // The home visit: the icons already tapped, and whether its quiet point was checked.
    std::weak_ptr<engine::Node> home_;
    std::set<int> iconsTapped_;
    bool quietChecked_ = false;
    bool inboxAsked_ = false;
    std::uint64_t homeSinceFrame_ = 0;
    int queueIdleFrames_ = 0;
    int villaTaps_ = 0;
    int villaPieces_ = 0;
    int videoDay_ = -1;
    int videosTaken_ = 0;
    std::uint64_t frames_ = 0;
};
