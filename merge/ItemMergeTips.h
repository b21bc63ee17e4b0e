#pragma once

// The merge mode's tip banner: anything in the merge mode shows a text in it through showTip.

#include "engine/Node.h"

#include <string>

class ItemMergeTips : public engine::Node {
public:
    static constexpr const char* kShowNotice = "show_tips";

    /// The text of the next tip.
    static std::string contentString;
    /// Keeps the text and posts "show_tips", on which the banner shows it.
    static void showTip(const std::string& text);
};
