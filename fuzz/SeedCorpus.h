#pragma once
// Writes the seed corpus of every fuzz target under <out>/<target>/ from what the game itself
// makes: the data files as loaded by FuzzTables, the progress and user records of a new and of a
// long-played player (bytes and hex text, and the older record layout), strings from the opponent
// names, the localisation tables and the edge forms of the string encoding, and small atlas,
// sheet and icon files from the presentation writers (plus the built ones, when there are small
// enough ones), a small skinned model from the glTF writer, and replays from the replay writer. Seeds are
// rewritten on every run; whatever libFuzzer added beside them stays. Needs FuzzTables::LoadOnce() first;
// main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

class SeedCorpus {
public:
    // Built presentation files larger than this are left out: they would set every input's
    // size limit and slow each run down for no new paths.
    static constexpr size_t MAX_BUILT_SEED_BYTES = 256 * 1024;

    explicit SeedCorpus(std::filesystem::path outDir) : outDir_(std::move(outDir)) {}

    // The seeds of every target; returns how many each got.
    std::map<std::string, int> WriteAll();

private:
    void DataFiles();
    void Strings();
    void Records();
    void PresentationFiles();
    void ModelFiles();
    void Replays();
    // <out>/<target>/<name>: the selector byte, then `bytes`.
    void Put(std::string_view target, std::string_view name, uint8_t selector,
             std::span<const uint8_t> bytes);

    std::filesystem::path outDir_;
    std::map<std::string, int> written_;
};

}  // namespace fuzz
