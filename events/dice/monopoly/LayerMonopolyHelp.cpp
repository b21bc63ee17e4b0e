#include "events/dice/monopoly/LayerMonopolyHelp.h"

void LayerMonopolyHelp::close() {
    closePopup(0, 0);
}
