#pragma once

// What the event screens of the magic pair and the monkey run share: a panel with close, play,
// help and shop buttons, the title, tickets, cost and countdown, the curtain skeleton, and a path
// of eight stages with a chest after every second one, each with its own timeline. Play pays the
// current stage when the tickets cover it (the shop opens otherwise), the curtain opens and the
// screen gives way to what the event plays next.

#include "engine/Geometry.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>

namespace engine {
class SkeletonNode;
class Text;
class Timeline;
} // namespace engine

class LayerStagePath : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kPlayTag = 1;
    static constexpr int kHelpTag = 2;
    static constexpr int kShopTag = 3;
    static constexpr int kStages = 8;
    static constexpr int kChests = 4;
    /// The frame a passed stage or an opened chest stands on.
    static constexpr int kDoneFrame = 40;

    /// What tells the two screens apart.
    struct Style {
        int layoutEntry;
        const char* pathName;  ///< the stages' holder in the panel ("" for the panel itself)
        const char* stageName; ///< stage i is named this with i appended
        int stageTimelineEntry;
        int chestTimelineEntry;
        int bigChestTimelineEntry;
        const char* skeleton;
        const char* atlas;
        engine::Vec2 curtainPosition;
        int curtainNameEntry; ///< the curtain's node name, -1 for none
        int titleRow;
        int playRow;
        int costRow;
    };
    /// The event's stored state the screen reads.
    struct Rules {
        int (*leftTime)();
        int (*tickets)();
        int (*level)();
        int (*levelCost)();
        bool (*enoughTickets)();
    };
    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Redraws the path from the stored stage; shows a won stage when one waits.
    virtual void refreshView() = 0;
    /// The countdown, tickets, cost and the short-of-tickets hint.
    void onTick();

    engine::Node* getPanel() const { return panel_; }
    engine::Widget* getPlayButton() const { return play_; }
    engine::Widget* getCloseButton() const { return close_; }
    engine::SkeletonNode* getCurtain() const { return curtain_; }
    engine::Node* getStageNode(int i) const;
    engine::Node* getChestNode(int j) const;
    engine::Timeline* getStageTimeline(int i) const;
    engine::Timeline* getChestTimeline(int j) const;

protected:
    LayerStagePath(const Style& style, const Rules& rules) : style_(style), rules_(rules) {}

    /// The event's own parts, bound after the shared ones and before the first refreshView.
    virtual void buildParts() {}
    /// Stores the play's spend (with whatever the event stores along in one batch).
    virtual void payStage() = 0;
    /// What takes the screen's place on parent once the play's curtain has opened.
    virtual void afterPlay(engine::Node* parent) = 0;
    virtual std::shared_ptr<engine::Node> createShop() = 0;
    virtual std::shared_ptr<engine::Node> createHelp() = 0;
    virtual bool showsHint() const;

    /// Stages before the current one (0-based) passed, the chests of passed stages open.
    void showPath(int current);
    /// The won stage's and an opened chest's frames 0 to 40.
    void playStageDone(int i);
    void playChestOpen(int j);
    void setPlayEnabled(bool enabled);
    const Rules& rules() const { return rules_; }
    engine::Node* getStagesHolder() const { return stagesHolder_; }

private:
    void build();
    void bindPath(engine::Node* holder);
    void startPlay();
    void leave();

    Style style_;
    Rules rules_;
    engine::Node* panel_ = nullptr;
    engine::Node* stagesHolder_ = nullptr;
    engine::Widget* close_ = nullptr;
    engine::Widget* play_ = nullptr;
    engine::Text* tickets_ = nullptr;
    engine::Text* cost_ = nullptr;
    engine::Node* hint_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::SkeletonNode* curtain_ = nullptr;
    std::array<engine::Node*, kStages> stages_{};
    std::array<std::shared_ptr<engine::Timeline>, kStages> stageTimelines_{};
    std::array<engine::Node*, kChests> chests_{};
    std::array<std::shared_ptr<engine::Timeline>, kChests> chestTimelines_{};
    bool built_ = false;
};
