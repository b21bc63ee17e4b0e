#include "events/minigames/jigsaw/JigsawIcon.h"

#include "events/minigames/jigsaw/LayerJigsaw.h"

std::shared_ptr<JigsawIcon> JigsawIcon::create() {
    return std::make_shared<JigsawIcon>();
}

JigsawIcon::JigsawIcon() : NodeEventIcon("JigsawIcon", {&LayerJigsaw::getLeftTime, 0, 86401}) {}
