/*
 * Checks the authored records table by table and stops at the first broken rule with an error. A
 * Check method walks its records and tests enum names, number ranges and references to other
 * tables; where the table has a key, its uniqueness is tested last. References are looked up in
 * keys_, so SetKeys must have been called for the tables concerned before the checks run. The
 * checks only read the validator and the records, so they may run in any order after that.
 */
#include "tools/ContentValidator.h"

#include <fmt/format.h>

#include <limits>

#include "data/BulletType.h"
#include "data/TroopType.h"
#include "data/WarParticleType.h"
#include "progress/UGCInfos.h"

namespace tools {
namespace {

// Both ends are allowed values. The rule text ends up in the error message, so it has to be
// changed together with min and max.
struct RangeRule {
    const char* key;
    int32_t min;
    int32_t max;
    const char* rule;
};

// For fields with a lower bound only: no int32_t value is greater, so the upper test in CheckRange
// cannot fail.
constexpr int32_t kNoMax = std::numeric_limits<int32_t>::max();

// Level 0 of the attribute table; later levels only grow hit points and attack. The byte
// range of the four byte fields is the attribute reader's own check.
constexpr RangeRule kAttributeRules[] = {
    {"hitpoints", 1, kNoMax, "hit points must be at least 1"},
    {"attack", 0, kNoMax, "attack must not be negative"},
    {"blockChance", 0, 1000, "a chance in thousandths lies in 0..1000"},
    {"hitRate", 0, 1000, "a chance in thousandths lies in 0..1000"},
    {"criticalChance", 0, 1000, "a chance in thousandths lies in 0..1000"},
    {"dodgeChance", 0, 1000, "a chance in thousandths lies in 0..1000"},
    {"movementSpeed", 2, 8, "movement speed is 2 (fastest) to 8 (slowest) ticks per cell"},
    {"hitSpeed", 1, 255, "the attack interval is 1..255 ticks"},
    {"attackRange", 1, 8, "attack range is 1..2 cells (melee) or 3..8 (long range)"},
};

// The one commander of the first (tutorial) battle's opponent.
constexpr data::TroopType TUTORIAL_OPPONENT = data::TroopType::CMD_YATOU_1;

// Takes the value as an integer and compares it with both ends: a hitRate of 1000 passes, 1001 is
// refused with "1001 breaks the rule: ..." under the rule's key.
void CheckRange(const data::SourceRecord& record, const RangeRule& rule) {
    int32_t value = record.Int(rule.key);
    if (value < rule.min || value > rule.max)
        record.Fail(rule.key, fmt::format("{} breaks the rule: {}", value, rule.rule));
}

// Shared by troops and commanders, so a changed row in kAttributeRules applies to both tables.
void CheckAttributes(const data::SourceRecord& record) {
    for (const auto& rule : kAttributeRules) CheckRange(record, rule);
}

// Maps each key value to the label of the record that first used it. emplace leaves an existing
// entry alone, so the error is raised on the later record and points back to the first one.
void CheckUnique(const std::vector<data::SourceRecord>& records, const char* key) {
    std::map<std::string, std::string> seen;
    for (const auto& record : records) {
        std::string name = record.String(key);
        auto [it, added] = seen.emplace(name, record.Record());
        if (!added)
            record.Fail(key, fmt::format("'{}' is already the key of record {} (keys must be unique)", name,
                                         it->second));
    }
}

// The conversion to the enum is itself the check, which is why some callers drop the returned
// value.
template <typename E>
E CheckNamed(const data::SourceRecord& record, const char* key) {
    return record.Enum<E>(key);
}

}  // namespace

// Values that are absent or not text are skipped without an error, because the sets are gathered
// before any table is checked. A repeated name collapses into one entry here; CheckUnique is what
// reports it.
std::set<std::string> ContentValidator::KeysOf(const std::vector<data::SourceRecord>& records,
                                               const char* key) {
    std::set<std::string> keys;
    for (const auto& record : records)
        if (record.Has(key) && record.Raw(key).is_string()) keys.insert(record.String(key));
    return keys;
}

void ContentValidator::CheckReference(const data::SourceRecord& record, const char* key,
                                      const std::string& name, DataFileKind table, const char* rule) const {
    auto it = keys_.find(table);
    // Passes in two cases: the table's keys were never set, or the name is among them. A table set
    // with an empty key set is different from one never set, and every reference to it fails.
    if (it == keys_.end() || it->second.count(name) != 0) return;
    record.Fail(key, fmt::format("'{}' has no record in {} ({})", name, InfoOf(table).source, rule));
}

void ContentValidator::CheckTroops(const std::vector<data::SourceRecord>& records) const {
    for (const auto& record : records) {
        // Two steps: the name must belong to the enum, and the kind must then be a troop, since
        // commanders share the same enum.
        auto type = CheckNamed<data::TroopType>(record, "type");
        if (!data::IsTroopKind(type))
            record.Fail("type", "a troop record must name a troop kind (SWORD .. MOUNTED_HAMMER)");
        CheckAttributes(record);
        CheckNamed<data::BulletType>(record, "bulletType");
        CheckReference(record, "bulletType", record.String("bulletType"), DataFileKind::BL,
                       "every bullet a unit fires needs a bullet record");
        // The list may be empty; four names pass and a fifth is refused. The count is tested
        // before the names are looked at.
        auto favourites = record.NameList("favorite");
        if (static_cast<int32_t>(favourites.size()) > MAX_FAVOURITE_TARGET_COUNT)
            record.Fail("favorite", fmt::format("{} favourite targets; at most {} are allowed",
                                                favourites.size(), MAX_FAVOURITE_TARGET_COUNT));
        for (const auto& name : favourites) {
            // The AI compares favourites with the troop kind of an enemy formation.
            auto favourite = record.EnumNamed<data::TroopType>("favorite", name);
            if (!data::IsTroopKind(favourite))
                record.Fail("favorite",
                            fmt::format("'{}' is not a troop kind; favourite targets are troop kinds", name));
            CheckReference(record, "favorite", name, DataFileKind::TI,
                           "favourite targets are troop kinds of the troop table");
        }
        // bgSize 1 draws the small base disc, anything else the big one.
        std::string background = record.Int("bgSize") == 1 ? "UNIT_BG" : "UNIT_BG_B";
        // The looked-up name is derived, not authored: bgSize 1 asks for UNIT_BG, and 2 for
        // UNIT_BG_B. Neither is in BATTLE_EFFECTS, so this is where a missing disc record is
        // noticed, and the error is put on bgSize, the field that led to it.
        CheckReference(record, "bgSize", background, DataFileKind::WP,
                       "the unit's base disc effect needs a particle record");
    }
    CheckUnique(records, "type");
}

void ContentValidator::CheckCommanders(const std::vector<data::SourceRecord>& records) const {
    // Gathered up front, because the required commanders are tested against the whole table. Their
    // absence belongs to no record, so require throws an error naming only the file, the kind and
    // the reason.
    auto defined = KeysOf(records, "type");
    auto require = [&](data::TroopType kind, const char* why) {
        std::string name(data::EnumName(kind));
        if (defined.count(name) == 0)
            throw core::DataError(
                fmt::format("{}: '{}' has no record ({})", InfoOf(DataFileKind::WB).source, name, why));
    };
    // Ties the table to the game's code: removing a commander that is a default slot fails the
    // build here, even if no other table mentions it.
    for (auto kind : progress::UGCInfos::SlotsInfos::DEFAULT_SLOTS)
        require(kind, "a new player's army slots hold it");
    require(TUTORIAL_OPPONENT, "the tutorial battle's opponent leads it");
    for (const auto& record : records) {
        auto type = CheckNamed<data::TroopType>(record, "type");
        if (!data::IsCommanderKind(type))
            record.Fail("type",
                        "a commander record must name a commander kind (CMD_GLADIATOR_1 .. CMD_HARP_1)");
        CheckAttributes(record);
        CheckNamed<data::BulletType>(record, "bulletType");
        CheckReference(record, "bulletType", record.String("bulletType"), DataFileKind::BL,
                       "every bullet a unit fires needs a bullet record");
        int32_t money = record.Int("moneyType");
        if (money != 0 && money != 1)
            record.Fail("moneyType", fmt::format("{}: the currency is 0 (gold) or 1 (gems)", money));
        // No range is laid down for a commander's bgSize and the value is dropped; only the
        // reading of it as a number matters.
        record.Float("bgSize");
        // CheckFormations demands the reverse, a commander record for each formation. Together
        // with the unique keys this pairs the two tables one to one, so a new commander has to be
        // added to both.
        CheckReference(record, "type", record.String("type"), DataFileKind::F,
                       "every commander leads a formation");
    }
    CheckUnique(records, "type");
}

void ContentValidator::CheckFormations(const std::vector<data::SourceRecord>& records) const {
    for (const auto& record : records) {
        auto commander = CheckNamed<data::TroopType>(record, "commander");
        if (!data::IsCommanderKind(commander))
            record.Fail("commander", "must name a commander kind (CMD_...)");
        CheckReference(record, "commander", record.String("commander"), DataFileKind::WB,
                       "a formation's commander needs a commander record");
        auto troop = CheckNamed<data::TroopType>(record, "troop");
        if (!data::IsTroopKind(troop))
            record.Fail("troop", "must name a troop kind (SWORD .. MOUNTED_HAMMER)");
        CheckReference(record, "troop", record.String("troop"), DataFileKind::TI,
                       "a formation's troops need a troop record");
        // The authored number counts tenths: 3 stands for 0.3 of the 1.2, which leaves 0.9, and 12
        // gives the commander the whole weight.
        CheckRange(record,
                   {"commanderWeight", 0, 12,
                    "the commander's share is in tenths of the formation's whole weight of 1.2 (0..12)"});
        CheckRange(record, {"totalStrength", 1, 255, "a formation has 1..255 troops"});
        CheckRange(record, {"subFormations", 1, 9, "a formation has 1..9 sub-formations"});
    }
    CheckUnique(records, "commander");
}

void ContentValidator::CheckBullets(const std::vector<data::SourceRecord>& records) const {
    for (const auto& record : records) {
        // MAX_INT is a name of the enum, so the conversion accepts it and it has to be turned away
        // separately.
        if (CheckNamed<data::BulletType>(record, "type") == data::BulletType::MAX_INT)
            record.Fail("type", "MAX_INT is the end of the kinds, not a kind");
        for (const char* key : {"flyEffect", "hitEffect"}) {
            // NONE means the bullet shows no such effect. It must skip the lookup, since
            // CheckParticles refuses a NONE record and the reference could never be met.
            if (CheckNamed<data::WarParticleType>(record, key) == data::WarParticleType::NONE) continue;
            CheckReference(record, key, record.String(key), DataFileKind::WP,
                           "every effect a bullet shows needs a particle record");
        }
        // Zero is allowed; only values below it are refused.
        if (record.Float("hitEffectLive") < 0)
            record.Fail("hitEffectLive", "an effect's life cannot be negative");
    }
    CheckUnique(records, "type");
}

void ContentValidator::CheckParticles(const std::vector<data::SourceRecord>& records) const {
    // The required effects are looked for before the single records, so a missing one is reported
    // ahead of any fault inside a record.
    auto defined = KeysOf(records, "type");
    for (const char* kind : BATTLE_EFFECTS)
        if (defined.count(kind) == 0)
            throw core::DataError(
                fmt::format("{}: '{}' has no record (the battle shows this effect itself, and every "
                            "effect it creates needs a record)",
                            InfoOf(DataFileKind::WP).source, kind));
    for (const auto& record : records) {
        auto type = CheckNamed<data::WarParticleType>(record, "type");
        if (type == data::WarParticleType::MAX_INT || type == data::WarParticleType::NONE)
            record.Fail("type", "NONE and MAX_INT are not effect kinds");
        // Only the presence and shape of infos are settled here. The build relies on this when it
        // goes on to check the keys inside.
        if (!record.Has("infos") || !record.Raw("infos").is_object())
            record.Fail("infos", "must be an object of the record's settings");
    }
    CheckUnique(records, "type");
}

void ContentValidator::CheckFormationAI(const std::vector<data::SourceRecord>& records) const {
    // Just the key is tested here; the marks themselves are left to the conversion of each record.
    CheckUnique(records, "Type");
}

void ContentValidator::CheckCampaign(const std::vector<data::SourceRecord>& records) const {
    // An empty table would pass the loop below without a word, so it is refused first.
    if (records.empty())
        throw core::DataError(
            fmt::format("{}: at least one campaign level is needed", InfoOf(DataFileKind::CD).source));
    for (const auto& record : records) {
        // Each slot owns three columns, from slot * 3 on. With "CMD" 2, slots 0 and 1 use columns
        // 0 to 5, and any of the columns 6 to 26 is refused. Several levels may have the same
        // "CMD", so it is not tested for uniqueness.
        int32_t count = record.Int("CMD");
        if (count < 1 || count > MAX_FORMATIONS_PER_ARMY)
            record.Fail("CMD",
                        fmt::format("{} formations: a level fields 1..{}", count, MAX_FORMATIONS_PER_ARMY));
        // Each fielded slot's troop, level and shape are the campaign record's own checks.
        for (int32_t slot = count; slot < MAX_FORMATIONS_PER_ARMY; ++slot)
            for (int32_t column = slot * 3; column < slot * 3 + 3; ++column)
                if (record.Has(std::to_string(column)))
                    record.Fail(
                        std::to_string(column),
                        fmt::format("slot {} is beyond the level's {} formations (\"CMD\")", slot, count));
    }
}

}  // namespace tools
