#pragma once
// Writes ModelData as a glTF 2.0 binary model (.glb) that any glTF viewer or 3D tool opens: one
// buffer, one scene of the root nodes, materials as base colours. The same model always gives
// the same bytes. The model builder writes with it; the reader reads it back. Any thread.
#include <cstdint>
#include <vector>

#include "platform/model/ModelData.h"

namespace platform {

class GltfWriter {
public:
    // Throws std::runtime_error when the model does not validate.
    static std::vector<uint8_t> Write(const ModelData& model);
};

}  // namespace platform
