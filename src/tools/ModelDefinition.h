#pragma once
// A model as authored in content/models: readable JSON of bones, solid parts attached to bones,
// named colours (one of which may be the side-colour slot) and keyframed clips, turned into a
// skinned glTF model. Authored in glTF's own space (+y up, the model faces +z, its right hand
// at -x), so a model exported from a 3D tool lines up with the built ones.
//
//   {"base": ["bases/infantry", "kits/bow"],   definitions (under content/models) to start from
//    "scale": 1.0,                       the whole model, applied to bones and parts alike
//    "colors": {"skin": [232, 198, 160], "tunic": "side", "trim": ["side", 0.6]},
//    "bones": [{"name": "Bip001", "parent": "", "at": [0, 0.9, 0]}, ...],   at: from the parent
//    "parts": [{"bone": "Chest", "shape": "box", "size": [0.5, 0.6, 0.3], "at": [0, 0.3, 0],
//               "turn": [0, 0, 90], "color": "tunic"}, ...],
//    "clips": {"IDLE": {"length": 1.0, "step": false,
//                       "keys": {"Chest": {"turn": [[0, [0, 0, 0]], [0.5, [5, 0, 0]]],
//                                          "move": [[0, [0, 0, 0]], ...]}}}}}
// Shapes: "box" (size), "sphere" (size: diameters), "cylinder" and "cone" (radius, length,
// along the part's +y; a cylinder may have "top" for a tapered tube). "turn" is XYZ Euler
// degrees, "move" an offset from the bone's rest place (both relative to the rest pose), "grow"
// the bone's scale.
// Bases merge in order, then the definition itself: bones and parts are added after the
// earlier ones', colours taken over, and clips merged bone by bone (a later track of a bone
// replaces the earlier one; a later length wins). A clip named "STUN" is stored as "<name>_STUN".
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/model/ModelData.h"

namespace tools {

class ModelDefinition {
public:
    static constexpr const char* STUN_CLIP = "STUN";

    // Reads `name`'s definition from `file` and its bases from `modelsRoot`. Throws
    // std::runtime_error naming the file and the key at fault.
    static ModelDefinition Load(const std::filesystem::path& file, const std::filesystem::path& modelsRoot,
                                std::string name);
    // From JSON already merged with its bases (tests).
    ModelDefinition(nlohmann::json merged, std::string name, std::string source);

    const std::string& Name() const { return name_; }
    const std::string& Source() const { return source_; }
    // The skinned model in the engine's space: one root node named after the model, the
    // bones below it, one mesh of two primitives (the parts' own colours; the side-colour slot).
    platform::ModelData Build() const;

private:
    nlohmann::json json_;
    std::string name_;
    std::string source_;
};

}  // namespace tools
