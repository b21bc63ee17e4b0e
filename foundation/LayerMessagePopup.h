#pragma once

// A small popup of a layout with a title, a message and one or two buttons that close it.

#include "foundation/PopupBase.h"

#include <memory>
#include <string>

/// The main-table rows an opener gives the popup, and the lines its message breaks into.
struct MessagePopupTexts {
    int titleId = 0;
    int messageId = 0;
    int buttonId = 0;
    int lineCount = 1;
};

class LayerMessagePopup : public PopupBase {
public:
    static constexpr int kOpenStart = 0;
    static constexpr int kOpenEnd = 35;
    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;

    // The openers. The coin-pack delivery then shows the number of coins as the message.
    static constexpr const char* kCoinPackLayout = "ms_pock_safe.csb";
    static constexpr MessagePopupTexts kCoinPackTexts{17, 0, 3, 1};
    static constexpr int kCoinPackZ = 10;
    // Added to the lives refill popup's parent.
    static constexpr const char* kLivesRefillLayout = "ms_pock_grab.csb";
    static constexpr MessagePopupTexts kLivesRefillTexts{8, 0, 3, 1};
    static constexpr int kLivesRefillZ = 20;
    // These two open it with layouts of their own.
    static constexpr MessagePopupTexts kDiceBoardTexts{303, 305, 302, 2};
    static constexpr MessagePopupTexts kFreeCoinsTexts{46, 47, 48, 2};

    /// A popup without a layout yet; plays the open sound.
    static std::shared_ptr<LayerMessagePopup> create();
    /// Creates the popup, inits it with the layout and texts and adds it to parent at z.
    static LayerMessagePopup* open(engine::Node* parent, const std::string& layoutPath,
                                   const MessagePopupTexts& texts, int z = 0);

    void init(const std::string& layoutPath, int titleId, int messageId, int buttonId,
              int lineCount);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::Text* getTitleText() const { return titleText_; }
    engine::Text* getMessageText() const { return messageText_; }
    engine::Text* getButtonText() const { return buttonText_; }

private:
    engine::Text* titleText_ = nullptr;
    engine::Text* messageText_ = nullptr;
    engine::Text* buttonText_ = nullptr;
};
