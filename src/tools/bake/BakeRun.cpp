/*
 * Turns bake.json into rendered scenes and product files, after deciding whether that work is
 * needed at all. Run hashes the inputs and compares them with the manifest; when they differ it
 * sets the resource and data folders and hands over to Bake. Bake starts one headless engine and
 * builds scene after scene under a root object: it fills in a controller, raises its Bake flag,
 * runs frames until the controller is done and destroys the root. The paths it collects on the way
 * decide which old files are deleted and what the new manifest lists. TextureBytes stands apart
 * and measures finished output.
 */
#include "tools/bake/BakeRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include <iterator>
#include "core/BinaryReader.h"
#include "core/MyCoroutineManager.h"
#include "data/FormationManager.h"
#include "data/TroopType.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/model/Animation.h"
#include "platform/model/Model.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Light.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "presentation/ColorManager.h"
#include "presentation/IconManager.h"
#include "presentation/UnitIconRecord.h"
#include "presentation/UnitTexAnimRecord.h"
#include "presentation/WarParticleSheet.h"
#include "tools/ModelBuild.h"
#include "tools/bake/BakeManifest.h"
#include "tools/bake/ParticleSheetAssembler.h"
#include "tools/bake/RenderAvatarIConCtrl.h"
#include "tools/bake/RenderAvatarMeshTexCtrl.h"
#include "tools/bake/RenderIconOrSlashCtrl.h"
#include "tools/bake/RenderParticleTexCtrl.h"
#include "tools/bake/UnitIconBakerCtrl.h"
#include "tools/bake/UnitTexAnimBakerCtrl.h"

namespace tools {

using nlohmann::json;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Models stand up along +y and face -z (towards a camera looking along +z); on the battlefield
// the camera looks down along +z at units facing +y. This turn takes the one to the other.
const Quat BATTLE_VIEW(0.0f, 0.0f, 0.70710678f, -0.70710678f);
// Frames a scene may take before the bake counts it as stuck.
constexpr long long MAX_FRAMES_PER_SCENE = 200000;

// Holds references to the caller's options and content, so both must outlive it. The scene methods
// need engine_, which points at a local of Run, so they can be called only from inside Run.
class Bake {
public:
    Bake(const BakeRun::Options& options, const json& content) : options_(options), content_(content) {}

    // The product files of the finished scenes, relative to the output folder.
    const std::vector<std::string>& Written() const { return written_; }

    BakeRun::Figures Run() {
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Headless;
        config.screenWidth = 64;
        config.screenHeight = 64;
        config.fixedStep = 1.0f / 60.0f;
        platform::Engine engine(config);
        // The backend that came up is compared with the one asked for, so rendering does not start
        // on another. The manifest is already removed by now, so after this throw the next run
        // bakes again.
        if (engine.Kind() != platform::BackendKind::Headless)
            throw std::runtime_error("bake: no EGL offscreen context (Mesa EGL is needed to render)");
        engine_ = &engine;
        // Coroutines move on through this callback, once per frame. Without it a baker waiting in
        // its routine would stand still and RunUntil would run into its frame limit.
        engine.AddFrameCallback([] { core::MyCoroutineManager::Update(platform::Time::DeltaTime()); });
        // The light hangs under no scene root, so Finish does not destroy it and the one object
        // lights all the scenes that follow.
        MakeLight();
        for (const json& group : Section("animationGroups")) AnimationGroup(group);
        for (const json& group : Section("iconGroups")) IconGroup(group);
        if (content_.contains("formationIcons")) FormationIcons(content_["formationIcons"]);
        if (content_.contains("particles")) Particles(content_["particles"]);
        // The engine is a local of this method, so the coroutines are released while it and its
        // scene still exist, and the pointer is cleared before the engine goes.
        core::MyCoroutineManager::ReleaseAllCoroutine();
        engine_ = nullptr;
        return figures_;
    }

private:
    // Puts the path of bake.json in front, so callers name just the entry at fault. Being
    // noreturn, it lets them use the checked value straight after the test.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("bake: " + (options_.content / "bake/bake.json").string() + ": " + what);
    }
    // A missing section yields a shared empty list, so the loops in Run simply make no pass; a
    // section of another type stops the bake. The reference points into content_ or at a static,
    // so it stays valid during the loop.
    const json& Section(const char* key) const {
        static const json empty = json::array();
        if (!content_.contains(key)) return empty;
        if (!content_[key].is_array()) Fail(fmt::format("\"{}\" must be a list", key));
        return content_[key];
    }
    // The contains test must come first, because operator[] on a const json does not allow a
    // missing key. A list with fewer than three numbers throws from at(); further numbers are
    // ignored.
    static Vec3 Vector(const json& node, const char* key, Vec3 fallback) {
        if (!node.contains(key)) return fallback;
        const json& v = node[key];
        return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
    }
    platform::SceneManager& Scene() { return engine_->Scene(); }

    void MakeLight() {
        // Without a "light" entry this is an empty object, and the direction, color and ambient
        // below all take their fallbacks.
        const json light = content_.value("light", json::object());
        SceneObject& object = Scene().CreateObject("BakeLight");
        // Normalizing makes the length irrelevant: (0, 0, 2) and (0, 0, 1) give the same light. A
        // zero vector has no direction and must not be given.
        object.GetTransform().LookAt(glm::normalize(Vector(light, "direction", {0.4f, -0.5f, 1.0f})));
        platform::Light& component = object.AddComponent<platform::Light>();
        const Vec3 color = Vector(light, "color", Vec3(0.8f)), ambient = Vector(light, "ambient", Vec3(0.4f));
        component.SetColor({color.x, color.y, color.z, 1.0f});
        component.SetAmbient({ambient.x, ambient.y, ambient.z, 1.0f});
    }

    // The built template of a model by its name; a missing one stops the bake naming it.
    const platform::ObjectTemplate& Template(const std::string& name) {
        // The name alone picks the folder: a TroopType name leads to the commanders or the units,
        // anything else to the effects. A misspelt unit is therefore reported as missing from the
        // effects folder.
        const auto type = data::EnumFromName<data::TroopType>(name);
        const char* folder = type && data::IsCommanderKind(*type) ? ModelBuild::COMMANDERS_FOLDER
                             : type                               ? ModelBuild::UNITS_FOLDER
                                                                  : ModelBuild::EFFECTS_FOLDER;
        const std::string path = fmt::format("{}/{}", folder, name);
        auto found = platform::Resources::Instance().LoadTemplate(path);
        if (!found)
            Fail(fmt::format("there is no built model '{}' ({}.glb under {})", name, path,
                             options_.resources.string()));
        // The shared pointer is kept because the method returns a plain reference; it holds the
        // template until this Bake is destroyed, also across the unloading in Finish. Asking twice
        // for a model adds a second pointer, which does no harm.
        templates_.push_back(found);
        return *found;
    }

    // The camera becomes a child of the scene's root, so it is destroyed with it and the returned
    // reference ends at Finish. The background has alpha 0, so pixels that no model covers come
    // out transparent.
    platform::Camera& MakeCamera(SceneObject& parent, const char* name) {
        SceneObject& object = Scene().CreateObject(name, &parent);
        platform::Camera& camera = object.AddComponent<platform::Camera>();
        camera.SetOrthographic(true);
        camera.SetClear(platform::ClearMode::ColorAndDepth);
        camera.SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
        return camera;
    }

    // Runs frames until `done` says so.
    void RunUntil(const std::function<bool()>& done, const std::string& scene) {
        long long frames = 0;
        // The condition is asked before the first frame, so a scene that is already done costs
        // none. After 200000 frames without an end, the next pass raises the count to 200001 and
        // fails before another frame runs.
        while (!done()) {
            if (++frames > MAX_FRAMES_PER_SCENE) Fail(fmt::format("the scene {} did not finish", scene));
            engine_->RunFrame();
        }
        figures_.frames += frames;
    }

    // Destroys the scene first and unloads second, so that assets held just by its objects can
    // count as unused. References to the root, its controllers and cameras are dead afterwards, so
    // callers take what they need from them beforehand.
    void Finish(SceneObject& root) {
        Scene().DestroyImmediate(root);
        platform::Resources::Instance().UnloadUnusedAssets();
    }

    // Builds one scene for a whole group: a single camera and baker, and one model instance per
    // entry and side. A missing "group", "models" or "model" key throws from at().
    void AnimationGroup(const json& group) {
        const int number = group.at("group").get<int>();
        SceneObject& root = Scene().CreateObject(fmt::format("Bake_{}", number));
        SceneObject& baker = Scene().CreateObject("UnitTexAnimBaker", &root);
        SceneObject& units = Scene().CreateObject("Units", &root);
        auto& ctrl = baker.AddComponent<UnitTexAnimBakerCtrl>();
        ctrl.RenderCam = &MakeCamera(root, "RenderCam");
        ctrl.UnitsRoot = &units;
        for (const json& entry : group.at("models")) {
            const std::string name = entry.at("model").get<std::string>();
            // An entry without "sides" is baked once, for the player. Any value other than
            // "player" counts as the opponent, so an entry with both sides adds two instances of
            // the same template.
            for (const json& side : entry.value("sides", json::array({"player"}))) {
                const bool player = side == "player";
                SceneObject& model = Scene().Instantiate(Template(name), &units, Vec3(0.0f), BATTLE_VIEW);
                // A picture shared by both sides wears a neutral colour where the side's would be.
                const Vec3 mark = Vector(entry, "markColor", Vec3(-1.0f)) / 255.0f;
                // markColor is given in 0 to 255 and scaled to 0 to 1, so 255, 51, 0 becomes 1.0,
                // 0.2, 0.0. Without the key, mark holds the scaled -1 fallback, which this choice
                // passes over in favour of the side's colour.
                model.GetComponent<platform::Model>()->SetSideColor(
                    entry.contains("markColor") ? platform::Color{mark.x, mark.y, mark.z, 1.0f}
                    : player                    ? presentation::ColorManager::PLAYER_MAIN_COLOR
                                                : presentation::ColorManager::OPPONENT_MAIN_COLOR);
                auto& render = model.AddComponent<RenderAvatarMeshTexCtrl>();
                render.IsPlayer = player;
                render.IsMoreDetails = entry.value("detailed", false);
                // All models of the group stand at the origin, so left active they would overlap
                // in the one camera's view.
                model.SetActive(false);
            }
        }
        // Raised only once all the models are in place under Units. The scene counts as finished
        // when the flag is down and no baking is going on; neither alone is taken as the end.
        ctrl.Bake = true;
        RunUntil([&] { return !ctrl.Bake && !ctrl.IsBaking(); }, root.Name());
        ++figures_.animationGroups;
        // Recorded after RunUntil has returned, so a scene that fails is not listed. The string
        // must match where the controller writes, since the manifest looks for the file there.
        written_.push_back(
            fmt::format("Resources/{}.bytes", presentation::UnitTexAnimRecord::GroupPath(number)));
        Finish(root);
    }

    // Unlike an animation group, each model gets a camera of its own, fitted to its size, and the
    // entries are plain model names rather than objects.
    void IconGroup(const json& group) {
        const int number = group.at("group").get<int>();
        SceneObject& root = Scene().CreateObject(fmt::format("Icons_{}", number));
        SceneObject& baker = Scene().CreateObject("UnitIconBaker", &root);
        SceneObject& units = Scene().CreateObject("Units", &root);
        auto& ctrl = baker.AddComponent<UnitIconBakerCtrl>();
        ctrl.UnitRoot = &units;
        // Degrees about the upright axis. The models keep standing here instead of taking
        // BATTLE_VIEW, so the icon shows them from the front, slightly turned.
        const float turn = group.value("turn", 25.0f);
        for (const json& entry : group.at("models")) {
            const std::string name = entry.get<std::string>();
            SceneObject& model = Scene().Instantiate(Template(name), &units, Vec3(0.0f),
                                                     glm::angleAxis(glm::radians(turn), Vec3(0, 1, 0)));
            auto* modelPart = model.GetComponent<platform::Model>();
            modelPart->SetSideColor(presentation::ColorManager::PLAYER_MAIN_COLOR);
            auto& render = model.AddComponent<RenderAvatarIConCtrl>();
            // Framed on the idle pose: the whole figure, a little room around it.
            platform::Animation& anim = *model.GetComponent<platform::Animation>();
            // The clip is added just long enough to pose the model, so that the bounds below
            // measure the idle figure, and is then taken off again. A model without that clip is
            // measured as it stands.
            if (modelPart->HasClip(render.IdleClip)) {
                anim.AddClip(render.IdleClip).enabled = true;
                anim.Sample();
                anim.RemoveClip(render.IdleClip);
            }
            const auto bounds = modelPart->WorldBounds();
            if (!bounds) Fail(fmt::format("the icon model '{}' shows nothing", name));
            platform::Camera& camera = MakeCamera(root, "IconCam");
            const Vec3 centre = bounds->Center(), extent = bounds->max - bounds->min;
            // The size is half the height in view, so 0.5 would fit the longer side exactly and
            // 0.55 leaves a tenth more. A figure 1 wide and 2 high gets 1.1: 2.2 units in view,
            // 0.1 free above and below.
            camera.SetOrthographicSize(std::max(extent.x, extent.y) * 0.55f);
            camera.SetNearClip(0.01f);
            // The camera stands 5 in front of the nearest point, so the figure lies between 5 and
            // 5 + extent.z away and 5 more remain behind it. A depth of 1 spans 5 to 6, with the
            // far plane at 11.
            camera.SetFarClip(extent.z + 10.0f);
            camera.GetTransform().SetPosition({centre.x, centre.y, bounds->min.z - 5.0f});
            // The scene holds one camera per model, so they are switched off here and reached
            // through render.Cam; left on, they would all take part in each frame.
            camera.Object().SetActive(false);
            render.Cam = &camera;
            model.SetActive(false);
        }
        ctrl.Bake = true;
        RunUntil([&] { return !ctrl.Bake && !ctrl.IsBaking(); }, root.Name());
        ++figures_.iconGroups;
        written_.push_back(
            fmt::format("Resources/{}.bytes", presentation::UnitIconRecord::GroupPath(number)));
        Finish(root);
    }

    // Makes one still per shape of a single formation, each in its own scene, so the models of one
    // shape cannot show up in the next picture.
    void FormationIcons(const json& icons) {
        const int size = icons.value("size", 140);
        const float cell = icons.value("cell", 1.2f);
        const auto& formations = data::FormationManager::Instance().FormationDataList();
        const int index = icons.value("formation", 0);
        // The index comes from the content and goes straight into a raw buffer below, so a
        // negative or too large one has to stop here. An empty formation list fails even for the
        // default 0.
        if (index < 0 || index >= formations.size)
            Fail("\"formationIcons\" names a formation that is not there");
        const data::FormationData& formation = *formations.buffer[index];
        const std::string troop = icons.at("troop").get<std::string>();
        const std::string commander = icons.at("commander").get<std::string>();
        constexpr int EDGE = data::FormationData::MAX_LEN_OF_FORMATION_EDGE;
        for (int shape = 0; shape < data::FORMATION_COUNT_PER_CMD; ++shape) {
            SceneObject& root = Scene().CreateObject(fmt::format("Formation_{}", shape));
            // With a cell of 1.2, the position Row 2, Col -1 lands at x = -1.2, y = -2.4. The
            // lambda refers to this pass's root, so it must not outlive the pass.
            auto place = [&](const core::WarPos& pos, const std::string& name) {
                // Grid rows grow downward, so row r lies at y = -r.
                SceneObject& model = Scene().Instantiate(
                    Template(name), &root, Vec3(pos.Col * cell, -pos.Row * cell, 0.0f), BATTLE_VIEW);
                model.GetComponent<platform::Model>()->SetSideColor(
                    presentation::ColorManager::PLAYER_MAIN_COLOR);
            };
            // Every sub-formation is drawn with the same troop model, and only the left side's
            // positions are used; the commander is placed apart.
            for (const auto& sub : formation.SubFormationDatasArray)
                for (int i = 0; i < sub.FPosInfos[static_cast<size_t>(shape)].left.size; ++i)
                    place(sub.FPosInfos[static_cast<size_t>(shape)].left.buffer[i], troop);
            place(formation.WBPosInfos[static_cast<size_t>(shape)].left, commander);
            platform::Camera& camera = MakeCamera(root, "IconCam");
            // Half the grid's edge, so the view is EDGE cells high around the origin: an edge of
            // 10 with cells of 1.2 would give 6, or 12 units in view. Models standing further out
            // are cut off.
            camera.SetOrthographicSize(EDGE * cell / 2.0f);
            camera.SetNearClip(0.01f);
            camera.SetFarClip(20.0f);
            camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
            auto& still = root.AddComponent<RenderIconOrSlashCtrl>();
            still.TexWidth = still.TexHeight = size;
            still.Cam = &camera;
            still.OutputFolder = std::string("Resources/") + presentation::IconManager::FORMATION_ICONS_PATH;
            // The slash is added again where the path is joined for written_, so one at the end of
            // the constant is dropped here; otherwise the recorded path would contain a double
            // slash.
            if (!still.OutputFolder.empty() && still.OutputFolder.back() == '/')
                still.OutputFolder.pop_back();
            still.OutputName = root.Name();
            still.IsPNG = true;
            still.Bake = true;
            RunUntil([&] { return still.IsDone(); }, root.Name());
            ++figures_.stills;
            // Put together before Finish, which destroys the component that still refers to.
            written_.push_back(fmt::format("{}/{}.png", still.OutputFolder, still.OutputName));
            Finish(root);
        }
    }

    // Renders each kind in a scene of its own into numbered pictures under TMP, then packs them
    // all into one sheet. Only the sheet is recorded, so the manifest does not track the single
    // pictures.
    void Particles(const json& particles) {
        const int size = particles.value("size", 64);
        std::vector<ParticleSheetAssembler::Clip> clips;
        for (const json& kind : particles.at("kinds")) {
            const std::string name = kind.at("kind").get<std::string>();
            SceneObject& root = Scene().CreateObject("Particle_" + name);
            SceneObject& effect = Scene().Instantiate(Template(kind.at("model").get<std::string>()), &root,
                                                      Vec3(0.0f), BATTLE_VIEW);
            if (kind.contains("color")) {
                const Vec3 c = Vector(kind, "color", Vec3(1.0f)) / 255.0f;
                effect.GetComponent<platform::Model>()->SetSideColor({c.x, c.y, c.z, 1.0f});
            }
            platform::Camera& camera = MakeCamera(root, "ParticleCam");
            // A kind's own value wins, then the one for the whole section, then the built-in
            // default. The texture size below falls back the same way.
            const float view = kind.value("view", particles.value("view", 1.2f));
            camera.SetOrthographicSize(view / 2.0f);
            camera.SetNearClip(0.01f);
            camera.SetFarClip(20.0f);
            camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
            auto& render = effect.AddComponent<RenderParticleTexCtrl>();
            render.TargetClip = kind.value("clip", std::string());
            render.FrameCount = kind.value("frames", 1);
            render.StartTime = kind.value("start", 0.0f);
            render.EndTime = kind.value("end", 0.0f);
            render.TexSize = kind.value("size", size);
            render.Cam = &camera;
            render.OutputFolder = "TMP/Particles";
            render.OutputName = name;
            render.Bake = true;
            RunUntil([&] { return render.IsDone(); }, root.Name());
            // Without a clip just one frame is counted, whatever "frames" says: 8 frames with an
            // empty clip give 1, with a named clip 8. The assembler looks for exactly that many
            // pictures and throws when one is missing.
            clips.push_back({name, render.TargetClip.empty() ? 1 : render.FrameCount});
            ++figures_.particleKinds;
            Finish(root);
        }
        // Runs after the last kind because it reads the pictures back from disk; the folder must
        // be the one given to render.OutputFolder above.
        ParticleSheetAssembler::Assemble(clips, "TMP/Particles", particles.value("sheetSize", 2048));
        written_.push_back(fmt::format("Resources/{}.bytes",
                                       presentation::WarParticleSheet::SMALL_WAR_PARTICLES_TEX_DATA_PATH));
    }

    const BakeRun::Options& options_;
    const json& content_;
    platform::Engine* engine_ = nullptr;
    std::vector<std::shared_ptr<const platform::ObjectTemplate>> templates_;
    BakeRun::Figures figures_;
    std::vector<std::string> written_;
};

// Everything a bake is made of, in a fixed order: the scenes, the built models, the formation
// table the formation icons are laid out from, and the baking code.
std::vector<std::filesystem::path> InputFiles(const BakeRun::Options& options) {
    std::vector<std::filesystem::path> files{options.content / "bake/bake.json",
                                             options.resources / "DB/F.bytes"};
    std::vector<std::filesystem::path> models;
    for (const char* folder :
         {ModelBuild::UNITS_FOLDER, ModelBuild::COMMANDERS_FOLDER, ModelBuild::EFFECTS_FOLDER}) {
        // With the error code, a folder that does not exist gives an empty range instead of an
        // exception. Subfolders are not searched.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(options.resources / folder, ec))
            if (entry.is_regular_file()) models.push_back(entry.path());
    }
    // Directory order is unspecified, while the hash depends on the order of the files; without
    // sorting, unchanged models could look like new inputs. The code files keep the caller's
    // order, which must therefore stay the same from run to run.
    std::sort(models.begin(), models.end());
    files.insert(files.end(), models.begin(), models.end());
    files.insert(files.end(), options.code.begin(), options.code.end());
    return files;
}

}  // namespace

BakeRun::Figures BakeRun::Run(const Options& options) {
    const std::filesystem::path file = options.content / "bake/bake.json";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("bake: cannot read " + file.string());
    // With exceptions turned off, bad JSON comes back as a discarded value, so it is reported
    // below together with a wrong top-level type.
    const json content = json::parse(in, nullptr, false);
    if (content.is_discarded() || !content.is_object())
        throw std::runtime_error("bake: " + file.string() + " is not a JSON object");
    // Hashed before the bake starts, so an input edited while it runs leaves the older hash in the
    // manifest and the next run bakes again.
    const std::string inputs = BakeManifest::InputsHash(InputFiles(options));
    // Read even for a forced bake and before Remove, since its list of outputs is still needed for
    // the clean-up at the end.
    const auto last = BakeManifest::Read(options.out);
    if (!options.force && last && last->Covers(inputs, options.out)) {
        BakeRun::Figures figures;
        figures.upToDate = true;
        figures.inputs = inputs;
        return figures;
    }
    BakeManifest::Remove(options.out);
    // Both folders are set before anything is loaded or baked, because Template asks for paths
    // relative to the resources and the bakers write relative to the data folder.
    platform::Resources::Instance().SetRoot(options.resources);
    platform::System::SetDataFolder(options.out);
    data::FormationManager::Instance().LoadDatas();
    Bake bake(options, content);
    BakeRun::Figures figures = bake.Run();
    figures.inputs = inputs;
    // A file the last bake wrote and this one did not (a group taken out of the scenes) goes.
    if (last)
        for (const auto& old : last->Outputs())
            if (std::find(bake.Written().begin(), bake.Written().end(), old.path) == bake.Written().end()) {
                // Paths are compared as text, so a file must be recorded in the same spelling from
                // bake to bake; a changed spelling would delete the file just written. The error
                // code keeps a file that is already gone from stopping the bake.
                std::error_code ec;
                std::filesystem::remove(options.out / old.path, ec);
            }
    BakeManifest::Write(options.out, inputs, bake.Written());
    return figures;
}

// Adds up width x height x 4 for what is found; groups and pictures that do not exist add nothing,
// so a partial output folder gives a partial sum.
long long BakeRun::TextureBytes(const std::filesystem::path& out) {
    long long total = 0;
    auto bytesOf = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::filesystem::path db = out / "Resources/DB";
    for (int group = 1; group <= 18; ++group) {
        const auto file = db / fmt::format("TAT_{}.bytes", group);
        if (!std::filesystem::exists(file)) continue;
        const std::vector<uint8_t> bytes = bytesOf(file);
        core::BinaryReader reader(bytes, file.string());
        const int32_t count = reader.ReadInt32("count");
        // The records follow one another without an index, so each must be read in full for the
        // next to start at the right place.
        for (int32_t i = 0; i < count; ++i) {
            const auto record = presentation::UnitTexAnimRecord::Read(reader);
            // 4LL makes the whole product 64-bit. A record of 1024 x 512 adds 2097152 bytes.
            total += 4LL * record.width * record.height;
        }
    }
    for (int group = 1; group <= 3; ++group) {
        const auto file = db / fmt::format("UID_{}.bytes", group);
        if (std::filesystem::exists(file))
            total += static_cast<long long>(
                presentation::UnitIconRecord::ReadFile(bytesOf(file), file.string()).size() *
                presentation::UnitIconRecord::PIXEL_BYTES);
    }
    if (const auto file = db / "SP.bytes"; std::filesystem::exists(file)) {
        // Kept in a named local because the sheet holds only a view of its pixels.
        const std::vector<uint8_t> bytes = bytesOf(file);
        const auto sheet = presentation::WarParticleSheet::Read(bytes, file.string());
        total += 4LL * sheet.width * sheet.height;
    }
    const auto icons = out / "Resources" / presentation::IconManager::FORMATION_ICONS_PATH;
    // Counts the decoded picture, not the compressed file: a 140 x 140 icon adds 78400 bytes.
    for (int i = 0; i < 8; ++i)
        if (auto image = platform::ImageCodec::LoadFile(icons / fmt::format("Formation_{}.png", i)))
            total += 4LL * image->width * image->height;
    return total;
}

}  // namespace tools
