#pragma once
// What a draw looks like: a shader plus named texture and vector properties ("_MainTex",
// "_Color", ...). Copying makes an independent material with a new identity, so a template
// loaded once can be copied and given its own texture. Draws that share one material object
// batch together. Shared through std::shared_ptr; main thread only.
//
// JSON form (the resource loader reads "Materials/..." paths):
//   {"shader": "Sprite", "renderQueue": 3000, "textures": {"_MainTex": "UI/Textures/White"},
//    "vectors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Cutoff": 0.5}}
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace platform {

class Shader;
class Texture;

class Material {
public:
    static constexpr std::string_view MAIN_TEX = "_MainTex";
    static constexpr std::string_view COLOR = "_Color";

    explicit Material(const Shader& shader);
    // Throws std::runtime_error when there is no shader of that name.
    explicit Material(std::string_view shaderName);
    Material(const Material& other);
    Material& operator=(const Material& other);

    // Throws naming `source` on bad JSON, an unknown shader or a missing texture.
    static std::shared_ptr<Material> FromJsonText(std::string_view text, const std::string& source);

    uint64_t Id() const { return id_; }
    const Shader& GetShader() const { return *shader_; }
    void SetShader(const Shader& shader) { shader_ = &shader; }
    // The shader's queue unless set here.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
    // nullptr when unset.
    std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
    std::shared_ptr<const Texture> MainTexture() const { return GetTexture(MAIN_TEX); }
    void SetMainTexture(std::shared_ptr<const Texture> texture) { SetTexture(MAIN_TEX, std::move(texture)); }

    void SetVector(std::string_view name, const Vec4& value);
    bool HasVector(std::string_view name) const;
    // `fallback` when unset.
    Vec4 GetVector(std::string_view name, const Vec4& fallback = Vec4(0.0f)) const;
    void SetColor(std::string_view name, const Color& color) {
        SetVector(name, {color.r, color.g, color.b, color.a});
    }
    Color GetColor(std::string_view name) const;  // white when unset
    void SetFloat(std::string_view name, float value) { SetVector(name, Vec4(value, 0.0f, 0.0f, 0.0f)); }
    float GetFloat(std::string_view name, float fallback = 0.0f) const;

    const std::vector<std::pair<std::string, std::shared_ptr<const Texture>>>& Textures() const {
        return textures_;
    }
    const std::vector<std::pair<std::string, Vec4>>& Vectors() const { return vectors_; }

private:
    uint64_t id_;
    const Shader* shader_;
    int renderQueue_ = -1;
    std::vector<std::pair<std::string, std::shared_ptr<const Texture>>> textures_;
    std::vector<std::pair<std::string, Vec4>> vectors_;
};

}  // namespace platform
