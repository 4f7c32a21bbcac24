/*
 * Assembles the battle scene from code. Register hands the scene manager Build as a callback, and
 * Build creates camera, ground, field overlay, fallback input and war manager within one
 * scene.Build call, then wires the war manager to the camera controls and the overlay.
 */
#include "presentation/WarSceneBuilder.h"

#include <memory>
#include <string>

#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "battle/input/FallbackEventCtrl.h"
#include "battle/war/WarManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIModelView.h"
#include "presentation/CameraCtrls.h"
#include "presentation/WarGround.h"

namespace presentation {

namespace {

// What shows around the battlefield where the ground ends.
const platform::Color BACKGROUND = platform::Color::FromBytes(40, 44, 36, 255);

}  // namespace

void WarSceneBuilder::Register(platform::SceneManager& scene) {
    scene.RegisterScene(std::string(battle::WarManager::SCENE_NAME), &WarSceneBuilder::Build);
}

void WarSceneBuilder::Build(platform::SceneManager& scene) {
    scene.Build([&scene] {
        auto& camera = scene.CreateObject(CAMERA_NAME).AddComponent<platform::Camera>();
        camera.SetOrthographic(true);
        // The screens' commander models stand in UI space; only their own cameras draw them.
        camera.SetCullingMask(~(1u << platform::UIModelView::MODEL_LAYER));
        camera.SetBackgroundColor(BACKGROUND);
        auto& cameraCtrls = camera.Object().AddComponent<CameraCtrls>();

        WarGround::AddGround(scene, GROUND_NAME);
        platform::SceneObject& fieldObj = WarGround::AddFieldGrid(scene, FIELD_OBJ_NAME);
        // The overlay starts inactive, so a fresh battle shows no grid; WarManager can still reach
        // it through the pointer set below.
        fieldObj.SetActive(false);

        scene.CreateObject(FALLBACK_NAME).AddComponent<battle::FallbackEventCtrl>();

        // Made after the camera and the overlay because it takes the addresses of both; moving it
        // above either would leave nothing to point at.
        auto& warManager = scene.CreateObject(WAR_MANAGER_NAME).AddComponent<battle::WarManager>();
        warManager.warCameraCtrl = &cameraCtrls;
        warManager.WarFieldObj = &fieldObj;
    });
}

}  // namespace presentation
