#pragma once

// The tournament: a simulated board of 30 generated opponents whose shown stars grow with the
// run's elapsed share, against the player's stars won while the run lasts. Its state is the keys
// "tournament_endtime", "tournament_idx", "tournament_showed", "tournament_user_star",
// "tournament_names" and "tournament_end_stars"; the board popup shows it.

#include "foundation/PopupBase.h"

#include <memory>

#include <array>
#include <random>
#include <string>
#include <vector>

// --- rules -----------------------------------------------------------------------------------

inline constexpr int kTournamentOpponents = 30;
inline constexpr int kTournamentNameLength = 9;
inline constexpr int kTournamentNotPlaced = 30;
inline constexpr int kTournamentRunSeconds = 172800;

/// 9 characters of a-z, A-Z, 0-9, '_' and '#', each drawn as a number 0..63.
std::string tournamentRandomName(std::mt19937& generator);
/// Every base total times a factor 0.90..1.09 (steps of 0.01), truncated, in descending order.
std::vector<int> tournamentEndStars(const std::array<int, kTournamentOpponents>& base,
                                    std::mt19937& generator);
/// The share of each final total shown with left seconds to go: none a run before the end, all
/// from the end on (left outside 1..172800 counts as the end).
std::vector<int> tournamentShownStars(const std::vector<int>& endStars, int left);
/// The player's 0-based place: the first opponent the player's stars reach (a tie places the
/// player above); 30 without stars or when no opponent is reached.
int tournamentRank(int playerStars, const std::vector<int>& shown);
/// Which opponent stands at a board position: -1 for the player's own row.
int tournamentOpponentAt(int pos, int rank);
/// The coins of a 0-based rank in a run of the given index; odd runs pay a third.
int tournamentReward(int rank, int runIndex);
/// A new run is due: above level 30, and never started, 172800 s past the end, or the stored end
/// more than a run ahead (the clock was set back).
bool tournamentStartDue(int level, int end, int now);

/// The board's pinned player row shows while the player's own row (rank 0..29, 30 when not
/// placed) lies outside the band of rows visible at the list's inner container height y.
bool tournamentPinnedRowVisible(float innerY, int rank);

// --- state and board popup -------------------------------------------------------------------

class NodeOfferCountdown;
class NodeTournamentRow;

namespace engine {
class ScrollView;
}

class LayerTournament : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kPlayTag = 1;
    static constexpr int kRows = 30;
    static constexpr int kRunLength = kTournamentRunSeconds;
    static constexpr int kPlayerLabelRow = 538;
    // -1 until first read from "tournament_endtime".
    static int endTime;
    static constexpr std::array<int, kTournamentOpponents> endStars{
        174, 90, 80, 54, 46, 42, 28, 25, 23, 19, 14, 14, 11, 11, 11,
        9,   8,  6,  6,  5,  5,  4,  4,  3,  3,  3,  2,  1,  1,  1};
    static constexpr std::array<int, 10> rewardCoins{90000, 45000, 30000, 24000, 21000,
                                                     18000, 15000, 12000, 9000,  6000};
    static std::vector<std::string> names;
    // The opponents' shown stars as last loaded, descending.
    static std::vector<int> vectorStars;

    static int getLeftTime();
    /// True when a new run is due, after paying the finished one; the scheduler then counts it
    /// and calls reset.
    static bool startIfDue();
    /// Pays the finished run and starts a new one, in one batch.
    static void reset();
    /// Adds a won level's stars to the player's total while a run lasts.
    static void addPlayerStars(int stars);
    /// Above player level 30, running, and the start popup not shown in this run.
    static bool shouldAutoShow();

    static std::string randomName();
    static void generateNames();
    static void loadNames();
    static void generateEndStars();
    static void loadStars(bool full);
    static int getPlayerRank();
    static int getOpponentStars(int pos);
    static std::string getEntryName(int pos);
    static int getRankReward(int rank);
    /// Mails the finished run's reward and clears the player's stars, in one batch.
    static void mailReward();

    // --- the board popup ---
    /// Builds the board the first time it goes on stage.
    void onEnter() override;
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    void onListScrolled();
    void updatePinnedRow();
    engine::ScrollView* getList() const { return list_; }
    NodeTournamentRow* getPinnedRow() const { return pinned_.get(); }
    const std::vector<std::shared_ptr<NodeTournamentRow>>& getRows() const { return rows_; }
    engine::Node* getNotPlacedText() const { return notPlaced_; }

private:
    void init();
    void addRows(engine::Node* panel);
    void onTick();

    bool built_ = false;
    engine::ScrollView* list_ = nullptr;
    engine::Node* notPlaced_ = nullptr;
    std::shared_ptr<NodeTournamentRow> pinned_;
    std::vector<std::shared_ptr<NodeTournamentRow>> rows_;
    std::shared_ptr<NodeOfferCountdown> badge_;

    // The cache rule: fewer than 30 shown values reload them.
    static const std::vector<int>& cachedStars();
};
