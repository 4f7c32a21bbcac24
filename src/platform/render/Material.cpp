/*
 * Holds a shader pointer and two small name-to-value lists, one for textures and one for vectors.
 * Colours and floats have no storage of their own: they are packed into Vec4 entries, so the three
 * kinds share one set of names. Lookups are linear scans, and the setters replace an entry in
 * place or append it, which keeps names unique. FromJsonText builds a material through those same
 * setters after checking each field.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/Resources.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

// Ids start at 1 and are not reused. The counter is a plain static without locking, so materials
// must be created and copied on one thread.
uint64_t NextMaterialId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace

// Keeps only the shader's address, so the shader must outlive the material.
Material::Material(const Shader& shader) : id_(NextMaterialId()), shader_(&shader) {}

Material::Material(std::string_view shaderName) : Material(Shader::Get(shaderName)) {}

// Written out so that the copy draws a fresh id: the renderer sorts opaque draws by id, and two
// materials with one id would mix there. Textures are shared with the original through their
// pointers, not duplicated.
Material::Material(const Material& other)
    : id_(NextMaterialId()),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      textures_(other.textures_),
      vectors_(other.vectors_) {}

// Leaves id_ alone, because the id belongs to this object and not to its contents.
Material& Material::operator=(const Material& other) {
    shader_ = other.shader_;
    renderQueue_ = other.renderQueue_;
    textures_ = other.textures_;
    vectors_ = other.vectors_;
    return *this;
}

int Material::RenderQueue() const {
    // Negative means unset, so SetRenderQueue(-1) hands the choice back to the shader.
    return renderQueue_ >= 0 ? renderQueue_ : shader_->DefaultRenderQueue();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
    for (auto& [key, value] : textures_)
        if (key == name) {
            // A null texture stays in the list as an entry, and GetTexture then returns nullptr
            // just as for an absent name.
            value = std::move(texture);
            return;
        }
    textures_.emplace_back(std::string(name), std::move(texture));
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view name) const {
    for (const auto& [key, value] : textures_)
        if (key == name) return value;
    return nullptr;
}

void Material::SetVector(std::string_view name, const Vec4& value) {
    for (auto& [key, stored] : vectors_)
        if (key == name) {
            stored = value;
            return;
        }
    vectors_.emplace_back(std::string(name), value);
}

bool Material::HasVector(std::string_view name) const {
    for (const auto& [key, stored] : vectors_)
        if (key == name) return true;
    return false;
}

Vec4 Material::GetVector(std::string_view name, const Vec4& fallback) const {
    for (const auto& [key, stored] : vectors_)
        if (key == name) return stored;
    return fallback;
}

Color Material::GetColor(std::string_view name) const {
    // The all-ones fallback is what makes an unset colour opaque white.
    Vec4 v = GetVector(name, Vec4(1.0f));
    return {v.x, v.y, v.z, v.w};
}

float Material::GetFloat(std::string_view name, float fallback) const {
    // A float lives in x, so reading a vector (2, 3, 4, 5) as a float gives 2.
    return GetVector(name, Vec4(fallback, 0.0f, 0.0f, 0.0f)).x;
}

std::shared_ptr<Material> Material::FromJsonText(std::string_view text, const std::string& source) {
    using nlohmann::json;
    // Always throws, which is why the code after each failed check can use the value without
    // testing it again.
    auto fail = [&](const std::string& problem) {
        throw std::runtime_error("material '" + source + "': " + problem);
    };
    // The false argument turns parse exceptions off; bad text comes back as a discarded value, so
    // the error can name the source.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) fail("not a JSON object");
    if (!doc.contains("shader") || !doc["shader"].is_string()) fail("needs a \"shader\" name");
    const std::string shaderName = doc["shader"].get<std::string>();
    const Shader* shader = Shader::Find(shaderName);
    if (shader == nullptr) fail("unknown shader '" + shaderName + "'");
    // Not visible to the caller until the end, so a failure halfway leaves no partly filled
    // material behind.
    auto material = std::make_shared<Material>(*shader);
    for (const auto& [key, value] : doc.items()) {
        if (key == "shader") continue;
        if (key == "renderQueue") {
            if (!value.is_number_integer()) fail("\"renderQueue\" must be an integer");
            material->SetRenderQueue(value.get<int>());
        } else if (key == "textures") {
            if (!value.is_object()) fail("\"textures\" must map names to texture paths");
            for (const auto& [name, path] : value.items()) {
                if (!path.is_string()) fail("texture '" + name + "' must be a path");
                auto texture = Resources::Instance().LoadTexture(path.get<std::string>());
                if (!texture) fail("texture '" + name + "': no texture at '" + path.get<std::string>() + "'");
                material->SetTexture(name, texture);
            }
        } else if (key == "vectors") {
            if (!value.is_object()) fail("\"vectors\" must map names to 4 numbers");
            for (const auto& [name, v] : value.items()) {
                if (!v.is_array() || v.size() != 4) fail("vector '" + name + "' must be 4 numbers");
                for (const auto& n : v)
                    if (!n.is_number()) fail("vector '" + name + "' must be 4 numbers");
                material->SetVector(
                    name, Vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()));
            }
        } else if (key == "floats") {
            if (!value.is_object()) fail("\"floats\" must map names to numbers");
            for (const auto& [name, v] : value.items()) {
                if (!v.is_number()) fail("float '" + name + "' must be a number");
                material->SetFloat(name, v.get<float>());
            }
        } else {
            fail("unknown key \"" + key + "\"");
        }
    }
    return material;
}

}  // namespace platform
