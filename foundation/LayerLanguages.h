#pragma once

// The language picker: thirty entries (tags 2 to 31) that switch the language column in use, and
// a close button (tag 1).

#include "foundation/PopupBase.h"

#include <memory>

class LayerLanguages : public PopupBase {
public:
    static constexpr int kCloseTag = 1;
    static constexpr int kFirstEntryTag = 2;
    static constexpr int kLastEntryTag = 31;
    static constexpr int kTitleTextId = 300;
    static constexpr int kChooseTextId = 30;
    static constexpr int kNoteTextId = 31;

    /// The picker with its layout, marks and texts; plays the open sound.
    static std::shared_ptr<LayerLanguages> create();

    /// The language of an entry's tag; -1 for a tag that is no entry.
    static int languageOfTag(int tag);
    /// The tag of the entry of a language (0..29); -1 for no language.
    static int tagOfLanguage(int language);

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// The node that marks the current language's entry, or null.
    engine::Node* getSelectionMark() const { return mark_; }

private:
    void init();
    void placeMark(int tag);
    void setLanguageTexts();

    engine::Node* panel_ = nullptr;
    engine::Node* mark_ = nullptr;
};
