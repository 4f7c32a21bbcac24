/*
 * Holds the records of one data file in memory and moves them between three forms: bytes, typed
 * records and JSON. Parse picks the reader for the given kind and fills the matching vector of
 * Contents; RecordCount, Serialize and ToJson later switch on the stored kind to reach that same
 * vector. The record formats themselves belong to the managers, so the switches here only pair
 * each kind with its reader, writer and JSON function. Those pairings must agree, because a
 * mismatch would silently work on an empty vector. Campaign levels also lean on formation data
 * held outside this object.
 */
#include "tools/DataFile.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "ai/FormationAIDataManager.h"
#include "battle/BulletsManager.h"
#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "presentation/WarParticleManager.h"

namespace tools {

// Parse fills just the vector of its kind and the others stay empty, so reading one that doesn't
// match kind_ yields no records rather than an error. The header needs no record types because the
// struct is defined here.
struct DataFile::Contents {
    std::vector<data::TroopData> troops;                   // TI
    std::vector<data::WarBaseData> commanders;             // WB
    std::vector<data::FormationData> formations;           // F
    std::vector<ai::FormationAIData> marks;                // FAI
    std::vector<battle::BulletData> bullets;               // BL
    std::vector<presentation::WarParticleData> particles;  // WP
    std::vector<ai::E2WarCampaignData> levels;             // CD
    std::vector<int32_t> randomValues;                     // RS
    std::vector<std::string> names;                        // N
};

namespace {

using Json = nlohmann::ordered_json;

// A float as its shortest decimal form (0.3, not 0.30000001192092896): what was authored.
Json Real(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the text is the range from `text` to `end` and is
    // copied into a string before strtod sees it.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // Infinity and NaN have no decimal form to recover, so they go through as plain doubles; the
    // JSON library prints such values as null.
    if (ec != std::errc() || !std::isfinite(value)) return Json(static_cast<double>(value));
    // Parsing the short text as a double is what drops the noise: 0.3f becomes "0.3", then the
    // double nearest 0.3, which dumps as 0.3. Widening the float directly would carry its rounding
    // error into the output.
    return Json(std::strtod(std::string(text, end).c_str(), nullptr));
}

// An enumeration by name, or by number when the value has no name.
template <typename E>
Json Named(E value) {
    // An empty name is the sign that the value matches no known enumerator, so an unexpected
    // number in a file still shows up in the dump.
    std::string_view name = data::EnumName(value);
    return name.empty() ? Json(data::EnumValue(value)) : Json(std::string(name));
}

Json AttributeJson(const data::TroopAttribute& a) {
    // A braced list whose entries are all pairs starting with a string becomes a JSON object, and
    // ordered_json keeps the keys in the order written here.
    return {{"Live", a.Live},
            {"Attack", a.Attack},
            {"Defense", a.Defense},
            {"HitRate", a.HitRate},
            {"CriticalChance", a.CriticalChance},
            {"DodgeRate", a.DodgeRate},
            {"TicksPerGrid", a.TicksPerGrid},
            {"AttackInterval", a.AttackInterval},
            {"AttackRange", a.AttackRange},
            {"BulletRange", a.BulletRange}};
}

Json LevelsJson(const std::vector<data::TroopAttribute>& levels) {
    // Starting from an explicit array makes an empty list print as []; a default Json would print
    // as null.
    Json out = Json::array();
    for (const auto& level : levels) out.push_back(AttributeJson(level));
    return out;
}

Json TroopJson(const data::TroopData& t) {
    // Targets keep their order from the record.
    Json favourites = Json::array();
    for (auto favourite : t.FavoriteTargetList) favourites.push_back(Named(favourite));
    return {{"Name", t.Name},
            {"MType", Named(t.MType)},
            {"BType", Named(t.BType)},
            {"FavoriteTargetList", favourites},
            {"FormationPref", t.FormationPref},
            {"MainColor", Named(t.MainColor)},
            {"BgType", Named(t.BgType)},
            {"BgSize", Real(t.BgSize)},
            {"BaseAttrForLevel", LevelsJson(t.BaseAttrForLevel)}};
}

Json CommanderJson(const data::WarBaseData& c) {
    // The currency is matched by hand rather than through Named, with the same fallback: a value
    // that is neither COINS nor DIAMONDS appears as its number.
    return {
        {"Name", c.Name},
        {"MType", Named(c.MType)},
        {"BType", Named(c.BType)},
        {"Money", c.Money == data::WarBaseData::MoneyType::COINS      ? Json("COINS")
                  : c.Money == data::WarBaseData::MoneyType::DIAMONDS ? Json("DIAMONDS")
                                                                      : Json(static_cast<int32_t>(c.Money))},
        {"BgSize", Real(c.BgSize)},
        {"BaseAttrForLevel", LevelsJson(c.BaseAttrForLevel)}};
}

Json PosJson(const core::WarPos& p) {
    // Row comes first, then column. As an array of two numbers, the pair stays on one line when
    // PrettyJson prints it.
    return Json::array({p.Row, p.Col});
}

// A shape as it is authored: 7 rows of 7 characters, '.' empty, 'C' the commander, '1'..'9' a
// slot of that sub-formation (numbered in file order, which is by strength).
Json ShapePicture(const data::FormationData& f, int32_t shape) {
    // Positions are relative to the centre and run from -H to H, so adding H turns them into
    // indexes from 0. With H = 3, row -3 lands on the first line and column 0 on the fourth
    // character. `shape` must be a valid index into the position lists, as it is used without a
    // check here.
    constexpr int32_t H = data::FormationData::HALF_MAX_LEN_OF_FORMATION_EDGE;
    constexpr int32_t E = data::FormationData::MAX_LEN_OF_FORMATION_EDGE;
    std::vector<std::string> rows(E, std::string(E, '.'));
    auto put = [&](const core::WarPos& p, char c) {
        // A position outside the grid is left out of the picture, which keeps the two index
        // expressions below within bounds.
        if (p.Row >= -H && p.Row <= H && p.Col >= -H && p.Col <= H)
            rows[static_cast<size_t>(p.Row + H)][static_cast<size_t>(p.Col + H)] = c;
    };
    // The commander is drawn first, so a slot on the same cell would replace the 'C'; likewise a
    // later sub-formation overwrites an earlier one.
    put(f.WBPosInfos[static_cast<size_t>(shape)].left, 'C');
    for (size_t k = 0; k < f.SubFormationDatasArray.size(); ++k)
        for (const auto& p : f.SubFormationDatasArray[k].FPosInfos[static_cast<size_t>(shape)].left)
            put(p, k < 9 ? static_cast<char>('1' + k) : '#');
    // The rows convert to an array of strings, which PrettyJson puts on separate lines so that the
    // columns line up.
    return rows;
}

Json FormationJson(const data::FormationData& f) {
    Json subs = Json::array();
    for (const auto& sub : f.SubFormationDatasArray) {
        // Nested as shape, then slot, then [row, col]: FPosInfos[2][0] is the first slot's
        // position in the third shape.
        Json slots = Json::array();
        for (size_t shape = 0; shape < sub.FPosInfos.size(); ++shape) {
            Json positions = Json::array();
            for (const auto& p : sub.FPosInfos[shape].left) positions.push_back(PosJson(p));
            slots.push_back(positions);
        }
        subs.push_back(
            {{"FullStrength", sub.FullStrength}, {"FPWeight", Real(sub.FPWeight)}, {"FPosInfos", slots}});
    }
    Json commander = Json::array();
    for (const auto& pos : f.WBPosInfos) commander.push_back(PosJson(pos.left));
    Json pictures = Json::array();
    // Pictures are drawn for a fixed number of shapes, not for the size of the lists, so the
    // commander and each sub-formation need at least that many entries.
    for (int32_t shape = 0; shape < data::FORMATION_COUNT_PER_CMD; ++shape)
        pictures.push_back(ShapePicture(f, shape));
    return {{"WBType", Named(f.WBType)},
            {"UnitType", Named(f.UnitType)},
            {"WBFPWeight", Real(f.WBFPWeight)},
            {"TotalUnitStrength", f.TotalUnitStrength},
            {"DeploymentSpaceCols", f.DeploymentSpaceCols},
            {"WBPosInfos", commander},
            {"SubFormationDatasArray", subs},
            {"Shapes", pictures}};
}

Json MarkGroupJson(const ai::FormationAIData::MarkGroup& g) {
    return {{"Enemy_ATKType", g.Enemy_ATKType},
            {"KillEnemy", g.KillEnemy},
            {"Enemy_Orientation", g.Enemy_Orientation}};
}

Json MarksJson(const ai::FormationAIData& m) {
    // A record carries two mark groups, and their index order is kept in the output.
    return {{"AIGroupType", Named(m.AIGroupType)},
            {"MainForIndex", m.MainForIndex},
            {"MarkBaseATKType",
             Json::array({MarkGroupJson(m.MarkBaseATKType[0]), MarkGroupJson(m.MarkBaseATKType[1])})}};
}

Json BulletJson(const battle::BulletData& b) {
    return {{"MType", Named(b.MType)},
            {"AType", Named(b.AType)},
            {"HSpeed", b.HSpeed},
            {"FlyEffect", Named(b.FlyEffect)},
            {"HitEffect", Named(b.HitEffect)},
            {"HitEffectLive", Real(b.HitEffectLive)},
            {"FlyEffectScaleX", Real(b.FlyEffectScaleX)},
            {"FlyEffectScaleY", Real(b.FlyEffectScaleY)}};
}

Json ParticleJson(const presentation::WarParticleData& p) {
    return {{"MType", Named(p.MType)},         {"IsAutoDestroy", p.IsAutoDestroy},
            {"MAnimType", Named(p.MAnimType)}, {"AnimInv", Real(p.AnimInv)},
            {"IsAnimLoop", p.IsAnimLoop},      {"ParticleActionType", Named(p.ParticleActionType)}};
}

// BaseData has to point at a loaded formation by now, since it is read for the types even when no
// shape is asked for. The formation is identified by its two types; its full contents are not
// repeated for each level.
Json LevelJson(const ai::E2WarCampaignData& level, bool shapes) {
    Json formations = Json::array();
    for (const auto& f : level.FDataList) {
        Json entry = {{"WBType", Named(f.BaseData->WBType)},
                      {"UnitType", Named(f.BaseData->UnitType)},
                      {"SlotIndex", f.SlotIndex},
                      {"ForLevelIndex", f.ForLevelIndex},
                      {"InitFormIndex", f.InitFormIndex}};
        // The picture shows only the starting shape, chosen by InitFormIndex, and is appended
        // after the other keys.
        if (shapes) entry["Shape"] = ShapePicture(*f.BaseData, f.InitFormIndex);
        formations.push_back(entry);
    }
    return {{"FDataList", formations}};
}

// Applies one record function to a whole table in file order, which also makes record N of the
// file element N of the JSON array. An empty table gives [].
template <typename T, typename Fn>
Json ListJson(const std::vector<T>& items, Fn&& toJson) {
    Json out = Json::array();
    for (const auto& item : items) out.push_back(toJson(item));
    return out;
}

}  // namespace

// Takes ownership of the contents. A moved-from DataFile holds a null pointer, so none of its
// accessors may be called until it is assigned again.
DataFile::DataFile(DataFileKind kind, std::unique_ptr<Contents> contents)
    : kind_(kind), contents_(std::move(contents)) {}
// The moves and the destructor are defaulted here, below the definition of Contents, because
// unique_ptr needs the complete type to delete it.
DataFile::DataFile(DataFile&&) noexcept = default;
DataFile& DataFile::operator=(DataFile&&) noexcept = default;
DataFile::~DataFile() = default;

// The bytes are read strictly as `kind`; nothing here detects the kind from the content. If a
// reader throws, the half-filled Contents is released by its unique_ptr and no DataFile comes into
// being.
DataFile DataFile::Parse(DataFileKind kind, std::span<const uint8_t> bytes, const std::string& sourceName) {
    auto c = std::make_unique<Contents>();
    // With no default case, compilers that check enum switches can warn when a new kind is added
    // without a reader. The same holds for the three switches further down.
    switch (kind) {
        case DataFileKind::TI:
            c->troops = data::TroopsManager::ReadRecords(bytes, sourceName);
            break;
        case DataFileKind::WB:
            c->commanders = data::WarBaseManager::ReadRecords(bytes, sourceName);
            break;
        case DataFileKind::F:
            c->formations = data::FormationManager::ReadRecords(bytes, sourceName);
            break;
        case DataFileKind::FAI:
            c->marks = ai::FormationAIDataManager::ReadRecords(bytes, sourceName);
            break;
        case DataFileKind::BL:
            c->bullets = battle::BulletsManager::ReadRecords(bytes, sourceName);
            break;
        case DataFileKind::WP:
            c->particles = presentation::WarParticleManager::ReadRecords(bytes, sourceName);
            break;
        // Load the formation table into FormationManager before parsing this kind, as DumpDataFile
        // does; the levels' formations are found through it.
        case DataFileKind::CD:
            c->levels = ai::E2WarCampaignManger::ReadLevels(bytes, sourceName);
            break;
        case DataFileKind::N:
            c->names = ai::AINameManager::ReadNames(bytes, sourceName);
            break;
        case DataFileKind::RS:
            c->randomValues = core::MyRandom::ReadSeeds(bytes, sourceName);
            break;
    }
    return DataFile(kind, std::move(c));
}

// Counts top-level records only: levels for CD, not the formations inside them, and single values
// for RS.
int32_t DataFile::RecordCount() const {
    const Contents& c = *contents_;
    switch (kind_) {
        case DataFileKind::TI:
            return static_cast<int32_t>(c.troops.size());
        case DataFileKind::WB:
            return static_cast<int32_t>(c.commanders.size());
        case DataFileKind::F:
            return static_cast<int32_t>(c.formations.size());
        case DataFileKind::FAI:
            return static_cast<int32_t>(c.marks.size());
        case DataFileKind::BL:
            return static_cast<int32_t>(c.bullets.size());
        case DataFileKind::WP:
            return static_cast<int32_t>(c.particles.size());
        case DataFileKind::CD:
            return static_cast<int32_t>(c.levels.size());
        case DataFileKind::N:
            return static_cast<int32_t>(c.names.size());
        case DataFileKind::RS:
            return static_cast<int32_t>(c.randomValues.size());
    }
    // Reached only when kind_ holds a value that no case above names.
    return 0;
}

// The inverse of Parse: each kind goes to the writer of the same manager that read it. Change a
// reader and its writer together, or the bytes will no longer read back as the same records.
std::vector<uint8_t> DataFile::Serialize() const {
    const Contents& c = *contents_;
    switch (kind_) {
        case DataFileKind::TI:
            return data::TroopsManager::WriteRecords(c.troops);
        case DataFileKind::WB:
            return data::WarBaseManager::WriteRecords(c.commanders);
        case DataFileKind::F:
            return data::FormationManager::WriteRecords(c.formations);
        case DataFileKind::FAI:
            return ai::FormationAIDataManager::WriteRecords(c.marks);
        case DataFileKind::BL:
            return battle::BulletsManager::WriteRecords(c.bullets);
        case DataFileKind::WP:
            return presentation::WarParticleManager::WriteRecords(c.particles);
        case DataFileKind::CD:
            return ai::E2WarCampaignManger::WriteLevels(c.levels);
        case DataFileKind::N:
            return ai::AINameManager::WriteNames(c.names);
        case DataFileKind::RS:
            return core::MyRandom::WriteSeeds(c.randomValues);
    }
    return {};
}

// `shapes` affects only CD; formation tables include their pictures either way.
nlohmann::ordered_json DataFile::ToJson(bool shapes) const {
    nlohmann::ordered_json out;
    switch (kind_) {
        case DataFileKind::TI:
            out = ListJson(contents_->troops, TroopJson);
            break;
        case DataFileKind::WB:
            out = ListJson(contents_->commanders, CommanderJson);
            break;
        case DataFileKind::F:
            out = ListJson(contents_->formations, FormationJson);
            break;
        case DataFileKind::FAI:
            out = ListJson(contents_->marks, MarksJson);
            break;
        case DataFileKind::BL:
            out = ListJson(contents_->bullets, BulletJson);
            break;
        case DataFileKind::WP:
            out = ListJson(contents_->particles, ParticleJson);
            break;
        case DataFileKind::CD:
            // ListJson passes just the record, so the lambda carries `shapes` along to LevelJson.
            out = ListJson(contents_->levels, [&](const auto& level) { return LevelJson(level, shapes); });
            break;
        case DataFileKind::RS:
            // A plain list of numbers needs no record function and comes out of PrettyJson as a
            // single line, whereas the names below get a line each.
            out = contents_->randomValues;
            break;
        case DataFileKind::N:
            out = contents_->names;
            break;
    }
    return out;
}

}  // namespace tools
