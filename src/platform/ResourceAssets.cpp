// The asset half of the resource loader: templates, materials and textures by path.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/model/ModelTemplate.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scene/ObjectTemplate.h"

namespace platform {
namespace {

struct KindFiles {
    const char* contentFolder;
    std::vector<const char*> extensions;
};

const KindFiles& FilesOf(Resources::AssetKind kind) {
    static const KindFiles templates{"templates", {".json", ".glb"}};
    static const KindFiles materials{"materials", {".json"}};
    static const KindFiles textures{"textures", {".png", ".jpg", ".jpeg"}};
    switch (kind) {
        case Resources::AssetKind::Template:
            return templates;
        case Resources::AssetKind::Material:
            return materials;
        case Resources::AssetKind::Texture:
            return textures;
    }
    return templates;
}

// Paths are relative and stay inside the roots.
bool IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

template <class Map>
size_t DropUnused(Map& cache) {
    size_t dropped = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace

std::filesystem::path Resources::DefaultContentRoot() {
    if (const char* env = std::getenv("GAME_CONTENT"); env != nullptr && *env != '\0') return env;
    if (const char* env = std::getenv("GAME_SOURCE_DIR"); env != nullptr && *env != '\0')
        return std::filesystem::path(env) / "content";
#ifdef GAME_DEFAULT_CONTENT_DIR
    return GAME_DEFAULT_CONTENT_DIR;
#else
    return "content";
#endif
}

std::optional<std::filesystem::path> Resources::FindAsset(std::string_view path, AssetKind kind) const {
    if (!IsSafePath(path)) return std::nullopt;
    const KindFiles& files = FilesOf(kind);
    std::error_code ec;
    for (const char* extension : files.extensions) {
        auto built = root_ / (std::string(path) + extension);
        if (std::filesystem::is_regular_file(built, ec)) return built;
    }
    for (const char* extension : files.extensions) {
        auto authored = contentRoot_ / files.contentFolder / (std::string(path) + extension);
        if (std::filesystem::is_regular_file(authored, ec)) return authored;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path, AssetKind kind) const {
    auto file = FindAsset(path, kind);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(std::string_view path) {
    if (auto it = registeredTemplates_.find(path); it != registeredTemplates_.end()) return it->second;
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    auto file = FindAsset(path, AssetKind::Template);
    if (!file) return nullptr;
    if (file->extension() == ".glb") {
        // A model: its root takes the last part of the path as its name ("Prefabs/CMD/CMD_ARCHER_1").
        const std::string name(
            path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
        std::shared_ptr<const ObjectTemplate> model = ModelTemplate::Load(*file, file->string(), name);
        templates_.emplace(std::string(path), model);
        Log(LogCategory::Load, "Model - {} ({})", path, file->string());
        return model;
    }
    auto text = LoadText(path, AssetKind::Template);
    if (!text)
        throw std::runtime_error("template '" + std::string(path) + "': cannot read " + file->string());
    std::shared_ptr<const ObjectTemplate> made = ObjectTemplate::FromJsonText(*text, std::string(path));
    templates_.emplace(std::string(path), made);
    Log(LogCategory::Load, "Template - {} ({})", path, file->string());
    return made;
}

void Resources::RegisterTemplate(std::string path, std::shared_ptr<const ObjectTemplate> objectTemplate) {
    if (!objectTemplate)
        throw std::invalid_argument("RegisterTemplate('" + path + "') was given no template");
    templates_.erase(path);
    registeredTemplates_[std::move(path)] = std::move(objectTemplate);
}

std::shared_ptr<const Material> Resources::LoadMaterial(std::string_view path) {
    if (auto it = materials_.find(path); it != materials_.end()) return it->second;
    auto text = LoadText(path, AssetKind::Material);
    if (!text) return nullptr;
    std::shared_ptr<const Material> made = Material::FromJsonText(*text, std::string(path));
    materials_.emplace(std::string(path), made);
    return made;
}

std::shared_ptr<const Texture> Resources::LoadTexture(std::string_view path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    auto file = FindAsset(path, AssetKind::Texture);
    if (!file) return nullptr;
    auto image = ImageCodec::LoadFile(*file);
    if (!image)
        throw std::runtime_error("texture '" + std::string(path) + "': " + file->string() +
                                 " is no readable image");
    std::shared_ptr<const Texture> made = Texture::FromImage(*image, std::string(path));
    textures_.emplace(std::string(path), made);
    return made;
}

size_t Resources::UnloadUnusedAssets() {
    // Materials hold textures, so materials go first.
    size_t dropped = DropUnused(templates_);
    dropped += DropUnused(materials_);
    dropped += DropUnused(textures_);
    return dropped;
}

}  // namespace platform
