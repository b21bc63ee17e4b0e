/*
 * Fills a popup from whichever layout, dimming and closing frames its Style names, so a derived
 * popup can reuse the set-up with other numbers. init stores the Style because the closing frames
 * are needed again when a button is released. If the layout or its panel is missing, the set-up
 * stops there and the remaining texts and button stay unbound.
 */
#include "events/minigames/magicpair/LayerMagicPairHelp.h"

#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kLayoutEntry = 3446;
constexpr std::uint8_t kHelpDimOpacity = 250;
constexpr int kOpenEnd = 108;
constexpr int kCloseStart = 120;
constexpr int kCloseEnd = 140;
constexpr int kTitleRow = 503;
constexpr int kFirstRow = 504;
constexpr int kFirstRowLines = 2;
constexpr int kSecondRow = 505;
constexpr int kThirdRow = 506;

} // namespace

std::shared_ptr<LayerMagicPairHelp> LayerMagicPairHelp::create() {
    auto popup = std::make_shared<LayerMagicPairHelp>();
    popup->init({kLayoutEntry, kHelpDimOpacity, kCloseStart, kCloseEnd});
    return popup;
}

void LayerMagicPairHelp::init(const Style& style) {
    style_ = style;
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(style.layoutEntry));
    if (!root) {
        return;
    }
    // The dimming is applied only when a dim layer comes back; without one the popup still opens.
    if (engine::Node* dim = addDimLayer(root->getChildByName("bg"))) {
        dim->setOpacity(style.dimOpacity);
    }
    playFrames(0, kOpenEnd);
    engine::Node* panel = root->getChildByName("panel");
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    setTextByIdLines(panel->getChildByName<engine::Text>("text1"), kFirstRow, kFirstRowLines);
    setTextById(panel->getChildByName<engine::Text>("text2"), kSecondRow);
    setTextById(panel->getChildByName<engine::Text>("text3"), kThirdRow);
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextById(title, kTitleRow);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
}

void LayerMagicPairHelp::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // The tag is not looked at, so whichever bound button is released closes the popup with the
    // frames of its own Style.
    closePopup(style_.closeStart, style_.closeEnd);
}
