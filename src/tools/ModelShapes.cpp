/*
 * Builds boxes, ellipsoids and tapered tubes as indexed triangle lists by appending to one mesh.
 * Boxes and tube walls go through a helper that adds four fresh vertices per face, so their edges
 * stay hard, while the sphere shares its vertices for smooth shading. In every shape the triangles
 * wind counter-clockwise seen from outside, matching the outward normals.
 */
#include "tools/ModelShapes.h"

#include <cmath>
#include <numbers>

namespace tools {

using platform::Vec2;
using platform::Vec3;

namespace {

// Corners must come counter-clockwise seen from the side `normal` points to. The indices are
// offset by the vertex count before the push, so quads can be appended to a mesh that already has
// some.
void Quad(ShapeMesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

}  // namespace

ShapeMesh ModelShapes::Box(const Vec3& size) {
    ShapeMesh m;
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * sign;
            // u x v = n keeps every face counter-clockwise seen from outside.
            const Vec3 u = axes[(a + 1) % 3] * sign, v = axes[(a + 2) % 3];
            auto corner = [&](float x, float y) { return (n + u * x + v * y) * h; };
            Quad(m, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n);
        }
    return m;
}

ShapeMesh ModelShapes::Sphere(const Vec3& size) {
    ShapeMesh m;
    // Ten segments give 6 bands, so 7 rows of 11 vertices. The last column repeats the first place
    // to close the seam.
    constexpr int rings = ROUND_SEGMENTS / 2 + 1;
    const Vec3 r = size * 0.5f;
    for (int i = 0; i <= rings; ++i) {
        const float lat = std::numbers::pi_v<float> * static_cast<float>(i) / rings;
        for (int j = 0; j <= ROUND_SEGMENTS; ++j) {
            const float lon = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / ROUND_SEGMENTS;
            const Vec3 unit(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
            m.positions.push_back(unit * r);
            // An ellipsoid's normal is the unit direction divided by the radii, not the position
            // itself. The floor of 1e-6 avoids dividing by zero on a flat axis.
            m.normals.push_back(glm::normalize(unit / glm::max(r, Vec3(1e-6f))));
        }
    }
    const uint32_t row = ROUND_SEGMENTS + 1;
    for (uint32_t i = 0; i < rings; ++i)
        for (uint32_t j = 0; j < ROUND_SEGMENTS; ++j) {
            const uint32_t a = i * row + j, b = a + row;
            for (uint32_t k : {a, a + 1, b + 1, a, b + 1, b}) m.indices.push_back(k);
        }
    return m;
}

ShapeMesh ModelShapes::Tube(float bottomRadius, float topRadius, float length) {
    ShapeMesh m;
    // The normal's rise for a slanted wall: radii 1 and 0 over length 2 give 0.5, which is
    // perpendicular to the side line (-1, 2).
    const float slope = (bottomRadius - topRadius) / (length > 0.0f ? length : 1.0f);
    for (int j = 0; j < ROUND_SEGMENTS; ++j) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / ROUND_SEGMENTS;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j + 1) / ROUND_SEGMENTS;
        const Vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        const Vec3 b0(d0.x * bottomRadius, 0, d0.y * bottomRadius),
            b1(d1.x * bottomRadius, 0, d1.y * bottomRadius);
        const Vec3 t0(d0.x * topRadius, length, d0.y * topRadius),
            t1(d1.x * topRadius, length, d1.y * topRadius);
        const Vec2 mid = glm::normalize(d0 + d1);
        // With a top radius of 0, t0 and t1 coincide and one of the two triangles has no area.
        Quad(m, b0, t0, t1, b1, glm::normalize(Vec3(mid.x, slope, mid.y)));
        // Caps as fans of one triangle a segment.
        struct Cap {
            float y, radius, up;
        };
        for (const Cap& cap : {Cap{0.0f, bottomRadius, -1.0f}, Cap{length, topRadius, 1.0f}}) {
            const float y = cap.y, radius = cap.radius, up = cap.up;
            // A cone's point gets no cap.
            if (radius <= 0.0f) continue;
            const auto base = static_cast<uint32_t>(m.positions.size());
            for (const Vec3& p : {Vec3(0, y, 0), Vec3(d0.x * radius, y, d0.y * radius),
                                  Vec3(d1.x * radius, y, d1.y * radius)}) {
                m.positions.push_back(p);
                m.normals.push_back({0, up, 0});
            }
            if (up > 0)
                for (uint32_t k : {0u, 2u, 1u}) m.indices.push_back(base + k);
            else
                for (uint32_t k : {0u, 1u, 2u}) m.indices.push_back(base + k);
        }
    }
    return m;
}

}  // namespace tools
