#pragma once

// The progress bar of the current villa room on the home screen: placed pieces toward the
// room's milestone, which pays a three-reward gift once when the room is complete, and a badge
// of how many more pieces the villa stars pay for.

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "scenes/PendingReward.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class LoadingBar;
class Timeline;
} // namespace engine

class ItemVillaProgressBar : public engine::Node {
public:
    static constexpr int kRoomCount = 5;
    /// Per room: the milestone of each "villaCollectTimes_%d" value; -1: none further.
    static constexpr std::array<std::array<int, 4>, kRoomCount> kMilestones{{
        {24, -1, 0, 0},
        {29, -1, 0, 0},
        {27, -1, 0, 0},
        {26, -1, 0, 0},
        {26, -1, 0, 0},
    }};
    static constexpr float kBarSeconds = 0.3f;

    /// A room was just completed: the villa shows its gift.
    static bool bShowVillaGift;

    static std::shared_ptr<ItemVillaProgressBar> create();
    /// The room's milestone now: its furniture count, or -1 once it has been collected.
    static int currentMilestone(int room);
    static int getAffordableCount(int room);

    bool init();
    void bindNode(engine::Node* layoutRoot, int room, engine::Node* holder);
    void refreshView(bool animate);
    void refreshLater();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    int getRoom() const { return room_; }

private:
    void holdGift();
    void runMilestone(int placed, bool animate);
    void openGift();

    int room_ = 0;
    engine::Node* holder_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Text* text_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* badge_ = nullptr;
    // The gift of a collected milestone, held from the moment it is collected until its popup
    // takes it: a home scene that goes meanwhile pays it at once.
    std::vector<PendingReward> gift_;
};
