#pragma once

// The journey task popup: the task, its countdown and its rewards; a finished task is claimed
// for 3 dice (and a rocket for the first three tasks of a run). Opened on an expired task it
// replaces the task unpaid and shows LayerAsiaJourneyTaskExpired.

#include "foundation/PopupBase.h"

#include <memory>

class NodeOfferCountdown;

class LayerAsiaJourneyTask : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyTask";
    enum ButtonTag : int { kCloseTag = 0, kClaimTag = 1 };
    static constexpr int kClaimDice = 3;
    static constexpr int kRocketTasks = 3;

    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    void refreshView();
    void onTick();

private:
    void build();
    void claim();

    bool built_ = false;
    engine::Node* desc_ = nullptr;
    engine::Node* ordinal_ = nullptr;
    engine::Node* bonus_ = nullptr;
    engine::Node* bar_ = nullptr;
    engine::Node* progress_ = nullptr;
    engine::Node* diceIcon_ = nullptr;
    engine::Node* booster_ = nullptr;
    engine::Node* boosterIcon_ = nullptr;
    engine::Node* claim_ = nullptr;
    engine::Node* panel_ = nullptr;
    std::shared_ptr<NodeOfferCountdown> countdown_;
};
