#pragma once

// A reward already claimed whose fly has not started yet. Its amount is stored as a pending credit
// together with the claim (call hold inside the claim's store batch); a popup that goes away first
// pays it at once from its cleanup, a killed process leaves it to the launch, and flyTo hands it to
// the coin or item fly in one batch, so it is paid exactly once.

#include "engine/Geometry.h"
#include "foundation/ItemManager.h"

#include <memory>

class FlyCredit;

class PendingReward {
public:
    PendingReward() = default;
    /// Holds amount of kind under owner (a node whose removal pays it).
    static PendingReward hold(engine::Node* owner, GameItem kind, int amount);

    /// Flies the reward from `from` to `to` under parent (coins with the coin fly, other kinds
    /// with the item fly at scale); nothing once flown or paid.
    void flyTo(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, float scale);
    /// The same with the item fly for every kind, coins included (one icon, credited as it lands).
    void flyIconTo(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, float scale);

    /// Settles the hold without paying, for a caller that hands the reward on to another holder
    /// or fly inside the same store batch; nothing once flown or paid.
    void release();

    bool isHeld() const;
    GameItem getKind() const { return kind_; }
    int getAmount() const { return amount_; }

private:
    void handOver(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, float scale,
                  bool withCoinFly);

    GameItem kind_ = GameItem::Coins;
    int amount_ = 0;
    std::shared_ptr<FlyCredit> credit_;
    // Set when the fly takes the debt over: the hold then pays nothing itself.
    std::shared_ptr<bool> handedOver_;
};
