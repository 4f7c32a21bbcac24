#pragma once
// The resource loader: raw-bytes assets by path ("DB/TI" is the file Resources/DB/TI.bytes
// under the resource root). Missing resources return nothing; the caller decides. A raw-bytes
// file listed in the root's manifest (ResourceManifest) must match its recorded SHA-256: a
// file changed after the build is refused, naming it, even when its bytes would still parse.
// The root is set once at start-up; tests point it at the build's resource tree.
// Object templates, materials and textures are found by path too: first under the resource
// root (<root>/<path>.json, .glb for a model, .png or .jpg), then among the authored sources of the content
// root (content/templates/<path>.json, content/materials/<path>.json, content/textures/<path>.png). They are
// cached and shared; UnloadUnusedAssets drops what nothing else holds any more.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ResourceManifest.h"

namespace platform {

class Material;
class ObjectTemplate;
class Texture;

class Resources {
public:
    static Resources& Instance();

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }

    // The file that holds the raw-bytes asset at `path`, whether or not it exists.
    std::filesystem::path BytesFile(std::string_view path) const;
    // Throws std::runtime_error naming the file when it does not match the manifest.
    std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) const;

    // Root from $GAME_RESOURCES, else "../Resources" beside the running executable.
    static std::filesystem::path DefaultRoot();

    // --- templates, materials and textures ---
    enum class AssetKind { Template, Material, Texture };

    void SetContentRoot(std::filesystem::path root) { contentRoot_ = std::move(root); }
    const std::filesystem::path& ContentRoot() const { return contentRoot_; }
    // $GAME_CONTENT, else $GAME_SOURCE_DIR/content, else the repository's content/ of this build.
    static std::filesystem::path DefaultContentRoot();

    // The file that holds the asset, nullopt when there is none.
    std::optional<std::filesystem::path> FindAsset(std::string_view path, AssetKind kind) const;
    std::optional<std::string> LoadText(std::string_view path, AssetKind kind) const;

    // nullptr when missing. A file that is there but malformed throws, naming the file.
    std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view path);
    // A template made in code; found before any file of the same path.
    void RegisterTemplate(std::string path, std::shared_ptr<const ObjectTemplate> objectTemplate);
    // The shared material; copy it before changing anything.
    std::shared_ptr<const Material> LoadMaterial(std::string_view path);
    std::shared_ptr<const Texture> LoadTexture(std::string_view path);
    // Drops the cached templates, materials and textures that nothing else holds; templates
    // registered in code stay. Returns how many were dropped.
    size_t UnloadUnusedAssets();

private:
    Resources();
    const ResourceManifest& Manifest() const;

    std::filesystem::path root_;
    // Read on the first load of raw bytes from the current root.
    mutable std::optional<ResourceManifest> manifest_;
    std::filesystem::path contentRoot_;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> registeredTemplates_;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const Material>, std::less<>> materials_;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

}  // namespace platform
