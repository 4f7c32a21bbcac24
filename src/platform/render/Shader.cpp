/*
 * Keeps the GLSL text of the built-in shaders and the process-wide table that maps names to Shader
 * objects. Find, Get and Register all go through that one table, and the first of them to run
 * builds it with the built-ins already in place, so a later registration cannot claim one of their
 * names. Entries are added but not removed or replaced here, which is why references handed out
 * stay good. Sources are stored as plain text and not checked beyond being non-empty.
 */
#include "platform/render/Shader.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace platform {
namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// The cutoff tests the product of all three alphas, not the texture's alone: texture 0.8 times
// vertex 0.5 gives 0.4, which the default 0.5 drops. A pixel exactly at the cutoff stays, and
// survivors are written with alpha 1.
constexpr const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Cutoff;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    if (c.a < _Cutoff.x) discard;
    fragColor = vec4(c.rgb, 1.0);
}
)";

// Nearly transparent pixels are dropped so that they neither hide nor write depth.
constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    if (c.a < 0.01) discard;
    fragColor = c;
}
)";

// No discard is needed here: with alpha blending and no depth write, a pixel of alpha 0 leaves the
// target's colour as it was.
constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * v_color * _Color;
}
)";

// Models: the normal goes to the world with the model matrix (models are scaled uniformly).
constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_normal;
uniform mat4 u_mvp;
uniform mat4 u_model;
out vec4 v_color;
out vec3 v_normal;
void main() {
    v_color = a_color;
    v_normal = mat3(u_model) * a_normal;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// u_lightDir points the way the light travels, hence the minus: light along (0, 0, 1) on a normal
// of (0, 0, -1) gives diffuse 1. The normal is normalized per pixel because interpolation and
// model scale change its length; the light direction is not, so it must arrive with unit length.
// Faces turned away clamp to 0 and keep only the ambient part.
constexpr const char* kLitFragment = R"(#version 300 es
precision mediump float;
uniform vec4 _Color;
uniform vec4 u_lightDir;
uniform vec4 u_lightColor;
uniform vec4 u_ambient;
in vec4 v_color;
in vec3 v_normal;
out vec4 fragColor;
void main() {
    vec4 base = v_color * _Color;
    float diffuse = max(dot(normalize(v_normal), -u_lightDir.xyz), 0.0);
    fragColor = vec4(base.rgb * (u_ambient.rgb + u_lightColor.rgb * diffuse), 1.0);
}
)";

// The built-ins share one vertex program; `depth` switches both the depth test and the write.
ShaderDesc Desc(std::string_view name, const char* fragment, BlendMode blend, bool depth, int queue,
                std::vector<std::pair<std::string, Vec4>> defaults) {
    ShaderDesc desc;
    desc.name = name;
    desc.vertexSource = kVertex;
    desc.fragmentSource = fragment;
    desc.blend = blend;
    desc.depthTest = depth;
    desc.depthWrite = depth;
    desc.renderQueue = queue;
    desc.defaults = std::move(defaults);
    return desc;
}

struct Library {
    // The transparent std::less<> lets Find look up a string_view without building a string.
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> byName;
    uint32_t nextId = 1;

    const Shader& Add(ShaderDesc desc) {
        if (desc.name.empty() || desc.vertexSource.empty() || desc.fragmentSource.empty())
            throw std::invalid_argument("a shader needs a name and both sources ('" + desc.name + "')");
        // Both checks come before an id is taken, so a rejected shader leaves the table and the
        // numbering unchanged.
        if (byName.count(desc.name) != 0)
            throw std::invalid_argument("shader '" + desc.name + "' exists already");
        // The key is copied out first because the next statement moves desc, name included, into
        // the shader.
        std::string name = desc.name;
        auto shader = std::make_unique<Shader>(nextId++, std::move(desc));
        const Shader& ref = *shader;
        byName.emplace(std::move(name), std::move(shader));
        return ref;
    }

    Library() {
        const std::pair<std::string, Vec4> white{"_Color", Vec4(1.0f)};
        const std::pair<std::string, Vec4> cutoff{"_Cutoff", Vec4(0.5f, 0.0f, 0.0f, 0.0f)};
        Add(Desc(Shader::UNLIT_TEXTURE, kUnlitFragment, BlendMode::Opaque, true, RenderQueue::OPAQUE,
                 {white, cutoff}));
        Add(Desc(Shader::SPRITE, kSpriteFragment, BlendMode::Alpha, true, RenderQueue::TRANSPARENT, {white}));
        Add(Desc(Shader::UI, kUiFragment, BlendMode::Alpha, false, RenderQueue::OVERLAY, {white}));
        // Starts with the shared vertex program and swaps in the one that passes normals; this
        // must happen before Add, since a Shader offers no way to change its description.
        ShaderDesc lit =
            Desc(Shader::LIT, kLitFragment, BlendMode::Opaque, true, RenderQueue::OPAQUE, {white});
        lit.vertexSource = kLitVertex;
        Add(std::move(lit));
    }
};

Library& Shaders() {
    static Library library;
    return library;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    auto& shaders = Shaders().byName;
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second.get();
}

const Shader& Shader::Get(std::string_view name) {
    if (const Shader* shader = Find(name)) return *shader;
    throw std::runtime_error("there is no shader named '" + std::string(name) + "'");
}

const Shader& Shader::Register(ShaderDesc desc) {
    return Shaders().Add(std::move(desc));
}

}  // namespace platform
