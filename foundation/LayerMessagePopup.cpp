/*
 * Builds and closes a message popup whose layout and text rows come from the caller. open is the
 * whole path: create plays the sound, init loads the layout and fills the texts, and the parent
 * then receives the finished popup. A caller using create directly must call init itself.
 */
#include "foundation/LayerMessagePopup.h"

#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

// String-table entries of the layout's nodes.
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kControlsEntry = 437;
constexpr int kCloseButtonEntry = 213;
constexpr int kSecondButtonEntry = 440;
constexpr int kTitleEntry = 300;
constexpr int kMessageEntry = 808;

} // namespace

std::shared_ptr<LayerMessagePopup> LayerMessagePopup::create() {
    auto popup = std::make_shared<LayerMessagePopup>();
    playSound(kOpenSound);
    return popup;
}

LayerMessagePopup* LayerMessagePopup::open(engine::Node* parent, const std::string& layoutPath,
                                           const MessagePopupTexts& texts, int z) {
    // Checked before create, so a call without a parent makes no sound.
    if (!parent) {
        return nullptr;
    }
    auto popup = create();
    popup->init(layoutPath, texts.titleId, texts.messageId, texts.buttonId, texts.lineCount);
    parent->addChild(popup, z, "LayerMessagePopup");
    // The local shared pointer ends here, so the returned pointer is usable only as long as the
    // parent keeps the popup.
    return popup.get();
}

void LayerMessagePopup::init(const std::string& layoutPath, int titleId, int messageId,
                             int buttonId, int lineCount) {
    engine::Node* root = openLayout(layoutPath);
    playFrames(kOpenStart, kOpenEnd);
    addDimLayer(childByEntry(root, kDimHostEntry));

    engine::Node* controls = childByEntry(childByEntry(root, kPanelEntry), kControlsEntry);
    engine::Node* secondButton = childByEntry(controls, kSecondButtonEntry);
    bindButton(childByEntry(controls, kCloseButtonEntry));
    bindButton(secondButton);
    titleText_ = textChild(childByEntry(controls, kTitleEntry));
    // The message node is itself the text, while the title and button texts are children of their
    // nodes; a node of another type gives null.
    messageText_ = dynamic_cast<engine::Text*>(childByEntry(controls, kMessageEntry));
    buttonText_ = textChild(secondButton);

    setTextById(titleText_, titleId);
    // A count of 1, or anything lower, sets the row unbroken; kDiceBoardTexts with its 2 takes the
    // other branch.
    if (lineCount < 2) {
        setTextById(messageText_, messageId);
    } else {
        setTextByIdLines(messageText_, messageId, lineCount);
    }
    setTextById(buttonText_, buttonId);
}

// The button isn't looked at: either one closes the popup when the touch ends.
void LayerMessagePopup::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
