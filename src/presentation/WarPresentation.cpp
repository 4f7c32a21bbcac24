/*
 * Forwards the battle's presentation calls to the process-wide managers that do the work and keeps
 * no state of its own. Reset and the frame update take unit animations before particles, while
 * Clear goes through the two in the opposite order.
 */
#include "presentation/WarPresentation.h"

#include "presentation/ColorManager.h"
#include "presentation/E2AudioController.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"

namespace presentation {

WarPresentation& WarPresentation::Instance() {
    static WarPresentation instance;
    return instance;
}

void WarPresentation::SetupSideColors(battle::PlayerInfos& playerInfos, int32_t colorGroupId) {
    ColorManager::Instance().SetupColorForPlayerInfos(playerInfos, colorGroupId);
}

void WarPresentation::Reset() {
    UnitTexAnimManager::Instance().Reset();
    WarParticleManager::Instance().Reset();
}

void WarPresentation::ApplyWarDatas(bool localPlayerIsPlayerSide) {
    WarParticleManager::Instance().ApplyWarDatas(localPlayerIsPlayerSide);
}

void WarPresentation::Update_PerFrame() {
    UnitTexAnimManager::Instance().Update_PerFrame();
    WarParticleManager::Instance().UpdateParticles_PerFrame();
}

void WarPresentation::Clear() {
    WarParticleManager::Instance().Clear();
    UnitTexAnimManager::Instance().Clear();
}

void WarPresentation::PlayBgMusic() {
    // Instance() gives a pointer here, not a reference as the other managers do: with no audio
    // controller the call does nothing, and the battle goes on without music.
    if (E2AudioController* audio = E2AudioController::Instance()) audio->PlayBgMusic();
}

void WarPresentation::StopBgMusic() {
    if (E2AudioController* audio = E2AudioController::Instance()) audio->StopBgMusic();
}

}  // namespace presentation
