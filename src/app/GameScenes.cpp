/*
 * Builds the start-up scene from two objects, one holding the game state and one the launcher, and
 * gives the scene manager that builder under START_SCENE.
 */
#include "app/GameScenes.h"

#include "app/GameLoader.h"
#include "core/GameState.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace app {
namespace {

void BuildStartScene(platform::SceneManager& scene) {
    scene.CreateObject("GameState").AddComponent<core::GameState>();
    scene.CreateObject("GameLoader").AddComponent<GameLoader>();
}

}  // namespace

void GameScenes::Register(platform::SceneManager& scene) {
    scene.RegisterScene(std::string(START_SCENE), BuildStartScene);
}

}  // namespace app
