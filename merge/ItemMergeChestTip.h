#pragma once

// The small bubble that explains a chest in two lines and hides itself as its timeline ends.

#include "engine/Node.h"

#include <memory>
#include <string>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class ItemMergeChestTip : public engine::Node {
public:
    /// Null when its layout is missing.
    static std::shared_ptr<ItemMergeChestTip> create();
    /// Shows the text in two lines and plays the bubble once.
    void showTip(const std::string& text);
    const std::string& shownText() const { return text_; }
    engine::Text* getText() const { return textNode_; }

private:
    bool init();

    engine::Text* textNode_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    std::string text_;
};
