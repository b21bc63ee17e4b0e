/*
 * Shows an information popup with a title, a two-line message and two buttons that both close it.
 * init() opens the layout, binds whichever buttons it finds and fills in the texts;
 * onButtonTouch() then waits for a touch to end.
 */
#include "scenes/LayerCoinBoostInfo.h"

#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kLayoutEntry = 2984;
constexpr int kBackdropEntry = 181;
constexpr int kLayoutPanelEntry = 1;
constexpr int kPanelEntry = 437;
constexpr int kCloseEntry = 213;
constexpr int kOkEntry = 440;
constexpr int kMessageEntry = 808;
constexpr int kTitleEntry = 300;
constexpr int kMessageRow = 42;
constexpr int kMessageLines = 2;
constexpr int kOkRow = 3;
constexpr int kTitleRow = 41;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr float kCloseDelay = 0.33333f;

} // namespace

std::shared_ptr<LayerCoinBoostInfo> LayerCoinBoostInfo::create() {
    auto popup = std::make_shared<LayerCoinBoostInfo>();
    popup->init();
    return popup;
}

bool LayerCoinBoostInfo::init() {
    playSound(kOpenSound);
    layoutRoot = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(layoutRoot, kBackdropEntry));
    playFrames(0, kOpenEnd);
    engine::Node* panel = childByEntry(childByEntry(layoutRoot, kLayoutPanelEntry), kPanelEntry);
    engine::Node* close = childByEntry(panel, kCloseEntry);
    engine::Node* ok = childByEntry(panel, kOkEntry);
    int tag = 0;
    for (engine::Node* button : {close, ok}) {
        if (button) {
            button->setTag(tag);
            bindButton(button);
        }
        // The tag advances even when a button is missing, so close keeps 0 and ok keeps 1
        // whichever of them the layout has.
        ++tag;
    }
    setTextByIdLines(dynamic_cast<engine::Text*>(childByEntry(panel, kMessageEntry)), kMessageRow,
                     kMessageLines);
    setTextById(textChild(ok), kOkRow);
    setTextById(textChild(childByEntry(panel, kTitleEntry)), kTitleRow);
    return true;
}

void LayerCoinBoostInfo::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) {
        // The button argument isn't looked at, so the tags make no difference here. The delay of
        // 0.33333 s equals the 20 closing frames at 60 per second.
        closePopup(kCloseStart, kCloseEnd, true, kCloseDelay);
    }
}
