#pragma once

// A booster button of the level HUD's bottom bar: shows the stock, the coin price or the
// unlimited sign of its booster, fires the booster on the board and pays for it.

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"

#include <memory>

class NodeBoosterButton : public engine::Node {
public:
    static std::shared_ptr<NodeBoosterButton> create();
    bool init();
    ~NodeBoosterButton() override;

    void bindNode(engine::Node* slot, engine::Node* parent, GameItem kind);
    void refreshView();
    void onButtonTouch(engine::Widget* widget, engine::TouchEventType type);
    /// Fires the booster and pays for it, once per use.
    void useBooster();

    GameItem getKind() const { return kind; }
    /// Cleared once the flashlight was used: it serves once per level.
    bool isEnabledFlag() const { return enabled; }
    engine::Node* getSlot() const { return slot.lock().get(); }
    engine::Button* getButton() const;
    engine::Text* getCountText() const;
    engine::Text* getPriceText() const;

private:
    GameItem kind = GameItem::Shuffle;
    bool enabled = true;
    std::weak_ptr<engine::Node> slot;
    std::weak_ptr<engine::Node> button;
    std::weak_ptr<engine::Node> priceText;
    std::weak_ptr<engine::Node> countText;
};
