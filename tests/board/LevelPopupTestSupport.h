#pragma once

// What the level popup tests share: nodes by string-table entry, texts, and a recorder of the
// notices the popups post.

#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/PlatformServices.h"

#include <initializer_list>
#include <map>
#include <string>

/// The node at a chain of string-table entries below from (each a child name), or null.
inline engine::Node* entryPath(engine::Node* from, std::initializer_list<int> entries) {
    for (int entry : entries) {
        if (!from) {
            return nullptr;
        }
        from = from->getChildByName(getEncString(entry));
    }
    return from;
}

/// The string of a Text node or of its "Text" child; empty for none.
inline std::string textOf(engine::Node* node) {
    if (auto* text = dynamic_cast<engine::Text*>(node)) {
        return text->getString();
    }
    auto* inner = node ? node->getChildByName<engine::Text>("Text") : nullptr;
    return inner ? inner->getString() : std::string();
}

/// Counts the posts of the notices it was given while it lives.
class NoticeRecorder {
public:
    NoticeRecorder(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            counts_[name] = 0;
            engine::NotificationCenter::getInstance().addObserver(
                this, name, [this, name] { ++counts_[name]; });
        }
    }
    ~NoticeRecorder() { engine::NotificationCenter::getInstance().removeAllObservers(this); }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    int count(const std::string& name) const {
        auto it = counts_.find(name);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, int> counts_;
};
