#pragma once

// The chest of one reward level in the collection book: locked until the item is found,
// claimable (looping) until its reward is taken, then claimed. A claim opens the one-reward popup
// on the merge layer; the reward, the chest it may add and the claim are stored in one batch.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemMergeSetChest : public engine::Node {
public:
    enum class Look { kLocked, kClaimable, kClaimed };

    /// Null when its layout is missing.
    static std::shared_ptr<ItemMergeSetChest> create();
    bool init();

    /// The item whose reward this chest holds; shows its look.
    void bind(int type, int level);
    /// The look by the book's flags.
    void refreshLook();
    Look look() const { return look_; }
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

    engine::Node* layoutRoot = nullptr;
    std::shared_ptr<engine::Timeline> timeline;
    engine::Widget* button = nullptr;
    engine::Node* greyCopy = nullptr;
    int type = 0;
    int level = 0;

private:
    void claim();

    Look look_ = Look::kLocked;
};
