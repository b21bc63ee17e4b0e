#include "board/LayerQuitLevel.h"

#include "engine/NotificationCenter.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"

namespace {

// String-table entries of the layout and its nodes.
constexpr int kLayoutEntry = 1681;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kControlsEntry = 437;
constexpr int kCloseEntry = 213;
constexpr int kKeepPlayingEntry = 1688;
constexpr int kQuitEntry = 799;
constexpr int kMessageEntry = 1642;
constexpr int kTitleEntry = 300;

// Main-table rows.
constexpr int kTitleRow = 85;
constexpr int kMessageRow = 86;
constexpr int kQuitRow = 87;
constexpr int kKeepPlayingRow = 88;

constexpr int kStayTag = 0;
constexpr int kQuitTag = 1;

engine::Node* child(engine::Node* parent, int entry) {
    return parent ? parent->getChildByName(getEncString(entry)) : nullptr;
}

engine::Text* textChild(engine::Node* parent) {
    return parent ? parent->getChildByName<engine::Text>("Text") : nullptr;
}

engine::Node* tagged(engine::Node* node, int tag) {
    if (node) {
        node->setTag(tag);
    }
    return node;
}

} // namespace

bool LayerQuitLevel::hasPlayed = false;

std::shared_ptr<LayerQuitLevel> LayerQuitLevel::create() {
    auto popup = std::make_shared<LayerQuitLevel>();
    if (!popup->init()) {
        return nullptr;
    }
    return popup;
}

bool LayerQuitLevel::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(child(root, kDimHostEntry));
    playFrames(0, kOpenEnd);

    engine::Node* controls = child(child(root, kPanelEntry), kControlsEntry);
    engine::Node* keepPlaying = tagged(child(controls, kKeepPlayingEntry), kStayTag);
    engine::Node* quit = tagged(child(controls, kQuitEntry), kQuitTag);
    bindButton(tagged(child(controls, kCloseEntry), kStayTag));
    bindButton(keepPlaying);
    bindButton(quit);
    setTextById(textChild(keepPlaying), kKeepPlayingRow);
    setTextById(textChild(quit), kQuitRow);
    setTextByIdLines(dynamic_cast<engine::Text*>(child(controls, kMessageEntry)), kMessageRow, 2);
    setTextById(textChild(child(controls, kTitleEntry)), kTitleRow);
    return true;
}

void LayerQuitLevel::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !closePopup(kCloseStart, kCloseEnd)) {
        return;
    }
    if (button->getTag() == kStayTag) {
        return;
    }
    if (hasPlayed) {
        playSound(kClickSound);
        engine::NotificationCenter::getInstance().post("show_lose");
        return;
    }
    SceneHome::fromType = kEnterFromLevelLeft;
    engine::NotificationCenter::getInstance().post("go_to_level");
}
