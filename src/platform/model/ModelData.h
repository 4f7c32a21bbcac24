#pragma once
// A 3D model as the engine holds it between the file and the scene: a node hierarchy, meshes
// (optionally skinned to joints, up to four weights a vertex), materials with an optional
// side-colour slot, and named clips of translation, rotation and scale keys. Everything is in
// the engine's left-handed space (x right, y up, +z away); the glTF reader and writer convert
// at the file boundary. A plain value, shared read-only (std::shared_ptr<const ModelData>) by
// every instance of a model once loaded.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Color32.h"

namespace platform {

struct ModelNode {
    std::string name;
    int parent = -1;  // index in ModelData::nodes, -1 for a root
    Vec3 translation{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    int mesh = -1;  // index in ModelData::meshes
    int skin = -1;  // index in ModelData::skins; only with a mesh
};

struct ModelPrimitive {
    int material = -1;  // -1: the engine's default white
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;    // empty or one per position
    std::vector<Color32> colors;  // empty (white) or one per position
    // One per position when the mesh is skinned: indices into the skin's joint list.
    std::vector<std::array<uint16_t, 4>> joints;
    std::vector<Vec4> weights;
    std::vector<uint32_t> indices;  // triangles
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelSkin {
    std::vector<int> joints;        // node indices
    std::vector<Mat4> inverseBind;  // one per joint
};

struct ModelMaterial {
    // A material named SIDE_COLOR_SLOT takes the side colour of the instance (Model::SetSideColor).
    static constexpr std::string_view SIDE_COLOR_SLOT = "SideColor";
    std::string name;
    Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool IsSideColorSlot() const { return name == SIDE_COLOR_SLOT; }
};

enum class ClipPath { Translation, Rotation, Scale };
enum class ClipInterpolation { Linear, Step };

struct ClipChannel {
    int node = -1;
    ClipPath path = ClipPath::Translation;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<float> times;  // ascending seconds
    std::vector<Vec4> values;  // one per time: xyz for translation and scale, quaternion xyzw

    // The value at `time`: the first key before it, the last after it; between keys, step holds
    // the earlier key and linear blends (rotations along the shorter arc).
    Vec4 Sample(float time) const;
};

struct ModelClip {
    std::string name;
    std::vector<ClipChannel> channels;
    // The last key time of any channel.
    float Length() const;
};

struct ModelData {
    // Joints a skin may hold; the bakers and screens never need more.
    static constexpr size_t MAX_JOINTS = 128;

    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<ModelSkin> skins;
    std::vector<ModelMaterial> materials;
    std::vector<ModelClip> clips;

    // nullptr when there is no clip of that name.
    const ModelClip* FindClip(std::string_view name) const;
    // Throws std::runtime_error naming `source` and the fault when an index points nowhere, a
    // parent chain loops, a skin has too many joints, a vertex stream has the wrong length or a
    // clip's keys are not ascending. The reader calls it; so may anything that builds one.
    void Validate(const std::string& source) const;
};

}  // namespace platform
