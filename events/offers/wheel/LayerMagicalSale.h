#pragma once

// The magical sale: a two-day offer that climbs five tiers (0 % to 210 % extra) as won levels'
// stars fill a three-star track, and sells its pack at the top tier only.

#include "engine/Node.h"
#include "foundation/PopupBase.h"

class NodeOfferCountdown;
namespace engine {
class Timeline;
}

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

/// What opening the sale screen does with the stored state: whether the star track plays, the
/// stars it puts on the track (before stars over 3 are dropped) and the tier it reaches.
struct MagicalStarTrack {
    bool plays = false;
    bool movesPending = false; ///< a full track (3) takes no pending stars
    int track = 0;
    int tier = 0;
    float seconds = 0.0f; ///< length of the whole sequence
};
MagicalStarTrack planMagicalStarTrack(const std::vector<int>& configs);

class LayerMagicalSale : public PopupBase {
public:
    static constexpr std::size_t kConfigCount = 4;
    static constexpr int kRunLength = 172800;
    static constexpr int kTopTier = 4;
    static constexpr int kTrackStars = 3;
    static constexpr int kCloseTag = 0;
    static constexpr int kBuyTag = 1;
    static constexpr int kBuyMessage = 80;
    static constexpr std::array<int, kTopTier + 1> tierPercents{0, 60, 120, 150, 210};
    // -1 until first read from "magical_sale_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();
    /// Tier, track stars, pending stars, times shown; a broken or one-piece text reads as zeros.
    static std::vector<int> loadConfigs();
    static void saveConfigs(const std::vector<int>& configs);
    static int getPendingStars();
    static void setPendingStars(int count);
    /// The track's stars (at most 3) and the pending stars reach 3 while the shown count
    /// equals the tier; the end time is not consulted.
    static bool shouldAutoShow();
    static void countShown();

    ~LayerMagicalSale() override;
    /// Builds the screen and plays the star track the first time it goes on stage.
    void onEnter() override;
    /// Redraws an open screen from stored state.
    void refreshView();
    void playStarTrack();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void showTrack(int stars);
    engine::Node* tierPanel(int i) const;
    void unlockTierPanel(int i);
    void celebrate();

    engine::Node* panel_ = nullptr;
    std::array<std::shared_ptr<engine::Timeline>, 4> tierTimelines_{};
    std::shared_ptr<NodeOfferCountdown> badge_;
};
