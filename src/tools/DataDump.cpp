/*
 * Turns one built data file into indented JSON text. ResolveDumpTarget first settles a path string
 * into a kind and a file; DumpDataFile then reads the bytes whole, parses them as a DataFile and
 * prints its JSON. Lookup and read failures surface as core::DataError with the path in the
 * message. Campaign levels add an ordering need: the shared FormationManager is filled before they
 * are parsed.
 */
#include "tools/DataDump.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/DataError.h"
#include "data/FormationManager.h"
#include "tools/DataFile.h"

namespace tools {
namespace {

std::string KnownNames() {
    std::string names;
    for (const auto& info : kDataFiles) names += fmt::format("{}{}", names.empty() ? "" : ", ", info.name);
    return names;
}

// Strings don't count, which sends a list of texts down the one-per-line branch; booleans and null
// do count.
bool IsScalar(const nlohmann::ordered_json& j) {
    return !j.is_array() && !j.is_object() && !j.is_string();
}

// Two-space indented JSON that keeps arrays of numbers on one line, so positions, marks and
// flags read as [1, -2] instead of four lines each; texts stay one per line, so a drawn shape
// reads as a picture.
void Print(const nlohmann::ordered_json& j, int indent, std::string& out) {
    // Children sit two spaces deeper than their container, while the closing bracket goes back to
    // `indent`.
    std::string pad(static_cast<size_t>(indent + 2), ' ');
    if (j.is_object()) {
        if (j.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            if (!first) out += ",\n";
            first = false;
            out += pad;
            out += nlohmann::ordered_json(key).dump();
            out += ": ";
            Print(value, indent + 2, out);
        }
        out += '\n';
        out.append(static_cast<size_t>(indent), ' ');
        out += '}';
    } else if (j.is_array()) {
        // An empty array passes all_of and so prints as [], while a single text or nested element
        // spreads the whole array over lines.
        bool flat = std::all_of(j.begin(), j.end(), [](const auto& e) { return IsScalar(e); });
        if (flat) {
            out += "[";
            for (size_t i = 0; i < j.size(); ++i) {
                if (i != 0) out += ", ";
                out += j[i].dump();
            }
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            if (i != 0) out += ",\n";
            out += pad;
            Print(j[i], indent + 2, out);
        }
        out += '\n';
        out.append(static_cast<size_t>(indent), ' ');
        out += ']';
    } else {
        out += j.dump();
    }
}

}  // namespace

std::string PrettyJson(const nlohmann::ordered_json& json) {
    std::string out;
    Print(json, 0, out);
    return out;
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw core::DataError(fmt::format("{}: cannot be read", file.string()));
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets other flags, so bad() singles out a real read error.
    if (in.bad()) throw core::DataError(fmt::format("{}: reading failed", file.string()));
    return bytes;
}

DumpTarget ResolveDumpTarget(const std::string& path, const std::filesystem::path& resources) {
    std::filesystem::path given(path);
    std::error_code ec;
    // An existing file wins over a resource name. The error_code overload makes a missing path
    // count as "no" instead of throwing.
    if (std::filesystem::is_regular_file(given, ec)) {
        // Only .bytes is stripped: "out/F.bytes" gives "F", while any other extension stays in the
        // name being looked up.
        std::string stem = given.extension() == ".bytes" ? given.stem().string() : given.filename().string();
        auto kind = DataFileKindFromName(stem);
        if (!kind)
            throw core::DataError(
                fmt::format("{}: cannot tell the kind of data file from the name '{}' (known: {})", path,
                            stem, KnownNames()));
        return {*kind, given};
    }
    // "DB/F.bytes" loses its 3-character prefix and then its 6-character suffix, leaving "F";
    // "DB/F", "F.bytes" and "F" end up the same.
    std::string name = path.starts_with("DB/") ? path.substr(3) : path;
    if (name.ends_with(".bytes")) name.resize(name.size() - 6);
    auto kind = DataFileKindFromName(name);
    if (!kind)
        throw core::DataError(fmt::format(
            "{}: neither a file nor a known data file (known: DB/ and one of {})", path, KnownNames()));
    std::filesystem::path file = resources / "DB" / fmt::format("{}.bytes", name);
    if (!std::filesystem::is_regular_file(file, ec))
        throw core::DataError(
            fmt::format("DB/{}: not found at {} (has the data been built?)", name, file.string()));
    return {*kind, file};
}

std::string DumpDataFile(const DumpTarget& target, bool shapes) {
    if (target.kind == DataFileKind::CD) {
        // The levels' formations are found through the formation table beside the file.
        std::filesystem::path formations = target.file.parent_path() / "F.bytes";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(formations, ec))
            throw core::DataError(fmt::format("{}: campaign levels need the formation table beside them ({})",
                                              target.file.string(), formations.string()));
        // This fills the process-wide manager, and it has to happen before Parse reads the levels
        // that refer to it.
        data::FormationManager::Instance().LoadDatas(ReadWholeFile(formations), formations.string());
    }
    auto bytes = ReadWholeFile(target.file);
    DataFile file = DataFile::Parse(target.kind, bytes, target.file.string());
    return PrettyJson(file.ToJson(shapes));
}

}  // namespace tools
