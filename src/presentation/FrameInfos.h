#pragma once
// One baked picture of a unit as stored in "DB/TAT" (UnitTexAnimFrame) and as drawn
// (FrameInfos: its quad in the unit's own frame and its atlas cell, precomputed once at load so
// that a frame costs only a rotation and a translation per corner). AnimInfos is one animation's
// pictures in frame order. Value types; read-only once built.
#include <array>

#include "core/MFList.h"
#include "platform/Math.h"

namespace presentation {

// The eight floats of a frame, in file order.
struct UnitTexAnimFrame {
    float Height = 0.0f;          // quad height in world units
    float Width = 0.0f;           // quad width in world units
    platform::Vec2 Offset{0.0f};  // quad centre relative to the unit's position
    platform::Rect UV;            // atlas cell, normalised, origin lower-left

    friend bool operator==(const UnitTexAnimFrame&, const UnitTexAnimFrame&) = default;
};

struct FrameInfos {
    // Corners in the mesh's quad order: left-bottom, right-top, right-bottom, left-top.
    std::array<platform::Vec3, 4> vertices{};
    std::array<platform::Vec2, 4> uvs{};

    static constexpr std::array<int32_t, 6> triangles{0, 1, 2, 1, 0, 3};
    static constexpr platform::Vec3 NORMAL{0.0f, 0.0f, -1.0f};
    static constexpr platform::Vec4 TANGENT{1.0f, 0.0f, 0.0f, 1.0f};

    FrameInfos() = default;
    explicit FrameInfos(const UnitTexAnimFrame& frame) {
        const float ox = frame.Offset.x, oy = frame.Offset.y;
        const float hw = frame.Width / 2.0f, hh = frame.Height / 2.0f;
        vertices = {platform::Vec3(ox - hw, oy - hh, 0.0f), platform::Vec3(ox + hw, oy + hh, 0.0f),
                    platform::Vec3(ox + hw, oy - hh, 0.0f), platform::Vec3(ox - hw, oy + hh, 0.0f)};
        const float xMin = frame.UV.x, yMin = frame.UV.y;
        const float xMax = frame.UV.x + frame.UV.width, yMax = frame.UV.y + frame.UV.height;
        uvs = {platform::Vec2(xMin, yMin), platform::Vec2(xMax, yMax), platform::Vec2(xMax, yMin),
               platform::Vec2(xMin, yMax)};
    }
};

struct AnimInfos {
    core::MFList<FrameInfos> FrameList;
};

}  // namespace presentation
