#pragma once
// Reads a glTF 2.0 binary model (.glb) into ModelData, through tinygltf (Debian's libtinygltf).
// Only what the engine draws is taken: nodes, triangle meshes with normals, vertex colours and up
// to four joint weights, skins, base-colour materials and clips of translation, rotation and
// scale keys with linear or step interpolation. Stateless; any thread.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/model/ModelData.h"

namespace platform {

class GltfReader {
public:
    // Throws std::runtime_error naming `source` for bytes that are no glTF binary, a file cut
    // short, data outside its buffer, external files, cubic-spline keys and everything
    // ModelData::Validate refuses. Never reads a file other than the bytes given.
    static ModelData Read(std::span<const uint8_t> bytes, const std::string& source);
    // The file at `path`, named by its path in messages; a missing file throws too.
    static ModelData ReadFile(const std::filesystem::path& path);
};

}  // namespace platform
