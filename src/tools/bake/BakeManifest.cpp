/*
 * Records what a bake was made from and what it produced, so that a later run can tell whether the
 * outputs still stand. InputsHash reduces the input files to one hash; Write stores it with the
 * size and hash of each output; Read parses that text back, and Covers compares it with the
 * current inputs and the files on disk. Write must come after the outputs exist, since it reads
 * them back.
 */
#include "tools/bake/BakeManifest.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/ResourceManifest.h"
#include "platform/System.h"

namespace tools {
namespace {

// No value means the file could not be opened; an empty file gives an empty vector, so the two
// hash differently in InputsHash.
std::optional<std::vector<uint8_t>> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::span<const uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string BakeManifest::InputsHash(const std::vector<std::filesystem::path>& files) {
    // A listing of per-file hashes, hashed once more: no file is held in memory beyond its turn.
    std::string listing;
    for (const auto& file : files) {
        const auto bytes = Bytes(file);
        // The path is part of the listing, so renaming, reordering, adding or removing an input
        // changes the result even when the contents stay the same.
        listing += fmt::format("{}\t{}\n", file.generic_string(),
                               bytes ? platform::Sha256Hex(*bytes) : std::string("absent"));
    }
    return platform::Sha256Hex(AsBytes(listing));
}

std::optional<BakeManifest> BakeManifest::Read(const std::filesystem::path& out) {
    std::ifstream in(out / FILE_NAME);
    if (!in) return std::nullopt;
    BakeManifest manifest;
    std::string line, word;
    if (!std::getline(in, line)) return std::nullopt;
    std::istringstream first(line);
    // The hash is read as a single word, so `inputs` passed to Write must hold no spaces to
    // survive the round trip.
    if (!(first >> word >> manifest.inputs_) || word != "inputs") return std::nullopt;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Output output;
        // The path comes last and takes the rest of the line, so it may contain spaces. One
        // malformed line, even a blank one, rejects the whole manifest.
        if (!(fields >> output.size >> output.sha256) || !std::getline(fields >> std::ws, output.path))
            return std::nullopt;
        manifest.outputs_.push_back(std::move(output));
    }
    return manifest;
}

BakeManifest BakeManifest::Write(const std::filesystem::path& out, const std::string& inputs,
                                 const std::vector<std::string>& written) {
    BakeManifest manifest;
    manifest.inputs_ = inputs;
    std::string text = fmt::format("inputs {}\n", inputs);
    for (const std::string& path : written) {
        const auto bytes = Bytes(out / path);
        // Throws before the manifest file is written, so a missing output never gets listed in
        // one.
        if (!bytes) throw std::runtime_error(fmt::format("bake: {} was not written", (out / path).string()));
        Output output{path, bytes->size(), platform::Sha256Hex(*bytes)};
        text += fmt::format("{} {} {}\n", output.size, output.sha256, output.path);
        manifest.outputs_.push_back(std::move(output));
    }
    const std::filesystem::path file = out / FILE_NAME;
    const platform::Status status = platform::System::WriteWholeFile(file, std::string_view(text));
    if (!status) throw std::runtime_error(file.string() + ": " + status.Message());
    return manifest;
}

void BakeManifest::Remove(const std::filesystem::path& out) {
    // The error code overload keeps this from throwing; a manifest that is already absent is no
    // error.
    std::error_code ec;
    std::filesystem::remove(out / FILE_NAME, ec);
}

bool BakeManifest::Covers(const std::string& inputs, const std::filesystem::path& out) const {
    if (inputs != inputs_) return false;
    for (const Output& output : outputs_) {
        std::error_code ec;
        // Only sizes are compared, which spares reading the outputs. For a missing file
        // `file_size` sets `ec`, so the manifest does not cover it.
        if (std::filesystem::file_size(out / output.path, ec) != output.size || ec) return false;
    }
    return true;
}

}  // namespace tools
