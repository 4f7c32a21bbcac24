/*
 * Turns a JSON model definition into a skinned model with materials, bones, one mesh and clips.
 * Load first merges the file with the definitions it is based on, and Build then works from the
 * merged JSON alone. Build goes through bones, parts and clips in that order, because parts are
 * placed by their bone's rest matrix and clip keys are relative to the bone's rest pose. The maths
 * stays in glTF space, and Flip converts positions, normals, rotations and bind matrices as they
 * are stored. Faults found on the way are thrown with the source file and the place in it, so no
 * partly built model is returned.
 */
#include "tools/ModelDefinition.h"

#include <fmt/format.h>

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/model/GltfSpace.h"
#include "tools/ModelShapes.h"

namespace tools {

using nlohmann::json;
using platform::Color32;
using platform::Mat4;
using platform::Quat;
using platform::Vec3;
using platform::Vec4;

namespace {

// Parsing with exceptions off gives a discarded value for broken JSON, so the error can name the
// file.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot read the model definition");
    json parsed = json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw std::runtime_error(file.string() + ": not a JSON object");
    return parsed;
}

// Lays `derived` over `base`: bones and parts are appended, colours are replaced by name, clips
// are merged field by field, and any other key is simply overwritten. When the base lacks a key,
// the last branch copies it whole.
json Merge(json base, const json& derived) {
    for (const auto& [key, value] : derived.items()) {
        // LoadMerged has already followed "base", and a note concerns only its own file, so
        // neither is carried into the result.
        if (key == "base" || key == "note") continue;
        if ((key == "bones" || key == "parts") && base.contains(key)) {
            // Base entries stay in front, so a derived bone can name a base bone as its parent. It
            // can't replace one, as Build refuses a second bone of the same name.
            for (const auto& item : value) base[key].push_back(item);
        } else if (key == "colors" && base.contains(key)) {
            for (const auto& [name, item] : value.items()) base[key][name] = item;
        } else if (key == "clips" && base.contains(key)) {
            // A clip of both: the derived one's length and keys win, bone by bone.
            for (const auto& [name, clip] : value.items()) {
                // A clip the base lacks starts out as null here and takes each field as it stands.
                // If the base's RUN has keys for "leg" and "arm" and the derived RUN only for
                // "arm", the result keeps the base's "leg" and takes the derived "arm" with all
                // its tracks.
                json& into = base[key][name];
                for (const auto& [field, item] : clip.items()) {
                    if (field == "keys" && into.contains("keys"))
                        for (const auto& [bone, tracks] : item.items()) into["keys"][bone] = tracks;
                    else
                        into[field] = item;
                }
            }
        } else {
            base[key] = value;
        }
    }
    return base;
}

// Merges the bases in the order listed and the file itself last, so a later base wins over an
// earlier one and the file over both. Base names are resolved against `root`, not against the
// folder of the file naming them.
json LoadMerged(const std::filesystem::path& file, const std::filesystem::path& root, int depth) {
    json own = ReadJson(file);
    if (!own.contains("base")) return own;
    // A single name is wrapped in an array, so both spellings go through the same loop.
    const json bases = own["base"].is_array() ? own["base"] : json::array({own["base"]});
    json merged = json::object();
    for (const json& base : bases) {
        // The depth limit ends definitions that name each other in a circle. The first file has
        // depth 0, and a file at depth 9 may no longer have a base, so a chain can be ten files
        // long.
        if (depth > 8 || !base.is_string())
            throw std::runtime_error(file.string() + ": \"base\" must name definitions");
        try {
            merged = Merge(std::move(merged),
                           LoadMerged(root / (base.get<std::string>() + ".json"), root, depth + 1));
        } catch (const std::runtime_error& e) {
            // Each level puts its own file in front, so the message shows the path from the
            // requested model to the base at fault.
            throw std::runtime_error(file.string() + ": its base: " + e.what());
        }
    }
    return Merge(std::move(merged), own);
}

// Reads the definition's fields, failing with the file and the key at fault.
class Fields {
public:
    // Holds a reference, so the source text must outlive this object. Build passes its own member.
    explicit Fields(const std::string& source) : source_(source) {}
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw std::runtime_error(fmt::format("{}: {}: {}", source_, where, what));
    }
    // A single number fills all three components, so "size": 2 means (2, 2, 2). A missing key
    // gives the fallback, but a key of the wrong form is an error.
    Vec3 Vector(const json& node, const char* key, const std::string& where, Vec3 fallback) const {
        // On a const json, operator[] with a missing key is undefined, so contains must be asked
        // first.
        if (!node.contains(key)) return fallback;
        const json& v = node[key];
        if (v.is_number()) return Vec3(v.get<float>());
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            Fail(where, fmt::format("\"{}\" must be [x, y, z]", key));
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    // Passing nullopt as the fallback makes the key required.
    float Number(const json& node, const char* key, const std::string& where,
                 std::optional<float> fallback) const {
        if (!node.contains(key)) {
            if (!fallback) Fail(where, fmt::format("\"{}\" is missing", key));
            return *fallback;
        }
        if (!node[key].is_number()) Fail(where, fmt::format("\"{}\" must be a number", key));
        return node[key].get<float>();
    }
    std::string Text(const json& node, const char* key, const std::string& where) const {
        if (!node.contains(key) || !node[key].is_string())
            Fail(where, fmt::format("\"{}\" must be a string", key));
        return node[key].get<std::string>();
    }

private:
    const std::string& source_;
};

// GLM builds the quaternion from radians and applies the x turn first, then y, then z.
Quat Euler(const Vec3& degrees) {
    return Quat(glm::radians(degrees));
}

// `side` sends a part to the primitive with the side colour material; `color` then holds only the
// white or grey shade stored in its vertices.
struct PaletteColor {
    Color32 color{255, 255, 255, 255};
    bool side = false;
};

// Accepts the three spellings named in the error text at the end. Fail does not return, so no
// value is needed after it.
PaletteColor ColorOf(const json& value, const Fields& f, const std::string& where) {
    // Clamps and then rounds by adding a half: 300 becomes 255, and a shade of 0.5 gives 127.5 and
    // is stored as 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    if (value == "side") return {{255, 255, 255, 255}, true};
    if (value.is_array() && value.size() == 2 && value[0] == "side" && value[1].is_number()) {
        const uint8_t shade = channel(value[1].get<float>() * 255.0f);
        return {{shade, shade, shade, 255}, true};
    }
    if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
        value[2].is_number())
        return {{channel(value[0].get<float>()), channel(value[1].get<float>()),
                 channel(value[2].get<float>()), 255},
                false};
    f.Fail(where, "a colour is [r, g, b] (0..255), \"side\" or [\"side\", shade]");
}

}  // namespace

ModelDefinition ModelDefinition::Load(const std::filesystem::path& file,
                                      const std::filesystem::path& modelsRoot, std::string name) {
    return ModelDefinition(LoadMerged(file, modelsRoot, 0), std::move(name), file.string());
}

ModelDefinition::ModelDefinition(json merged, std::string name, std::string source)
    : json_(std::move(merged)), name_(std::move(name)), source_(std::move(source)) {}

// Reads the merged definition without changing it, so it can be called repeatedly.
platform::ModelData ModelDefinition::Build() const {
    namespace space = platform::gltfspace;
    const Fields f(source_);
    static const std::set<std::string> known{"base", "scale", "colors", "bones", "parts", "clips", "note"};
    // Only top-level keys are checked, which catches a misspelling such as "part" that would
    // otherwise be ignored.
    for (const auto& [key, value] : json_.items())
        if (known.count(key) == 0) f.Fail("definition", fmt::format("unknown key \"{}\"", key));
    const float scale = f.Number(json_, "scale", "definition", 1.0f);
    // The scale multiplies sizes, offsets and moves, and the cylinder code divides by it, so zero
    // must not get through.
    if (!(scale > 0.0f)) f.Fail("definition", "\"scale\" must be above 0");

    std::map<std::string, PaletteColor> palette;
    if (json_.contains("colors"))
        for (const auto& [key, value] : json_["colors"].items())
            palette[key] = ColorOf(value, f, "colour " + key);

    platform::ModelData model;
    // The order matters: the primitives refer to these by index, 0 for fixed colours and 1 for the
    // side colour.
    model.materials = {{"Body", {1, 1, 1, 1}},
                       {std::string(platform::ModelMaterial::SIDE_COLOR_SLOT), {1, 1, 1, 1}}};

    // Bones, in glTF space while the model is put together; converted when stored.
    struct Bone {
        int node;
        Vec3 at;
        Quat turn;
        Mat4 rest;  // model space
    };
    std::map<std::string, Bone> bones;
    if (!json_.contains("bones") || !json_["bones"].is_array() || json_["bones"].empty())
        f.Fail("definition", "a model needs \"bones\"");
    // Node indices in the order the bones were read. Vertices refer to a position in this list,
    // and the inverse bind matrices must follow the same order.
    std::vector<int> joints;
    for (const json& b : json_["bones"]) {
        const std::string boneName = f.Text(b, "name", "bone");
        const std::string where = "bone " + boneName;
        if (bones.count(boneName) != 0) f.Fail(where, "a second bone of that name");
        const std::string parentName = b.contains("parent") ? f.Text(b, "parent", where) : std::string();
        const Bone* parent = nullptr;
        if (!parentName.empty()) {
            auto it = bones.find(parentName);
            // One pass is enough because a parent must already have been read. This also rules out
            // cycles, and it guarantees that the parent's rest matrix is ready.
            if (it == bones.end())
                f.Fail(where, fmt::format("its parent '{}' comes later or not at all", parentName));
            parent = &it->second;
        }
        Bone bone;
        bone.node = static_cast<int>(model.nodes.size());
        bone.at = f.Vector(b, "at", where, Vec3(0.0f)) * scale;
        bone.turn = Euler(f.Vector(b, "turn", where, Vec3(0.0f)));
        // Chains the local pose onto the parent's. With scale 2, a parent at (0, 1, 0) and a child
        // at (0, 0.5, 0), both unturned, the child's rest origin is (0, 3, 0).
        bone.rest = (parent ? parent->rest : Mat4(1.0f)) * glm::translate(Mat4(1.0f), bone.at) *
                    glm::mat4_cast(bone.turn);
        // The node keeps only the local pose, (0, 1, 0) for that child, and -1 stands for no
        // parent.
        platform::ModelNode node{boneName, parent ? parent->node : -1};
        node.translation = space::Flip(bone.at);
        node.rotation = space::Flip(bone.turn);
        model.nodes.push_back(node);
        joints.push_back(bone.node);
        bones.emplace(boneName, bone);
    }

    // A primitive has a single material, so the parts are gathered into two according to their
    // colour.
    platform::ModelPrimitive own, side;
    own.material = 0;
    side.material = 1;
    if (!json_.contains("parts") || !json_["parts"].is_array())
        f.Fail("definition", "a model needs \"parts\"");
    int partIndex = 0;
    for (const json& p : json_["parts"]) {
        const std::string where = fmt::format("part {}", partIndex++);
        const std::string boneName = f.Text(p, "bone", where);
        auto bone = bones.find(boneName);
        if (bone == bones.end()) f.Fail(where, fmt::format("no bone '{}'", boneName));
        const std::string shape = f.Text(p, "shape", where);
        ShapeMesh mesh;
        if (shape == "box") {
            mesh = ModelShapes::Box(f.Vector(p, "size", where, Vec3(1.0f)) * scale);
        } else if (shape == "sphere") {
            mesh = ModelShapes::Sphere(f.Vector(p, "size", where, Vec3(1.0f)) * scale);
        } else if (shape == "cylinder" || shape == "cone") {
            const float radius = f.Number(p, "radius", where, std::nullopt) * scale;
            // The fallback is divided by the scale because the result is multiplied by it again.
            // With radius 0.5 and scale 2, radius is 1, the fallback is 0.5 and top comes out as
            // 1, a straight cylinder. A cone's top is fixed at 0.
            const float top = shape == "cone" ? 0.0f : f.Number(p, "top", where, radius / scale) * scale;
            mesh = ModelShapes::Tube(radius, top, f.Number(p, "length", where, std::nullopt) * scale);
        } else {
            f.Fail(where, fmt::format("no shape '{}' (box, sphere, cylinder, cone)", shape));
        }
        PaletteColor color;
        if (p.contains("color")) {
            // A string other than "side" is looked up in the palette; the rest is read as a colour
            // written in place. A part without a colour keeps the opaque white default.
            if (p["color"].is_string() && p["color"] != "side") {
                auto it = palette.find(p["color"].get<std::string>());
                if (it == palette.end())
                    f.Fail(where, fmt::format("no colour '{}'", p["color"].get<std::string>()));
                color = it->second;
            } else {
                color = ColorOf(p["color"], f, where);
            }
        }
        // Read from right to left: the part is turned about its own origin, moved to its offset,
        // and then carried by the bone's rest pose into model space.
        const Mat4 place = bone->second.rest *
                           glm::translate(Mat4(1.0f), f.Vector(p, "at", where, Vec3(0.0f)) * scale) *
                           glm::mat4_cast(Euler(f.Vector(p, "turn", where, Vec3(0.0f))));
        // Scale went into sizes and offsets, not into the matrix, so this 3x3 is a pure rotation
        // and can be applied to normals directly.
        const glm::mat3 turn(place);
        platform::ModelPrimitive& into = color.side ? side : own;
        // Must be taken before the vertices are appended. The shape's indices start at 0, so with
        // 24 vertices already present its index 0 becomes 24.
        const auto base = static_cast<uint32_t>(into.positions.size());
        const auto joint = static_cast<uint16_t>(std::find(joints.begin(), joints.end(), bone->second.node) -
                                                 joints.begin());
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            into.positions.push_back(space::Flip(Vec3(place * Vec4(mesh.positions[v], 1.0f))));
            into.normals.push_back(space::Flip(glm::normalize(turn * mesh.normals[v])));
            into.colors.push_back(color.color);
            // Each vertex follows one bone with full weight, so parts move rigidly and don't bend
            // at joints.
            into.joints.push_back({joint, 0, 0, 0});
            into.weights.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
        }
        for (uint32_t index : mesh.indices) into.indices.push_back(base + index);
    }

    platform::ModelMesh mesh{"Body", {}};
    // A primitive without vertices is left out. The others are moved from, so own and side must
    // not be used after this loop.
    for (auto* primitive : {&own, &side})
        if (!primitive->positions.empty()) mesh.primitives.push_back(std::move(*primitive));
    model.meshes.push_back(std::move(mesh));
    // Added after the bones, so that bone nodes keep the indices already handed out. It needs no
    // pose of its own, because the vertices are already in model space.
    platform::ModelNode body{"Body", -1};
    body.mesh = 0;
    body.skin = 0;
    model.nodes.push_back(body);
    platform::ModelSkin skin;
    skin.joints = joints;
    // The map is sorted by name, not by reading order, so the outer loop follows joints to keep
    // the matrices parallel to it. Each inverse takes a model-space vertex back into its bone's
    // space.
    for (int j : joints)
        for (const auto& [boneName, bone] : bones)
            if (bone.node == j) skin.inverseBind.push_back(space::Flip(glm::inverse(bone.rest)));
    model.skins.push_back(std::move(skin));

    if (json_.contains("clips"))
        for (const auto& [clipName, c] : json_["clips"].items()) {
            const std::string where = "clip " + clipName;
            platform::ModelClip clip;
            // The stun clip is stored under the model's name, the form ModelBuild::RequiredClips
            // looks for; other clips keep the name they were written with.
            clip.name = clipName == STUN_CLIP ? name_ + "_" + STUN_CLIP : clipName;
            const float length = f.Number(c, "length", where, std::nullopt);
            if (!(length > 0.0f)) f.Fail(where, "\"length\" must be above 0");
            const bool step = c.contains("step") && c["step"].get<bool>();
            // A clip may leave out its keys; it is then filled in after the loop.
            const json keys = c.contains("keys") ? c["keys"] : json::object();
            for (const auto& [boneName, tracks] : keys.items()) {
                auto bone = bones.find(boneName);
                if (bone == bones.end()) f.Fail(where, fmt::format("no bone '{}'", boneName));
                for (const auto& [track, list] : tracks.items()) {
                    if (track != "turn" && track != "move" && track != "grow")
                        f.Fail(where, fmt::format("no track '{}' (turn, move, grow)", track));
                    platform::ClipChannel channel;
                    channel.node = bone->second.node;
                    channel.path = track == "turn"   ? platform::ClipPath::Rotation
                                   : track == "move" ? platform::ClipPath::Translation
                                                     : platform::ClipPath::Scale;
                    channel.interpolation =
                        step ? platform::ClipInterpolation::Step : platform::ClipInterpolation::Linear;
                    for (const json& key : list) {
                        if (!key.is_array() || key.size() != 2 || !key[0].is_number())
                            f.Fail(where, "a key is [time, [x, y, z]]");
                        // Vector reads a field by key, so the bare value is wrapped in an object.
                        // This also lets one number stand for all three axes: the key [0.5, 2]
                        // means (2, 2, 2) at time 0.5.
                        const json wrapped = {{"v", key[1]}};
                        const Vec3 v = f.Vector(wrapped, "v", where, Vec3(0.0f));
                        channel.times.push_back(key[0].get<float>());
                        if (channel.path == platform::ClipPath::Rotation) {
                            // Channels hold full local poses, not differences, so the key's turn
                            // is combined with the rest turn. A key of [0, 0, 0] is the rest pose.
                            const Quat q = space::Flip(bone->second.turn * Euler(v));
                            channel.values.emplace_back(q.x, q.y, q.z, q.w);
                        } else if (channel.path == platform::ClipPath::Translation) {
                            // A move is an offset from the rest position, scaled like all lengths.
                            // With a rest position of (0, 2, 0) and scale 2, a move of [0, 0.5, 0]
                            // gives (0, 3, 0) before Flip.
                            channel.values.emplace_back(space::Flip(bone->second.at + v * scale), 0.0f);
                        } else {
                            // Growth is a plain factor per axis: 1 keeps the size, the model's
                            // scale has no part in it, and it is stored without Flip.
                            channel.values.emplace_back(v, 0.0f);
                        }
                    }
                    // Comes before the checks below because back() on an empty list is undefined.
                    if (channel.times.empty()) f.Fail(where, "a track without keys");
                    // Only the final key is compared with the length, so it is taken to be the
                    // latest one.
                    if (channel.times.back() > length) f.Fail(where, "a key after the clip's length");
                    // Every clip lasts exactly its length: the last pose holds to the end.
                    if (channel.times.back() < length) {
                        // With length 1 and keys at 0 and 0.6, a third key at 1 repeats the value
                        // from 0.6. Times and values must grow together.
                        channel.times.push_back(length);
                        channel.values.push_back(channel.values.back());
                    }
                    clip.channels.push_back(std::move(channel));
                }
            }
            if (clip.channels.empty()) {
                // A clip without channels would have no keys to carry its length, so the first
                // bone is held in its rest turn from 0 to `length`. Node 0 is that bone, since
                // bones are stored before the body node.
                const Bone& root = bones.at(model.nodes[0].name);
                const Quat q = space::Flip(root.turn);
                clip.channels.push_back({0,
                                         platform::ClipPath::Rotation,
                                         platform::ClipInterpolation::Step,
                                         {0.0f, length},
                                         {Vec4(q.x, q.y, q.z, q.w), Vec4(q.x, q.y, q.z, q.w)}});
            }
            model.clips.push_back(std::move(clip));
        }
    // Runs last, when nodes, mesh, skin and clips are all in place and can be checked against each
    // other.
    model.Validate(source_);
    return model;
}

}  // namespace tools
