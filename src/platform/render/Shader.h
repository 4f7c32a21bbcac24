#pragma once
// Shaders by name: a GLSL ES 3.00 program plus the fixed-function state it draws with (blending,
// depth test and write) and its default render queue. The built-in set:
//   "Unlit/Texture"  _MainTex x vertex colour x _Color, opaque, cut out below _Cutoff.x (0.5)
//   "Sprite"         _MainTex x vertex colour x _Color, alpha-blended, depth-tested, transparent queue
//   "UI"             as Sprite but without depth test or write, overlay queue, drawn in order
//   "Lit"            vertex colour x _Color lit by the camera's Lighting (directional + ambient),
//                    opaque, depth-tested: the models
// More may be registered at start-up (the baking tools add their own). Shaders live for the
// process; pointers to them stay valid. Main thread only.
//
// What a program sees: attributes a_position (location 0, vec3), a_uv (1, vec2), a_color (2,
// vec4, 0..1) and a_normal (3, vec3, (0, 0, -1) when the mesh has none); uniforms u_mvp and
// u_model (mat4); one sampler2D per texture property and one vec4 per vector property of the
// material, under the property's name (a texture the material lacks samples as white; an unset vector takes
// the shader's default, else zero). Lit programs also see u_lightDir, u_lightColor and u_ambient
// (vec4), set from the draw's lighting.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace platform {

enum class BlendMode {
    Opaque,         // no blending
    Alpha,          // src * a + dst * (1 - a)
    Premultiplied,  // src + dst * (1 - a)
    Additive,       // src * a + dst
};

struct RenderQueue {
    static constexpr int OPAQUE = 2000;       // depth-sorted front to back, batched by material
    static constexpr int TRANSPARENT = 3000;  // from 2500 on: sorted back to front
    static constexpr int OVERLAY = 4000;      // from 3500 on: in sorting order, then enable order
    static constexpr int FIRST_TRANSPARENT = 2500;
    static constexpr int FIRST_OVERLAY = 3500;
};

struct ShaderDesc {
    std::string name;
    std::string vertexSource;  // complete GLSL ES 3.00 sources, "#version 300 es" included
    std::string fragmentSource;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    int renderQueue = RenderQueue::OPAQUE;
    // Values of vector uniforms that a material leaves unset (others are zero).
    std::vector<std::pair<std::string, Vec4>> defaults;
};

class Shader {
public:
    static constexpr std::string_view UNLIT_TEXTURE = "Unlit/Texture";
    static constexpr std::string_view SPRITE = "Sprite";
    static constexpr std::string_view UI = "UI";
    static constexpr std::string_view LIT = "Lit";

    // nullptr when no shader has this name.
    static const Shader* Find(std::string_view name);
    // Throws std::runtime_error naming the shader when there is none.
    static const Shader& Get(std::string_view name);
    // Adds a shader; throws if the name is taken or a source is empty. Compiled on first use.
    static const Shader& Register(ShaderDesc desc);

    uint32_t Id() const { return id_; }
    const std::string& Name() const { return desc_.name; }
    BlendMode Blend() const { return desc_.blend; }
    bool DepthTest() const { return desc_.depthTest; }
    bool DepthWrite() const { return desc_.depthWrite; }
    int DefaultRenderQueue() const { return desc_.renderQueue; }
    const std::string& VertexSource() const { return desc_.vertexSource; }
    const std::string& FragmentSource() const { return desc_.fragmentSource; }
    const std::vector<std::pair<std::string, Vec4>>& Defaults() const { return desc_.defaults; }

    Shader(uint32_t id, ShaderDesc desc) : id_(id), desc_(std::move(desc)) {}
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

private:
    uint32_t id_;
    ShaderDesc desc_;
};

}  // namespace platform
