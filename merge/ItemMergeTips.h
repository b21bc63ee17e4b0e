#pragma once

// The merge screen's tip banner: any part of the merge mode shows a text on it through showTip.

#include "engine/Node.h"

#include <memory>
#include <string>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class ItemMergeTips : public engine::Node {
public:
    static constexpr const char* kShowNotice = "show_tips";
    static constexpr const char* kNodeName = "ItemTips";

    /// The text of the next tip.
    static std::string contentString;

    static std::shared_ptr<ItemMergeTips> create();
    ~ItemMergeTips() override;

    /// Stores the text and posts "show_tips" for the live banner.
    static void showTip(const std::string& text);

    void bindNode(engine::Node* node, engine::Node* parent);
    void onShow();

    engine::Node* tipNode = nullptr;
    engine::Text* text = nullptr;
    std::shared_ptr<engine::Timeline> timeline;
};
