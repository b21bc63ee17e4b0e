/*
 * Plays a sound and one run of frames, then removes itself through a timed action.
 */
#include "events/minigames/magicpair/LayerMagicPairWin.h"

#include "engine/Actions.h"
#include "foundation/PlatformServices.h"

namespace {
constexpr int kLayoutEntry = 3469;
constexpr int kShowEnd = 180;
constexpr const char* kWinSound = "qx_isl_wind";
} // namespace

std::shared_ptr<LayerMagicPairWin> LayerMagicPairWin::create() {
    auto popup = std::make_shared<LayerMagicPairWin>();
    popup->init();
    return popup;
}

void LayerMagicPairWin::init() {
    playSound(kWinSound);
    if (openLayout(getEncString(kLayoutEntry))) {
        playFrames(0, kShowEnd);
    }
    // Queued outside the layout check, so the popup still goes away when its layout could not be
    // opened.
    runAction(engine::Sequence::create(engine::DelayTime::create(kStaySeconds),
                                       engine::RemoveSelf::create()));
}
