/*
 * Converts the authored JSON tables into the game's binary files, proves each one by reading it
 * back, and writes them out with a manifest. Run has a Builder load all sources first, because the
 * checks refer across tables, and then builds them one by one in kBuildOrder. Failures are
 * collected per table, so one run can report errors from several. The finished bytes wait in
 * files_, and WriteTo puts them on disk only when the error list is empty.
 */
#include "tools/DataBuild.h"

#include <fmt/format.h>

#include <array>
#include <map>
#include <optional>
#include <regex>
#include <string_view>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "ai/FormationAIDataManager.h"
#include "battle/BulletsManager.h"
#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "core/MyRandom.h"
#include "core/Utf16.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/ResourceManifest.h"
#include "platform/System.h"
#include "presentation/WarParticleManager.h"
#include "tools/ContentTable.h"
#include "tools/ContentValidator.h"
#include "tools/DataFile.h"
#include "tools/FormationSource.h"

namespace tools {
namespace {

using Keys = std::span<const std::string_view>;

// The lists from here to kRandomKeys say which keys are allowed, and apart from the campaign's
// they are also the keys that must be present. Adding a name here therefore makes every existing
// troop record without it fail.
constexpr std::string_view kTroopKeys[] = {
    "type",           "name",        "hitpoints",     "attack",   "blockChance", "hitRate",
    "criticalChance", "dodgeChance", "movementSpeed", "hitSpeed", "attackRange", "bulletRadius",
    "bulletType",     "favorite",    "formationPref", "color",    "bgSize"};
// Differs from the troop keys in having moneyType and in lacking favorite, formationPref and
// color; a commander record that carries one of those three is refused.
constexpr std::string_view kCommanderKeys[] = {"type",          "name",      "hitpoints",      "attack",
                                               "blockChance",   "hitRate",   "criticalChance", "dodgeChance",
                                               "movementSpeed", "hitSpeed",  "attackRange",    "bulletRadius",
                                               "bulletType",    "moneyType", "bgSize"};
constexpr std::string_view kFormationKeys[] = {"commander",     "troop",         "commanderWeight",
                                               "totalStrength", "subFormations", "shapes"};
// flyEffect and hitEffect hold names of the particle table, and type is the name that troops and
// commanders refer to.
constexpr std::string_view kBulletKeys[] = {
    "type",      "attack",        "hSpeed",          "flyEffect",
    "hitEffect", "hitEffectLive", "flyEffectScaleX", "flyEffectScaleY"};
// The key field is "Type" with a capital, unlike "type" in other tables. Keys are compared
// exactly, so the spelling matters here, in RecordLayout and in the validator.
constexpr std::string_view kFormationAIKeys[] = {
    "Type",      "L_Enemy_LR",  "L_Enemy_Melee", "L_Kill",     "L_Ori_Front",
    "L_Ori_Top", "L_Ori_Back",  "L_Ori_Down",    "M_Enemy_LR", "M_Enemy_Melee",
    "M_Kill",    "M_Ori_Front", "M_Ori_Top",     "M_Ori_Back", "M_Ori_Down"};
constexpr std::string_view kParticleKeys[] = {"type", "infos"};
// The keys inside "infos". Records checks only the outer level, so BuildParticles compares these
// in a step of its own.
constexpr std::string_view kParticleInfoKeys[] = {"autoDestroy", "animType", "animInv", "isAnimLoop",
                                                  "action"};
// "CMD" and the slot columns of nine formations; the validator refuses slots beyond "CMD".
constexpr std::string_view kCampaignKeys[] = {"CMD", "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                              "9",   "10", "11", "12", "13", "14", "15", "16", "17", "18",
                                              "19",  "20", "21", "22", "23", "24", "25", "26"};
// This table is one object instead of an array of records, so it has no entry in RecordLayout and
// BuildRandomValues applies the list itself.
constexpr std::string_view kRandomKeys[] = {"method", "values"};

// Build order: every table after those it refers to at build time.
constexpr std::array kBuildOrder{DataFileKind::WP, DataFileKind::BL,  DataFileKind::TI,
                                 DataFileKind::WB, DataFileKind::FAI, DataFileKind::F,
                                 DataFileKind::CD, DataFileKind::N,   DataFileKind::RS};

// Runs a record's conversion; a refusal that does not yet say where it happened (a writer's
// byte check, a constructor given plain values) gets the file and the record in front.
template <typename Fn>
void InRecord(const data::SourceRecord& record, Fn&& fn) {
    try {
        fn();
    } catch (const core::DataError& e) {
        std::string_view message = e.what();
        // A message that begins with the file name is taken to be complete and is rethrown
        // unchanged; a second prefix would name the place twice. A bare "value too large" instead
        // gets the file and the record label in front.
        if (message.starts_with(record.File())) throw;
        throw core::DataError(fmt::format("{}: record {}: {}", record.File(), record.Record(), message));
    } catch (const std::exception& e) {
        // Other exceptions, such as one from the JSON library, get the prefix without the test and
        // leave as a DataError, so callers see one type.
        throw core::DataError(fmt::format("{}: record {}: {}", record.File(), record.Record(), e.what()));
    }
}

// The formation constructor names fields by its integer rows ("datas[8][2]"); the author wrote
// keys and shape rows, so name those ("shapes[1]", "shapes[1][0] column 2").
std::string InAuthoredTerms(const std::string& message) {
    // Row 0 of the integer rows holds the four header values, and the captured digit is the index
    // into kHeaderKeys.
    static const std::regex kHeader(R"(datas\[0\]\[([0-3])\])");
    // Group 1 is the row and group 3 the column. The column part is optional, so m[3].matched
    // tells a single cell from a whole row.
    static const std::regex kCell(R"(datas\[([0-9]+)\](\[([0-9]+)\])?)");
    static constexpr const char* kHeaderKeys[] = {"troop", "commanderWeight", "totalStrength",
                                                  "subFormations"};
    std::smatch m;
    // "datas[0][2]" becomes "totalStrength". Only the first match in the message is replaced;
    // prefix and suffix keep the words around it.
    if (std::regex_search(message, m, kHeader))
        return m.prefix().str() + kHeaderKeys[std::stoi(m[1].str())] + m.suffix().str();
    // Row 0 is the header and belongs to no shape; without this test the subtraction below would
    // make it row -1.
    if (std::regex_search(message, m, kCell) && std::stoi(m[1].str()) >= 1) {
        // The shape rows start at 1, and each shape takes FORMATION_EDGE of them. With an edge of
        // 7, "datas[8][2]" gives row 7, hence shape 7 / 7 = 1 and shape row 7 % 7 = 0:
        // "shapes[1][0] column 2". "datas[8]" alone gives "shapes[1]".
        int row = std::stoi(m[1].str()) - 1;
        // A row alone stands for its whole shape (a shape-wide rule); a cell names its row and column.
        std::string field = m[3].matched ? fmt::format("shapes[{}][{}] column {}", row / FORMATION_EDGE,
                                                       row % FORMATION_EDGE, m[3].str())
                                         : fmt::format("shapes[{}]", row / FORMATION_EDGE);
        return m.prefix().str() + field + m.suffix().str();
    }
    return message;
}

// Holds the state of one run. LoadSources has to come first, since it fills the tables, the
// records and the validator's key sets; Build may then be called for kinds that have not failed.
// Formations must be built before the campaign.
class Builder {
public:
    Builder(const std::filesystem::path& tablesDir, uint64_t shuffleSeed)
        : tablesDir_(tablesDir), shuffleSeed_(shuffleSeed) {}

    // Loads every source and splits the keyed ones into records; failures are remembered per table.
    void LoadSources(std::vector<std::string>& errors) {
        // Every source is loaded before any is checked. Commanders and formations refer to each
        // other, so no order of single tables could satisfy both checks.
        for (const auto& info : kDataFiles) {
            try {
                tables_.emplace(info.kind, ContentTable::Load(tablesDir_, std::string(info.source)));
                // Empty for the names and the random values, which are not arrays of keyed
                // objects; they stay in tables_ as plain JSON and are checked by their own Build
                // methods.
                auto layout = RecordLayout(info.kind);
                // Campaign levels have as many slot columns as formations; their own checks see to those.
                if (layout)
                    records_[info.kind] = tables_.at(info.kind).Records(layout->first, layout->second,
                                                                        info.kind != DataFileKind::CD);
            } catch (const std::exception& e) {
                // The loop goes on after a failure, so several broken files show up in one run. A
                // table whose JSON was read but whose rows were refused is in tables_ and not in
                // records_, and counts as failed as well.
                errors.push_back(e.what());
                failed_.insert(info.kind);
            }
        }
        // A table that could not be read is reported once; references to it are not checked.
        for (auto [kind, key] : {std::pair{DataFileKind::TI, "type"}, std::pair{DataFileKind::WB, "type"},
                                 std::pair{DataFileKind::F, "commander"}, std::pair{DataFileKind::BL, "type"},
                                 std::pair{DataFileKind::WP, "type"}})
            if (records_.count(kind) != 0)
                validator_.SetKeys(kind, ContentValidator::KeysOf(records_.at(kind), key));
    }

    bool Failed(DataFileKind kind) const { return failed_.count(kind) != 0; }
    void MarkFailed(DataFileKind kind) { failed_.insert(kind); }

    // A new kind needs a case here, a place in kBuildOrder, and an entry in RecordLayout if it
    // consists of keyed records.
    DataBuild::BuiltFile Build(DataFileKind kind) {
        switch (kind) {
            case DataFileKind::TI:
                return BuildTroops();
            case DataFileKind::WB:
                return BuildCommanders();
            case DataFileKind::F:
                return BuildFormations();
            case DataFileKind::FAI:
                return BuildFormationAI();
            case DataFileKind::BL:
                return BuildBullets();
            case DataFileKind::WP:
                return BuildParticles();
            case DataFileKind::CD:
                return BuildCampaign();
            case DataFileKind::N:
                return BuildNames();
            case DataFileKind::RS:
                return BuildRandomValues();
        }
        // Reached only by a kind without a case above, as each case returns.
        throw core::DataError(
            fmt::format("{}: no conversion for {}", InfoOf(kind).source, InfoOf(kind).name));
    }

private:
    // Gives the key used for row labels and the list of allowed keys. The returned views point at
    // string literals and the constant arrays above, which outlive any caller.
    static std::optional<std::pair<std::string_view, Keys>> RecordLayout(DataFileKind kind) {
        switch (kind) {
            case DataFileKind::TI:
                return std::pair{std::string_view("type"), Keys(kTroopKeys)};
            case DataFileKind::WB:
                return std::pair{std::string_view("type"), Keys(kCommanderKeys)};
            case DataFileKind::F:
                return std::pair{std::string_view("commander"), Keys(kFormationKeys)};
            case DataFileKind::BL:
                return std::pair{std::string_view("type"), Keys(kBulletKeys)};
            case DataFileKind::FAI:
                return std::pair{std::string_view("Type"), Keys(kFormationAIKeys)};
            case DataFileKind::WP:
                return std::pair{std::string_view("type"), Keys(kParticleKeys)};
            case DataFileKind::CD:
                return std::pair{std::string_view("CMD"), Keys(kCampaignKeys)};
            default:
                return std::nullopt;
        }
    }

    // at() throws for a kind without records, so callers must keep away from tables that failed to
    // load; Run does so by asking Failed.
    const std::vector<data::SourceRecord>& RecordsOf(DataFileKind kind) const { return records_.at(kind); }
    std::string SourceOf(DataFileKind kind) const { return std::string(InfoOf(kind).source); }

    DataBuild::BuiltFile BuildTroops() {
        const auto& records = RecordsOf(DataFileKind::TI);
        // The whole table is validated before the first record is converted, so the constructors
        // meet only records that keep these rules. The other keyed tables follow the same pattern
        // of check, convert and write.
        validator_.CheckTroops(records);
        std::vector<data::TroopData> troops;
        for (const auto& record : records)
            InRecord(record, [&] { troops.emplace_back(record.Enum<data::TroopType>("type"), record); });
        // The third value is the number of records, kept with the bytes in the BuiltFile.
        return {DataFileKind::TI, data::TroopsManager::WriteRecords(troops, SourceOf(DataFileKind::TI)),
                static_cast<int32_t>(troops.size())};
    }

    DataBuild::BuiltFile BuildCommanders() {
        const auto& records = RecordsOf(DataFileKind::WB);
        validator_.CheckCommanders(records);
        std::vector<data::WarBaseData> commanders;
        for (const auto& record : records)
            InRecord(record, [&] { commanders.emplace_back(record.Enum<data::TroopType>("type"), record); });
        return {DataFileKind::WB, data::WarBaseManager::WriteRecords(commanders, SourceOf(DataFileKind::WB)),
                static_cast<int32_t>(commanders.size())};
    }

    DataBuild::BuiltFile BuildFormations() {
        const auto& records = RecordsOf(DataFileKind::F);
        validator_.CheckFormations(records);
        // One stream over the records in file order: equal content, equal slot order.
        platform::RandomStream random(shuffleSeed_);
        // Filled in file order from a single random stream. Inserting or moving a record can
        // therefore change the shuffles of the records after it, even if their own content is the
        // same.
        std::vector<data::FormationData> formations;
        for (const auto& record : records) {
            InRecord(record, [&] {
                auto rows = FormationSourceRows(record);
                // The translation sits inside InRecord, so it sees the constructor's message
                // first. The constructor is given the file and record as a text for its messages;
                // a message that starts with it then passes through InRecord unchanged.
                try {
                    formations.emplace_back(record.Enum<data::TroopType>("commander"), rows, random,
                                            fmt::format("{}: record {}", record.File(), record.Record()));
                } catch (const core::DataError& e) {
                    throw core::DataError(InAuthoredTerms(e.what()));
                }
            });
        }
        // Kept in a variable because the bytes are needed twice: to load the manager and as the
        // result.
        auto bytes = data::FormationManager::WriteRecords(formations, SourceOf(DataFileKind::F));
        // The campaign's slots find their formations through the manager, as the game does.
        data::FormationManager::Instance().LoadDatas(bytes, "DB/F (being built)");
        // Set only after the manager has taken the bytes. An exception anywhere above leaves it
        // false, and the campaign is then refused with a message that points to the formation
        // table.
        formationsLoaded_ = true;
        return {DataFileKind::F, std::move(bytes), static_cast<int32_t>(formations.size())};
    }

    DataBuild::BuiltFile BuildFormationAI() {
        const auto& records = RecordsOf(DataFileKind::FAI);
        validator_.CheckFormationAI(records);
        std::vector<ai::FormationAIData> marks;
        for (const auto& record : records) InRecord(record, [&] { marks.emplace_back(record); });
        return {DataFileKind::FAI,
                ai::FormationAIDataManager::WriteRecords(marks, SourceOf(DataFileKind::FAI)),
                static_cast<int32_t>(marks.size())};
    }

    DataBuild::BuiltFile BuildBullets() {
        const auto& records = RecordsOf(DataFileKind::BL);
        validator_.CheckBullets(records);
        std::vector<battle::BulletData> bullets;
        for (const auto& record : records) InRecord(record, [&] { bullets.emplace_back(record); });
        return {DataFileKind::BL, battle::BulletsManager::WriteRecords(bullets, SourceOf(DataFileKind::BL)),
                static_cast<int32_t>(bullets.size())};
    }

    DataBuild::BuiltFile BuildParticles() {
        const auto& records = RecordsOf(DataFileKind::WP);
        validator_.CheckParticles(records);
        std::vector<presentation::WarParticleData> particles;
        for (const auto& record : records) {
            // CheckParticles has already made sure that infos is an object. The check stands
            // outside InRecord because it reports through the record, which names file and place
            // itself.
            ContentTable::CheckKeys(record.Raw("infos"), kParticleInfoKeys, record, "infos", true);
            InRecord(record, [&] { particles.emplace_back(record); });
        }
        return {DataFileKind::WP,
                presentation::WarParticleManager::WriteRecords(particles, SourceOf(DataFileKind::WP)),
                static_cast<int32_t>(particles.size())};
    }

    DataBuild::BuiltFile BuildCampaign() {
        // Tested before the levels are looked at: without loaded formations the levels could not
        // be converted, and the author would get errors about levels whose real cause lies in
        // another table.
        if (!formationsLoaded_)
            throw core::DataError(
                fmt::format("{}: not built, because {} has errors and the levels' formations are "
                            "found through it",
                            SourceOf(DataFileKind::CD), SourceOf(DataFileKind::F)));
        const auto& records = RecordsOf(DataFileKind::CD);
        validator_.CheckCampaign(records);
        std::vector<ai::E2WarCampaignData> levels;
        for (const auto& record : records) InRecord(record, [&] { levels.emplace_back(record); });
        return {DataFileKind::CD, ai::E2WarCampaignManger::WriteLevels(levels, SourceOf(DataFileKind::CD)),
                static_cast<int32_t>(levels.size())};
    }

    DataBuild::BuiltFile BuildNames() {
        // The entries are plain texts without a key, so errors go through the table and name the
        // index, counted from 0.
        const ContentTable& table = tables_.at(DataFileKind::N);
        const auto& json = table.Json();
        if (!json.is_array()) table.Fail("must be a JSON array of names");
        if (json.empty()) table.Fail("at least one opponent name is needed");
        std::vector<std::string> names;
        for (size_t i = 0; i < json.size(); ++i) {
            if (!json[i].is_string()) table.Fail(fmt::format("name {}: must be a text", i));
            const auto& name = json[i].get_ref<const std::string&>();
            // Counted in UTF-16 units and not in the bytes of the stored text, so accented letters
            // do not use up the limit faster. 20 units pass, while 0 and 21 are refused.
            size_t length = core::Utf16Length(name);
            if (length == 0 || length > static_cast<size_t>(ContentValidator::NAME_CHARACTER_LIMIT))
                table.Fail(fmt::format("name {} ('{}'): {} characters; a name has 1..{}, as a player's name",
                                       i, name, length, ContentValidator::NAME_CHARACTER_LIMIT));
            names.push_back(name);
        }
        return {DataFileKind::N, ai::AINameManager::WriteNames(names, SourceOf(DataFileKind::N)),
                static_cast<int32_t>(names.size())};
    }

    DataBuild::BuiltFile BuildRandomValues() {
        const ContentTable& table = tables_.at(DataFileKind::RS);
        const auto& json = table.Json();
        if (!json.is_object()) table.Fail("must be an object {\"method\": text, \"values\": [integers]}");
        // Wraps the whole object as a single record, so the same key check and error style serve a
        // table that has no rows. "(the table)" stands where a row's label would.
        data::SourceRecord record(json, table.File(), "(the table)");
        ContentTable::CheckKeys(json, kRandomKeys, record, {}, true);
        // The text is for readers of the source only; it must be there, but just the values go
        // into the built file.
        if (!record.Raw("method").is_string() || record.String("method").empty())
            record.Fail("method", "must say in words how the values were made");
        const auto& values = record.Raw("values");
        if (!values.is_array() || values.empty())
            record.Fail("values", "must be a non-empty array of integers");
        std::vector<int32_t> seeds;
        seeds.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const auto& v = values[i];
            // The type test has to come first: get on a text would throw an error without the
            // index, and on 1.5 it would drop the fraction. So 0 and 999 pass, while -1, 1000, 1.5
            // and "7" are refused with their position.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 999)
                record.Fail(fmt::format("values[{}]", i),
                            fmt::format("{} is not an integer in 0..999", v.dump()));
            // Cannot overflow, as the value was just found to lie in 0..999.
            seeds.push_back(v.get<int32_t>());
        }
        return {DataFileKind::RS, core::MyRandom::WriteSeeds(seeds), static_cast<int32_t>(seeds.size())};
    }

    std::filesystem::path tablesDir_;
    // Seeds the stream in BuildFormations; the same seed and the same sources give the same
    // formation bytes.
    uint64_t shuffleSeed_;
    // Sources that could be read and parsed, including those whose rows were refused afterwards.
    std::map<DataFileKind, ContentTable> tables_;
    // Has entries only for kinds with a RecordLayout whose rows were all accepted.
    std::map<DataFileKind, std::vector<data::SourceRecord>> records_;
    // Filled both by LoadSources and, through MarkFailed, by Run when a build goes wrong.
    std::set<DataFileKind> failed_;
    ContentValidator validator_;
    // True once BuildFormations has loaded its result into the FormationManager; BuildCampaign
    // depends on it.
    bool formationsLoaded_ = false;
};

}  // namespace

bool DataBuild::Run() {
    // Both lists are emptied, so a second Run on the same object starts afresh and mixes in
    // nothing from the one before.
    errors_.clear();
    files_.clear();
    Builder builder(contentDir_ / "tables", shuffleSeed_);
    builder.LoadSources(errors_);
    for (DataFileKind kind : kBuildOrder) {
        // The error was already recorded while loading, and Build would find no usable source for
        // this kind.
        if (builder.Failed(kind)) continue;
        std::string_view source = InfoOf(kind).source;
        try {
            BuiltFile file = builder.Build(kind);
            // The game's reader must take the file and its writers give back the same bytes.
            std::string name = fmt::format("DB/{}", InfoOf(kind).name);
            // The built bytes are parsed and serialized again, and the result has to equal them
            // byte for byte. A field that is written but not read back the same way is caught
            // here, before the file can reach the game.
            bool same = false;
            try {
                same = DataFile::Parse(kind, file.bytes, name).Serialize() == file.bytes;
            } catch (const std::exception& e) {
                throw core::DataError(
                    fmt::format("{}: the game's reader refuses the built file: {}", source, e.what()));
            }
            if (!same)
                throw core::DataError(
                    fmt::format("{}: {} reads back differently from what was written", source, name));
            // Only files that passed the comparison get here. The list may be partly filled when
            // Run returns false, which is why WriteTo looks at the errors and not at the files.
            files_.push_back(std::move(file));
        } catch (const core::DataError& e) {
            // A DataError is expected to name its source already, so it is stored as it is; the
            // handler below adds the source for other exceptions.
            errors_.push_back(e.what());
            builder.MarkFailed(kind);
        } catch (const std::exception& e) {
            errors_.push_back(fmt::format("{}: {}", source, e.what()));
            builder.MarkFailed(kind);
        }
    }
    // Errors from loading count too, so one unreadable source makes the result false even if all
    // other tables were built.
    return errors_.empty();
}

void DataBuild::WriteTo(const std::filesystem::path& resourcesDir) const {
    // Checked before the first write, so a failed build leaves the existing resources untouched.
    // Call this after a Run that returned true.
    if (!errors_.empty()) throw core::DataError("the data build has errors; nothing is written");
    // Each file is replaced whole through a temporary file, so a failed write never leaves half a table.
    platform::ResourceManifest manifest = platform::ResourceManifest::Read(resourcesDir);
    // The relative path serves both as the place on disk and as the manifest's key, and the two
    // must stay the same: a kind named F gives "DB/F.bytes".
    for (const auto& file : files_) {
        const std::string path = fmt::format("DB/{}.bytes", InfoOf(file.kind).name);
        auto status = platform::System::WriteWholeFile(resourcesDir / path, file.bytes);
        // Stops at the first failed write. Files written earlier in the loop stay, and the
        // manifest on disk is still the old one at this point.
        if (!status) throw core::DataError(status.Message());
        manifest.Set(path, file.bytes);
    }
    // Last, so that a build cut short leaves tables the old manifest refuses, and ./game rebuilds.
    if (auto status = manifest.Write(resourcesDir); !status) throw core::DataError(status.Message());
}

}  // namespace tools
