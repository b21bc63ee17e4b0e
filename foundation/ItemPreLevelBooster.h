#pragma once

// A pre-level booster slot of the level-start popup (kinds 3 to 6): select, deselect or buy the
// booster for the next level, or see the time left of its unlimited use. The board spends the
// chosen boosters through useItem as the level starts.

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemPreLevelBooster : public engine::Node {
public:
    static std::shared_ptr<ItemPreLevelBooster> create(GameItem kind);

    /// Spends one booster of the kind when one is owned and its unlimited use does not run.
    static void useItem(GameItem kind);

    bool init();
    void setKind(GameItem kind) { kind_ = kind; }
    GameItem getKind() const { return kind_; }
    engine::Widget* getButton() const { return button_; }
    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    void refreshView();

private:
    bool& selectionFlag() const;
    void onReleased();

    GameItem kind_ = GameItem::Lightning;
    engine::Node* root_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Widget* button_ = nullptr;
    engine::Node* panelA_ = nullptr;
    engine::Node* panelB_ = nullptr;
    engine::Node* pricePanel_ = nullptr;
    engine::Node* countPanel_ = nullptr;
    engine::Node* panelC_ = nullptr;
    engine::Node* timerPanel_ = nullptr;
    engine::Node* picture_ = nullptr;
};
