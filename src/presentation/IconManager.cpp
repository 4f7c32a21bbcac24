/*
 * Fills two stores at load time and hands out shared textures from them: a map keyed by troop
 * type, filled one group file at a time, and a fixed array of formation icons filled by index. The
 * getters only look up what the load calls have put there, so before loading they return null. A
 * bad unit icon file throws, while a missing formation icon is only logged.
 */
#include "presentation/IconManager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace presentation {

IconManager& IconManager::Instance() {
    static IconManager instance;
    return instance;
}

void IconManager::LoadUnitIcons(int32_t group) {
    const std::string path = UnitIconRecord::GroupPath(group);
    LoadUnitIcons(data::LoadDataFileBytes(path), path);
}

void IconManager::LoadUnitIcons(std::span<const uint8_t> bytes, const std::string& source) {
    const std::vector<UnitIconRecord> icons = UnitIconRecord::ReadFile(bytes, source);
    for (size_t i = 0; i < icons.size(); ++i) {
        // Checked against the map and against the earlier records of this file, before the second
        // loop adds anything. With types A, B, A the third record (i = 2) matches j = 0 and
        // throws.
        bool twice = iconRefsUnitTypeDict.count(icons[i].MType) != 0;
        for (size_t j = 0; j < i; ++j) twice = twice || icons[j].MType == icons[i].MType;
        if (twice)
            throw core::DataError(fmt::format("{}: icon {} ({}): that type has an icon already", source, i,
                                              data::TroopTypeLabel(icons[i].MType)));
    }
    // Each icon's pixels are copied once, straight into its texture: at 4 MB an icon, a blank
    // texture filled afterwards shows in the launch.
    for (const auto& icon : icons) {
        auto texture = std::make_shared<platform::Texture>(
            UNIT_ICON_SIZE, UNIT_ICON_SIZE, std::vector<uint8_t>(icon.pixels.begin(), icon.pixels.end()),
            fmt::format("Icon {}", data::TroopTypeLabel(icon.MType)));
        texture->Apply();
        // emplace would keep an older entry without a word; the check above makes sure the key is
        // new.
        iconRefsUnitTypeDict.emplace(icon.MType, std::move(texture));
    }
    platform::Log(platform::LogCategory::Load, "Loaded - Unit Icons {} ({} icons)", source, icons.size());
}

void IconManager::LoadFormationIcons() {
    for (int32_t i = 0; i < FORMATION_ICON_COUNT; ++i) {
        const std::string path = fmt::format("{0}Formation_{1}", FORMATION_ICONS_PATH, i);
        // Assigned in place, so a repeated call replaces the entries, whereas loading the same
        // unit group twice throws.
        formationIconList[static_cast<size_t>(i)] = platform::Resources::Instance().LoadTexture(path);
        if (!formationIconList[static_cast<size_t>(i)])
            platform::Log(platform::LogCategory::Load, "{}: no formation icon", path);
    }
}

std::shared_ptr<const platform::Texture> IconManager::GetUnitIconByType(data::TroopType unitType) const {
    auto it = iconRefsUnitTypeDict.find(unitType);
    return it == iconRefsUnitTypeDict.end() ? nullptr : it->second;
}

std::shared_ptr<const platform::Texture> IconManager::GetFormationIcon(int32_t formIndex) const {
    if (formIndex < 0 || formIndex >= FORMATION_ICON_COUNT)
        throw std::out_of_range(
            fmt::format("formation icon {} is outside 0..{}", formIndex, FORMATION_ICON_COUNT - 1));
    return formationIconList[static_cast<size_t>(formIndex)];
}

}  // namespace presentation
