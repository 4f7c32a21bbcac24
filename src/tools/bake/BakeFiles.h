#pragma once
// Where the bakers write: files under the data folder (System::DataFolder, which the bake points
// at the build tree), the group number a baker takes from its parent's name, and the picture
// encodings. Every failed write throws std::runtime_error naming the file.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Image.h"

namespace tools {

class BakeFiles {
public:
    // "{data folder}/{relative}".
    static std::filesystem::path Path(std::string_view relative);
    static void Write(std::string_view relative, std::span<const uint8_t> bytes);
    static void WritePng(std::string_view relative, const platform::Image& image);
    static void WriteJpg(std::string_view relative, const platform::Image& image);
    // The part of a baker's parent name after its first "_" ("Bake_12" gives 12); throws
    // std::runtime_error naming the object when that is not a whole number.
    static int32_t GroupOf(const std::string& parentName);
};

}  // namespace tools
