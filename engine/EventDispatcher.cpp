#include "engine/EventDispatcher.h"

namespace engine {

void EventDispatcher::dispatch(TouchPhase, int, Vec2) {}
void EventDispatcher::removeListenersForTarget(Node*) {}
void EventDispatcher::clear() {}

} // namespace engine
