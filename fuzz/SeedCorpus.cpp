/*
 * Builds example inputs for the fuzz targets and writes each as a file made of one selector byte
 * and a body. WriteAll() resets the counts and runs the groups; each group makes its bytes and
 * passes them to Put(), which joins, writes and counts them. Most bodies come from the game's own
 * writers, while old layouts, cut files and malformed strings are laid down by hand. The table
 * bytes and the commander list must be loaded before WriteAll() runs.
 */
#include "SeedCorpus.h"

#include <fmt/format.h>

#include <unistd.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "FuzzInputs.h"
#include "FuzzTables.h"
#include "battle/WarCommandCodec.h"
#include "battle/replay/ReplayFile.h"
#include "core/BinaryWriter.h"
#include "core/ClientEventManager.h"
#include "core/E2SctInt.h"
#include "data/WarBaseManager.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/model/GltfWriter.h"
#include "presentation/UnitIconRecord.h"
#include "presentation/UnitTexAnimRecord.h"
#include "presentation/WarParticleSheet.h"
#include "progress/GameUser.h"
#include "progress/TutorialStep.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"

namespace fuzz {
namespace {

using data::TroopType;
using progress::GameUser;
using progress::UGCInfos;
using progress::UserInfos;

std::vector<uint8_t> Join(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    std::vector<uint8_t> out(a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// The characters of the hex text become the body, with no terminator, because the hex inputs are
// read back as plain text of the input's length.
std::vector<uint8_t> HexBytes(std::span<const uint8_t> record) {
    const std::string text = GameUser::ConvertBytesToHexStr(record);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Buying slots and commanders saves the record: into a scratch store, never the player's.
class ScratchStorage {
public:
    // folder_ is declared before storage_, so it is ready when the store's path is built from it.
    // The process id in the name keeps two seed writers running at once out of each other's
    // folder.
    ScratchStorage()
        : folder_(std::filesystem::temp_directory_path() / fmt::format("fuzz-seeds-{}", getpid())),
          storage_(std::make_unique<platform::Storage>(folder_ / platform::Storage::FILE_NAME)) {
        GameUser::SetStorage(storage_.get());
    }
    // GameUser lets go of the pointer before the store is destroyed, and the store is gone before
    // its folder is deleted. The error code keeps a failed delete from throwing out of the
    // destructor.
    ~ScratchStorage() {
        GameUser::SetStorage(nullptr);
        storage_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    ScratchStorage(const ScratchStorage&) = delete;
    ScratchStorage& operator=(const ScratchStorage&) = delete;

private:
    std::filesystem::path folder_;
    std::unique_ptr<platform::Storage> storage_;
};

// PlayedProgress() cycles through these, and FirstLayoutProgress() takes the first three by index,
// so the list must not get shorter than that. The escaped bytes are one character outside the
// 16-bit range, which takes a surrogate pair in UTF-16.
constexpr const char* kAliases[] = {
    "", "Iron Wall", "铁壁", "鐵壁", "Ace \xF0\x9F\x98\x80", "a forty character alias for the seeds..."};

// Every commander owned, levels, shapes and aliases spread out, all slots open, task 2, a mixed
// recent history.
std::vector<uint8_t> PlayedProgress() {
    // Declared first so that it is destroyed last, after the record that may save into it.
    ScratchStorage scratch;
    core::ClientEventManager bus;
    UGCInfos record(bus);
    record.SetAllDefaultInfos();
    record.AddGold(50'000'000);
    record.AddGem(90'000);
    for (int32_t i = 0; i < UGCInfos::DRAVEL_SLOT_COUNT; ++i) record.Dravel().UnlockNewSlot();
    const auto& commanders = data::WarBaseManager::Instance().CommanderTypeList();
    for (int32_t i = 0; i < commanders.size; ++i) {
        auto& entry = record.GetFormationInfosByType(commanders[i]);
        entry.Unlock();
        // The level cycles from 0 to MAX_LEVEL_INDEX over the commander list. The other fields
        // cycle with their own lengths: commander 7 takes alias 7 % 6 = 1, "Iron Wall", and a win,
        // since only multiples of 3 lose.
        for (int32_t level = 0; level < i % (UGCInfos::FormationInfos::MAX_LEVEL_INDEX + 1); ++level)
            entry.IncrForLevel();
        entry.SetInitFormationIndex(i % data::FORMATION_COUNT_PER_CMD);
        entry.SetAlias(kAliases[static_cast<size_t>(i) % std::size(kAliases)]);
        entry.ApplyMatchResult(i % 3 == 0 ? UGCInfos::WAR_RESULT_LOSE : UGCInfos::WAR_RESULT_WIN);
    }
    // The trophies must reach the first task's goal before TryToFinishCurTask() is called, or the
    // record would stay on task 1.
    for (int32_t i = 0; i < UGCInfos::TROPHIES_TO_FINISH_TASK_1; ++i) record.IncrTrophies();
    record.TryToFinishCurTask();
    for (int32_t result : {UGCInfos::WAR_RESULT_WIN, UGCInfos::WAR_RESULT_LOSE, UGCInfos::WAR_RESULT_DRAW,
                           UGCInfos::WAR_RESULT_WIN})
        record.ApplyMatchResult(result);
    return record.SerializeAllInfos();
}

// No slot or commander is bought here, so no scratch store is set up.
std::vector<uint8_t> NewProgress() {
    core::ClientEventManager bus;
    UGCInfos record(bus);
    record.SetAllDefaultInfos();
    return record.SerializeAllInfos();
}

// The first layout: entries without a score, the record without a history.
std::vector<uint8_t> FirstLayoutProgress() {
    // Written field by field, since the order and widths here are the layout itself: version,
    // slots, entries, then the four masked totals. A change to the current record must not be
    // carried over to this function.
    core::BinaryWriter w;
    w.WriteInt32(1);
    w.WriteByte(UGCInfos::SlotsInfos::CUR_VER, "slots version");
    // Three slots are unlocked, yet the loop below writes the whole default slot list; the count
    // does not shorten the list.
    core::E2SctInt(UGCInfos::SlotsInfos::UNLOCKED_COUNT_SCT, 3).Serialize(w);
    for (TroopType type : UGCInfos::SlotsInfos::DEFAULT_SLOTS)
        w.WriteByte(static_cast<int32_t>(type), "slot");
    const TroopType owned[] = {TroopType::CMD_SWORDSMAN_1, TroopType::CMD_ARCHER_1,
                               TroopType::CMD_GLADIATOR_1};
    w.WriteByte(static_cast<int32_t>(std::size(owned)), "entry count");
    for (size_t i = 0; i < std::size(owned); ++i) {
        // The mask depends on the commander type, so both masked values of an entry have to use
        // the mask of the type written just before them. The second entry, for example, holds
        // masked 1, masked 1, index 1 and the alias "Iron Wall".
        const int32_t mask = UGCInfos::FormationInfos::MaskFor(owned[i]);
        w.WriteByte(1, "entry version");
        w.WriteByte(static_cast<int32_t>(owned[i]), "wbType");
        core::E2SctInt(mask, 1).Serialize(w);
        core::E2SctInt(mask, static_cast<int32_t>(i)).Serialize(w);
        w.WriteByte(static_cast<int32_t>(i), "initFormIndex");
        w.WriteString(kAliases[i]);
    }
    core::E2SctInt(UGCInfos::COINS_SCT, 1500).Serialize(w);
    core::E2SctInt(UGCInfos::DIAMONDS_SCT, 20).Serialize(w);
    core::E2SctInt(UGCInfos::TROPHIES_SCT, 2).Serialize(w);
    core::E2SctInt(UGCInfos::CUR_TASK_SCT, 1).Serialize(w);
    return w.Take();
}

std::vector<uint8_t> NewUser() {
    core::ClientEventManager bus;
    UserInfos record(bus);
    record.SetAllDefaultInfos();
    return record.SerializeAllInfos();
}

std::vector<uint8_t> PlayedUser() {
    core::ClientEventManager bus;
    UserInfos record(bus);
    record.SetAllDefaultInfos();
    record.SetPlayerName("将军 Ace \xF0\x9F\x98\x80");
    record.SetIsBGMMuted(true);
    record.SetIsSoundMuted(true);
    for (int32_t step = 0; step < UserInfos::TUTORIAL_STEP_COUNT; ++step)
        record.FinishTutorial(static_cast<progress::TutorialStep>(step));
    // Raises one step further after the loop has finished them all, so the seed also covers a
    // repeated count.
    for (int i = 0; i < 3; ++i) record.IncrTutorialStatus(progress::TutorialStep::ENTER_BATTLE);
    return record.SerializeAllInfos();
}

// An older user record: fewer tutorial steps than the game has now.
std::vector<uint8_t> ShortUser() {
    // The count byte must match the statuses that follow, as an accepted record has no bytes left
    // over. Here the name takes 20 bytes, so the count sits at 8 + 20 + 2 = 30 and the record ends
    // at 30 + 1 + 4 = 35.
    core::BinaryWriter w;
    w.WriteInt32(UserInfos::CUR_INFOS_VER);
    w.WriteString("Old Player");
    w.WriteByte(0, "isBGMMuted");
    w.WriteByte(1, "isSoundMuted");
    w.WriteByte(4, "tutorialStatus count");
    for (int i = 0; i < 4; ++i) w.WriteByte(1, "tutorialStatus");
    return w.Take();
}

// Keeps the pixel buffer together with the record that is given it, so the pixels last as long as
// the record is in use.
struct Atlas {
    std::vector<uint8_t> pixels;
    presentation::UnitTexAnimRecord record;
};

Atlas MakeAtlas(TroopType type, bool isPlayer, bool detailed, int32_t width, int32_t height) {
    Atlas atlas;
    atlas.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // The cast wraps at 256, so byte 7 is 259 - 256 = 3. As 37 is odd, no value repeats within 256
    // bytes, and a shifted or swapped pixel shows.
    for (size_t i = 0; i < atlas.pixels.size(); ++i) atlas.pixels[i] = static_cast<uint8_t>(i * 37);
    auto& r = atlas.record;
    r.MType = type;
    r.IsPlayer = isPlayer;
    r.IsMoreDetailsVer = detailed;
    r.width = width;
    r.height = height;
    r.pixels = atlas.pixels;
    // FrameCount() is asked only after the record's own fields are set. Frames are laid out as a
    // grid, with the animation type as row and the frame as column: type 1, frame 2 gets UV {2/n,
    // 1/3, 1/n, 1/3}, width 2 and height 0.7.
    const auto n = static_cast<float>(r.FrameCount());
    for (int32_t a = 0; a < presentation::UNIT_ANIM_TYPE_COUNT; ++a)
        for (int32_t k = 0; k < r.FrameCount(); ++k) {
            presentation::UnitTexAnimFrame frame;
            frame.Width = 1.0f + static_cast<float>(a);
            frame.Height = 0.5f + 0.1f * static_cast<float>(k);
            frame.Offset = {0.1f * static_cast<float>(k), -0.05f};
            frame.UV = {static_cast<float>(k) / n, static_cast<float>(a) / 3.0f, 1.0f / n, 1.0f / 3.0f};
            r.frames[static_cast<size_t>(a)].push_back(frame);
        }
    return atlas;
}

// Truncating matters when a seed gets shorter than the one it replaces, or the old tail would
// stay. A file that cannot be opened is caught by the check after the write, since the stream is
// already in a failed state.
void WriteFileBytes(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(fmt::format("cannot write seed {}", file.string()));
}

}  // namespace

std::map<std::string, int> SeedCorpus::WriteAll() {
    // Without this a second call would add to the counts of the first.
    written_.clear();
    DataFiles();
    Strings();
    Records();
    PresentationFiles();
    ModelFiles();
    Replays();
    return written_;
}

// Names must be unique within a target: a second seed of the same name would replace the first
// file but still be counted.
void SeedCorpus::Put(std::string_view target, std::string_view name, uint8_t selector,
                     std::span<const uint8_t> bytes) {
    const auto folder = outDir_ / target;
    std::filesystem::create_directories(folder);
    const uint8_t head[] = {selector};
    WriteFileBytes(folder / fmt::format("seed-{}", name), Join(head, bytes));
    ++written_[std::string(target)];
}

void SeedCorpus::DataFiles() {
    for (size_t i = 0; i < tools::kDataFiles.size(); ++i) {
        // The selector comes from the position in kDataFiles, not from the kind, so reordering
        // that list changes which selector a file gets.
        const auto& info = tools::kDataFiles[i];
        Put("data_file", info.name, DataFileSelector(i), FuzzTables::FileBytes(info.kind));
    }
}

void SeedCorpus::Strings() {
    using Op = ReaderOp;
    const uint8_t allStrings = ReaderPattern(Op::STRING, Op::STRING, Op::STRING, Op::STRING);
    // The opponent names: the file without its count is strings back to back.
    const auto& names = FuzzTables::FileBytes(tools::DataFileKind::N);
    // Skips the 4-byte count at the front, so the file must be at least that long.
    Put("binary_reader", "names", allStrings, std::span<const uint8_t>(names).subspan(4));

    const auto localisation = platform::Resources::Instance().Root() / "Localization";
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and no localisation seeds are written.
    for (const auto& entry : std::filesystem::directory_iterator(localisation, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // Parsing without exceptions yields a discarded value for bad JSON; that is not an object,
        // so the next check skips the file.
        const auto table = nlohmann::json::parse(in, nullptr, false);
        if (!table.is_object() || !table.contains("strings")) continue;
        core::BinaryWriter w;
        for (const auto& [key, text] : table["strings"].items())
            if (text.is_string()) w.WriteString(text.get<std::string>());
        Put("binary_reader", entry.path().stem().string(), allStrings, w.Take());
    }

    // The edges of the encoding: empty both ways, a pair, lone and cut surrogates, odd, negative
    // and too large counts.
    core::BinaryWriter edges;
    edges.WriteString("");
    edges.WriteInt32(0);
    edges.WriteString("A");
    edges.WriteString("\xF0\x9F\x98\x80");
    // One unit per string, low byte first: 00 D8 is a high surrogate alone, 00 DC a low one alone.
    // The count is in bytes, hence 2.
    for (uint16_t unit : {0xD800, 0xDC00}) {
        edges.WriteInt32(2);
        edges.WriteByte(unit & 0xFF, "unit");
        edges.WriteByte(unit >> 8, "unit");
    }
    // A high surrogate followed by "A" (0x0041) instead of its low half.
    edges.WriteInt32(4);
    for (int b : {0x00, 0xD8, 0x41, 0x00}) edges.WriteByte(b, "unit");
    // Three bytes are one whole unit and half of another.
    edges.WriteInt32(3);
    for (int b : {0x41, 0x00, 0x42}) edges.WriteByte(b, "unit");
    edges.WriteInt32(-2);
    // Claims 1 GiB of text with nothing behind it, so it has to stay the last item.
    edges.WriteInt32(1 << 30);
    Put("binary_reader", "edges", allStrings, edges.Take());

    // Two rounds of the pattern passed below: length 3, three block bytes, a byte and a string,
    // then length 0, no block bytes, a byte and an empty string. Items added here must keep to
    // that order.
    core::BinaryWriter mixed;
    mixed.WriteInt32(3);
    for (int b : {1, 2, 3}) mixed.WriteByte(b, "block");
    mixed.WriteByte(7, "byte");
    mixed.WriteString("mixed 混合");
    mixed.WriteInt32(0);
    mixed.WriteByte(9, "byte");
    mixed.WriteString("");
    Put("binary_reader", "mixed", ReaderPattern(Op::INT32, Op::BYTES, Op::BYTE, Op::STRING), mixed.Take());
}

void SeedCorpus::Records() {
    using In = RecordInput;
    const std::pair<const char*, std::vector<uint8_t>> progress[] = {{"progress-new", NewProgress()},
                                                                     {"progress-played", PlayedProgress()},
                                                                     {"progress-v1", FirstLayoutProgress()}};
    // The same record goes in twice: as bytes it reaches the record reader directly, as hex it
    // passes through the text conversion first.
    for (const auto& [name, bytes] : progress) {
        Put("stored_records", fmt::format("{}-bytes", name), static_cast<uint8_t>(In::UGC_BYTES), bytes);
        Put("stored_records", fmt::format("{}-hex", name), static_cast<uint8_t>(In::UGC_HEX),
            HexBytes(bytes));
    }
    const std::pair<const char*, std::vector<uint8_t>> user[] = {
        {"user-new", NewUser()}, {"user-played", PlayedUser()}, {"user-short", ShortUser()}};
    for (const auto& [name, bytes] : user) {
        Put("stored_records", fmt::format("{}-bytes", name), static_cast<uint8_t>(In::USER_BYTES), bytes);
        Put("stored_records", fmt::format("{}-hex", name), static_cast<uint8_t>(In::USER_HEX),
            HexBytes(bytes));
    }
}

void SeedCorpus::PresentationFiles() {
    using In = PresentationInput;
    const auto tat = static_cast<uint8_t>(In::TAT), sp = static_cast<uint8_t>(In::SP),
               uid = static_cast<uint8_t>(In::UID);

    const Atlas normal = MakeAtlas(TroopType::SWORD, true, false, 4, 2);
    const Atlas detailed = MakeAtlas(TroopType::CMD_WITCH_1, false, true, 2, 3);
    // The two records differ in type, side, detail flag and size, so a reader that carries a value
    // from one record to the next would go wrong on the second.
    const presentation::UnitTexAnimRecord both[] = {normal.record, detailed.record};
    Put("presentation_files", "atlas-two", tat, presentation::UnitTexAnimRecord::WriteFile(both));
    // A span of length one over the existing record.
    Put("presentation_files", "atlas-one", tat,
        presentation::UnitTexAnimRecord::WriteFile({&normal.record, 1}));

    presentation::WarParticleSheet sheet;
    // 4 x 4 pixels of 4 bytes, 64 bytes in all; width and height below must agree with it.
    std::vector<uint8_t> sheetPixels(4 * 4 * 4, 0x80);
    sheet.width = 4;
    sheet.height = 4;
    sheet.pixels = sheetPixels;
    using presentation::ParticleAnimType;
    const ParticleAnimType clips[] = {ParticleAnimType::UNIT_BG, ParticleAnimType::TROOP_DEAD,
                                      ParticleAnimType::UNIT_BG, ParticleAnimType::BULLET_ROCK};
    // The four clips sit side by side at u = 0, 0.25, 0.5 and 0.75. UNIT_BG comes first and third,
    // so one type has entries that are not neighbours.
    for (size_t i = 0; i < std::size(clips); ++i)
        sheet.entries.push_back({clips[i], {0.25f * static_cast<float>(i), 0.5f, 0.25f, 0.5f}});
    Put("presentation_files", "sheet", sp, sheet.WriteFile());

    Put("presentation_files", "icons-none", uid, presentation::UnitIconRecord::WriteFile({}));
    // A full icon is 4 MiB; the reader's checks come before the pixels, so a cut one serves.
    core::BinaryWriter cut;
    // The count promises one icon, but only 64 pixel bytes follow its type.
    cut.WriteInt32(1);
    cut.WriteByte(static_cast<int32_t>(TroopType::CMD_ARCHER_1), "MType");
    for (int i = 0; i < 64; ++i) cut.WriteByte(i, "pixel");
    Put("presentation_files", "icons-cut", uid, cut.Take());

    auto& resources = platform::Resources::Instance();
    // Adds a built file if it is there and small enough, and otherwise passes over it silently.
    // The slash in the path is replaced because it would name a subfolder that Put() does not
    // create: "DB/SP" becomes "seed-DB-SP".
    auto built = [&](const std::string& path, uint8_t selector) {
        auto bytes = resources.LoadBytes(path);
        if (bytes && bytes->size() <= MAX_BUILT_SEED_BYTES) {
            std::string name = path;
            std::replace(name.begin(), name.end(), '/', '-');
            Put("presentation_files", name, selector, *bytes);
        }
    };
    for (int32_t group = 1; group <= 18; ++group)
        built(presentation::UnitTexAnimRecord::GroupPath(group), tat);
    built(presentation::WarParticleSheet::SMALL_WAR_PARTICLES_TEX_DATA_PATH, sp);
    for (int32_t group = 1; group <= 3; ++group) built(presentation::UnitIconRecord::GroupPath(group), uid);
}

}  // namespace fuzz

namespace fuzz {

// One skinned triangle with a clip of linear and step keys: every part the reader takes.
void SeedCorpus::ModelFiles() {
    platform::ModelData m;
    // The second value is the parent's index, -1 for the root. The mesh and skin numbers set next
    // point into lists that are filled further down.
    m.nodes = {{"Root", -1}, {"Joint", 0}, {"Mesh", 0}};
    m.nodes[2].mesh = 0;
    m.nodes[2].skin = 0;
    m.materials = {{std::string(platform::ModelMaterial::SIDE_COLOR_SLOT), {1, 1, 1, 1}}};
    platform::ModelPrimitive p;
    p.material = 0;
    p.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    p.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    p.colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    // Joint numbers index the skin's joint list, not the nodes: 0 is that list's only entry, node
    // 1. The weights give each vertex wholly to it.
    p.joints = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    p.weights = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    p.indices = {0, 1, 2};
    m.meshes.push_back({"Mesh", {p}});
    m.skins.push_back({{1}, {platform::Mat4(1.0f)}});
    // Turns node 1 from no rotation to 90 degrees about z between times 0 and 1; the quaternions
    // are in x, y, z, w order.
    platform::ClipChannel turn{1,
                               platform::ClipPath::Rotation,
                               platform::ClipInterpolation::Linear,
                               {0, 1},
                               {{0, 0, 0, 1}, {0, 0, 0.7071f, 0.7071f}}};
    // Holds the start position until 0.5, then jumps one unit along y with no blending.
    platform::ClipChannel step{1,
                               platform::ClipPath::Translation,
                               platform::ClipInterpolation::Step,
                               {0, 0.5f},
                               {{0, 0, 0, 0}, {0, 1, 0, 0}}};
    m.clips.push_back({"IDLE", {turn, step}});
    Put("model_file", "skinned", 0, platform::GltfWriter::Write(m));
}

void SeedCorpus::Replays() {
    // Two armies of the first commander kinds, a few ticks with each kind of command.
    const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
    battle::WarReplay replay;
    replay.gameVersion = "0.9.1.1.1";
    replay.tableHashes = {{"DB/RS", 1}, {"DB/TI", 2}};
    replay.startIndex = 437;
    replay.sides.push_back({0, true, true, "PLAYER", {}});
    replay.sides.push_back({1, false, false, "OPPONENT", {}});
    // The player's side takes kinds from the front of the list and the opponent's from the back,
    // stopping early if there are fewer than three. Slot 1 gives {kinds[1], 1, 1, 1} against
    // {kinds[size - 2], 1, 7, 6}.
    for (int32_t slot = 0; slot < 3 && slot < kinds.size; ++slot) {
        replay.sides[0].army.emplace_back(kinds[slot], slot, slot, slot);
        replay.sides[1].army.emplace_back(kinds[kinds.size - 1 - slot], slot, 8 - slot, 7 - slot);
    }
    const battle::Notification commands[] = {
        battle::WarCommandCodec::Encode(battle::MoveCommand{0, {12, 30}}),
        battle::WarCommandCodec::Encode(battle::AttackCommand{100, 1}),
        battle::WarCommandCodec::Encode(battle::ChangeFormationCommand{2, 5}),
    };
    // Ticks 4, 8 and 12 carry all three commands, the others an empty span. The first value stays
    // below 1000 without wrapping (12 * 83 = 996), while the second wraps as unsigned 32-bit
    // arithmetic from tick 2 on.
    for (int32_t tick = 1; tick <= 12; ++tick)
        replay.AddTick(tick * 83 % 1000, static_cast<uint32_t>(tick) * 2654435761u,
                       tick % 4 == 0 ? std::span<const battle::Notification>(commands)
                                     : std::span<const battle::Notification>());
    replay.result = battle::WarResultType::DRAW;
    replay.playerSurvivors = 3;
    replay.opponentSurvivors = 3;
    const auto bytes = battle::ReplayFile::Encode(replay);
    Put("replay_file", "small", static_cast<uint8_t>(ReplayInput::AS_IS), bytes);
    // The same bytes under the other selector: there the target rewrites the body size and
    // checksum before decoding, so a mutated body can get past the header checks that stop it in
    // the as-is form.
    Put("replay_file", "small-fixed", static_cast<uint8_t>(ReplayInput::HEADER_FIXED), bytes);
}

}  // namespace fuzz
