/*
 * Loads numbered frame pictures from disk, packs them into one atlas and pairs each packed
 * rectangle with its effect kind. Make builds the sheet in memory and Assemble writes it out, so
 * the pictures must be there before either is called.
 */
#include "tools/bake/ParticleSheetAssembler.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/EnumNames.h"
#include "platform/render/ImageCodec.h"
#include "tools/bake/BakeAtlas.h"
#include "tools/bake/BakeFiles.h"

namespace tools {

ParticleSheetAssembler::Sheet ParticleSheetAssembler::Make(const std::vector<Clip>& clips,
                                                           const std::string& folder, int maxSize) {
    std::vector<platform::Image> frames;
    // Runs parallel to frames, and so to packed.uvs: clips of 2 and 3 frames give five owners, the
    // first two alike.
    std::vector<presentation::ParticleAnimType> owners;
    for (const Clip& clip : clips) {
        const auto type = data::EnumFromName<presentation::ParticleAnimType>(clip.kind);
        if (!type) throw std::runtime_error(fmt::format("bake: '{}' is no effect kind", clip.kind));
        for (int f = 0; f < clip.frames; ++f) {
            const auto file = BakeFiles::Path(fmt::format("{}/{}-{}.png", folder, clip.kind, f));
            auto image = platform::ImageCodec::LoadFile(file);
            if (!image)
                throw std::runtime_error(fmt::format("bake: the effect frame {} is missing", file.string()));
            frames.push_back(std::move(*image));
            owners.push_back(*type);
        }
    }
    PackedAtlas packed = BakeAtlas::Pack(frames, maxSize);
    Sheet out;
    out.pixels = std::move(packed.atlas.pixels);
    out.sheet.width = packed.atlas.width;
    out.sheet.height = packed.atlas.height;
    // Set after the pixels have moved into out, as packed.atlas.pixels no longer holds them.
    // Moving a Sheet keeps the buffer, but a copy's view would still point at the original's
    // pixels.
    out.sheet.pixels = out.pixels;
    for (size_t i = 0; i < owners.size(); ++i) out.sheet.entries.push_back({owners[i], packed.uvs[i]});
    return out;
}

void ParticleSheetAssembler::Assemble(const std::vector<Clip>& clips, const std::string& folder,
                                      int maxSize) {
    const Sheet sheet = Make(clips, folder, maxSize);
    BakeFiles::Write(
        fmt::format("Resources/{}.bytes", presentation::WarParticleSheet::SMALL_WAR_PARTICLES_TEX_DATA_PATH),
        sheet.sheet.WriteFile());
}

}  // namespace tools
