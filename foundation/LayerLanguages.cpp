/*
 * Runs the language picker popup: init opens the layout, binds the buttons and marks the current
 * entry, and onButtonTouch then either closes the popup or switches the language. Entries are
 * known by their widget tags, which languageOfTag turns into list positions and then into
 * languages. A missing root or panel ends init early, leaving the popup without bound buttons.
 */
#include "foundation/LayerLanguages.h"

#include "engine/NotificationCenter.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

namespace {

constexpr int kLayoutEntry = 2963;
constexpr int kDimHostEntry = 181;
constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 35;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
// The layout's own names.
constexpr const char* kPanelName = "panel";
constexpr const char* kMarkName = "mark";
constexpr const char* kTitleName = "title";
constexpr const char* kChooseTextName = "choose_text";
constexpr const char* kNoteTextName = "note_text";

engine::Text* textNamed(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName<engine::Text>(name) : nullptr;
}

} // namespace

std::shared_ptr<LayerLanguages> LayerLanguages::create() {
    auto picker = std::make_shared<LayerLanguages>();
    picker->init();
    return picker;
}

int LayerLanguages::languageOfTag(int tag) {
    if (tag < kFirstEntryTag || tag > kLastEntryTag) {
        return -1;
    }
    // The tag gives a place in the list, not the language itself: tag 2 is position 0 and tag 31
    // is position 29.
    return getLanguageAtListPosition(tag - kFirstEntryTag);
}

int LayerLanguages::tagOfLanguage(int language) {
    // Searches through languageOfTag instead of keeping a reverse table, so the two directions
    // can't disagree about the list order.
    for (int tag = kFirstEntryTag; tag <= kLastEntryTag; ++tag) {
        if (languageOfTag(tag) == language) {
            return tag;
        }
    }
    return -1;
}

void LayerLanguages::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    playFrames(kOpenStart, kOpenEnd);
    if (!root) {
        return;
    }
    addDimLayer(root->getChildByName(getEncString(kDimHostEntry)));
    panel_ = root->getChildByName(kPanelName);
    if (!panel_) {
        return;
    }
    mark_ = panel_->getChildByName(kMarkName);
    // The close tag 1 sits right before the entry tags 2 to 31, so one loop binds them all.
    for (int tag = kCloseTag; tag <= kLastEntryTag; ++tag) {
        bindButton(panel_->getChildByTag(tag));
    }
    placeMark(getLanguageListPosition() + kFirstEntryTag);
    setTextById(textNamed(panel_, kTitleName), kTitleTextId);
    setLanguageTexts();
}

void LayerLanguages::placeMark(int tag) {
    // With no such entry, the mark stays where it was.
    engine::Node* entry = panel_ ? panel_->getChildByTag(tag) : nullptr;
    if (mark_ && entry) {
        mark_->setPosition(entry->getPosition());
    }
}

void LayerLanguages::setLanguageTexts() {
    setTextById(textNamed(panel_, kChooseTextName), kChooseTextId);
    setTextById(textNamed(panel_, kNoteTextName), kNoteTextId);
}

void LayerLanguages::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        closePopup(kCloseStart, kCloseEnd);
        return;
    }
    const int language = languageOfTag(tag);
    // A tag that gives no language ends here, before the sound and the switch.
    if (language < 0) {
        return;
    }
    playSound(kClickSound);
    // The language is switched before the notice and the text refresh, so that both already see
    // the new one.
    setLanguageIndex(language);
    placeMark(tag);
    engine::NotificationCenter::getInstance().post("display_changed");
    setLanguageTexts();
}
