#pragma once

// The merge screen's collection book button, with a badge counting the rewards waiting.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemSetIcon : public engine::Node {
public:
    static constexpr const char* kNodeName = "ItemSetIcon";

    static std::shared_ptr<ItemSetIcon> create();
    ~ItemSetIcon() override;
    /// Binds the button's layout node; the icon and the book it opens live under parent.
    void bindNode(engine::Node* node, engine::Node* parent);
    void refreshView();
    void onCountChange() { refreshView(); }
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

    engine::Node* iconNode = nullptr;
    engine::Node* parentNode = nullptr;
    engine::Node* badge = nullptr;
    std::shared_ptr<engine::Timeline> timeline;
};
