#pragma once
// `gametool bake`: runs every baking scene of content/bake/bake.json in the game's engine on the
// EGL offscreen backend, frame by frame, and writes what they make under the output folder (the
// bakers' data folder): Resources/DB/TAT_1..18, UID_1..3 and SP, Resources/UI/Textures/
// FormationIcons/Formation_0..7.png, and the inspection pictures under TMP/. The scenes are built
// here from the content: per group a parent "Bake_<n>" (or "Icons_<n>") holding the baker, its
// camera and the models (instantiated from the built .glb templates, turned to look at the
// camera as the battlefield expects, side colours set). A bad model or scene stops the bake with
// an exception naming it; what that scene would have written is not written. A bake whose inputs
// (the scenes, the built models and tables, the baking code) are those of the last finished one,
// with its files all present, is skipped (BakeManifest).
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

class BakeRun {
public:
    struct Options {
        std::filesystem::path content;            // holding bake/bake.json
        std::filesystem::path resources;          // the built tables and models
        std::filesystem::path out;                // where the bake writes
        std::vector<std::filesystem::path> code;  // the baking code's sources, hashed as inputs
        bool force = false;                       // bake even when the last output is current
    };
    struct Figures {
        int animationGroups = 0, iconGroups = 0, stills = 0, particleKinds = 0;
        long long frames = 0;
        bool upToDate = false;  // nothing was baked: the last output stands
        std::string inputs;     // the inputs' hash
    };

    // Throws std::runtime_error when EGL is missing, the content is malformed or a scene fails.
    static Figures Run(const Options& options);
    // The texture memory of everything under `out`/Resources as the game would upload it (RGBA,
    // 8 bits a channel, no mipmaps), read back through the game's own readers.
    static long long TextureBytes(const std::filesystem::path& out);
};

}  // namespace tools
