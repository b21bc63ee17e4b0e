#include "events/minigames/jigsaw/LayerJigsawComplete.h"

int LayerJigsawComplete::buyIndex = 0;

std::shared_ptr<LayerJigsawComplete> LayerJigsawComplete::create() {
    return std::make_shared<LayerJigsawComplete>();
}
