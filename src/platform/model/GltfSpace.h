#pragma once
// glTF is right-handed (+y up, +z towards the viewer); the engine is left-handed (+z away from
// the viewer). The same picture in the other space is the mirror through z = 0, and the mirror
// is its own inverse, so the reader and the writer use the same functions.
#include "platform/Math.h"

namespace platform::gltfspace {

inline Vec3 Flip(const Vec3& v) {
    return {v.x, v.y, -v.z};
}
// A rotation seen through the mirror: the axis flips with the space and the turn reverses.
inline Quat Flip(const Quat& q) {
    return Quat(q.w, -q.x, -q.y, q.z);
}
inline Mat4 Flip(const Mat4& m) {
    Mat4 s(1.0f);
    s[2][2] = -1.0f;
    return s * m * s;
}

}  // namespace platform::gltfspace
