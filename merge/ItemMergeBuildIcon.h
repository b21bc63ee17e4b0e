#pragma once

// The merge screen's build button and its list of ready items: the items on the board or in
// storage that the current build still needs. The button shows the build's progress and
// thumbnail, and plays the newest ready item in when the list grows.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
class Text;
class Timeline;
} // namespace engine

class ItemMergeBuildIcon : public engine::Node {
public:
    static constexpr const char* kReadyNotice = "merge_build_item_finish";
    static constexpr const char* kNodeName = "ItemMergeBuildIcon";

    /// The ready items (type, level), distinct, in the order found.
    static std::vector<std::pair<float, float>> finishedItems;

    /// Appends an item the current build needs that is not yet listed.
    static void addReadyItem(int type, int level);
    /// Removes the first equal pair; posts "merge_build_item_finish" when one was listed.
    static void removeReadyItem(int type, int level);
    /// Rebuilds the list from the stored board and storage; posts "merge_build_item_finish" when
    /// its length changed.
    static void refreshReadyItems();

    static std::shared_ptr<ItemMergeBuildIcon> create();
    ~ItemMergeBuildIcon() override;
    /// Binds the build button's layout node; the icon lives on the merge screen.
    void bindNode(engine::Node* node, engine::Node* mergeScreen);
    void refreshView();
    void onReadyItemsChanged();
    void onButtonTouch(engine::Widget* pressed, engine::TouchEventType type);

    engine::Node* iconNode = nullptr;
    std::shared_ptr<engine::Timeline> timeline;
    engine::Node* mergeScreen = nullptr;
    /// The widget a tap opens the build screen with.
    engine::Widget* button = nullptr;
    engine::Text* progressText = nullptr;
    engine::Sprite* thumbnail = nullptr;
    engine::Sprite* newestItem = nullptr;

private:
    void showNewest();
};
