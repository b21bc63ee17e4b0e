/*
 * Holds the villa rules that need runtime maths or text formatting: stored keys, position clamps
 * and the star curve. The functions keep no state, so results depend on the arguments and the
 * tables in the header alone.
 */
#include "villa/VillaRules.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// lo wins over hi, so a view smaller than the screen stays put at its lower bound.
float keepWithin(float v, float lo, float hi) {
    return v > hi ? (hi < lo ? lo : hi) : (v < lo ? lo : v);
}

engine::Vec2 turned(engine::Vec2 v, float degrees, float length) {
    const float angle = std::atan2(v.y, v.x) + degrees * std::numbers::pi_v<float> / 180.0f;
    return {length * std::cos(angle), length * std::sin(angle)};
}

} // namespace

std::string villaKey(const char* pattern, int villa) {
    // snprintf cuts a longer key to 47 characters, so patterns must stay short and take exactly
    // one int.
    char key[48];
    std::snprintf(key, sizeof key, pattern, villa);
    return key;
}

engine::Vec2 clampViewPosition(engine::Vec2 position, engine::Size size, engine::Vec2 anchor,
                               bool tall) {
    const float screenHeight = tall ? kTallScreenHeight : kScreenHeight;
    // For a 1600 by 1584 view anchored at its middle, x stays within 720 - 800 = -80 and 800, and
    // y within 1280 - 792 = 488 and 792.
    return {keepWithin(position.x, kScreenWidth - size.width * (1.0f - anchor.x),
                       size.width * anchor.x),
            keepWithin(position.y, screenHeight - size.height * (1.0f - anchor.y),
                       size.height * anchor.y)};
}

engine::Vec2 clampPetPosition(int villa, engine::Vec2 position) {
    const VillaInfo& info = villaInfo(villa);
    return {keepWithin(position.x, info.petMinX, info.petMaxX),
            keepWithin(position.y, kPetMinY, kPetMaxY)};
}

engine::Vec2 viewPointOnScreen(int villa, engine::Vec2 viewPosition, engine::Vec2 point) {
    const engine::Size size = villaInfo(villa).viewSize;
    return {viewPosition.x + point.x - size.width / 2, viewPosition.y + point.y - size.height / 2};
}

std::pair<engine::Vec2, engine::Vec2> starFlyControls(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = to - from;
    const engine::Vec2 back = from - to;
    const float r = 0.3f * std::hypot(d.x, d.y);
    // From (0, 0) to (100, 0), r is 30 and the controls are (40, -12) and (60, -12). The opposite
    // turns put both on the same side, so the curve is a single bow.
    const engine::Vec2 first = from + (d + turned(d, -90.0f, r)) * 0.4f;
    const engine::Vec2 second = to + (back + turned(back, 90.0f, r)) * 0.4f;
    return {first, second};
}
