/*
 * Turns a WarReplay into bytes and back. Encode builds the body first, because the header in front
 * of it carries its length and checksum; Decode checks mark, version, length and checksum before
 * it parses the body. The body holds no field tags, so WriteBody and ReadBody must go through the
 * same fields in the same order, and a change to one needs the matching change in the other.
 */
#include "battle/replay/ReplayFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "battle/TickManager.h"
#include "battle/WarResultType.h"
#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "platform/System.h"

namespace battle {
namespace {

// Sanity bounds on what a battle records; beyond them the file is refused, not allocated for.
constexpr int32_t SIDE_COUNT = 2;
// Also caps the survivors read for each side, which cannot outnumber an army.
constexpr int32_t MAX_ARMY = 64;
constexpr int32_t MAX_TABLES = 32;
constexpr int32_t MAX_CHECK_VALUE = 999;

// Seven bits go out per byte, lowest first, with the top bit set on every byte but the last: 300
// becomes 0xAC 0x02.
void WriteVarint(core::BinaryWriter& out, uint64_t value) {
    while (value >= 0x80) {
        out.WriteByte(static_cast<int32_t>((value & 0x7F) | 0x80), "varint");
        value >>= 7;
    }
    out.WriteByte(static_cast<int32_t>(value), "varint");
}

void WriteSigned(core::BinaryWriter& out, int32_t value) {
    // Zigzag moves the sign into bit 0 so that small negatives stay short: 0, -1, 1, -2 become 0,
    // 1, 2, 3. Cast plainly, -1 would take five varint bytes.
    const uint32_t zigzag = (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
    WriteVarint(out, zigzag);
}

// Low half first, the order in which ReadU64 takes the halves back.
void WriteU64(core::BinaryWriter& out, uint64_t value) {
    out.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(value)));
    out.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(value >> 32)));
}

// maxBytes bounds both the read and the shift: the callers pass 5, so the largest shift is 28 and
// up to 35 bits can come back. They must check the range before narrowing the result.
uint64_t ReadVarint(core::BinaryReader& in, std::string_view field, int32_t maxBytes) {
    uint64_t value = 0;
    for (int32_t i = 0; i < maxBytes; ++i) {
        const uint8_t byte = in.ReadByte(field);
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) return value;
    }
    in.Fail(field, fmt::format("a number longer than {} bytes", maxBytes));
}

// An unsigned count or number in 0..max.
int32_t ReadCount(core::BinaryReader& in, std::string_view field, int64_t max) {
    const uint64_t value = ReadVarint(in, field, 5);
    // Compared in 64 bits, before the cast below could cut an oversized number down to a plausible
    // one.
    if (value > static_cast<uint64_t>(max)) in.Fail(field, fmt::format("{} is above {}", value, max));
    return static_cast<int32_t>(value);
}

int32_t ReadSigned(core::BinaryReader& in, std::string_view field) {
    const uint64_t zigzag = ReadVarint(in, field, 5);
    // Five varint bytes can hold 35 bits; the three extra ones would vanish unnoticed in the cast.
    if (zigzag > 0xFFFFFFFFull) in.Fail(field, "a number beyond 32 bits");
    const auto value = static_cast<uint32_t>(zigzag);
    // Undoes the zigzag: 3 gives 1 with all bits flipped, which is -2, and 4 gives 2 with none
    // flipped.
    return static_cast<int32_t>((value >> 1) ^ (0u - (value & 1u)));
}

uint64_t ReadU64(core::BinaryReader& in, std::string_view field) {
    // Each half passes through uint32_t before it is widened; a negative low half widened directly
    // would sign-extend and fill the high half with ones.
    const auto low = static_cast<uint32_t>(in.ReadInt32(field));
    const auto high = static_cast<uint32_t>(in.ReadInt32(field));
    return static_cast<uint64_t>(high) << 32 | low;
}

// Takes a single byte from the file, so it only suits ranges within 0..255.
int32_t ReadRanged(core::BinaryReader& in, std::string_view field, int32_t min, int32_t max) {
    const int32_t value = in.ReadByte(field);
    if (value < min || value > max) in.Fail(field, fmt::format("{} is outside {}..{}", value, min, max));
    return value;
}

void WriteNotification(core::BinaryWriter& out, const Notification& notification) {
    out.WriteByte(notification.Count(), "entries");
    for (int32_t i = 0; i < notification.Count(); ++i) {
        const std::string_view key = notification.KeyAt(i);
        out.WriteByte(static_cast<int32_t>(key.size()), "key length");
        for (char c : key) out.WriteByte(static_cast<uint8_t>(c), "key");
        WriteSigned(out, notification.ValueAt(i));
    }
}

Notification ReadNotification(core::BinaryReader& in) {
    Notification notification;
    // The count and the key lengths are held to Notification's own limits before anything is built
    // from them.
    const int32_t entries = ReadRanged(in, "entries", 0, Notification::MAX_ENTRIES);
    for (int32_t i = 0; i < entries; ++i) {
        const int32_t length =
            ReadRanged(in, "key length", 1, static_cast<int32_t>(Notification::MAX_KEY_LENGTH));
        std::string key;
        for (int32_t c = 0; c < length; ++c) {
            const uint8_t ch = in.ReadByte("key");
            // The accepted bytes are the printable ASCII characters without the space, so the cast
            // to char below cannot turn one negative.
            if (ch < 0x21 || ch > 0x7E) in.Fail("key", fmt::format("byte {} is no key character", ch));
            key.push_back(static_cast<char>(ch));
        }
        // Checked before Set, so that a file cannot give one key two values.
        if (notification.Has(key))
            in.Fail("key", fmt::format("\"{}\" appears twice in one notification", key));
        notification.Set(key, ReadSigned(in, "value"));
    }
    return notification;
}

void WriteBody(core::BinaryWriter& out, const WarReplay& replay) {
    out.WriteString(replay.gameVersion);
    out.WriteByte(static_cast<int32_t>(replay.tableHashes.size()), "tables");
    for (const ReplayTableHash& table : replay.tableHashes) {
        out.WriteString(table.path);
        WriteU64(out, table.hash);
    }
    out.WriteByte(replay.battleType, "battle type");
    out.WriteByte(replay.warTutorialFinished ? 1 : 0, "war tutorial");
    // Going through uint32_t keeps the number within the five varint bytes that ReadCount accepts;
    // widening a negative int32 directly would give ten.
    WriteVarint(out, static_cast<uint32_t>(replay.campaignLevel));
    WriteVarint(out, static_cast<uint32_t>(replay.startIndex));
    WriteU64(out, replay.aiStreamState);
    out.WriteByte(static_cast<int32_t>(replay.result), "result");
    WriteVarint(out, static_cast<uint32_t>(replay.playerSurvivors));
    WriteVarint(out, static_cast<uint32_t>(replay.opponentSurvivors));

    out.WriteByte(static_cast<int32_t>(replay.sides.size()), "sides");
    for (const ReplaySide& side : replay.sides) {
        WriteSigned(out, side.playerId);
        // Bit 0 is isPlayer and bit 1 isControlled, so a side with both writes 3, the highest
        // value ReadBody allows.
        out.WriteByte((side.isPlayer ? 1 : 0) | (side.isControlled ? 2 : 0), "side flags");
        out.WriteString(side.name);
        out.WriteByte(static_cast<int32_t>(side.army.size()), "army");
        for (const data::FormationWarData& entry : side.army) entry.Serialize(out);
    }

    WriteVarint(out, replay.ticks.size());
    for (const ReplayTick& tick : replay.ticks) {
        WriteVarint(out, static_cast<uint32_t>(tick.checkValue));
        // A fixed four bytes, where a varint would need five for values from 2^28 up. With at
        // least one byte each for the check value and the notification count, this makes the
        // six-byte minimum that ReadBody uses to judge the tick count.
        out.WriteInt32(static_cast<int32_t>(tick.stateDigest));
        // Only the count is stored; firstNotification is an index into the replay's shared list,
        // and ReadBody works it out again.
        WriteVarint(out, static_cast<uint32_t>(tick.notificationCount));
        for (int32_t i = 0; i < tick.notificationCount; ++i)
            WriteNotification(out, replay.notifications[static_cast<size_t>(tick.firstNotification + i)]);
    }
}

WarReplay ReadBody(core::BinaryReader& in) {
    WarReplay replay;
    in.SetRecord("start");
    replay.gameVersion = in.ReadString("game version");
    const int32_t tables = ReadRanged(in, "tables", 0, MAX_TABLES);
    for (int32_t i = 0; i < tables; ++i) {
        ReplayTableHash table;
        table.path = in.ReadString("table path");
        table.hash = ReadU64(in, "table hash");
        replay.tableHashes.push_back(std::move(table));
    }
    replay.battleType = ReadRanged(in, "battle type", 0, 1);
    replay.warTutorialFinished = ReadRanged(in, "war tutorial", 0, 1) == 1;
    replay.campaignLevel = ReadCount(in, "campaign level", INT32_MAX);
    replay.startIndex = ReadCount(in, "start index", INT32_MAX);
    replay.aiStreamState = ReadU64(in, "AI stream");
    // The range is checked before the cast, since the cast itself would accept a number that names
    // no result.
    replay.result = static_cast<WarResultType>(ReadRanged(in, "result", 0, 3));
    replay.playerSurvivors = ReadCount(in, "player survivors", MAX_ARMY);
    replay.opponentSurvivors = ReadCount(in, "opponent survivors", MAX_ARMY);

    // With equal bounds only a count of exactly two passes, which is what makes sides[0] and
    // sides[1] valid below.
    const int32_t sides = ReadRanged(in, "sides", SIDE_COUNT, SIDE_COUNT);
    for (int32_t s = 0; s < sides; ++s) {
        in.SetRecord(fmt::format("side {}", s));
        ReplaySide side;
        side.playerId = ReadSigned(in, "player id");
        const int32_t flags = ReadRanged(in, "side flags", 0, 3);
        side.isPlayer = (flags & 1) != 0;
        side.isControlled = (flags & 2) != 0;
        side.name = in.ReadString("name");
        const int32_t army = ReadRanged(in, "army", 0, MAX_ARMY);
        // Each entry is built straight from the reader, so its constructor must take exactly the
        // bytes its Serialize wrote, or the fields after it would be read from the wrong place.
        for (int32_t i = 0; i < army; ++i) side.army.emplace_back(in);
        // Runs before the side is added, so it is compared with the earlier side and not with
        // itself.
        for (const ReplaySide& other : replay.sides)
            if (other.playerId == side.playerId)
                in.Fail("player id", fmt::format("{} names both sides", side.playerId));
        replay.sides.push_back(std::move(side));
    }
    if (replay.sides[0].isPlayer == replay.sides[1].isPlayer)
        in.Fail("side flags", "both sides hold the same half of the field");

    in.SetRecord("ticks");
    const int32_t ticks = ReadCount(in, "tick count", TickManager::MAX_TICK);
    // Every tick takes at least six bytes: refuse a count the rest cannot hold before reserving.
    if (static_cast<size_t>(ticks) * 6 > in.Remaining())
        in.Fail("tick count", fmt::format("{} ticks cannot fit in the {} bytes left", ticks, in.Remaining()));
    replay.ticks.reserve(static_cast<size_t>(ticks));
    for (int32_t t = 1; t <= ticks; ++t) {
        in.SetRecord(fmt::format("tick {}", t));
        ReplayTick tick;
        tick.checkValue = ReadCount(in, "check value", MAX_CHECK_VALUE);
        tick.stateDigest = static_cast<uint32_t>(in.ReadInt32("state digest"));
        // Ticks share one flat notification list, and each starts where the list ends so far:
        // counts of 2, 0 and 3 give starts of 0, 2 and 2.
        tick.firstNotification = static_cast<int32_t>(replay.notifications.size());
        // A notification takes at least one byte, its entry count, so there cannot be more of them
        // than bytes left.
        tick.notificationCount = ReadCount(in, "notifications", static_cast<int64_t>(in.Remaining()));
        for (int32_t i = 0; i < tick.notificationCount; ++i)
            replay.notifications.push_back(ReadNotification(in));
        replay.ticks.push_back(tick);
    }
    in.SetRecord("");
    // A body can match its length and checksum and still hold more bytes than its fields use; the
    // parse has to come out exactly at the end.
    in.ExpectEnd();
    return replay;
}

[[noreturn]] void Refuse(const std::string& source, const std::string& problem) {
    throw ReplayError(fmt::format("{}: {}", source, problem));
}

}  // namespace

// The byte is mixed in before the multiplication, and the product wraps modulo 2^32 by design. An
// empty body gives the starting value. Changing a constant or the order would make Decode refuse
// the files already written.
uint32_t ReplayFile::Checksum(std::span<const uint8_t> body) {
    uint32_t hash = 2166136261u;
    for (uint8_t b : body) {
        hash ^= b;
        hash *= 16777619u;
    }
    return hash;
}

std::vector<uint8_t> ReplayFile::Encode(const WarReplay& replay) {
    core::BinaryWriter body;
    // An estimate to save regrowth, not a limit on the body's size.
    body.Reserve(1024 + replay.ticks.size() * 8 + replay.notifications.size() * 16);
    WriteBody(body, replay);
    core::BinaryWriter out;
    out.Reserve(HEADER_SIZE + body.Bytes().size());
    for (char c : MARK) out.WriteByte(static_cast<uint8_t>(c), "mark");
    out.WriteByte(FORMAT_VERSION & 0xFF, "version");
    out.WriteByte(FORMAT_VERSION >> 8, "version");
    out.WriteInt32(static_cast<int32_t>(body.Bytes().size()));
    out.WriteInt32(static_cast<int32_t>(Checksum(body.Bytes())));
    out.WriteBytes(body.Bytes());
    return out.Take();
}

WarReplay ReplayFile::Decode(std::span<const uint8_t> bytes, const std::string& source) {
    const size_t markSize = std::size(MARK);
    // Compares only as many bytes as there are, so a file cut off inside the mark, such as "FR",
    // or an empty one gets past this test and is reported as truncated below, not as foreign.
    if (!std::equal(bytes.begin(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), markSize)), MARK))
        Refuse(source, "not a replay file (it does not begin with the replay mark \"FRPL\")");
    if (bytes.size() < static_cast<size_t>(HEADER_SIZE))
        Refuse(source, fmt::format("truncated: {} bytes, shorter than the {}-byte replay header",
                                   bytes.size(), HEADER_SIZE));
    core::BinaryReader header(bytes.first(HEADER_SIZE), source);
    (void)header.ReadBytes(markSize, "mark");
    const int32_t version = header.ReadByte("version") | header.ReadByte("version") << 8;
    if (version > FORMAT_VERSION)
        Refuse(source, fmt::format("replay format {} is newer than this game reads (up to {}); it was "
                                   "written by a newer game",
                                   version, FORMAT_VERSION));
    if (version < 1) Refuse(source, fmt::format("replay format {} is unknown", version));
    const auto length = static_cast<uint32_t>(header.ReadInt32("body length"));
    const auto checksum = static_cast<uint32_t>(header.ReadInt32("checksum"));
    const auto body = bytes.subspan(HEADER_SIZE);
    // Wrong lengths are told apart before the checksum is compared, because a cut or extended body
    // would fail that too and be reported as damaged.
    if (body.size() < length)
        Refuse(source, fmt::format("truncated: the replay holds {} of its {} bytes",
                                   HEADER_SIZE + body.size(), HEADER_SIZE + static_cast<size_t>(length)));
    if (body.size() > length)
        Refuse(source, fmt::format("{} bytes follow the end of the replay", body.size() - length));
    if (Checksum(body) != checksum) Refuse(source, "damaged: the replay's checksum does not match its bytes");
    core::BinaryReader in(body, source);
    // ReplayError derives from DataError, so its handler must stand first to let it through
    // unchanged. Other data errors raised while parsing are rethrown as ReplayError with the same
    // text, which leaves callers one type to catch.
    try {
        return ReadBody(in);
    } catch (const ReplayError&) {
        throw;
    } catch (const core::DataError& e) {
        throw ReplayError(e.what());
    }
}

platform::Status ReplayFile::Write(const std::filesystem::path& file, const WarReplay& replay) {
    // Encoding finishes before the file write begins, so an exception from Encode leaves the
    // target as it was.
    return platform::System::WriteWholeFile(file, Encode(replay));
}

WarReplay ReplayFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Refuse(file.string(), "cannot be opened");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Refuse(file.string(), "cannot be read");
    return Decode(bytes, file.string());
}

}  // namespace battle
