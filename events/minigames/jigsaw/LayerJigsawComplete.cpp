#include "events/minigames/jigsaw/LayerJigsawComplete.h"

#include "foundation/GameStatics.h"

int LayerJigsawComplete::buyIndex = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerJigsawComplete::buyIndex = 0; });
} // namespace

std::shared_ptr<LayerJigsawComplete> LayerJigsawComplete::create() {
    return std::make_shared<LayerJigsawComplete>();
}
