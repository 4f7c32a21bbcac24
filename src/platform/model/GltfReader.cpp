/*
 * Parses a binary glTF model held in memory into ModelData, converting it to the engine's space on
 * the way. Read lets tinygltf take the container apart with file access switched off, then copies
 * nodes, meshes, materials, skins and clips, and finally has the finished model validated.
 * Accessor data is reached through Reader, which checks types and bounds before it touches a byte.
 * Array positions are kept from the file, so the indices by which the parts refer to each other
 * carry over unchanged. Errors found here are thrown as std::runtime_error, starting with the
 * source name.
 */
#include "platform/model/GltfReader.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "platform/model/GltfSpace.h"

namespace platform {
namespace {

// A model is read from the bytes given and nothing else: external buffers and images are refused.
bool NoFileExists(const std::string&, void*) {
    return false;
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err != nullptr) *err += "refers to the outside file '" + path + "'; models carry their data inside\n";
    return false;
}
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}
// Reports success without decoding anything, so a model with embedded images still loads; Read
// copies no image data from it.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                 void*) {
    return true;
}

// Checked access to the accessors of one parsed document. It holds references only, so both the
// document and the source name must outlive it.
class Reader {
public:
    Reader(const tinygltf::Model& model, const std::string& source) : m_(model), source_(source) {}

    // Being noreturn, it lets callers go on after a failed check without a return of their own.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(fmt::format("{}: {}", source_, what));
    }

    // The accessor's elements as floats, `components` per element (normalised integers to 0..1).
    std::vector<float> Floats(int index, int type, const std::string& what) const {
        const tinygltf::Accessor& a = Accessor(index, what);
        // The shape must match exactly; a VEC4 is not cut down to a VEC3.
        if (a.type != type) Fail(fmt::format("{}: accessor {} has the wrong element type", what, index));
        const size_t components =
            static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
        // Sized in advance because the callback writes by index. An accessor with no elements
        // gives an empty vector.
        std::vector<float> out(a.count * components);
        ForEachComponent(a, components, what, [&](size_t i, const uint8_t* p) {
            float v = 0.0f;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied byte by byte because a position in the buffer need not be aligned for
                    // a float.
                    std::memcpy(&v, p, 4);
                    // Stops NaN and infinity here, before they can spread through later
                    // arithmetic.
                    if (!std::isfinite(v)) Fail(fmt::format("{}: a value is not finite", what));
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // When normalised, 255 becomes 1.0 and 51 becomes 0.2; otherwise 51 stays
                    // 51.0.
                    v = a.normalized ? *p / 255.0f : static_cast<float>(*p);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = a.normalized ? s / 65535.0f : static_cast<float>(s);
                    break;
                }
                // Signed bytes, signed shorts and 32-bit integers are among the types that end
                // here.
                default:
                    Fail(fmt::format("{}: accessor {} holds a component type the engine does not read", what,
                                     index));
            }
            out[i] = v;
        });
        return out;
    }

    // Unsigned integers (indices, joint numbers).
    std::vector<uint32_t> Integers(int index, int type, const std::string& what) const {
        const tinygltf::Accessor& a = Accessor(index, what);
        if (a.type != type) Fail(fmt::format("{}: accessor {} has the wrong element type", what, index));
        const size_t components =
            static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
        std::vector<uint32_t> out(a.count * components);
        ForEachComponent(a, components, what, [&](size_t i, const uint8_t* p) {
            // Narrower types are widened to 32 bits with their value unchanged. The normalised
            // flag plays no part, since these are numbers to count with and not fractions.
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    out[i] = *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    out[i] = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&out[i], p, 4);
                    break;
                // Floats and signed types are refused, not rounded or reinterpreted.
                default:
                    Fail(fmt::format("{}: accessor {} does not hold unsigned integers", what, index));
            }
        });
        return out;
    }

    // Count and Type let a caller compare sizes or choose a layout before it reads the data
    // itself.
    size_t Count(int index, const std::string& what) const { return Accessor(index, what).count; }
    int Type(int index, const std::string& what) const { return Accessor(index, what).type; }

private:
    // Count, Type, Floats and Integers all look accessors up here, so an index of -1, which
    // tinygltf uses for an absent reference, fails with a message.
    const tinygltf::Accessor& Accessor(int index, const std::string& what) const {
        if (index < 0 || static_cast<size_t>(index) >= m_.accessors.size())
            Fail(fmt::format("{}: there is no accessor {}", what, index));
        const tinygltf::Accessor& a = m_.accessors[static_cast<size_t>(index)];
        // A sparse accessor lists replacements for some of its elements; reading the base data
        // alone would give wrong values.
        if (a.sparse.isSparse) Fail(fmt::format("{}: sparse accessors are not read", what));
        return a;
    }

    // Calls take(i, p) for each component, element after element, with i counting up from 0
    // without gaps and p pointing at the raw, possibly unaligned bytes. The checks on the view and
    // its bounds all come before the first call, so the callback needs none of its own.
    template <class F>
    void ForEachComponent(const tinygltf::Accessor& a, size_t components, const std::string& what,
                          F&& take) const {
        // An empty accessor needs no view. Leaving here also keeps a.count - 1 below from wrapping
        // around.
        if (a.count == 0) return;
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m_.bufferViews.size())
            Fail(fmt::format("{}: an accessor without data", what));
        const tinygltf::BufferView& view = m_.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m_.buffers.size())
            Fail(fmt::format("{}: a buffer view without a buffer", what));
        const std::vector<unsigned char>& data = m_.buffers[static_cast<size_t>(view.buffer)].data;
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (componentSize <= 0) Fail(fmt::format("{}: an unknown component type", what));
        const size_t elementSize = components * static_cast<size_t>(componentSize);
        // A stride of zero means tightly packed. A float VEC3 takes 12 bytes, so its stride is
        // then 12; interleaved with a normal of the same size it would be 24.
        const size_t stride = view.byteStride != 0 ? view.byteStride : elementSize;
        if (stride < elementSize) Fail(fmt::format("{}: elements overlap (stride {})", what, stride));
        // Everything the accessor reads must lie inside its view, and the view inside its buffer.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
            Fail(fmt::format("{}: a buffer view reaches past the end of its buffer", what));
        // The order of the tests matters: the first rules out overflow in the product, the second
        // keeps the subtraction in the third from wrapping. The last element need not fill a whole
        // stride, so 3 elements of 12 bytes at stride 24 need 2 * 24 + 12 = 60 bytes.
        if (a.count > (std::numeric_limits<size_t>::max() - elementSize) / stride ||
            a.byteOffset > view.byteLength ||
            (a.count - 1) * stride + elementSize > view.byteLength - a.byteOffset)
            Fail(fmt::format("{}: an accessor reaches past the end of its buffer view", what));
        const uint8_t* base = data.data() + view.byteOffset + a.byteOffset;
        // For floats in VEC3 at stride 24, component 2 of element 1 goes to output 5 and is read
        // at byte 24 + 8 = 32.
        for (size_t e = 0; e < a.count; ++e)
            for (size_t c = 0; c < components; ++c)
                take(e * components + c, base + e * stride + c * static_cast<size_t>(componentSize));
    }

    const tinygltf::Model& m_;
    const std::string& source_;
};

// Counts in vectors, not floats: i = 2 reads entries 6 to 8. The caller must keep i below a third
// of the size.
Vec3 Vec3At(const std::vector<float>& f, size_t i) {
    return {f[i * 3], f[i * 3 + 1], f[i * 3 + 2]};
}

// Works in two passes: the first copies each node's name, references and pose, the second turns
// glTF's child lists into parent indices. The second needs all nodes in place, because a child may
// come before or after its parent.
void ReadNodes(const tinygltf::Model& gltf, const Reader& reader, ModelData& model) {
    model.nodes.resize(gltf.nodes.size());
    for (size_t i = 0; i < gltf.nodes.size(); ++i) {
        const tinygltf::Node& in = gltf.nodes[i];
        ModelNode& node = model.nodes[i];
        // A nameless node is called after its index, for example node3.
        node.name = in.name.empty() ? fmt::format("node{}", i) : in.name;
        node.mesh = in.mesh;
        node.skin = in.skin;
        // glTF gives a pose either as a matrix or as separate parts. The model stores parts, so a
        // matrix has to be split.
        if (in.matrix.size() == 16) {
            Mat4 m;
            // Both glTF and glm store matrices column by column, so the 16 numbers are copied in
            // order without a transpose.
            for (int k = 0; k < 16; ++k)
                glm::value_ptr(m)[k] = static_cast<float>(in.matrix[static_cast<size_t>(k)]);
            // Converted before the split, so the parts come out in the engine's space and need no
            // flip of their own.
            m = gltfspace::Flip(m);
            // The split has to deliver skew and perspective as well, but a node has no place for
            // them and they are dropped.
            Vec3 skew;
            Vec4 perspective;
            if (!glm::decompose(m, node.scale, node.rotation, node.translation, skew, perspective))
                reader.Fail(fmt::format("node '{}': its matrix is not a pose", node.name));
        } else {
            // A part the file leaves out keeps the default of ModelNode.
            if (in.translation.size() == 3)
                node.translation = gltfspace::Flip(Vec3(static_cast<float>(in.translation[0]),
                                                        static_cast<float>(in.translation[1]),
                                                        static_cast<float>(in.translation[2])));
            // glTF orders a quaternion x, y, z, w, while Quat takes w first. Normalising takes out
            // any error in length from the file.
            if (in.rotation.size() == 4)
                node.rotation = glm::normalize(gltfspace::Flip(
                    Quat(static_cast<float>(in.rotation[3]), static_cast<float>(in.rotation[0]),
                         static_cast<float>(in.rotation[1]), static_cast<float>(in.rotation[2]))));
            // Unlike translation and rotation, scale is copied without a flip.
            if (in.scale.size() == 3)
                node.scale = Vec3(static_cast<float>(in.scale[0]), static_cast<float>(in.scale[1]),
                                  static_cast<float>(in.scale[2]));
        }
    }
    for (size_t i = 0; i < gltf.nodes.size(); ++i)
        for (int child : gltf.nodes[i].children) {
            if (child < 0 || static_cast<size_t>(child) >= model.nodes.size())
                reader.Fail(fmt::format("node {} has no child {}", i, child));
            ModelNode& node = model.nodes[static_cast<size_t>(child)];
            // The parent is -1 until some node claims the child, so a second claim is refused even
            // when one list names the child twice. A node that lists itself is refused as well.
            if (node.parent != -1 || static_cast<size_t>(child) == i)
                reader.Fail(fmt::format("node {} has more than one parent", child));
            node.parent = static_cast<int>(i);
        }
}

// POSITION is required and sets the vertex count that the other attributes must match. Normals,
// colours and joints are optional, and their arrays stay empty when the file has none.
ModelPrimitive ReadPrimitive(const tinygltf::Primitive& in, const Reader& reader, const std::string& what) {
    // tinygltf leaves the mode at -1 when it is not set, and glTF's default is triangles.
    if (in.mode != -1 && in.mode != TINYGLTF_MODE_TRIANGLES) reader.Fail(what + ": only triangles are drawn");
    // Gives -1 for a missing attribute, so presence is tested below with >= 0.
    auto attribute = [&](const char* name) {
        auto it = in.attributes.find(name);
        return it == in.attributes.end() ? -1 : it->second;
    };
    ModelPrimitive out;
    out.material = in.material;
    const int position = attribute("POSITION");
    if (position < 0) reader.Fail(what + ": no POSITION");
    const std::vector<float> positions = reader.Floats(position, TINYGLTF_TYPE_VEC3, what + " POSITION");
    const size_t n = positions.size() / 3;
    for (size_t i = 0; i < n; ++i) out.positions.push_back(gltfspace::Flip(Vec3At(positions, i)));
    // Called before the matching read, since the loops below run to n and index the other arrays
    // without a check of their own.
    auto sameCount = [&](int index, const char* name) {
        if (reader.Count(index, what) != n)
            reader.Fail(fmt::format("{}: {} has another count than POSITION", what, name));
    };
    if (const int normal = attribute("NORMAL"); normal >= 0) {
        sameCount(normal, "NORMAL");
        const std::vector<float> normals = reader.Floats(normal, TINYGLTF_TYPE_VEC3, what + " NORMAL");
        for (size_t i = 0; i < n; ++i) out.normals.push_back(gltfspace::Flip(Vec3At(normals, i)));
    }
    if (const int color = attribute("COLOR_0"); color >= 0) {
        sameCount(color, "COLOR_0");
        // glTF allows colours with or without alpha. Any shape but VEC4 is requested as VEC3, so
        // an unsuitable one fails inside Floats; without alpha, 1 is used.
        const bool rgba = reader.Type(color, what) == TINYGLTF_TYPE_VEC4;
        const size_t k = rgba ? 4 : 3;
        const std::vector<float> colors =
            reader.Floats(color, rgba ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, what + " COLOR_0");
        for (size_t i = 0; i < n; ++i)
            out.colors.push_back(Color32::FromColor(
                {colors[i * k], colors[i * k + 1], colors[i * k + 2], rgba ? colors[i * k + 3] : 1.0f}));
    }
    const int joints = attribute("JOINTS_0");
    const int weights = attribute("WEIGHTS_0");
    // True when exactly one of the two is present; neither is of use without the other.
    if ((joints >= 0) != (weights >= 0)) reader.Fail(what + ": JOINTS_0 and WEIGHTS_0 come together");
    // A second set is refused and not ignored, because the first four weights alone would give a
    // different deformation.
    if (attribute("JOINTS_1") >= 0) reader.Fail(what + ": more than four joint weights a vertex");
    if (joints >= 0) {
        sameCount(joints, "JOINTS_0");
        sameCount(weights, "WEIGHTS_0");
        const std::vector<uint32_t> j = reader.Integers(joints, TINYGLTF_TYPE_VEC4, what + " JOINTS_0");
        const std::vector<float> w = reader.Floats(weights, TINYGLTF_TYPE_VEC4, what + " WEIGHTS_0");
        for (size_t i = 0; i < n; ++i) {
            std::array<uint16_t, 4> ids{};
            for (size_t c = 0; c < 4; ++c) {
                if (j[i * 4 + c] > ModelData::MAX_JOINTS)
                    reader.Fail(what + ": a vertex names a joint past the limit");
                ids[c] = static_cast<uint16_t>(j[i * 4 + c]);
            }
            out.joints.push_back(ids);
            // Weights are kept as read; they are not rescaled here to add up to 1.
            out.weights.emplace_back(w[i * 4], w[i * 4 + 1], w[i * 4 + 2], w[i * 4 + 3]);
        }
    }
    if (in.indices >= 0) {
        out.indices = reader.Integers(in.indices, TINYGLTF_TYPE_SCALAR, what + " indices");
    } else {
        // Without indices the vertices are taken in order, three to a triangle, so 6 vertices give
        // 0 to 5. The rest of the engine then always finds an index list.
        for (uint32_t i = 0; i < n; ++i) out.indices.push_back(i);
    }
    return out;
}

// Joins each glTF channel with the sampler it names, so that a ClipChannel carries its own times
// and values. Two channels sharing a sampler each get a copy.
void ReadClips(const tinygltf::Model& gltf, const Reader& reader, ModelData& model) {
    for (size_t a = 0; a < gltf.animations.size(); ++a) {
        const tinygltf::Animation& in = gltf.animations[a];
        ModelClip clip;
        clip.name = in.name.empty() ? fmt::format("clip{}", a) : in.name;
        const std::string what = fmt::format("clip '{}'", clip.name);
        for (const tinygltf::AnimationChannel& c : in.channels) {
            ClipChannel channel;
            if (c.target_path == "translation")
                channel.path = ClipPath::Translation;
            else if (c.target_path == "rotation")
                channel.path = ClipPath::Rotation;
            else if (c.target_path == "scale")
                channel.path = ClipPath::Scale;
            else
                continue;  // morph weights: the engine draws no morph targets
            // Checked only for channels that are kept; the ones skipped above may name anything.
            if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= in.samplers.size())
                reader.Fail(what + ": a channel without a sampler");
            const tinygltf::AnimationSampler& s = in.samplers[static_cast<size_t>(c.sampler)];
            // Linear is glTF's default when no interpolation is named. Cubic keys are refused
            // because they store two tangents beside each value, which the loop below would take
            // for keys.
            if (s.interpolation == "STEP")
                channel.interpolation = ClipInterpolation::Step;
            else if (s.interpolation.empty() || s.interpolation == "LINEAR")
                channel.interpolation = ClipInterpolation::Linear;
            else
                reader.Fail(what + ": only linear and step keys are played, not " + s.interpolation);
            channel.node = c.target_node;
            channel.times = reader.Floats(s.input, TINYGLTF_TYPE_SCALAR, what + " times");
            const bool rotation = channel.path == ClipPath::Rotation;
            const std::vector<float> values =
                reader.Floats(s.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, what + " values");
            const size_t k = rotation ? 4 : 3;
            // The number of keys follows from the values: 8 floats make 2 rotations, 6 make 2
            // translations or scales.
            for (size_t i = 0; i < values.size() / k; ++i) {
                if (rotation) {
                    // Reordered to w first for Quat, flipped, then stored as x, y, z, w, the order
                    // in which Animation blends and writes rotations back.
                    Quat q = gltfspace::Flip(
                        Quat(values[i * 4 + 3], values[i * 4], values[i * 4 + 1], values[i * 4 + 2]));
                    channel.values.emplace_back(q.x, q.y, q.z, q.w);
                } else if (channel.path == ClipPath::Translation) {
                    // The fourth number is only filler for translations and scales.
                    channel.values.emplace_back(gltfspace::Flip(Vec3At(values, i)), 0.0f);
                } else {
                    channel.values.emplace_back(Vec3At(values, i), 0.0f);
                }
            }
            clip.channels.push_back(std::move(channel));
        }
        model.clips.push_back(std::move(clip));
    }
}

}  // namespace

ModelData GltfReader::Read(std::span<const uint8_t> bytes, const std::string& source) {
    // tinygltf takes the length as an unsigned int, so a larger size would be cut short by the
    // cast below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max())
        throw std::runtime_error(source + ": too large for a model");
    tinygltf::TinyGLTF loader;
    // Both sets of callbacks must be in place before the load, which is when tinygltf uses them.
    loader.SetImageLoader(IgnoreImage, nullptr);
    loader.SetFsCallbacks({NoFileExists, SamePath, NoFileRead, NoFileWrite, nullptr});
    tinygltf::Model gltf;
    std::string error, warning;
    if (!loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        while (!error.empty() && error.back() == '\n') error.pop_back();
        throw std::runtime_error(fmt::format("{}: not a readable glTF binary model ({})", source,
                                             error.empty() ? "no reason given" : error));
    }
    const Reader reader(gltf, source);
    ModelData model;
    ReadNodes(gltf, reader, model);
    // Primitives are named by mesh and primitive index in messages, because mesh names may be
    // empty.
    for (size_t m = 0; m < gltf.meshes.size(); ++m) {
        ModelMesh mesh;
        mesh.name = gltf.meshes[m].name;
        for (size_t p = 0; p < gltf.meshes[m].primitives.size(); ++p)
            mesh.primitives.push_back(ReadPrimitive(gltf.meshes[m].primitives[p], reader,
                                                    fmt::format("mesh {} primitive {}", m, p)));
        model.meshes.push_back(std::move(mesh));
    }
    for (const tinygltf::Material& in : gltf.materials) {
        ModelMaterial material;
        material.name = in.name;
        const auto& c = in.pbrMetallicRoughness.baseColorFactor;
        // Any other number of components leaves the material's default colour in place.
        if (c.size() == 4)
            material.baseColor = {static_cast<float>(c[0]), static_cast<float>(c[1]),
                                  static_cast<float>(c[2]), static_cast<float>(c[3])};
        model.materials.push_back(material);
    }
    for (size_t s = 0; s < gltf.skins.size(); ++s) {
        const tinygltf::Skin& in = gltf.skins[s];
        if (in.joints.size() > ModelData::MAX_JOINTS)
            reader.Fail(fmt::format("skin {} has {} joints, at most {} are played", s, in.joints.size(),
                                    ModelData::MAX_JOINTS));
        ModelSkin skin;
        // Joints are node indices, and they stay right because ReadNodes keeps the nodes in file
        // order.
        skin.joints = in.joints;
        if (in.inverseBindMatrices >= 0) {
            const std::vector<float> f =
                reader.Floats(in.inverseBindMatrices, TINYGLTF_TYPE_MAT4, fmt::format("skin {}", s));
            // Each matrix is 16 floats, column by column, so matrix 1 starts at entry 16. It is
            // flipped to match the nodes, which are already in the engine's space.
            for (size_t i = 0; i < f.size() / 16; ++i)
                skin.inverseBind.push_back(gltfspace::Flip(glm::make_mat4(&f[i * 16])));
        } else {
            // glTF lets a skin omit these matrices, which then count as identity, one for each
            // joint.
            skin.inverseBind.assign(skin.joints.size(), Mat4(1.0f));
        }
        model.skins.push_back(std::move(skin));
    }
    ReadClips(gltf, reader, model);
    // Has to come last, when the model is complete: mesh, skin and material indices were copied
    // above just as the file gives them.
    model.Validate(source);
    return model;
}

ModelData GltfReader::ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the platform from translating line endings, which would corrupt the data.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot open the model");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The path serves as the source name, so errors from Read name the file.
    return Read(bytes, path.string());
}

}  // namespace platform
