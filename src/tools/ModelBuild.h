#pragma once
// The model build: every definition under content/models/troops and content/models/commanders
// becomes a glTF binary under the resources, troops as "Models/Units/<TYPE>.glb", commanders as
// "Prefabs/CMD/<TYPE>.glb" (the templates the screens show), and the effect models under
// content/models/effects as "Models/Effects/<NAME>.glb"; each is an object template by that path.
// A troop or commander file's name must be a troop or commander TroopType name of its folder, and
// every model must carry the clips IDLE, RUN and ATTACK, commanders also <TYPE>_STUN. Any fault stops the
// whole build before a file is written; an unchanged model keeps its file (and its date). Run by `gametool
// models`.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/model/ModelData.h"

namespace tools {

class ModelBuild {
public:
    static constexpr const char* UNITS_FOLDER = "Models/Units";
    static constexpr const char* COMMANDERS_FOLDER = "Prefabs/CMD";
    static constexpr const char* EFFECTS_FOLDER = "Models/Effects";

    struct Built {
        std::string name;          // the TroopType name
        std::string resourcePath;  // "Prefabs/CMD/CMD_ARCHER_1"
        std::vector<uint8_t> bytes;
    };

    // content: the content folder (holding models/).
    explicit ModelBuild(std::filesystem::path content) : content_(std::move(content)) {}

    // False when any model failed; Errors() then says which and why.
    bool Run();
    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<Built>& Models() const { return built_; }
    // Writes the built models under `resources`; returns how many files changed.
    int WriteTo(const std::filesystem::path& resources) const;

    // The clips a model of this type must carry.
    static std::vector<std::string> RequiredClips(const std::string& typeName, bool commander);

private:
    std::filesystem::path content_;
    std::vector<std::string> errors_;
    std::vector<Built> built_;
};

}  // namespace tools
