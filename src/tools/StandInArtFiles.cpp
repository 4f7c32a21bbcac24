#include "tools/StandInArtFiles.h"

#include <fmt/format.h>

#include "core/DataError.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/System.h"
#include "platform/render/ImageCodec.h"
#include "presentation/IconManager.h"
#include "presentation/UnitIconRecord.h"
#include "presentation/WarParticleSheet.h"
#include "tools/StandInArt.h"

namespace tools {
namespace {

using data::TroopType;

// `kinds` spread in order over `groups` groups, as evenly as they go; later groups may be empty.
std::vector<std::vector<TroopType>> SpreadOver(const core::MFList<TroopType>& kinds, int32_t groups) {
    std::vector<std::vector<TroopType>> out(static_cast<size_t>(groups));
    // Rounded up, so the last kind still lands inside the range: 13 kinds over 6 groups give 3 a
    // group, filling groups 0 to 3, leaving one kind in group 4 and none in group 5. With no kinds
    // this is 0, but the loop that divides by it then never runs.
    const int32_t perGroup = (kinds.size + groups - 1) / groups;
    for (int32_t i = 0; i < kinds.size; ++i) out[static_cast<size_t>(i / perGroup)].push_back(kinds[i]);
    return out;
}

// With `bothSides` each kind gives two atlases in a row, the player's first; otherwise only the
// player's.
StandInFile AnimGroup(int32_t group, const std::vector<TroopType>& kinds, bool bothSides) {
    std::vector<StandInAtlas> atlases;
    for (TroopType type : kinds)
        for (bool isPlayer : {true, false}) {
            if (!isPlayer && !bothSides) continue;
            // One kind in the detailed 12-frame layout, so both layouts are in play.
            atlases.push_back(MakeStandInAtlas(type, isPlayer, type == TroopType::SWORD));
        }
    // The copied records still view the pixels held in `atlases`, so `atlases` must stay alive
    // until WriteFile has returned.
    std::vector<presentation::UnitTexAnimRecord> records;
    for (const auto& atlas : atlases) records.push_back(atlas.record);
    return {presentation::UnitTexAnimRecord::GroupPath(group) + ".bytes",
            presentation::UnitTexAnimRecord::WriteFile(records), static_cast<int32_t>(records.size())};
}

StandInFile IconGroup(int32_t group, const std::vector<TroopType>& kinds) {
    // All pictures are made before the first record, so `pixels` no longer grows while records are
    // built from its elements.
    std::vector<std::vector<uint8_t>> pixels;
    for (TroopType type : kinds) pixels.push_back(MakeStandInIcon(type));
    std::vector<presentation::UnitIconRecord> icons;
    for (size_t i = 0; i < kinds.size(); ++i) icons.push_back({kinds[i], pixels[i]});
    return {presentation::UnitIconRecord::GroupPath(group) + ".bytes",
            presentation::UnitIconRecord::WriteFile(icons), static_cast<int32_t>(icons.size())};
}

}  // namespace

std::vector<StandInFile> StandInArtFiles::Make() {
    const auto& troops = data::TroopsManager::Instance().TroopTypeList();
    const auto& commanders = data::WarBaseManager::Instance().CommanderTypeList();
    const auto& formations = data::FormationManager::Instance().FormationDataList();
    // Also guards the use of `formations[0]` below.
    if (troops.size == 0 || commanders.size == 0 || formations.size == 0)
        throw core::DataError("stand-in art: the troop, commander and formation tables must be loaded first");

    std::vector<StandInFile> files;
    const auto troopGroups = SpreadOver(troops, TROOP_ANIM_GROUPS);
    for (int32_t g = 0; g < TROOP_ANIM_GROUPS; ++g)
        files.push_back(AnimGroup(1 + g, troopGroups[static_cast<size_t>(g)], true));
    // Commander files continue the troop numbering: g = 0 gives group 7 and g = 11 gives group 18.
    const auto commanderGroups = SpreadOver(commanders, COMMANDER_ANIM_GROUPS);
    for (int32_t g = 0; g < COMMANDER_ANIM_GROUPS; ++g)
        files.push_back(AnimGroup(1 + TROOP_ANIM_GROUPS + g, commanderGroups[static_cast<size_t>(g)], false));

    // Spreading over one group simply gathers all troop kinds into a single vector.
    files.push_back(IconGroup(1, SpreadOver(troops, 1)[0]));
    // Group 1 is taken by the troops, so the commanders share the remaining two, numbered 2 and 3.
    const auto iconGroups = SpreadOver(commanders, ICON_GROUPS - 1);
    for (int32_t g = 0; g < ICON_GROUPS - 1; ++g)
        files.push_back(IconGroup(2 + g, iconGroups[static_cast<size_t>(g)]));

    const StandInSheet sheet = MakeStandInSheet(SHEET_FRAMES);
    files.push_back(
        {std::string(presentation::WarParticleSheet::SMALL_WAR_PARTICLES_TEX_DATA_PATH) + ".bytes",
         sheet.sheet.WriteFile(), static_cast<int32_t>(sheet.sheet.entries.size())});

    // The icons show the shapes of the first formation in the table only.
    for (int32_t i = 0; i < presentation::IconManager::FORMATION_ICON_COUNT; ++i)
        files.push_back(
            {fmt::format("{0}Formation_{1}.png", presentation::IconManager::FORMATION_ICONS_PATH, i),
             platform::ImageCodec::EncodePng(MakeStandInFormationIcon(*formations[0], i)), 0});
    return files;
}

void StandInArtFiles::WriteTo(const std::vector<StandInFile>& files,
                              const std::filesystem::path& resourcesDir) {
    // Stops at the first failure; files written before it stay on disk.
    for (const auto& file : files) {
        auto status = platform::System::WriteWholeFile(resourcesDir / file.path, file.bytes);
        if (!status) throw core::DataError(status.Message());
    }
}

}  // namespace tools
