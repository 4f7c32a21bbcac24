/*
 * Turns army text into formations and back. Parse cuts the text at commas, then each entry at the
 * star and the colons, checks the numbers with Number and lets Formation find the commander.
 * Describe writes kind, level and shape for each formation, so its text needs no defaults when
 * read again. The string views used on the way point into the caller's text and are not kept after
 * the call.
 */
#include "tools/battle/ArmyNotation.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

#include "data/DataLimits.h"
#include "data/EnumNames.h"
#include "data/FormationManager.h"
#include "data/TroopType.h"
#include "tools/balance/WinMatrix.h"

namespace tools {
namespace {

// The whole text must be a number within the bounds. An empty text, "8x", "+3" and a value too
// large for 32 bits are all refused with the same message.
int32_t Number(std::string_view text, std::string_view entry, int32_t min, int32_t max, const char* what) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw std::invalid_argument(fmt::format("army entry \"{}\": the {} \"{}\" is not a number in {}..{}",
                                                entry, what, text, min, max));
    return value;
}

// Empty parts are kept, so "A::5" gives "A", "" and "5", and an empty text gives one empty part.
// The callers rely on this to reject gaps.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(by); at != std::string_view::npos; at = text.find(by, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

data::FormationWarData Formation(std::string_view entry, std::string_view kindName, int32_t level) {
    const auto kind = data::EnumFromName<data::TroopType>(kindName);
    if (!kind)
        throw std::invalid_argument(
            fmt::format("army entry \"{}\": no troop or commander kind \"{}\"", entry, kindName));
    // A name with formation data of its own is taken as a commander; otherwise it is tried as a
    // troop kind.
    if (data::FormationManager::Instance().HasFormationData(*kind)) {
        data::FormationWarData formation(*kind, 0, level, 0);
        // A named commander keeps its identity but takes the preferred shape of the troops it
        // leads, the same rule as for a troop kind.
        formation.InitFormIndex = WinMatrix::FormationOf(formation.BaseData->UnitType, level).InitFormIndex;
        return formation;
    }
    if (!data::FormationManager::Instance().GetFormationDataByTroopType(*kind))
        throw std::invalid_argument(
            fmt::format("army entry \"{}\": no formation leads \"{}\"", entry, kindName));
    return WinMatrix::FormationOf(*kind, level);
}

}  // namespace

std::vector<data::FormationWarData> ArmyNotation::Parse(std::string_view notation, int32_t defaultLevel) {
    std::vector<data::FormationWarData> army;
    for (std::string_view entry : Split(notation, ',')) {
        std::string_view rest = entry;
        int32_t repeat = 1;
        if (const size_t star = rest.find('*'); star != std::string_view::npos) {
            repeat = Number(rest.substr(0, star), entry, 1, 64, "repeat count");
            rest = rest.substr(star + 1);
        }
        const auto fields = Split(rest, ':');
        // An empty kind is refused here, which also catches an empty notation and a trailing
        // comma, as in "SWORD,".
        if (fields.size() > 3 || fields[0].empty())
            throw std::invalid_argument(
                fmt::format("army entry \"{}\" is not [N*]KIND[:LEVEL[:SHAPE]]", entry));
        // The default applies only when the field is absent. "SWORD:" has an empty level field and
        // is refused.
        const int32_t level =
            fields.size() > 1 ? Number(fields[1], entry, 0, data::MAX_LEVEL_INDEX, "level") : defaultLevel;
        data::FormationWarData formation = Formation(entry, fields[0], level);
        // A given shape replaces the preferred one that Formation chose.
        if (fields.size() > 2)
            formation.InitFormIndex = Number(fields[2], entry, 0, data::FORMATION_COUNT_PER_CMD - 1, "shape");
        for (int32_t i = 0; i < repeat; ++i) {
            // Slots count on across entries: "2*SWORD,DAGGER" fills slots 0, 1 and 2.
            formation.SlotIndex = static_cast<int32_t>(army.size());
            army.push_back(formation);
        }
    }
    return army;
}

std::string ArmyNotation::Describe(const std::vector<data::FormationWarData>& army) {
    std::string text;
    for (const data::FormationWarData& formation : army) {
        if (!text.empty()) text += ',';
        text += fmt::format("{}:{}:{}", data::EnumName(formation.BaseData->WBType), formation.ForLevelIndex,
                            formation.InitFormIndex);
    }
    return text;
}

}  // namespace tools
