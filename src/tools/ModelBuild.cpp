/*
 * Turns the definition files of three folders into glTF bytes held in memory, then stores them in
 * a separate step. Run notes a message for each file that fails and goes on to the next, so one
 * pass reports them all. WriteTo stores whatever Run left in built_ without looking at errors_, so
 * the caller must check Run's result first.
 */
#include "tools/ModelBuild.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "data/EnumNames.h"
#include "data/TroopType.h"
#include "platform/model/GltfWriter.h"
#include "tools/ModelDefinition.h"

namespace tools {

// For "CMD_ARCHER_1" as a commander this gives IDLE, RUN, ATTACK and CMD_ARCHER_1_STUN.
// ModelDefinition::Build puts the same type name before its stun clip, so the two must change
// together.
std::vector<std::string> ModelBuild::RequiredClips(const std::string& typeName, bool commander) {
    std::vector<std::string> clips{"IDLE", "RUN", "ATTACK"};
    if (commander) clips.push_back(typeName + "_" + ModelDefinition::STUN_CLIP);
    return clips;
}

bool ModelBuild::Run() {
    // Clearing both lists lets Run be called again without mixing in earlier results.
    errors_.clear();
    built_.clear();
    const std::filesystem::path root = content_ / "models";
    struct Folder {
        const char* name;
        const char* resources;
        bool commander, effect;
    };
    for (const Folder& folder :
         {Folder{"troops", UNITS_FOLDER, false, false}, Folder{"commanders", COMMANDERS_FOLDER, true, false},
          Folder{"effects", EFFECTS_FOLDER, false, true}}) {
        const bool commander = folder.commander;
        std::vector<std::filesystem::path> files;
        // With an error code, a folder that can't be opened yields no entries and does not throw,
        // so a content tree may lack one of the three.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / folder.name, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        // Directory order is unspecified; sorting keeps the order of models and errors the same
        // from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string name = file.stem().string();
            try {
                // Looked up for effects too but not used there, so an effect's name need not be a
                // TroopType.
                const auto type = data::EnumFromName<data::TroopType>(name);
                if (folder.effect) {
                    built_.push_back(
                        {name, fmt::format("{}/{}", folder.resources, name),
                         platform::GltfWriter::Write(ModelDefinition::Load(file, root, name).Build())});
                    continue;
                }
                // !type comes first because the kind tests dereference it. A commander's name in
                // the troops folder is refused as well.
                if (!type || (commander ? !data::IsCommanderKind(*type) : !data::IsTroopKind(*type)))
                    throw std::runtime_error(fmt::format("{}: '{}' is not a {} TroopType name", file.string(),
                                                         name, commander ? "commander" : "troop"));
                const platform::ModelData model = ModelDefinition::Load(file, root, name).Build();
                // Checked before the model is stored, so one that lacks a clip never enters
                // built_.
                for (const std::string& clip : RequiredClips(name, commander))
                    if (model.FindClip(clip) == nullptr)
                        throw std::runtime_error(
                            fmt::format("{}: the model has no clip '{}'", file.string(), clip));
                built_.push_back(
                    {name, fmt::format("{}/{}", folder.resources, name), platform::GltfWriter::Write(model)});
            } catch (const std::exception& e) {
                errors_.push_back(e.what());
            }
        }
    }
    // Finding no definitions at all counts as a failure, so a wrong content path can't pass for a
    // successful build.
    if (built_.empty() && errors_.empty()) errors_.push_back(root.string() + ": no model definitions");
    return errors_.empty();
}

int ModelBuild::WriteTo(const std::filesystem::path& resources) const {
    int changed = 0;
    for (const Built& model : built_) {
        const std::filesystem::path file = resources / (model.resourcePath + ".glb");
        std::ifstream old(file, std::ios::binary);
        // A missing or unreadable old file goes on to be written, as does one that differs in a
        // single byte.
        if (old && std::vector<uint8_t>((std::istreambuf_iterator<char>(old)),
                                        std::istreambuf_iterator<char>()) == model.bytes)
            continue;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(model.bytes.data()),
                  static_cast<std::streamsize>(model.bytes.size()));
        // Also catches a file that could not be opened. Models written earlier in the loop stay on
        // disk.
        if (!out) throw std::runtime_error("cannot write " + file.string());
        ++changed;
    }
    return changed;
}

}  // namespace tools
