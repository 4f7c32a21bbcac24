#include "app/GameScenes.h"

#include "app/GameLoader.h"
#include "core/GameState.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "screens/LoadingController.h"

namespace app {
namespace {

void BuildStartScene(platform::SceneManager& scene) {
    scene.CreateObject("GameState").AddComponent<core::GameState>();
    scene.CreateObject("GameLoader").AddComponent<GameLoader>();
}

// PLACEHOLDER until the battle scene lands: an empty scene that takes the loading window away,
// as a real scene does once it is ready.
void BuildEmptyScene(platform::SceneManager&) {
    screens::LoadingController::Revert();
}

}  // namespace

void GameScenes::Register(platform::SceneManager& scene) {
    scene.RegisterScene(std::string(START_SCENE), BuildStartScene);
    scene.RegisterScene(std::string(WAR_SCENE), BuildEmptyScene);
}

}  // namespace app
