#pragma once

// The coin balance, the coin counter widget of the home screen and the level HUD, and the coin
// fly that credits its amount as the coins arrive.

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemCoins : public engine::Node {
public:
    static constexpr int kDefaultCoins = 5000;
    static constexpr int kFlyCoinCount = 12;
    /// The stored coins still to be credited by flies in the air (or cut off by a killed process).
    static constexpr const char* kPendingKey = "pending_gold_count";

    /// The target of coin and reward flies: the point (-84, 0) of the counter bound last.
    static engine::Vec2 endPos;
    /// Where the home scene's reward popups fly their rewards: endPos, which the counter records
    /// after the home top bar took its tall-screen place.
    static engine::Vec2 homeFlyTarget();

    static std::shared_ptr<ItemCoins> create();

    static int getCoins();
    /// Adds n (negative spends) to the balance, clamped to 0..INT32_MAX, and posts
    /// "gold_count_change".
    static void addCoins(int n);
    /// Flies twelve coins from `from` to `to` under parent and credits amount in thirteen parts as
    /// they arrive. The amount is stored as pending at once: call it inside the store batch that
    /// holds the claim it pays. Without a parent the amount is credited at once.
    static void flyCoins(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, int amount);
    static engine::Vec2 curveControlPointMirrored(engine::Vec2 from, engine::Vec2 to);

    bool init();
    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    void refreshView();
    void onButtonTouch(engine::Widget* widget, engine::TouchEventType type);
    /// A counter that goes hands the fly target back to the one bound before it, so that a
    /// screen's own counter (the treasure wheel's) leaves the home counter the target once closed.
    void onCleanup() override;
    ~ItemCoins() override;

private:
    std::weak_ptr<engine::Node> root_;
    std::weak_ptr<engine::Node> holder_;
    std::weak_ptr<engine::Node> button_;
    std::weak_ptr<engine::Node> text_;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Vec2 publishedEndPos_;
    engine::Vec2 previousEndPos_;
    bool published_ = false;
};
