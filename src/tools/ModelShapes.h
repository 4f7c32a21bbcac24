#pragma once
// The solid shapes model definitions are made of, as triangles with outward normals in the
// shape's own space: a box centred on the origin, a sphere (or ellipsoid) centred on it, and a
// cylinder and a cone standing on it along +y. Low-poly on purpose: the models are seen small.
// Stateless.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace tools {

struct ShapeMesh {
    std::vector<platform::Vec3> positions;
    std::vector<platform::Vec3> normals;
    std::vector<uint32_t> indices;
};

class ModelShapes {
public:
    static constexpr int ROUND_SEGMENTS = 10;

    static ShapeMesh Box(const platform::Vec3& size);
    // `size` is the diameter along each axis.
    static ShapeMesh Sphere(const platform::Vec3& size);
    // Radii at the bottom (y = 0) and the top (y = length); a cone has a top radius of 0.
    static ShapeMesh Tube(float bottomRadius, float topRadius, float length);
};

}  // namespace tools
