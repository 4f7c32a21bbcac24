/*
 * Builds the palette once and mirrors it into a map keyed by colour type, so random draws and
 * lookups by type share the same colours.
 */
#include "presentation/ColorManager.h"

#include "platform/EngineRandom.h"

namespace presentation {

ColorManager& ColorManager::Instance() {
    static ColorManager instance;
    return instance;
}

ColorManager::ColorManager()
    : randomColorArray{
          platform::Color::FromBytes(57, 54, 60),   platform::Color::FromBytes(255, 0, 0),
          platform::Color::FromBytes(210, 105, 11), platform::Color::FromBytes(32, 41, 164),
          platform::Color::FromBytes(0, 113, 71),   platform::Color::FromBytes(236, 186, 0),
          platform::Color::FromBytes(89, 72, 158),  platform::Color::FromBytes(135, 74, 38),
          platform::Color::FromBytes(226, 74, 219),
      } {
    // Enum value i takes palette entry i, so reordering either one changes which colour a type
    // gets.
    for (int32_t i = 0; i < TROOP_COLOR_COUNT; ++i)
        troopColorDict[static_cast<TROOP_COLOR_TYPE>(i)] = randomColorArray[static_cast<size_t>(i)];
}

void ColorManager::SetupColorForPlayerInfos(battle::PlayerInfos& playerInfos, int32_t colorGroupId) const {
    if (colorGroupId == 0)
        playerInfos.MainColor = PLAYER_MAIN_COLOR;
    else if (colorGroupId == 1)
        playerInfos.MainColor = OPPONENT_MAIN_COLOR;
}

// The index has to stay within 0 to 8, so the count serves as an exclusive upper bound.
platform::Color ColorManager::GetRandomColor_UnitRandom() {
    return randomColorArray[static_cast<size_t>(
        platform::EngineRandom::General().Range(0, TROOP_COLOR_COUNT))];
}

}  // namespace presentation
