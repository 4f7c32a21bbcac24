/*
 * Turns a validated ModelData into the bytes of a .glb. Nodes, meshes, materials, skins and clips
 * are copied in that order into one tinygltf::Model and keep their indices, so the references
 * between them carry over unchanged. Bulk data passes through one BufferBuilder, which grows a
 * single binary buffer and hands back the accessor index that the primitive, skin or sampler
 * stores. Positions, normals, node poses, bind matrices and clip values are mirrored by
 * gltfspace::Flip on the way. Serialising comes last, once the buffer is padded or dropped.
 */
#include "platform/model/GltfWriter.h"

#include <tiny_gltf.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/model/GltfSpace.h"

namespace platform {
namespace {

// Appends typed data to the one buffer and makes a view and an accessor for it.
class BufferBuilder {
public:
    // Creates buffer 0, which Add then reaches by index. Only a reference to the model is kept, so
    // the model must outlive the builder.
    explicit BufferBuilder(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

    // Returns the index of the new accessor. `bytes` is the whole size of the data and `count` the
    // number of elements, not of components: three VEC3 floats are 36 bytes with a count of 3.
    int Add(const void* data, size_t bytes, size_t count, int componentType, int type,
            bool normalized = false, int target = 0) {
        // A view starts on a multiple of four, the largest component size written here, because
        // glTF wants accessors aligned to their components. A buffer of 6 bytes would gain two
        // zeros and the view would start at 8.
        std::vector<unsigned char>& buffer = model_.buffers[0].data;
        while (buffer.size() % 4 != 0) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Taken after the padding and before the insert, so it is the first byte of this block.
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), p, p + bytes);
        model_.bufferViews.push_back(view);
        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model_.bufferViews.size() - 1);
        accessor.byteOffset = 0;
        accessor.componentType = componentType;
        accessor.count = count;
        accessor.type = type;
        accessor.normalized = normalized;
        model_.accessors.push_back(accessor);
        return static_cast<int>(model_.accessors.size() - 1);
    }
    int Floats(const std::vector<float>& values, size_t count, int type, int target = 0) {
        return Add(values.data(), values.size() * sizeof(float), count, TINYGLTF_COMPONENT_TYPE_FLOAT, type,
                   false, target);
    }
    // The accessor made by the latest Add. Use the reference at once: the next Add may move the
    // vector and leave it dangling.
    tinygltf::Accessor& Last() { return model_.accessors.back(); }

private:
    tinygltf::Model& model_;
};

// tinygltf keeps such numbers as doubles; widening a float is exact, so no value changes.
std::vector<double> Doubles(std::initializer_list<float> values) {
    return {values.begin(), values.end()};
}

// Relies on Validate for streams of matching length. Optional streams that are empty get no
// attribute at all, rather than an empty accessor.
void WritePrimitive(const ModelPrimitive& in, BufferBuilder& buffer, tinygltf::Primitive& out) {
    out.mode = TINYGLTF_MODE_TRIANGLES;
    out.material = in.material;
    std::vector<float> positions;
    // The box is measured on the mirrored points, since it describes what is stored: z of 1 and 3
    // gives lo -3 and hi -1. The first point seeds both corners; starting from zero would stretch
    // a box of 2 to 5 into 0 to 5.
    Vec3 lo(0.0f), hi(0.0f);
    for (size_t i = 0; i < in.positions.size(); ++i) {
        const Vec3 p = gltfspace::Flip(in.positions[i]);
        positions.insert(positions.end(), {p.x, p.y, p.z});
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    out.attributes["POSITION"] =
        buffer.Floats(positions, in.positions.size(), TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    // glTF requires the bounds on POSITION. They must be set before the next Add, as Last() would
    // then mean another accessor.
    buffer.Last().minValues = Doubles({lo.x, lo.y, lo.z});
    buffer.Last().maxValues = Doubles({hi.x, hi.y, hi.z});
    if (!in.normals.empty()) {
        std::vector<float> normals;
        for (const Vec3& n : in.normals) {
            const Vec3 f = gltfspace::Flip(n);
            normals.insert(normals.end(), {f.x, f.y, f.z});
        }
        out.attributes["NORMAL"] =
            buffer.Floats(normals, in.normals.size(), TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    // The colours are copied as raw memory, which relies on Color32 being four bytes in red,
    // green, blue, alpha order. The normalized flag makes a viewer read 255 as 1.0.
    if (!in.colors.empty())
        out.attributes["COLOR_0"] = buffer.Add(in.colors.data(), in.colors.size() * 4, in.colors.size(),
                                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                                               true, TINYGLTF_TARGET_ARRAY_BUFFER);
    // Four 16-bit numbers make 8 bytes a vertex. They count within the skin's joint list, not the
    // nodes, and like the weights they have no direction to mirror.
    if (!in.joints.empty()) {
        out.attributes["JOINTS_0"] = buffer.Add(in.joints.data(), in.joints.size() * 8, in.joints.size(),
                                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4,
                                                false, TINYGLTF_TARGET_ARRAY_BUFFER);
        std::vector<float> weights;
        for (const Vec4& w : in.weights) weights.insert(weights.end(), {w.x, w.y, w.z, w.w});
        out.attributes["WEIGHTS_0"] =
            buffer.Floats(weights, in.weights.size(), TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    // The corner order stays as it is: the mirrored model in the mirrored space gives the same
    // picture, so the triangles turn the same way on screen.
    out.indices = buffer.Add(in.indices.data(), in.indices.size() * 4, in.indices.size(),
                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, false,
                             TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
}

}  // namespace

std::vector<uint8_t> GltfWriter::Write(const ModelData& model) {
    // Must come first: the code below uses the data unchecked, for example front() and back() on a
    // channel's key times.
    model.Validate("the model to write");
    tinygltf::Model out;
    out.asset.version = "2.0";
    out.asset.generator = "Formations model builder";
    BufferBuilder buffer(out);

    tinygltf::Scene scene;
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& in = model.nodes[i];
        tinygltf::Node node;
        node.name = in.name;
        // A mesh or skin of -1 passes straight through, as tinygltf uses -1 for none too.
        node.mesh = in.mesh;
        node.skin = in.skin;
        // Values equal to glTF's defaults are left out. Flipping can turn 0 into -0, but the two
        // compare equal, so an untouched pose is still recognised.
        const Vec3 t = gltfspace::Flip(in.translation);
        const Quat r = gltfspace::Flip(in.rotation);
        if (t != Vec3(0.0f)) node.translation = Doubles({t.x, t.y, t.z});
        // glTF orders a quaternion x, y, z, w, while the Quat constructor takes w first.
        if (r != Quat(1.0f, 0.0f, 0.0f, 0.0f)) node.rotation = Doubles({r.x, r.y, r.z, r.w});
        // Scale needs no flip: negating z before and after a scale along the axes cancels out.
        if (in.scale != Vec3(1.0f)) node.scale = Doubles({in.scale.x, in.scale.y, in.scale.z});
        // glTF lists children where ModelNode names its parent, so the links are turned round by
        // scanning all nodes for each node. The cost grows with the square of the node count;
        // children come out in index order.
        for (size_t c = 0; c < model.nodes.size(); ++c)
            if (model.nodes[c].parent == static_cast<int>(i)) node.children.push_back(static_cast<int>(c));
        if (in.parent < 0) scene.nodes.push_back(static_cast<int>(i));
        out.nodes.push_back(std::move(node));
    }
    // glTF has no empty scenes: a model without nodes has none.
    if (!scene.nodes.empty()) {
        out.scenes.push_back(scene);
        out.defaultScene = 0;
    }

    for (const ModelMesh& in : model.meshes) {
        tinygltf::Mesh mesh;
        mesh.name = in.name;
        for (const ModelPrimitive& p : in.primitives) {
            tinygltf::Primitive primitive;
            WritePrimitive(p, buffer, primitive);
            mesh.primitives.push_back(std::move(primitive));
        }
        out.meshes.push_back(std::move(mesh));
    }
    for (const ModelMaterial& in : model.materials) {
        tinygltf::Material material;
        material.name = in.name;
        material.pbrMetallicRoughness.baseColorFactor =
            Doubles({in.baseColor.r, in.baseColor.g, in.baseColor.b, in.baseColor.a});
        // glTF takes a missing metallicFactor as 1, which would show the plain base colours as
        // metal.
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        material.pbrMetallicRoughness.roughnessFactor = 1.0;
        out.materials.push_back(std::move(material));
    }
    for (const ModelSkin& in : model.skins) {
        tinygltf::Skin skin;
        skin.joints = in.joints;
        std::vector<float> matrices;
        // The matrix flip mirrors both the incoming and the outgoing space. value_ptr gives 16
        // floats column by column, the order glTF stores.
        for (const Mat4& m : in.inverseBind) {
            const Mat4 f = gltfspace::Flip(m);
            matrices.insert(matrices.end(), glm::value_ptr(f), glm::value_ptr(f) + 16);
        }
        skin.inverseBindMatrices = buffer.Floats(matrices, in.inverseBind.size(), TINYGLTF_TYPE_MAT4);
        out.skins.push_back(std::move(skin));
    }
    for (const ModelClip& in : model.clips) {
        tinygltf::Animation animation;
        animation.name = in.name;
        for (const ClipChannel& c : in.channels) {
            tinygltf::AnimationSampler sampler;
            sampler.interpolation = c.interpolation == ClipInterpolation::Step ? "STEP" : "LINEAR";
            // Each channel gets a sampler and a time accessor of its own, even when channels share
            // the same times, so sampler and channel indices match within a clip.
            sampler.input = buffer.Floats(c.times, c.times.size(), TINYGLTF_TYPE_SCALAR);
            // Validate has made sure that the times ascend and are not empty, so the first and
            // last are the minimum and maximum glTF requires on sampler input.
            float lo = c.times.front(), hi = c.times.back();
            buffer.Last().minValues = Doubles({lo});
            buffer.Last().maxValues = Doubles({hi});
            std::vector<float> values;
            const bool rotation = c.path == ClipPath::Rotation;
            // Keys are stored as xyzw. A rotation writes four floats; translation and scale write
            // three and drop w, and only translation is mirrored.
            for (const Vec4& v : c.values) {
                if (rotation) {
                    const Quat q = gltfspace::Flip(Quat(v.w, v.x, v.y, v.z));
                    values.insert(values.end(), {q.x, q.y, q.z, q.w});
                } else {
                    const Vec3 f = c.path == ClipPath::Translation ? gltfspace::Flip(Vec3(v)) : Vec3(v);
                    values.insert(values.end(), {f.x, f.y, f.z});
                }
            }
            // The count is in keys, not floats: two rotation keys are 8 floats but a count of 2.
            sampler.output =
                buffer.Floats(values, c.values.size(), rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3);
            animation.samplers.push_back(sampler);
            tinygltf::AnimationChannel channel;
            channel.sampler = static_cast<int>(animation.samplers.size() - 1);
            channel.target_node = c.node;
            channel.target_path = c.path == ClipPath::Translation ? "translation"
                                  : rotation                      ? "rotation"
                                                                  : "scale";
            animation.channels.push_back(std::move(channel));
        }
        out.animations.push_back(std::move(animation));
    }
    // Rounds the length up to a multiple of four, as the binary chunk of a .glb needs: 10 becomes
    // (10 + 3) / 4 * 4 = 12, while 12 stays 12.
    out.buffers[0].data.resize((out.buffers[0].data.size() + 3) / 4 * 4, 0);
    // glTF has no empty buffers: a model without data (nodes alone) carries none.
    if (out.buffers[0].data.empty()) out.buffers.clear();

    tinygltf::TinyGLTF writer;
    std::ostringstream stream;
    // The two flags turn pretty printing off and binary output on.
    if (!writer.WriteGltfSceneToStream(&out, stream, false, true))
        throw std::runtime_error("the glTF writer refused the model");
    const std::string bytes = stream.str();
    return {bytes.begin(), bytes.end()};
}

}  // namespace platform
