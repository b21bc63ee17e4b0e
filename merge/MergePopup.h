#pragma once

// What the merge mode's popups share beyond PopupBase: the layout opened with its sound, backdrop
// and opening frames, the content node under the panel, the title shown as a picture in the first
// language and as a text in the others, and the close with its tap sound.

#include "foundation/PopupBase.h"

#include <memory>

class MergePopup : public PopupBase {
public:
    static constexpr const char* kTapSound = "qx_cla_harvard";

    /// A new popup of type T added to parent at z-order z under name; null when none opened.
    template <class T> static T* addTo(engine::Node* parent, int z, const char* name) {
        std::shared_ptr<T> popup = parent ? T::create() : nullptr;
        if (!popup) {
            return nullptr;
        }
        parent->addChild(popup, z, name);
        return popup.get();
    }

protected:
    /// Plays the sound, loads the layout of the string-table entry with the backdrop and plays
    /// frames 0..openEnd; the root, or null when the layout is missing.
    engine::Node* openMergeLayout(int layoutEntry, const char* sound, int openEnd);
    /// The content node (panel, then content) of a loaded root.
    static engine::Node* contentOf(engine::Node* root);
    /// The title row on the title text, and which of the text and the title picture shows.
    static void setTitle(engine::Node* content, int row);
    /// The tap sound, then the closing frames; the popup goes a third of a second later.
    void closeWithTapSound();
};
