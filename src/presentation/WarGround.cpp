/*
 * Builds the two flat battlefield meshes, each as a new scene object with its own material. Both
 * are centred on the world origin and take their extent from the scene's row and column counts, so
 * they line up with each other cell for cell. The ground is one textured rectangle; the grid is a
 * single mesh of thin rectangles, one per line, coloured through their vertices. Each function
 * finishes its mesh and material before it creates the scene object.
 */
#include "presentation/WarGround.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "platform/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace presentation {

namespace {

using battle::WarScene;
using platform::Color32;

constexpr int32_t ROWS = WarScene::DEFAULT_SCENE_ROWS;
constexpr int32_t COLS = WarScene::DEFAULT_SCENE_COLS;
// Half extents, measured from the origin: an axis of 35 cells reaches 17.5 cells to either side,
// so its middle cell, not a grid line, lies on the centre.
constexpr float HALF_WIDTH = COLS * WarScene::WORLD_INTERVAL / 2.0f;
constexpr float HALF_HEIGHT = ROWS * WarScene::WORLD_INTERVAL / 2.0f;
// The grid lines: a tenth of a cell wide, faintly lighter than the ground.
constexpr float LINE_HALF_WIDTH = WarScene::WORLD_INTERVAL * 0.05f;
// An alpha of 70 out of 255 makes the lines about 27% opaque.
constexpr Color32 LINE_COLOR{236, 240, 214, 70};
constexpr Color32 WHITE{255, 255, 255, 255};

void AddRect(platform::Mesh& mesh, float left, float bottom, float right, float top, float z, Color32 color) {
    // AddQuad gets the corners as bottom left, top right, bottom right, top left, not in a walk
    // around the edge. The texture coordinates run from 0 to 1 over the whole rectangle, so the
    // ground picture is stretched once across the field and does not repeat per cell.
    mesh.AddQuad({{left, bottom, z}, {0, 0}, color}, {{right, top, z}, {1, 1}, color},
                 {{right, bottom, z}, {1, 0}, color}, {{left, top, z}, {0, 1}, color});
}

platform::SceneObject& AddMeshObject(platform::SceneManager& scene, const std::string& name,
                                     std::shared_ptr<platform::Mesh> mesh,
                                     std::shared_ptr<platform::Material> material) {
    platform::SceneObject& object = scene.CreateObject(name);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetMaterial(std::move(material));
    return object;
}

}  // namespace

platform::SceneObject& WarGround::AddGround(platform::SceneManager& scene, const std::string& name) {
    std::shared_ptr<const platform::Texture> texture =
        platform::Resources::Instance().LoadTexture(GROUND_TEXTURE_PATH);
    // Tested before anything is added, so a failed load leaves no half-built object in the scene.
    if (!texture)
        throw std::runtime_error(std::string("the battlefield ground has no texture ") + GROUND_TEXTURE_PATH);
    auto material = std::make_shared<platform::Material>(platform::Shader::UNLIT_TEXTURE);
    material->SetMainTexture(std::move(texture));
    auto mesh = std::make_shared<platform::Mesh>();
    AddRect(*mesh, -HALF_WIDTH, -HALF_HEIGHT, HALF_WIDTH, HALF_HEIGHT, battle::WarUtils::WARSCENE_BASE_POS_Z,
            WHITE);
    return AddMeshObject(scene, name, std::move(mesh), std::move(material));
}

platform::SceneObject& WarGround::AddFieldGrid(platform::SceneManager& scene, const std::string& name) {
    // A single white texel adds no tint of its own, which leaves the look of the lines to
    // LINE_COLOR.
    auto white = std::make_shared<platform::Texture>(1, 1, "WarFieldWhite");
    white->SetPixel(0, 0, WHITE);
    white->Apply();
    auto material = std::make_shared<platform::Material>(platform::Shader::SPRITE);
    material->SetMainTexture(std::move(white));
    auto mesh = std::make_shared<platform::Mesh>();
    const float z = battle::WarUtils::WARSCENE_ENV_MAT_POS_Z;
    // The upper bound is included because n cells need n + 1 lines: 35 and 56 cells give 36 + 57 =
    // 93 rectangles. The outermost lines are centred on the field's edge, so half their width lies
    // outside it.
    for (int32_t col = 0; col <= COLS; ++col) {
        const float x = -HALF_WIDTH + col * WarScene::WORLD_INTERVAL;
        AddRect(*mesh, x - LINE_HALF_WIDTH, -HALF_HEIGHT, x + LINE_HALF_WIDTH, HALF_HEIGHT, z, LINE_COLOR);
    }
    for (int32_t row = 0; row <= ROWS; ++row) {
        const float y = -HALF_HEIGHT + row * WarScene::WORLD_INTERVAL;
        AddRect(*mesh, -HALF_WIDTH, y - LINE_HALF_WIDTH, HALF_WIDTH, y + LINE_HALF_WIDTH, z, LINE_COLOR);
    }
    return AddMeshObject(scene, name, std::move(mesh), std::move(material));
}

}  // namespace presentation
