#pragma once
// The presentation's battle managers behind the war's order of work: the unit animation manager
// and the particle manager reset, filled, moved every frame and cleared with the battle, the
// side colours from the colour registry and the audio controller's music. One process-wide instance; the
// war's order of work holds it by reference while a battle is loaded. Main thread only.
#include "battle/hooks/IWarPresentation.h"

namespace presentation {

class WarPresentation final : public battle::IWarPresentation {
public:
    static WarPresentation& Instance();

    void SetupSideColors(battle::PlayerInfos& playerInfos, int32_t colorGroupId) override;
    void Reset() override;
    void ApplyWarDatas(bool localPlayerIsPlayerSide) override;
    void Update_PerFrame() override;
    void Clear() override;
    void PlayBgMusic() override;
    void StopBgMusic() override;
};

}  // namespace presentation
