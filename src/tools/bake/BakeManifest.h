#pragma once
// What the last finished bake was made from and what it wrote, kept as <out>/BakeManifest.txt:
// the line "inputs <SHA-256>" over the bake scenes, the built models and tables the bake reads
// and the baking code, then one line "<size> <SHA-256> <path>" per file written (paths relative
// to <out>). The build skips a bake whose inputs hash is unchanged while every file it wrote is
// still there at its size. BakeRun removes the manifest before it renders anything, so a bake
// that fails half-way is never taken for a finished one. Main thread only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

class BakeManifest {
public:
    static constexpr const char* FILE_NAME = "BakeManifest.txt";

    struct Output {
        std::string path;  // relative to the output folder
        std::uintmax_t size = 0;
        std::string sha256;
    };

    // One hash over every file's path and bytes, in the order given; a missing file counts as
    // absent (so deleting an input changes the hash too).
    static std::string InputsHash(const std::vector<std::filesystem::path>& files);
    // The manifest under `out`, or none when there is none or it is not one.
    static std::optional<BakeManifest> Read(const std::filesystem::path& out);
    // Hashes the files (relative to `out`) and writes the manifest; throws std::runtime_error
    // naming a file that cannot be read or the manifest that cannot be written.
    static BakeManifest Write(const std::filesystem::path& out, const std::string& inputs,
                              const std::vector<std::string>& written);
    static void Remove(const std::filesystem::path& out);

    // Made from `inputs` and every output still present at its recorded size.
    bool Covers(const std::string& inputs, const std::filesystem::path& out) const;

    const std::string& Inputs() const { return inputs_; }
    const std::vector<Output>& Outputs() const { return outputs_; }

private:
    std::string inputs_;
    std::vector<Output> outputs_;
};

}  // namespace tools
