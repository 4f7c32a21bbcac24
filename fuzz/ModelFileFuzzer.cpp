// Fuzz target: the glTF model reader (the first byte is the seed selector and is skipped). A file
// is refused with an error naming it, never with a crash or another exception; an accepted one
// is written by our writer and reads back to the same shape.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "FuzzCheck.h"
#include "platform/model/GltfReader.h"
#include "platform/model/GltfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const std::string source = "Prefabs/CMD/fuzz.glb";
    platform::ModelData model;
    try {
        model = platform::GltfReader::Read(bytes, source);
    } catch (const std::runtime_error& refusal) {
        fuzz::RequireNames(refusal.what(), source);
        return 0;
    } catch (const std::exception& other) {
        fuzz::Broken("bad models are refused with std::runtime_error only", other.what());
    }
    const platform::ModelData back =
        platform::GltfReader::Read(platform::GltfWriter::Write(model), "rewritten.glb");
    fuzz::Require(back.nodes.size() == model.nodes.size() && back.meshes.size() == model.meshes.size() &&
                      back.skins.size() == model.skins.size() && back.clips.size() == model.clips.size(),
                  "an accepted model reads back from our writer with the same parts");
    return 0;
}
