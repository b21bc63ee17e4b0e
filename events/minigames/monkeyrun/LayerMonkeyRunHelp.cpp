#include "events/minigames/monkeyrun/LayerMonkeyRunHelp.h"

namespace {
constexpr int kLayoutEntry = 3477;
// The rules close without closing frames of their own.
constexpr int kOpenEnd = 108;
} // namespace

std::shared_ptr<LayerMonkeyRunHelp> LayerMonkeyRunHelp::create() {
    auto popup = std::make_shared<LayerMonkeyRunHelp>();
    popup->init({kLayoutEntry, kDimOpacity, kOpenEnd, kOpenEnd});
    return popup;
}
