#include "events/dice/dreamdash/LayerDreamDashShopComplete.h"

std::shared_ptr<LayerDreamDashShopComplete> LayerDreamDashShopComplete::create() {
    return std::make_shared<LayerDreamDashShopComplete>();
}

void LayerDreamDashShopComplete::showPack(int pack) {
    shownPack = pack;
}
