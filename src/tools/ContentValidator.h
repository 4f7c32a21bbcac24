#pragma once
// The rules the authored tables must keep beyond what each record's source constructor refuses:
// value ranges the game relies on, unique keys, and the cross-table references (a bullet kind
// named by a troop needs a bullet record, a commander needs a formation, ...). The data build
// fills the key sets from every source first, then checks each table before converting it.
// Every refusal is a DataError naming the source file, the record, the field and the rule.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/SourceRecord.h"
#include "tools/DataFileKind.h"

namespace tools {

class ContentValidator {
public:
    static constexpr int32_t MAX_FAVOURITE_TARGET_COUNT = 4;
    static constexpr int32_t MAX_FORMATIONS_PER_ARMY = 9;
    static constexpr int32_t NAME_CHARACTER_LIMIT = 20;  // the limit the game puts on player names

    // Effects the battle creates by itself, whatever the tables say: commander discs and live bars,
    // level badges, target lines, dead and fleeing troops, dismissals and hit marks.
    static constexpr std::array<const char*, 20> BATTLE_EFFECTS = {"CMD_BG",
                                                                   "LIVE_BAR_F",
                                                                   "TARGET_LINE",
                                                                   "TROOP_DEAD",
                                                                   "TROOP_FLEE",
                                                                   "FORMATION_DISMISS_OPPONENT",
                                                                   "FORMATION_DISMISS_PLAYER",
                                                                   "LEVEL_1",
                                                                   "LEVEL_2",
                                                                   "LEVEL_3",
                                                                   "LEVEL_4",
                                                                   "LEVEL_5",
                                                                   "LEVEL_6",
                                                                   "LEVEL_7",
                                                                   "LEVEL_8",
                                                                   "LEVEL_9",
                                                                   "BE_KNOCKED",
                                                                   "BE_HURTED",
                                                                   "LR_ATK",
                                                                   "MELEE_ATK"};

    // The key names (e.g. "SWORD") a table defines, for the references of the other tables.
    // References to a table whose keys were never given (it could not be read, and says so
    // itself) are not checked.
    void SetKeys(DataFileKind kind, std::set<std::string> keys) { keys_[kind] = std::move(keys); }

    void CheckTroops(const std::vector<data::SourceRecord>& records) const;
    void CheckCommanders(const std::vector<data::SourceRecord>& records) const;
    void CheckFormations(const std::vector<data::SourceRecord>& records) const;
    void CheckBullets(const std::vector<data::SourceRecord>& records) const;
    void CheckParticles(const std::vector<data::SourceRecord>& records) const;
    void CheckFormationAI(const std::vector<data::SourceRecord>& records) const;
    void CheckCampaign(const std::vector<data::SourceRecord>& records) const;

    // The key values under `key`, for SetKeys.
    static std::set<std::string> KeysOf(const std::vector<data::SourceRecord>& records, const char* key);

private:
    void CheckReference(const data::SourceRecord& record, const char* key, const std::string& name,
                        DataFileKind table, const char* rule) const;

    std::map<DataFileKind, std::set<std::string>> keys_;
};

}  // namespace tools
