#pragma once
// The game's fixed colours (side colours, live bar, highlight, dimming, trophies, target lines)
// and the nine-colour tint palette of hit, knock-back and attack marks, drawn from the engine's
// general generator so that no effect tint ever touches the battle sequence. Gives each side of
// a battle its main colour. One instance for the process; the battle reaches it as its
// IUnitColors hook. Main thread only.
#include <array>
#include <cstdint>
#include <map>

#include "battle/PlayerInfos.h"
#include "battle/hooks/IUnitColors.h"
#include "data/TroopColorType.h"
#include "platform/Math.h"

namespace presentation {

class ColorManager final : public battle::IUnitColors {
public:
    using TROOP_COLOR_TYPE = data::TroopColorType;
    static constexpr int32_t TROOP_COLOR_COUNT = 9;

    static constexpr platform::Color PLAYER_MAIN_COLOR = platform::Color::FromBytes(95, 143, 226, 255);
    static constexpr platform::Color OPPONENT_MAIN_COLOR = platform::Color::FromBytes(228, 111, 109, 255);
    static constexpr platform::Color LIVE_BAR_DANGER_COLOR = platform::Color::FromBytes(255, 84, 60, 255);
    static constexpr platform::Color LIVE_BAR_SAFE_COLOR = platform::Color::FromBytes(181, 187, 48, 255);
    static constexpr platform::Color HIGHLIGHT_BG_COLOR = platform::Color::FromBytes(236, 186, 0, 255);
    static constexpr platform::Color DARK_UNIT_COLOR = platform::Color::FromBytes(128, 128, 128, 255);
    static constexpr platform::Color COMMON_DARK_COLOR = platform::Color::FromBytes(45, 45, 45, 255);
    static constexpr platform::Color TROPHY_COLOR = platform::Color::FromBytes(255, 232, 98, 255);
    static constexpr platform::Color TARGET_LINE_MOVEMENT_COLOR =
        platform::Color::FromBytes(95, 143, 226, 255);
    static constexpr platform::Color TARGET_LINE_PURSUE_COLOR =
        platform::Color::FromBytes(228, 111, 109, 255);

    static ColorManager& Instance();

    // 0: the local player's colour, 1: the opponent's; any other group leaves it as it was.
    void SetupColorForPlayerInfos(battle::PlayerInfos& playerInfos, int32_t colorGroupId) const;
    // One of the nine palette colours, uniformly, from the engine's general generator.
    platform::Color GetRandomColor_UnitRandom() override;
    platform::Color GetTroopColor(TROOP_COLOR_TYPE type) const { return troopColorDict.at(type); }

    platform::Color DarkUnitColor() const override { return DARK_UNIT_COLOR; }
    platform::Color TargetLineMovementColor() const override { return TARGET_LINE_MOVEMENT_COLOR; }
    platform::Color TargetLinePursueColor() const override { return TARGET_LINE_PURSUE_COLOR; }

    const std::map<TROOP_COLOR_TYPE, platform::Color>& TroopColorDict() const { return troopColorDict; }
    const std::array<platform::Color, TROOP_COLOR_COUNT>& RandomColorArray() const {
        return randomColorArray;
    }

private:
    ColorManager();

    std::map<TROOP_COLOR_TYPE, platform::Color> troopColorDict;
    std::array<platform::Color, TROOP_COLOR_COUNT> randomColorArray;
};

}  // namespace presentation
