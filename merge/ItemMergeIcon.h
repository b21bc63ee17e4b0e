#pragma once

// The home scene's merge icon: the season's countdown (the days begun from more than a day left),
// greyed and disabled while no season runs; a tap opens the merge screen on the home scene.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class ItemMergeIcon : public engine::Node {
public:
    static constexpr const char* kNodeName = "ItemMergeIcon";

    static std::shared_ptr<ItemMergeIcon> create();
    ~ItemMergeIcon() override;
    void bindNode(engine::Node* iconNode, engine::Node* parent);
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    bool isEnabled() const { return enabled_; }

    engine::Node* iconNode = nullptr;
    engine::Node* button = nullptr;
    engine::Text* countdownText = nullptr;
    std::shared_ptr<engine::Timeline> timeline;

private:
    engine::Node* parent_ = nullptr;
    // A season that ends while the icon lives leaves it disabled until a new icon is built.
    bool enabled_ = true;
};
