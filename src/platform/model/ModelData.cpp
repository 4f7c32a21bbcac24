/*
 * Samples clip channels, finds and measures clips, and checks that a whole model is consistent.
 * Sample and Length count on ascending key times, and Sample also on one value for each time;
 * Validate is what establishes both. Validate stops at the first fault by throwing, and its later
 * passes use indices that its earlier ones have checked, so the order of the passes matters.
 */
#include "platform/model/ModelData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

// A channel without keys gives all zeros, which for a rotation is not the identity.
Vec4 ClipChannel::Sample(float time) const {
    if (times.empty()) return Vec4(0.0f);
    // Written as a negation so that a NaN time also lands here and takes the first key instead of
    // reaching the search.
    if (!(time > times.front())) return values.front();
    if (time >= times.back()) return values.back();
    // Finds the first key later than `time`. The returns above leave only times inside the range,
    // so `next` is at least 1 and below the size. With keys at 0, 1 and 3, time 2 gives next 2,
    // prev 1 and a fraction of (2 - 1) / (3 - 1) = 0.5. Where two keys share a time, the later one
    // counts from that time on.
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t prev = next - 1;
    if (interpolation == ClipInterpolation::Step) return values[prev];
    const float span = times[next] - times[prev];
    const float f = span > 0.0f ? (time - times[prev]) / span : 1.0f;
    if (path != ClipPath::Rotation) return glm::mix(values[prev], values[next], f);
    // Mixing the components one by one would not keep a quaternion at unit length, so rotations
    // use slerp. The keys hold w last and Quat takes it first, hence the reordering both ways.
    const Vec4& a = values[prev];
    const Vec4& b = values[next];
    const Quat q = glm::slerp(Quat(a.w, a.x, a.y, a.z), Quat(b.w, b.x, b.y, b.z), f);
    return {q.x, q.y, q.z, q.w};
}

// Looks only at the last key of each channel, which is the greatest because times ascend. Gives 0
// when no channel has keys.
float ModelClip::Length() const {
    float length = 0.0f;
    for (const ClipChannel& channel : channels)
        if (!channel.times.empty() && channel.times.back() > length) length = channel.times.back();
    return length;
}

// Names need not be unique, and the first match wins. The pointer refers into `clips`, so changing
// that vector can invalidate it.
const ModelClip* ModelData::FindClip(std::string_view name) const {
    for (const ModelClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

void ModelData::Validate(const std::string& source) const {
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(fmt::format("{}: {}", source, what));
    };
    const int nodeCount = static_cast<int>(nodes.size());
    for (int i = 0; i < nodeCount; ++i) {
        const ModelNode& node = nodes[static_cast<size_t>(i)];
        if (node.parent < -1 || node.parent >= nodeCount)
            fail(fmt::format("node {} has no parent {}", i, node.parent));
        if (node.mesh < -1 || node.mesh >= static_cast<int>(meshes.size()))
            fail(fmt::format("node {} refers to mesh {} of {}", i, node.mesh, meshes.size()));
        if (node.skin < -1 || node.skin >= static_cast<int>(skins.size()) ||
            (node.skin >= 0 && node.mesh < 0))
            fail(fmt::format("node {} refers to skin {} of {}", i, node.skin, skins.size()));
        // A parent chain longer than the node count loops.
        int steps = 0;
        for (int p = node.parent; p >= 0; p = nodes[static_cast<size_t>(p)].parent)
            if (++steps > nodeCount) fail(fmt::format("node {} is its own ancestor", i));
    }
    // Has to precede the pass over vertex joints, which takes its limit from the size of these
    // joint lists.
    for (size_t s = 0; s < skins.size(); ++s) {
        const ModelSkin& skin = skins[s];
        if (skin.joints.empty() || skin.joints.size() > MAX_JOINTS)
            fail(fmt::format("skin {} has {} joints (1 to {} allowed)", s, skin.joints.size(), MAX_JOINTS));
        if (skin.inverseBind.size() != skin.joints.size())
            fail(fmt::format("skin {} has {} inverse bind matrices for {} joints", s, skin.inverseBind.size(),
                             skin.joints.size()));
        for (int joint : skin.joints)
            if (joint < 0 || joint >= nodeCount)
                fail(fmt::format("skin {} names node {} as a joint", s, joint));
    }
    // Joint numbers are checked for each node rather than each mesh, because nodes may use one
    // mesh with different skins and the limit comes from the skin. All four numbers of a vertex
    // count, even those with zero weight: a skin of 3 joints allows 0 to 2. A mesh without joints
    // may sit on a node with a skin.
    for (int i = 0; i < nodeCount; ++i) {
        const ModelNode& node = nodes[static_cast<size_t>(i)];
        if (node.mesh < 0) continue;
        const size_t jointCount = node.skin >= 0 ? skins[static_cast<size_t>(node.skin)].joints.size() : 0;
        for (const ModelPrimitive& p : meshes[static_cast<size_t>(node.mesh)].primitives) {
            const bool skinned = !p.joints.empty();
            if (skinned && node.skin < 0) fail(fmt::format("node {}: a skinned mesh without a skin", i));
            for (const auto& joints : p.joints)
                for (uint16_t j : joints)
                    if (j >= jointCount)
                        fail(fmt::format("node {}: a vertex names joint {} of {}", i, j, jointCount));
        }
    }
    // Covers all meshes, including those no node uses.
    for (size_t m = 0; m < meshes.size(); ++m)
        for (const ModelPrimitive& p : meshes[m].primitives) {
            const size_t n = p.positions.size();
            if (p.material < -1 || p.material >= static_cast<int>(materials.size()))
                fail(fmt::format("mesh {} refers to material {} of {}", m, p.material, materials.size()));
            // Normals and colours may be absent, but joints and weights come together or not at
            // all.
            if ((!p.normals.empty() && p.normals.size() != n) ||
                (!p.colors.empty() && p.colors.size() != n) || p.joints.size() != p.weights.size() ||
                (!p.joints.empty() && p.joints.size() != n))
                fail(fmt::format("mesh {}: vertex streams of different lengths", m));
            // Six indices are two triangles and seven are refused; an empty list passes.
            if (p.indices.size() % 3 != 0)
                fail(fmt::format("mesh {}: {} indices are not triangles", m, p.indices.size()));
            for (uint32_t index : p.indices)
                if (index >= n) fail(fmt::format("mesh {}: index {} of {} vertices", m, index, n));
        }
    for (const ModelClip& clip : clips) {
        // glTF requires an animation to have channels, so a clip that moves nothing cannot be written.
        if (clip.channels.empty())
            fail(fmt::format("clip '{}' moves no node (no translation, rotation or scale channel)",
                             clip.name));
        for (const ClipChannel& channel : clip.channels) {
            if (channel.node < 0 || channel.node >= nodeCount)
                fail(fmt::format("clip '{}' animates node {} of {}", clip.name, channel.node, nodeCount));
            if (channel.times.empty() || channel.times.size() != channel.values.size())
                fail(fmt::format("clip '{}': {} key times for {} values", clip.name, channel.times.size(),
                                 channel.values.size()));
            for (size_t k = 0; k < channel.times.size(); ++k) {
                const float t = channel.times[k];
                // Equal neighbours are allowed, so 0, 1, 1 passes and makes a sudden jump. NaN
                // needs the isfinite test, since both comparisons are false for it.
                if (!std::isfinite(t) || t < 0.0f || (k > 0 && t < channel.times[k - 1]))
                    fail(fmt::format("clip '{}': key times must be finite, at least 0 and ascending",
                                     clip.name));
            }
        }
    }
}

}  // namespace platform
