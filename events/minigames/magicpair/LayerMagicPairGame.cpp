#include "events/minigames/magicpair/LayerMagicPairGame.h"

#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"

void LayerMagicPairGame::close() {
    if (isClosing()) {
        return;
    }
    LayerMagicPair::setLevelFinished(true);
    if (engine::Node* parent = getParent()) {
        parent->addChild(std::make_shared<LayerMagicPair>(), 0,
                         getEncString(SceneHome::kMagicPairEntry));
    }
    closePopup(0, 0, false, 0.0f);
}
