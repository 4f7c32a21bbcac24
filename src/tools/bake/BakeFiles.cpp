/*
 * Writes baked output below the data folder and reads group numbers out of parent names. WritePng
 * and WriteJpg encode the picture and hand the bytes to Write, so folder creation and error
 * reporting live in one place.
 */
#include "tools/bake/BakeFiles.h"

#include <charconv>
#include <stdexcept>

#include "platform/System.h"
#include "platform/render/ImageCodec.h"

namespace tools {

std::filesystem::path BakeFiles::Path(std::string_view relative) {
    return platform::System::DataFolder() / relative;
}

void BakeFiles::Write(std::string_view relative, std::span<const uint8_t> bytes) {
    const std::filesystem::path file = Path(relative);
    // An error here is not checked, because the write that follows fails if the folder is missing
    // and reports it with the path.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const platform::Status status = platform::System::WriteWholeFile(file, bytes);
    if (!status) throw std::runtime_error(file.string() + ": " + status.Message());
}

void BakeFiles::WritePng(std::string_view relative, const platform::Image& image) {
    Write(relative, platform::ImageCodec::EncodePng(image));
}

void BakeFiles::WriteJpg(std::string_view relative, const platform::Image& image) {
    Write(relative, platform::ImageCodec::EncodeJpg(image));
}

int32_t BakeFiles::GroupOf(const std::string& parentName) {
    const size_t underscore = parentName.find('_');
    int32_t group = 0;
    // Without an underscore the range is empty, so the parse fails and the check below throws.
    const char* first =
        parentName.data() + (underscore == std::string::npos ? parentName.size() : underscore + 1);
    const char* last = parentName.data() + parentName.size();
    const auto [end, error] = std::from_chars(first, last, group);
    // `end` must reach `last`, so trailing text is refused: "Bake_12" gives 12, while "Bake_12a"
    // and "Bake_1_2" throw.
    if (underscore == std::string::npos || error != std::errc() || end != last || first == last)
        throw std::runtime_error("the baker's parent '" + parentName +
                                 "' must be named <word>_<group number>, as Bake_12");
    return group;
}

}  // namespace tools
