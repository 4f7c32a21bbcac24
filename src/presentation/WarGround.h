#pragma once
// The battlefield's ground under the grid, and the grid overlay shown while a formation is
// selected: two flat meshes covering the 35 x 56 cells at the battle's ground and field-mat
// depths. The ground's picture is the authored texture "Battle/WarGround" (made by
// content/tools/make_battle_textures.py); without it the scene cannot be built. Main thread only.
#include <string>

namespace platform {
class SceneManager;
class SceneObject;
}  // namespace platform

namespace presentation {

class WarGround {
public:
    static constexpr const char* GROUND_TEXTURE_PATH = "Battle/WarGround";

    static platform::SceneObject& AddGround(platform::SceneManager& scene, const std::string& name);
    static platform::SceneObject& AddFieldGrid(platform::SceneManager& scene, const std::string& name);
};

}  // namespace presentation
