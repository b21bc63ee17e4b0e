/*
 * Holds the transform arithmetic too long for the header, along with point distance.
 */
#include "engine/Geometry.h"

#include <algorithm>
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

// A matrix with zero determinant has no inverse and yields the identity. Scale 2 with tx 10 has
// det 4 and inverts to scale 0.5 with tx -5, so 14 maps back to 2.
AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0.0f) {
        return {};
    }
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine

namespace engine {

Rect AffineTransform::boundsOf(Size size) const {
    // All four corners are needed because rotation can make any of them the extreme: a quarter
    // turn (a 0, b 1, c -1, d 0) of 4 by 2 gives origin (-2, 0), size 2 by 4.
    const Vec2 corners[] = {apply({0, 0}), apply({size.width, 0}), apply({0, size.height}),
                            apply({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
