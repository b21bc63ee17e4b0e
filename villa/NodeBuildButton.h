#pragma once

// The home scene's build button while the build area shows: the current area's progress, its
// label, how many items the stars pay for, and the way into the build area.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
} // namespace engine

class NodeBuildButton : public engine::Node {
public:
    static constexpr const char* kNodeName = "NodeBuildButton";
    static constexpr int kButtonEntry = 74;
    static constexpr int kBarEntry = 100;
    static constexpr int kBadgeEntry = 176;
    static constexpr int kProgressTextEntry = 174;
    static constexpr int kLabelRow = 292;

    static std::shared_ptr<NodeBuildButton> create();
    bool init();
    /// Adds the widget to scene under kNodeName (replacing an earlier one) and draws it.
    void bindNode(engine::Node* layoutRoot, engine::Node* scene);
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

    engine::Node* getLayoutRoot() const { return root_; }
    engine::Widget* getButton() const { return button_; }
    engine::Text* getLabel() const { return label_; }
    engine::LoadingBar* getBar() const { return bar_; }
    engine::Text* getProgressText() const { return progressText_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getBadgeText() const { return badgeText_; }

private:
    engine::Node* root_ = nullptr;
    engine::Widget* button_ = nullptr;
    engine::Text* label_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progressText_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeText_ = nullptr;
};
