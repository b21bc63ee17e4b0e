#pragma once

// One feature of the meta-game as the season plays it: which screen is its own, and a player that
// acts on that screen a step at a time. Every player lives in its own function in a Play*.cpp
// file and is listed once in the registration table (SeasonFeatures.cpp), so a new feature slots
// in with one line there.

#include <set>
#include <string>
#include <vector>

class Autoplay;
class PopupBase;
namespace engine {
class Node;
}

/// What a player may do and what it reports back.
struct SeasonPlay {
    Autoplay& autoplay;
    /// The products the season buys; a buy button of another product is never pressed.
    const std::set<int>& buy;
    bool watchVideos = false;
    /// Steps taken on this opening of the screen so far.
    int steps = 0;
    /// Set by the player when the step played the feature (a roll, a spin, a claim).
    bool played = false;

    bool buys(int product) const { return buy.count(product) != 0; }
    /// Taps the screen's button of that tag (visible and enabled); false when there is none.
    bool press(engine::Node& screen, int tag);
    /// The same, and counts the step as play.
    bool play(engine::Node& screen, int tag);
};

struct SeasonFeature {
    const char* name;
    /// The scheduler's event type, or -1 for a feature outside the scheduler.
    int activity;
    /// The screen the feature opens (a popup or a scene); null: none of it in the game yet.
    bool (*owns)(engine::Node& screen);
    /// One step on the screen; false when there is nothing left to do and it is to be closed.
    bool (*step)(SeasonPlay& play, engine::Node& screen);
    /// The home scene's icon entry that opens it (0: none).
    int iconEntry = 0;
    /// The popups its screen opens over itself, which no feature owns, are played by its step
    /// too (handed the popup), within the same opening.
    bool playsItsPopups = false;
};

/// The registration table: every feature of the scheduler's table and the others the season meets.
const std::vector<SeasonFeature>& seasonFeatures();
/// The feature whose screen this is, or null.
const SeasonFeature* featureOwning(engine::Node& screen);
/// The names of the features that have a player: the ones a season must open.
std::vector<std::string> playableFeatures();
/// A coin or item flight below node is still on its way.
bool hasUnsettledFly(const engine::Node& node);
