#include "villa/GameVillaView.h"

std::shared_ptr<GameVillaView> GameVillaView::create() {
    auto view = std::make_shared<GameVillaView>();
    view->setName("GameVillaView");
    return view;
}
