#pragma once
// A colour as four bytes (r, g, b, a), the form of texture pixels and mesh vertex colours.
#include <cstdint>

#include "platform/Math.h"

namespace platform {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    static Color32 FromColor(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend bool operator==(const Color32&, const Color32&) = default;
};

inline Color32 Color32::FromColor(const Color& c) {
    auto channel = [](float v) {
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace platform
