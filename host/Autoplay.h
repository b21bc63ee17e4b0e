#pragma once

// The autoplay driver the host and the end-to-end tests share: once a frame it reports what
// happened (scene entered, popup shown, Java message, analytics event) and, every few frames,
// acts as a player would through the real touch path. While a guide waits on a target it taps
// that target; otherwise it presses the main button of the topmost popup (choosing the owned
// pre-level boosters first when asked to), taps a free matching pair of the board, a free pickup
// tile when no pair is free, or the home scene's play button. A level not won in time ends the
// run with the board that stalled.

#include "engine/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}
class LayerMahjongBoard;
class NodeMahjongTile;
class PopupBase;
namespace platform {
class DesktopJavaPart;
}

class Autoplay {
public:
    using Printer = std::function<void(const std::string&)>;

    /// Game seconds a level may take before the run counts it as not won.
    static constexpr double kLevelTimeoutSeconds = 240.0;

    /// levels: the levels to win; print gets one line per event (without a newline).
    Autoplay(platform::DesktopJavaPart& java, int levels, Printer print);

    /// Call after every engine step; returns false once the run is over (won or timed out).
    bool afterStep();
    /// The level-start popup's owned pre-level boosters are chosen before its play button.
    void setChooseBoosters(bool choose) { chooseBoosters_ = choose; }
    /// A player of the meta-game asked first at every action; true when it acted. The plain
    /// road has none.
    using Player = std::function<bool()>;
    void setPlayer(Player player) { player_ = std::move(player); }
    /// Lets the next level take as long as a fresh one (the player spent its time elsewhere).
    void restartLevelTimer() { levelStartFrame_ = frame_; }

    /// The topmost popup of the running scene that is not closing, or null.
    static PopupBase* topmostPopup();
    /// Taps the enabled, visible button of that tag below node; false when there is none.
    bool tapButtonTagged(engine::Node& node, int tag);
    /// Taps the highest enabled button below node (close buttons sit at the top).
    bool tapTopmostButton(engine::Node& node);
    /// Every visible popup of the running scene, in draw order.
    static std::vector<PopupBase*> visiblePopups();

    bool finished() const { return done_; }
    bool allWon() const { return won_ >= levels_; }
    int levelsWon() const { return won_; }
    /// "autoplay: won N levels, level L, coins C, lives V".
    std::string summary() const;

    /// Taps a design point through the director, as a finger would.
    void tapAt(float x, float y);
    /// Taps the node's world centre; false when it is null.
    bool tapNode(engine::Node* node);
    /// Drags a finger from one design point to another through the director: a press, a move
    /// half-way and onto the end, and a release there.
    void drag(engine::Vec2 from, engine::Vec2 to);

private:
    void reportEvents();
    void reportPopups();
    void act();
    bool tapGuideTarget();
    bool pressTopmostPopup();
    /// Taps one owned, unchosen booster slot of the level-start popup (each once per popup).
    bool chooseBooster(PopupBase& popup);
    bool tapFreePair();
    bool tapFreePickup(const LayerMahjongBoard& board);
    /// At the last level a win leaves the level where it is: each cleared board counts.
    void countReplayedWin();
    void printStalledBoard();
    bool tapHomePlay();
    /// False when the board did not take the tap; the tile is then remembered as covered.
    bool tapTile(const LayerMahjongBoard& board, NodeMahjongTile* tile);
    bool isCovered(const NodeMahjongTile* tile) const;
    /// A world point of the tile's touch area no widget outside the tiles hides.
    std::optional<engine::Vec2> uncoveredPoint(const LayerMahjongBoard& board,
                                               const NodeMahjongTile& tile) const;

    platform::DesktopJavaPart& java_;
    int levels_;
    Printer print_;
    int startLevel_ = 0;
    int lastLevel_ = 0;
    int won_ = 0;
    bool done_ = false;
    std::uint64_t frame_ = 0;
    std::uint64_t levelStartFrame_ = 0;
    std::uint64_t doneAtFrame_ = 0;
    int nextTouchId_ = 1000;
    std::size_t messagesSeen_ = 0;
    std::size_t eventsSeen_ = 0;
    std::weak_ptr<engine::Node> lastScene_;
    std::vector<std::weak_ptr<engine::Node>> popupsSeen_;
    std::weak_ptr<engine::Node> lastBoard_;
    std::vector<std::weak_ptr<engine::Node>> coveredTiles_;
    bool chooseBoosters_ = false;
    Player player_;
    std::weak_ptr<engine::Node> boosterPopup_;
    // The popup pressed last and how often: a main button that leaves its popup open (a video
    // that never plays) gives way to the close button.
    std::weak_ptr<engine::Node> pressedPopup_;
    int pressesOnPopup_ = 0;
    int boosterSlotsTried_ = 0;
    std::weak_ptr<engine::Node> replayedBoard_;
    // The guide target tapped last and how many taps in a row it took without going away.
    const engine::Node* lastGuideTarget_ = nullptr;
    int guideRepeats_ = 0;
};
