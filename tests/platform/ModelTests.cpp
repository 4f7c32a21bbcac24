// The model player: glTF reading and writing, clip sampling, skinning, blending and wrap modes,
// and the errors a bad file gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "platform/Resources.h"
#include "platform/model/Animation.h"
#include "platform/model/GltfReader.h"
#include "platform/model/GltfWriter.h"
#include "platform/model/Model.h"
#include "platform/model/ModelTemplate.h"
#include "platform/model/SkinnedMeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

// Runs the model code on one small model built in memory by TwoJointModel. The sampling test reads
// its channels directly, the round-trip tests send it through GltfWriter and GltfReader, and the
// ModelPlayer fixture turns it into a template and instantiates that in an engine with the null
// backend. Posing tests either set the time of a state and call Sample, or call Play and run
// frames of 0.25 s. The expected numbers come from the vertices and key times of that model, so a
// change there has to be carried into the tests below.
constexpr float EPS = 1e-4f;

// Positive angles turn counterclockwise when +z points at the viewer: 90 degrees takes (0, 1, 0)
// to (-1, 0, 0). The skinning results below rest on this direction.
Quat TurnZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0.0f, 0.0f, 1.0f));
}
// Rotation keys are stored as x, y, z, w, while the Quat constructor takes w first. Code that
// turns a sampled key back into a Quat has to reorder the parts.
Vec4 AsVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Root, with a hip joint at the origin, an arm joint one unit up, and a skinned body of three
// vertices: one on each joint alone and one shared half and half. The clip WAVE turns the arm
// 90 degrees about z and back (linear) and lifts the hip by a step at 1 s.
ModelData TwoJointModel() {
    ModelData m;
    // A node is known by its place in this list: Root is 0, Hip 1, Arm 2 and Body 3. Parents,
    // channels and skin joints refer to these numbers, so inserting a node shifts them.
    m.nodes.push_back({"Root", -1});
    m.nodes.push_back({"Hip", 0});
    ModelNode arm{"Arm", 1};
    arm.translation = {0.0f, 1.0f, 0.0f};
    m.nodes.push_back(arm);
    ModelNode body{"Body", 0};
    body.mesh = 0;
    body.skin = 0;
    m.nodes.push_back(body);

    m.materials.push_back({"Body", {0.5f, 0.4f, 0.3f, 1.0f}});
    // No primitive uses this second material. It is here so that the slot can be found again after
    // a round trip and tinted through SetSideColor.
    m.materials.push_back({std::string(ModelMaterial::SIDE_COLOR_SLOT), {1.0f, 1.0f, 1.0f, 1.0f}});

    ModelPrimitive p;
    p.material = 0;
    p.positions = {{0.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}};
    p.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    p.colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    // These numbers index the joint list of the skin, not the nodes: 0 is Hip and 1 is Arm. The
    // second vertex names both and takes 0.5 from each, and the weights of a vertex add up to 1.
    p.joints = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    p.weights = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
    p.indices = {0, 1, 2};
    m.meshes.push_back({"Body", {p}});

    ModelSkin skin;
    skin.joints = {1, 2};
    // Each matrix takes a vertex from the bind pose into the space of its joint. The arm rests at
    // (0, 1, 0), so its inverse moves the vertex (0, 2, 0) to (0, 1, 0), one unit from the point
    // it turns about.
    skin.inverseBind = {Mat4(1.0f), glm::inverse(glm::translate(Mat4(1.0f), Vec3(0.0f, 1.0f, 0.0f)))};
    m.skins.push_back(skin);

    ModelClip wave;
    wave.name = "WAVE";
    ClipChannel turn;
    // Channels name nodes, so the arm is 2 here although it is joint 1 in the skin.
    turn.node = 2;
    turn.path = ClipPath::Rotation;
    turn.times = {0.0f, 1.0f, 2.0f};
    turn.values = {AsVec4(TurnZ(0)), AsVec4(TurnZ(90)), AsVec4(TurnZ(0))};
    ClipChannel lift;
    lift.node = 1;
    lift.path = ClipPath::Translation;
    lift.interpolation = ClipInterpolation::Step;
    // The last key lies at 1 s, before the clip ends at 2 s, so sampling in the second half has to
    // hold this channel's final value.
    lift.times = {0.0f, 1.0f};
    lift.values = {Vec4(0.0f), Vec4(0.0f, 0.5f, 0.0f, 0.0f)};
    // The sampling test picks the channels by position, turn first and lift second.
    wave.channels = {turn, lift};
    m.clips.push_back(wave);
    return m;
}

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = EPS) {
    // Each component is held to the tolerance separately and a difference equal to eps still
    // passes. A NaN fails the comparison, so it is reported as a mismatch.
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// A quaternion and its negative describe the same rotation, hence the absolute value of the dot
// product. For unit quaternions that value is the cosine of half the angle between them, so a
// limit of 1e-4 accepts differences up to about 1.6 degrees.
bool SameRotation(const Quat& a, const Quat& b) {
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < EPS;
}

TEST(ClipSampling, AKeyframeGivesItsPoseAndStepHoldsTheEarlierKey) {
    const ModelData m = TwoJointModel();
    const ModelClip& wave = *m.FindClip("WAVE");
    // The length comes from the channel that ends last: the turn runs to 2 s, the lift to 1 s.
    EXPECT_FLOAT_EQ(wave.Length(), 2.0f);
    const ClipChannel& turn = wave.channels[0];
    const ClipChannel& lift = wave.channels[1];
    struct Case {
        float time;
        float degrees;
        float lift;
    };
    // Times between keys check both interpolations: at 0.999 s the turn has reached 0.999 * 90 =
    // 89.91 degrees while the step is still at 0. The times -1 and 5 lie outside the keys and must
    // give the first and the last key, not an extrapolated pose.
    for (Case c : {Case{0.0f, 0, 0}, Case{1.0f, 90, 0.5f}, Case{2.0f, 0, 0.5f}, Case{0.5f, 45, 0},
                   Case{0.999f, 89.91f, 0}, Case{-1.0f, 0, 0}, Case{5.0f, 0, 0.5f}}) {
        const Vec4 q = turn.Sample(c.time);
        EXPECT_TRUE(SameRotation(Quat(q.w, q.x, q.y, q.z), TurnZ(c.degrees))) << "at " << c.time;
        EXPECT_NEAR(lift.Sample(c.time).y, c.lift, EPS) << "at " << c.time;
    }
}

TEST(GltfRoundTrip, AModelComesBackAsItWasWrittenAndWritesTheSameBytesTwice) {
    const ModelData m = TwoJointModel();
    const std::vector<uint8_t> bytes = GltfWriter::Write(m);
    // A binary glTF starts with a 12-byte header. Stopping here on a shorter result keeps the
    // memcmp below from reading past the end.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::memcmp(bytes.data(), "glTF", 4), 0);
    EXPECT_EQ(GltfWriter::Write(m), bytes);

    const ModelData back = GltfReader::Read(bytes, "two-joint.glb");
    // The size checks are fatal because the loops after them index both models with the same
    // counter.
    ASSERT_EQ(back.nodes.size(), m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        EXPECT_EQ(back.nodes[i].name, m.nodes[i].name);
        EXPECT_EQ(back.nodes[i].parent, m.nodes[i].parent);
        EXPECT_TRUE(Near(back.nodes[i].translation, m.nodes[i].translation));
        EXPECT_TRUE(SameRotation(back.nodes[i].rotation, m.nodes[i].rotation));
        EXPECT_EQ(back.nodes[i].mesh, m.nodes[i].mesh);
        EXPECT_EQ(back.nodes[i].skin, m.nodes[i].skin);
    }
    ASSERT_EQ(back.meshes.size(), 1u);
    const ModelPrimitive& p = back.meshes[0].primitives.at(0);
    const ModelPrimitive& q = m.meshes[0].primitives[0];
    EXPECT_EQ(p.material, q.material);
    ASSERT_EQ(p.positions.size(), q.positions.size());
    for (size_t v = 0; v < q.positions.size(); ++v) {
        EXPECT_TRUE(Near(p.positions[v], q.positions[v]));
        EXPECT_TRUE(Near(p.normals[v], q.normals[v]));
        EXPECT_EQ(p.colors[v], q.colors[v]);
        EXPECT_EQ(p.joints[v], q.joints[v]);
        EXPECT_EQ(p.weights[v], q.weights[v]);
    }
    EXPECT_EQ(p.indices, q.indices);
    ASSERT_EQ(back.skins.size(), 1u);
    EXPECT_EQ(back.skins[0].joints, m.skins[0].joints);
    EXPECT_EQ(back.skins[0].inverseBind, m.skins[0].inverseBind);
    ASSERT_EQ(back.materials.size(), 2u);
    // The slot is recognised from what was read back, so its name has to survive the file
    // unchanged.
    EXPECT_TRUE(back.materials[1].IsSideColorSlot());
    EXPECT_EQ(back.materials[0].baseColor, m.materials[0].baseColor);
    ASSERT_EQ(back.clips.size(), 1u);
    EXPECT_EQ(back.clips[0].name, "WAVE");
    ASSERT_EQ(back.clips[0].channels.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
        const ClipChannel& a = back.clips[0].channels[c];
        const ClipChannel& b = m.clips[0].channels[c];
        EXPECT_EQ(a.node, b.node);
        EXPECT_EQ(a.path, b.path);
        EXPECT_EQ(a.interpolation, b.interpolation);
        EXPECT_EQ(a.times, b.times);
        for (size_t k = 0; k < b.values.size(); ++k) EXPECT_TRUE(Near(Vec3(a.values[k]), Vec3(b.values[k])));
    }
}

// Covers three thin models: a node without a mesh, a model with nothing in it, and a mesh that no
// node refers to. Writing must not depend on there being vertex data, nodes or clips.
TEST(GltfRoundTrip, AModelWithoutDataOrWithoutNodesComesBack) {
    ModelData bare;
    bare.nodes.push_back({"Root", -1});
    ModelData meshOnly;
    meshOnly.meshes.push_back({"Loose", {TwoJointModel().meshes[0].primitives[0]}});
    // This model has no skin and no material list, so joint numbers, weights and a material index
    // of 0 would point at entries that do not exist.
    meshOnly.meshes[0].primitives[0].joints.clear();
    meshOnly.meshes[0].primitives[0].weights.clear();
    meshOnly.meshes[0].primitives[0].material = -1;
    for (const ModelData& m : {bare, ModelData{}, meshOnly}) {
        const ModelData back = GltfReader::Read(GltfWriter::Write(m), "thin.glb");
        EXPECT_EQ(back.nodes.size(), m.nodes.size());
        EXPECT_EQ(back.meshes.size(), m.meshes.size());
    }
}

// A glTF binary of a JSON chunk alone.
std::vector<uint8_t> Glb(std::string json) {
    while (json.size() % 4 != 0) json += ' ';
    // The 20 bytes are the 12 of the file header and the 8 of the chunk header. The text has been
    // padded with spaces by now, since glTF wants chunks to end on a multiple of 4: 30 bytes of
    // JSON become 32 and give a file of 52.
    std::vector<uint8_t> out(20 + json.size());
    // Copies the number in the byte order of the host, which agrees with the little-endian fields
    // of glTF on a little-endian machine.
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    std::memcpy(out.data(), "glTF", 4);
    put(4, 2);
    // The header holds the length of the whole file, while the chunk length after it counts the
    // padded JSON without its own 8 bytes.
    put(8, static_cast<uint32_t>(out.size()));
    put(12, static_cast<uint32_t>(json.size()));
    std::memcpy(&out[16], "JSON", 4);
    std::memcpy(&out[20], json.data(), json.size());
    return out;
}

// Writes one node more than there are joints, and node 0 stays outside the skin. SkinOf(2) gives
// the nodes n0, n1 and n2 with the joint list [1,2].
std::string SkinOf(int joints) {
    std::string nodes, list;
    for (int i = 0; i <= joints; ++i)
        nodes += std::string(i ? "," : "") + "{\"name\":\"n" + std::to_string(i) + "\"}";
    for (int i = 1; i <= joints; ++i) list += std::string(i > 1 ? "," : "") + std::to_string(i);
    return R"({"asset":{"version":"2.0"},"nodes":[)" + nodes + R"(],"skins":[{"joints":[)" + list + "]}]}";
}

// Each case pairs broken bytes with a piece of text that the message must contain, next to the
// path handed to the reader. Rewording an error in the reader can therefore fail this test.
TEST(GltfReader, BadFilesGiveAnErrorNamingTheFile) {
    const std::vector<uint8_t> good = GltfWriter::Write(TwoJointModel());
    const std::string text = "this is not a model";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* mentions;
    };
    const Case cases[] = {
        {"empty", {}, "not a readable glTF"},
        {"not glTF", {text.begin(), text.end()}, "not a readable glTF"},
        {"cut short", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}, "glTF"},
        {"too many joints", Glb(SkinOf(static_cast<int>(ModelData::MAX_JOINTS) + 1)), "joints"},
        {"an outside buffer",
         Glb(R"({"asset":{"version":"2.0"},"buffers":[{"uri":"/etc/passwd","byteLength":4}]})"),
         "/etc/passwd"},
        {"a child that loops",
         Glb(R"({"asset":{"version":"2.0"},"nodes":[{"children":[1]},{"children":[0]}]})"), "node"},
        {"cubic keys",
         Glb(R"({"asset":{"version":"2.0"},"nodes":[{}],"animations":[{"channels":[{"sampler":0,"target":{"node":0,"path":"translation"}}],"samplers":[{"input":0,"output":0,"interpolation":"CUBICSPLINE"}]}]})"),
         "CUBICSPLINE"},
        // glTF wants one channel at least, and our writer could not write a clip without one.
        {"a clip without channels",
         Glb(R"({"asset":{"version":"2.0"},"nodes":[{}],"animations":[{"name":"IDLE","samplers":[]}]})"),
         "clip 'IDLE'"},
        {"a clip of morph weights only",
         Glb(R"({"asset":{"version":"2.0"},"nodes":[{}],"animations":[{"name":"BLINK","channels":[{"sampler":0,"target":{"node":0,"path":"weights"}}],"samplers":[{"input":0,"output":0}]}]})"),
         "clip 'BLINK'"},
    };
    for (const Case& c : cases) {
        try {
            (void)GltfReader::Read(c.bytes, "Prefabs/CMD/bad.glb");
            // A non-fatal failure, so the remaining cases still run when one file is read without
            // an error.
            ADD_FAILURE() << c.what << ": read without an error";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Prefabs/CMD/bad.glb"), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << c.what << ": " << message;
        }
    }
    // The limit itself is allowed. Together with the case of one joint more, this pins the
    // boundary from both sides.
    EXPECT_NO_THROW((void)GltfReader::Read(Glb(SkinOf(static_cast<int>(ModelData::MAX_JOINTS))), "max.glb"));
    ModelData still = TwoJointModel();
    // The writer refuses what the reader refuses, so a clip without channels cannot end up in a
    // file that later fails to load.
    still.clips[0].channels.clear();
    EXPECT_THROW((void)GltfWriter::Write(still), std::runtime_error);
}

// Sets up a fresh engine and one instance of the two-joint model for each test. The pointers root,
// animation and model are borrowed from the scene of that engine and must not be used once it is
// gone.
class ModelPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.backend = BackendChoice::Null;
        // Makes one RunFrame worth a quarter of a second. The value is exact in binary, so nine
        // frames add up to 2.25 s without rounding.
        config.fixedStep = 0.25f;
        engine = std::make_unique<Engine>(config);
        // The second argument is the source name that error messages quote, the third becomes the
        // name of the instantiated root object.
        modelTemplate =
            ModelTemplate::Make(std::make_shared<const ModelData>(TwoJointModel()), "two-joint.glb", "SWORD");
        root = &engine->Scene().Instantiate(*modelTemplate);
        animation = root->GetComponent<Animation>();
        model = root->GetComponent<Model>();
        ASSERT_NE(animation, nullptr);
        ASSERT_NE(model, nullptr);
    }
    // The path starts below the instance root. The result of FindChild is dereferenced unchecked,
    // so the path has to exist.
    Transform& Node(const char* path) { return root->FindChild(path)->GetTransform(); }
    // The skinned body's vertex in world space, in the current pose.
    Vec3 BodyVertex(size_t v) {
        // The baked vertices are relative to the body object, so its transform has to be applied
        // to bring them into the world.
        Mesh snapshot;
        SceneObject* body = root->FindChild("Root/Body");
        body->GetComponent<SkinnedMeshRenderer>()->BakeMesh(snapshot);
        return body->GetTransform().TransformPoint(snapshot.Vertices()[v].position);
    }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<const ObjectTemplate> modelTemplate;
    SceneObject* root = nullptr;
    Animation* animation = nullptr;
    Model* model = nullptr;
};

TEST_F(ModelPlayer, TheTemplateBuildsTheNodeTreeUnderANamedRoot) {
    EXPECT_EQ(root->Name(), "SWORD");
    // The path begins with Root because the named object stands above the model's own top node.
    ASSERT_NE(root->FindChild("Root/Hip/Arm"), nullptr);
    EXPECT_TRUE(Near(Node("Root/Hip/Arm").Position(), {0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(model->Node(2), root->FindChild("Root/Hip/Arm"));
    // Tints the slot material at index 1. The body material at index 0 has to keep the colour it
    // was loaded with.
    model->SetSideColor({0.2f, 0.4f, 0.8f, 1.0f});
    EXPECT_EQ(model->MaterialAt(1)->GetColor(Material::COLOR), (Color{0.2f, 0.4f, 0.8f, 1.0f}));
    EXPECT_EQ(model->MaterialAt(0)->GetColor(Material::COLOR), (Color{0.5f, 0.4f, 0.3f, 1.0f}));
}

TEST_F(ModelPlayer, ASkinnedVertexLandsWhereItsJointsPutIt) {
    AnimationState& wave = animation->AddClip("WAVE");
    // Enabling the state by hand and setting its time stands in for Play: Sample then writes the
    // pose into the node transforms without running a frame.
    wave.enabled = true;
    wave.time = 1.0f;
    animation->Sample();
    EXPECT_TRUE(SameRotation(Node("Root/Hip/Arm").LocalRotation(), TurnZ(90)));
    EXPECT_TRUE(Near(Node("Root/Hip").LocalPosition(), {0.0f, 0.5f, 0.0f}));
    // The hip lifts everything by 0.5. The arm turns about (0, 1.5): its own vertex (0, 2)
    // swings to (-1, 1.5); the shared one is half the hip's (1, 1.5) and half the arm's
    // (1, 1) turned about the arm, (0, 2.5).
    EXPECT_TRUE(Near(BodyVertex(0), {0.5f, 0.5f, 0.0f}));
    EXPECT_TRUE(Near(BodyVertex(2), {-1.0f, 1.5f, 0.0f}));
    // The mean of (1, 1.5) and (0, 2.5) is (0.5, 2).
    EXPECT_TRUE(Near(BodyVertex(1), {0.5f, 2.0f, 0.0f}));
    // The model moved with its root: the snapshot follows.
    root->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Near(BodyVertex(0), {10.5f, 0.5f, 0.0f}));
    const auto bounds = model->WorldBounds();
    ASSERT_TRUE(bounds.has_value());
    // The bounds fit the posed vertices, now at x = 10.5, 10.5 and 9 and at y = 0.5, 2 and 1.5.
    // Bounds of the bind pose would start at x = 10 instead.
    EXPECT_TRUE(Near(bounds->min, {9.0f, 0.5f, 0.0f}));
    EXPECT_TRUE(Near(bounds->max, {10.5f, 2.0f, 0.0f}));
}

TEST_F(ModelPlayer, WrapModesDecideWhatPlayingPastTheEndShows) {
    struct Case {
        ClipWrapMode wrap;
        bool playing;
        float degrees;  // after 2.25 s of a 2 s clip
    };
    // Loop wraps 2.25 s to 0.25 s, which is 90 * 0.25 = 22.5 degrees on the way up. PingPong runs
    // back to 1.75 s and meets the same angle on the way down, as the turn is symmetric. Once has
    // stopped, and the arm is back at 0.
    for (Case c : {Case{ClipWrapMode::ClampForever, true, 0}, Case{ClipWrapMode::Loop, true, 22.5f},
                   Case{ClipWrapMode::PingPong, true, 22.5f}, Case{ClipWrapMode::Once, false, 0}}) {
        animation->AddClip("WAVE").wrapMode = c.wrap;
        // The expected angles need every round to start at 0 s. If the 2.25 s of the round before
        // were kept, Loop would stand at 4.5 s, half a second into the clip, and show 45 degrees.
        animation->Play("WAVE");
        for (int frame = 0; frame < 9; ++frame) engine->RunFrame();
        EXPECT_EQ(animation->IsPlaying("WAVE"), c.playing) << static_cast<int>(c.wrap);
        EXPECT_TRUE(SameRotation(Node("Root/Hip/Arm").LocalRotation(), TurnZ(c.degrees)))
            << static_cast<int>(c.wrap);
    }
    // Clamp-forever holds the end pose however long it plays.
    animation->AddClip("WAVE").wrapMode = ClipWrapMode::ClampForever;
    animation->Play("WAVE");
    // Forty frames are 10 s, five times the length of the clip.
    for (int frame = 0; frame < 40; ++frame) engine->RunFrame();
    EXPECT_TRUE(animation->IsPlaying("WAVE"));
    EXPECT_TRUE(Near(Node("Root/Hip").LocalPosition(), {0.0f, 0.5f, 0.0f}));
}

// Plays one clip under several state names, each with its own time, layer and weight. States a and
// b share a layer with equal weights, so 90 and 0 degrees meet at 45.
TEST_F(ModelPlayer, WeightsBlendALayerAndAHigherLayerCoversIt) {
    animation->AddClip("WAVE", "a").time = 1.0f;  // 90 degrees
    AnimationState& b = animation->AddClip("WAVE", "b");
    b.time = 0.0f;  // 0 degrees
    animation->State("a")->enabled = b.enabled = true;
    animation->Sample();
    EXPECT_TRUE(SameRotation(Node("Root/Hip/Arm").LocalRotation(), TurnZ(45)));
    AnimationState& top = animation->AddClip("WAVE", "top");
    top.layer = 1;
    top.time = 0.5f;  // 45 degrees
    top.weight = 1.0f;
    top.enabled = true;
    // Now both lower states show 90 degrees, so 45 can come from the top layer alone. Blending the
    // three as equals would give (90 + 90 + 45) / 3 = 75.
    animation->State("b")->time = 1.0f;
    animation->Sample();
    EXPECT_TRUE(SameRotation(Node("Root/Hip/Arm").LocalRotation(), TurnZ(45)));
}

TEST_F(ModelPlayer, AMissingClipNamesTheModelFileAndTheClip) {
    try {
        animation->AddClip("RUN");
        FAIL() << "a missing clip was added";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("two-joint.glb"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("RUN"), std::string::npos) << e.what();
    }
    // A refused clip must not leave a half-made state behind.
    EXPECT_EQ(animation->StateCount(), 0u);
}

TEST_F(ModelPlayer, TheNullRendererCountsTheModelsDraws) {
    SceneObject& cameraObject = engine->Scene().CreateObject("Camera");
    cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetPosition({0.0f, 1.0f, -5.0f});
    engine->RunFrame();
    // The body is one primitive with three indices, hence one draw and one triangle. The side
    // colour material is on no primitive and adds nothing.
    EXPECT_EQ(engine->GetRenderer().LastFrameStats().drawCalls, 1);
    EXPECT_EQ(engine->GetRenderer().LastFrameStats().triangles, 1);
}

TEST(ModelResources, AGlbUnderTheResourceRootIsATemplateNamedByItsPath) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("model-resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Prefabs/CMD");
    const std::vector<uint8_t> bytes = GltfWriter::Write(TwoJointModel());
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the template is loaded from it.
    std::ofstream(dir / "Prefabs/CMD/CMD_ARCHER_1.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Resources& resources = Resources::Instance();
    // Resources is one instance shared by the whole process, so the root is kept here and put back
    // at the end for the tests that follow.
    const auto savedRoot = resources.Root();
    resources.SetRoot(dir);
    EngineConfig config;
    config.backend = BackendChoice::Null;
    Engine engine(config);
    // The path is given without its extension, and the last part of it becomes the name of the
    // instance.
    auto loaded = resources.LoadTemplate("Prefabs/CMD/CMD_ARCHER_1");
    ASSERT_NE(loaded, nullptr);
    SceneObject& instance = engine.Scene().Instantiate(*loaded);
    EXPECT_EQ(instance.Name(), "CMD_ARCHER_1");
    EXPECT_TRUE(instance.GetComponent<Model>()->HasClip("WAVE"));
    resources.SetRoot(savedRoot);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
