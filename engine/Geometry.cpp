#include "engine/Geometry.h"

#include <cmath>

namespace engine {

float Vec2::distance(Vec2 o) const {
    return std::hypot(x - o.x, y - o.y);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // Apply o first, then this.
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0.0f) {
        return {};
    }
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
