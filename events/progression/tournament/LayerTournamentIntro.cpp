/*
 * Announces a running tournament in a popup and leads on to the board. create marks the intro as
 * shown, onEnter builds the panel once, and a scheduled tick keeps the time-left badge current.
 * The go button opens the board in its place, while the close button ends the popup and lets the
 * queue go on.
 */
#include "events/progression/tournament/LayerTournamentIntro.h"

#include "engine/Widgets.h"
#include "events/progression/tournament/LayerTournament.h"
#include "foundation/EffectNodes.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

namespace {

constexpr int kLayoutEntry = 3582;
constexpr int kBadgeTimelineEntry = 3525;
constexpr int kTitleRow = 529;
constexpr int kGoRow = 532;
// Each text id pairs with the name at the same index in kTextNames; setUp walks both for 3
// entries.
constexpr int kTextRows[] = {533, 534, 535};
constexpr const char* kTextNames[] = {"text_1", "text_2", "text_3"};
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr float kTickSeconds = 1.0f;

} // namespace

std::shared_ptr<LayerTournamentIntro> LayerTournamentIntro::create() {
    auto layer = std::make_shared<LayerTournamentIntro>();
    return layer->init() ? layer : nullptr;
}

LayerTournamentIntro::LayerTournamentIntro() {
    resumeQueueWhenRemoved();
}

bool LayerTournamentIntro::init() {
    setName("LayerTournamentIntro");
    // At creation: the run's intro counts as shown even if it never reaches the stage.
    setStoredInt("tournament_showed", 1);
    return true;
}

void LayerTournamentIntro::onEnter() {
    PopupBase::onEnter();
    // Keeps the panel from being built again when the layer enters the stage another time.
    if (!built_) {
        built_ = true;
        setUp();
    }
}

void LayerTournamentIntro::setUp() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    // Without the panel nothing is bound or scheduled, and badge_ stays null, which onTick allows
    // for.
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    for (int i = 0; i < 3; ++i) {
        setTextByIdLines(panel->getChildByName<engine::Text>(kTextNames[i]), kTextRows[i], 2);
    }
    badge_ = NodeOfferCountdown::create();
    badge_->bindNode(panel->getChildByName("badge"), this, getEncString(kBadgeTimelineEntry));
    // Called directly so that the badge gets the time left before the first scheduled tick.
    onTick();
    engine::Node* go = tagged(panel->getChildByName("btn_go"), kGoTag);
    bindButton(go);
    setTextById(textChild(go), kGoRow);
    setTextById(textChild(panel->getChildByName("title")), kTitleRow);
    schedule([this](float) { onTick(); }, kTickSeconds, "tournament_intro_tick");
}

void LayerTournamentIntro::onTick() {
    if (badge_) {
        badge_->refreshView(LayerTournament::getLeftTime());
    }
}

void LayerTournamentIntro::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // The go button hands over to the board, whose close resumes the queue.
    if (button->getTag() == kGoTag) {
        // The board is requested only if closePopup returns true.
        if (closePopup(kCloseStart, kCloseEnd)) {
            SceneHome::requestLayer(kLayerTournament);
        }
        return;
    }
    closeResumingQueue(kCloseStart, kCloseEnd);
}
