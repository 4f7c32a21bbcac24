/*
 * Turns passes and draws into OpenGL ES calls, building GPU copies of resources when a pass, draw
 * or read-back first needs them. Copies sit in maps keyed by resource id and remember the revision
 * they were made from; a mismatch at bind time is what triggers an upload. BeginFrame fixes the
 * screen size, BeginPass chooses the framebuffer and clears, and Draw binds program, textures,
 * uniforms and mesh in turn. Blend, depth, program and framebuffer state is shadowed in State to
 * skip redundant calls, so code that changes it must go through State's helpers or update the
 * shadow too.
 */
#include "platform/backend/GlesRenderDevice.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

// One mesh's buffers and the vertex array that ties them together. Capacities are in bytes. A new
// entry's revision 0 equals that of a mesh still at revision 0, so the first upload depends on the
// mesh's counter being nonzero.
struct MeshGpu {
    GLuint vao = 0, vertices = 0, indices = 0, normals = 0;
    GLsizeiptr vertexCapacity = 0, indexCapacity = 0, normalCapacity = 0;
    uint64_t revision = 0;
    bool hasNormals = false;
    bool sortedInBuffer = false;  // the index buffer holds a camera's sorted order, not the mesh's
};

// The size is that of the storage last allocated. A new entry's 0 x 0 differs from the size of any
// non-empty texture, which forces a full allocation on first use.
struct TextureGpu {
    GLuint name = 0;
    int width = 0, height = 0;
    uint64_t revision = 0;
    uint64_t samplerRevision = 0;
};

// State::Target compares colorName, size and revision with the target's current ones, and a
// difference in any of them makes it redo the attachments. The depth name stays 0 until the target
// asks for a depth buffer.
struct TargetGpu {
    GLuint framebuffer = 0, depth = 0;
    GLuint colorName = 0;  // the texture attached when the framebuffer was built
    int width = 0, height = 0;
    uint64_t revision = 0;
};

// A linked program with its uniform locations looked up once. A location of -1 means the linked
// program has no active uniform of that name.
struct ProgramGpu {
    GLuint program = 0;
    GLint mvp = -1, model = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1;
    struct Sampler {
        std::string name;
        GLint location;
        GLint unit;
    };
    struct Vector {
        std::string name;
        GLint location;
        Vec4 fallback;
    };
    std::vector<Sampler> samplers;
    std::vector<Vector> vectors;
};

// Returns a shader object the caller must delete. On failure the object is deleted here, after its
// log has been copied out, and the exception names the shader and the stage.
GLuint Compile(GLenum kind, const std::string& source, const std::string& shaderName) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(
            "shader '" + shaderName + "': the " +
            (kind == GL_VERTEX_SHADER ? std::string("vertex") : std::string("fragment")) +
            " program does not compile: " + log);
    }
    return shader;
}

}  // namespace

// Holds what the device owns in the GL context. A GL name of 0 means the object has not been made
// yet, which is what the helpers test before generating one.
struct GlesRenderDevice::State {
    bool offscreenScreen;
    GLuint screenFramebuffer = 0, screenColor = 0, screenDepth = 0;
    int screenWidth = 0, screenHeight = 0;
    GLuint white = 0;
    // Starts at 0, the binding of a fresh context, so a first request for framebuffer 0 needs no
    // GL call.
    GLuint boundFramebuffer = 0;

    std::unordered_map<uint64_t, MeshGpu> meshes;
    std::unordered_map<uint64_t, TextureGpu> textures;
    std::unordered_map<uint64_t, TargetGpu> targets;
    std::unordered_map<uint32_t, ProgramGpu> programs;

    // Cached fixed-function state: -1 unknown.
    int blend = -1, depthTest = -1, depthWrite = -1;
    GLuint currentProgram = 0;

    void SetBlend(BlendMode mode) {
        const int wanted = static_cast<int>(mode);
        if (blend == wanted) return;
        blend = wanted;
        switch (mode) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Alpha gets its own source factor so that drawing over an opaque pixel leaves it
                // opaque: alpha 0.5 over 1.0 gives 0.5 * 1 + 1.0 * 0.5 = 1.0. With GL_SRC_ALPHA
                // for alpha too it would be 0.25 + 0.5 = 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                // The source colour already carries its alpha, so multiplying by it again would
                // darken soft edges.
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
        }
    }
    // The cached -1 equals neither 0 nor 1, so the first call sends both states whatever the
    // context held before.
    void SetDepth(bool test, bool write) {
        if (depthTest != static_cast<int>(test)) {
            depthTest = test;
            if (test)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
        }
        if (depthWrite != static_cast<int>(write)) {
            depthWrite = write;
            glDepthMask(write ? GL_TRUE : GL_FALSE);
        }
    }
    // A direct glBindFramebuffer elsewhere would leave the cached name stale, and a later call
    // here could then skip a bind that is needed.
    void BindFramebuffer(GLuint framebuffer) {
        if (boundFramebuffer == framebuffer) return;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        boundFramebuffer = framebuffer;
    }

    // Does nothing when the size is unchanged. Otherwise the names are kept and their storage is
    // replaced, which discards the old picture. The new size is recorded only after the
    // completeness check, so a size that failed is tried again on the next call.
    void ResizeScreen(int width, int height) {
        if (screenFramebuffer != 0 && width == screenWidth && height == screenHeight) return;
        if (screenFramebuffer == 0) {
            glGenFramebuffers(1, &screenFramebuffer);
            glGenRenderbuffers(1, &screenColor);
            glGenRenderbuffers(1, &screenDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, screenColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, screenDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        BindFramebuffer(screenFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the offscreen screen framebuffer of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " is incomplete");
        screenWidth = width;
        screenHeight = height;
    }

    // Returns the cached program for the shader's id, or compiles, links and inspects it on first
    // use. Nothing is cached if a step throws, so the next draw with that shader tries again.
    // Cached programs stay until the destructor deletes them.
    ProgramGpu& Program(const Shader& shader) {
        auto it = programs.find(shader.Id());
        if (it != programs.end()) return it->second;
        GLuint vertex = Compile(GL_VERTEX_SHADER, shader.VertexSource(), shader.Name());
        GLuint fragment = 0;
        try {
            fragment = Compile(GL_FRAGMENT_SHADER, shader.FragmentSource(), shader.Name());
        } catch (...) {
            // The vertex shader is already compiled at this point and has no other owner to delete
            // it.
            glDeleteShader(vertex);
            throw;
        }
        ProgramGpu gpu;
        gpu.program = glCreateProgram();
        glAttachShader(gpu.program, vertex);
        glAttachShader(gpu.program, fragment);
        glLinkProgram(gpu.program);
        // Deleting an attached shader only marks it; GL frees it when the program it is attached
        // to goes.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint ok = GL_FALSE;
        glGetProgramiv(gpu.program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[2048] = {};
            glGetProgramInfoLog(gpu.program, sizeof(log), nullptr, log);
            glDeleteProgram(gpu.program);
            throw std::runtime_error("shader '" + shader.Name() + "' does not link: " + log);
        }
        gpu.mvp = glGetUniformLocation(gpu.program, "u_mvp");
        gpu.model = glGetUniformLocation(gpu.program, "u_model");
        gpu.lightDir = glGetUniformLocation(gpu.program, "u_lightDir");
        gpu.lightColor = glGetUniformLocation(gpu.program, "u_lightColor");
        gpu.ambient = glGetUniformLocation(gpu.program, "u_ambient");
        // glUniform1i below writes to the program in use, so this one must be current first.
        // Recording it in currentProgram keeps the check in Draw truthful.
        glUseProgram(gpu.program);
        currentProgram = gpu.program;
        GLint count = 0;
        glGetProgramiv(gpu.program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[256] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(gpu.program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type,
                               name);
            GLint location = glGetUniformLocation(gpu.program, name);
            if (type == GL_SAMPLER_2D) {
                // Units are handed out in the order the samplers are found: the first gets 0, the
                // second 1. The number is stored in the program once, and Draw only has to bind a
                // texture to that unit.
                GLint unit = static_cast<GLint>(gpu.samplers.size());
                glUniform1i(location, unit);
                gpu.samplers.push_back({name, location, unit});
            } else if (type == GL_FLOAT_VEC4 && std::string_view(name).substr(0, 2) != "u_") {
                // Names starting with "u_" are left out of this list, since Draw sets the ones it
                // knows from the draw call. Other vec4 uniforms are material values: they fall
                // back to the shader's default of the same name, or to zero when it has none.
                Vec4 fallback(0.0f);
                for (const auto& [key, value] : shader.Defaults())
                    if (key == name) fallback = value;
                gpu.vectors.push_back({name, location, fallback});
            }
        }
        return programs.emplace(shader.Id(), std::move(gpu)).first->second;
    }

    // The parameters go to whichever texture is bound to the active unit, so the caller must have
    // bound this one already. They have a revision of their own, so changing the filter or wrap
    // does not send the pixels again.
    void ApplySampler(const Texture& texture, TextureGpu& gpu) {
        if (gpu.samplerRevision == texture.SamplerRevision()) return;
        const GLint filter = texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = texture.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu.samplerRevision = texture.SamplerRevision();
    }

    // Binds the texture to the active unit, uploading what changed.
    TextureGpu& BindTexture(const Texture& texture, RenderStats& stats) {
        TextureGpu& gpu = textures[texture.Id()];
        if (gpu.name == 0) glGenTextures(1, &gpu.name);
        glBindTexture(GL_TEXTURE_2D, gpu.name);
        const bool resized = gpu.width != texture.Width() || gpu.height != texture.Height();
        if (texture.IsRenderTarget()) {
            if (resized) {
                // Passes no pixels because passes draw the contents. New storage is undefined
                // until something is drawn or cleared into it.
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
                gpu.width = texture.Width();
                gpu.height = texture.Height();
            }
        } else if (resized || gpu.revision != texture.Revision()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const auto& region = texture.LastApplied();
            // The region describes only the latest change, so it is enough only when the GPU copy
            // is exactly one revision behind. With the copy at 4 and the texture at 6, the change
            // made by 5 would be lost, so the whole picture is sent.
            if (!resized && gpu.revision + 1 == texture.Revision() && !region.Empty()) {
                // The pointer stays at the start of the full picture and these settings pick out
                // the rectangle. For a region from (16, 8) to (48, 24) in a picture 256 wide, GL
                // starts at pixel 8 * 256 + 16 = 2064, reads 32 pixels and steps 256 to the next
                // of 16 rows.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
                glPixelStorei(GL_UNPACK_SKIP_PIXELS, region.x0);
                glPixelStorei(GL_UNPACK_SKIP_ROWS, region.y0);
                glTexSubImage2D(GL_TEXTURE_2D, 0, region.x0, region.y0, region.x1 - region.x0,
                                region.y1 - region.y0, GL_RGBA, GL_UNSIGNED_BYTE, texture.Pixels().data());
                // Unpack settings belong to the context, so left in place they would shift the
                // source of later uploads.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
                glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, texture.Pixels().data());
            }
            gpu.width = texture.Width();
            gpu.height = texture.Height();
            gpu.revision = texture.Revision();
            ++stats.textureUploads;
        }
        ApplySampler(texture, gpu);
        return gpu;
    }

    // Returns the target's framebuffer, building or refreshing it if needed. The colour texture is
    // bound first because that gives it storage of the right size before it is attached. This
    // replaces whatever was bound to unit 0; Draw binds its samplers afresh, so it does not depend
    // on the old binding.
    TargetGpu& Target(const RenderTarget& target, RenderStats& stats) {
        TargetGpu& gpu = targets[target.Id()];
        const Texture& color = *target.ColorTexture();
        glActiveTexture(GL_TEXTURE0);
        TextureGpu& colorGpu = BindTexture(color, stats);
        if (gpu.framebuffer != 0 && gpu.revision == target.Revision() && gpu.colorName == colorGpu.name &&
            gpu.width == target.Width() && gpu.height == target.Height())
            return gpu;
        if (gpu.framebuffer == 0) glGenFramebuffers(1, &gpu.framebuffer);
        BindFramebuffer(gpu.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorGpu.name, 0);
        if (target.HasDepth()) {
            if (gpu.depth == 0) glGenRenderbuffers(1, &gpu.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.Width(), target.Height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("render target of " + std::to_string(target.Width()) + " x " +
                                     std::to_string(target.Height()) + " is incomplete");
        // Recorded only once the framebuffer is known to be complete, so a failed build is not
        // taken for a finished one.
        gpu.colorName = colorGpu.name;
        gpu.width = target.Width();
        gpu.height = target.Height();
        gpu.revision = target.Revision();
        return gpu;
    }

    // Writes count elements and leaves the buffer bound to kind, which the normals setup in
    // BindMesh relies on. A first upload of 1000 bytes allocates 1500; growing to 1400 then reuses
    // that storage, while 1600 reallocates to 2400. Capacity never shrinks.
    template <class T>
    static void Upload(GLenum kind, GLuint buffer, GLsizeiptr& capacity, const T* data, size_t count,
                       GLenum usage) {
        const auto bytes = static_cast<GLsizeiptr>(count * sizeof(T));
        glBindBuffer(kind, buffer);
        if (bytes > capacity) {
            // Grow with room to spare so a mesh that gains a few quads does not reallocate each frame.
            capacity = bytes + bytes / 2;
            glBufferData(kind, capacity, nullptr, usage);
        } else if (usage == GL_STREAM_DRAW) {
            glBufferData(kind, capacity, nullptr, usage);  // orphan: never wait for last frame's draw
        }
        if (bytes > 0) glBufferSubData(kind, 0, bytes, data);
    }

    // Leaves the mesh's vertex array bound with its buffers up to date, ready for glDrawElements.
    // The attribute layout is recorded in the vertex array when it is made, so later binds need
    // only the one call.
    MeshGpu& BindMesh(const Mesh& mesh, RenderStats& stats) {
        MeshGpu& gpu = meshes[mesh.Id()];
        if (gpu.vao == 0) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vertices);
            glGenBuffers(1, &gpu.indices);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, uv)));
            glEnableVertexAttribArray(2);
            // Normalised bytes: a stored 255 reaches the shader as 1.0.
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, color)));
            // The index buffer binding is part of the vertex array, so this must come after
            // glBindVertexArray.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        } else {
            glBindVertexArray(gpu.vao);
        }
        // The second condition covers a mesh that stopped sorting without changing its revision:
        // its index buffer still holds a camera's order and must get the mesh's own back.
        if (gpu.revision != mesh.Revision() || (gpu.sortedInBuffer && !mesh.SortsQuadsByDepth())) {
            gpu.sortedInBuffer = false;
            const GLenum usage = mesh.IsDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
            Upload(GL_ARRAY_BUFFER, gpu.vertices, gpu.vertexCapacity, mesh.Vertices().data(),
                   mesh.VertexCount(), usage);
            Upload(GL_ELEMENT_ARRAY_BUFFER, gpu.indices, gpu.indexCapacity, mesh.Indices().data(),
                   mesh.IndexCount(), usage);
            // Normals count only when there is exactly one per vertex; with fewer, the attribute
            // would read past the end of the buffer.
            const bool hasNormals = !mesh.Normals().empty() && mesh.Normals().size() == mesh.VertexCount();
            if (hasNormals) {
                if (gpu.normals == 0) glGenBuffers(1, &gpu.normals);
                Upload(GL_ARRAY_BUFFER, gpu.normals, gpu.normalCapacity, mesh.Normals().data(),
                       mesh.Normals().size(), usage);
                glEnableVertexAttribArray(3);
                // Takes its data from the buffer now bound to GL_ARRAY_BUFFER, which Upload has
                // just left as the normals buffer.
                glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
            } else {
                glDisableVertexAttribArray(3);
            }
            gpu.hasNormals = hasNormals;
            gpu.revision = mesh.Revision();
            ++stats.meshUploads;
            stats.vertexBytesUploaded += static_cast<int64_t>(mesh.VertexCount() * sizeof(Vertex));
        }
        // With the array disabled, the shader reads this constant. It belongs to the context and
        // not to the vertex array, so it is set on each bind and not just at upload.
        if (!gpu.hasNormals) glVertexAttrib3f(3, 0.0f, 0.0f, -1.0f);
        return gpu;
    }
};

// Throws before any GL object is made, so there is nothing to delete on that path.
// epoxy_gl_version gives ten times the major version plus the minor, so 30 is version 3.0.
GlesRenderDevice::GlesRenderDevice(bool offscreenScreen) : state_(std::make_unique<State>()) {
    state_->offscreenScreen = offscreenScreen;
    // Desktop GL contexts and ES contexts older than 3.0 lack what the shaders ask for.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30)
        throw std::runtime_error("an OpenGL ES 3.0 context is needed, this one is " + Description());
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &state_->white);
    glBindTexture(GL_TEXTURE_2D, state_->white);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. This texture has a single level and would be
    // incomplete without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glDisable(GL_CULL_FACE);
    // Lets a fragment at the same depth as the stored one pass, so of two coplanar draws the later
    // one shows.
    glDepthFunc(GL_LEQUAL);
}

GlesRenderDevice::~GlesRenderDevice() {
    for (auto& [id, gpu] : state_->meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
        if (gpu.normals != 0) glDeleteBuffers(1, &gpu.normals);
    }
    for (auto& [id, gpu] : state_->textures) glDeleteTextures(1, &gpu.name);
    for (auto& [id, gpu] : state_->targets) {
        glDeleteFramebuffers(1, &gpu.framebuffer);
        if (gpu.depth != 0) glDeleteRenderbuffers(1, &gpu.depth);
    }
    for (auto& [id, gpu] : state_->programs) glDeleteProgram(gpu.program);
    glDeleteTextures(1, &state_->white);
    if (state_->screenFramebuffer != 0) {
        glDeleteFramebuffers(1, &state_->screenFramebuffer);
        glDeleteRenderbuffers(1, &state_->screenColor);
        glDeleteRenderbuffers(1, &state_->screenDepth);
    }
}

std::string_view GlesRenderDevice::Name() const {
    return state_->offscreenScreen ? "gles3-offscreen" : "gles3-window";
}

std::string GlesRenderDevice::Description() const {
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + " | " + text(GL_VERSION);
}

// ResizeScreen compares against the stored size, so it must run before the assignments below. With
// a window the size is only remembered, for ReadPixels.
void GlesRenderDevice::BeginFrame(int screenWidth, int screenHeight) {
    State& s = *state_;
    if (s.offscreenScreen) s.ResizeScreen(screenWidth, screenHeight);
    s.screenWidth = screenWidth;
    s.screenHeight = screenHeight;
}

void GlesRenderDevice::BeginPass(const PassDesc& pass) {
    State& s = *state_;
    if (pass.target != nullptr) {
        s.BindFramebuffer(s.Target(*pass.target, stats_).framebuffer);
    } else {
        s.BindFramebuffer(s.offscreenScreen ? s.screenFramebuffer : 0);
    }
    const RectInt& v = pass.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    if (pass.clear == ClearMode::Nothing) return;
    // Clears touch only the viewport.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (pass.clear == ClearMode::ColorAndDepth) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // glClear leaves depth untouched while the depth mask is off, as it may be after a draw whose
    // shader does not write depth. The depth test is kept as it was, with unknown treated as off.
    s.SetDepth(s.depthTest == 1, true);
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

// The program must be in use before the uniforms are set, since glUniform calls write to the
// current program. Textures are bound per sampler and the mesh comes last, leaving its vertex
// array bound for the draw.
void GlesRenderDevice::Draw(const DrawCall& draw) {
    State& s = *state_;
    const Material& material = *draw.material;
    const Shader& shader = material.GetShader();
    ProgramGpu& program = s.Program(shader);
    if (s.currentProgram != program.program) {
        glUseProgram(program.program);
        s.currentProgram = program.program;
    }
    for (const auto& sampler : program.samplers) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler.unit));
        // The shared pointer keeps the texture alive while it is bound and uploaded. A sampler
        // with no texture reads opaque white.
        std::shared_ptr<const Texture> texture = material.GetTexture(sampler.name);
        if (texture)
            s.BindTexture(*texture, stats_);
        else
            glBindTexture(GL_TEXTURE_2D, s.white);
    }
    for (const auto& vector : program.vectors) {
        Vec4 value = material.GetVector(vector.name, vector.fallback);
        glUniform4fv(vector.location, 1, &value.x);
    }
    if (program.mvp >= 0) glUniformMatrix4fv(program.mvp, 1, GL_FALSE, &draw.modelViewProjection[0][0]);
    if (program.model >= 0) glUniformMatrix4fv(program.model, 1, GL_FALSE, &draw.model[0][0]);
    // The direction decides for all three light uniforms: a shader without it gets no colour or
    // ambient either. If only one of those two is absent, its location is -1 and GL ignores the
    // call.
    if (program.lightDir >= 0) {
        const Lighting& l = draw.lighting;
        glUniform4f(program.lightDir, l.direction.x, l.direction.y, l.direction.z, 0.0f);
        glUniform4f(program.lightColor, l.color.r, l.color.g, l.color.b, l.color.a);
        glUniform4f(program.ambient, l.ambient.r, l.ambient.g, l.ambient.b, l.ambient.a);
    }
    s.SetBlend(shader.Blend());
    s.SetDepth(shader.DepthTest(), shader.DepthWrite());

    MeshGpu& mesh = s.BindMesh(*draw.mesh, stats_);
    if (!draw.indices.empty()) {
        // Sorted for this camera: the range is rewritten in place before drawing it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(draw.indexStart * sizeof(uint32_t)),
                        static_cast<GLsizeiptr>(draw.indices.size() * sizeof(uint32_t)), draw.indices.data());
        mesh.sortedInBuffer = true;
    }
    // With an index buffer bound, the last argument is a byte offset: an indexStart of 6 becomes
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(draw.indexStart) * sizeof(uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += draw.indexCount / 3;
}

void GlesRenderDevice::EndFrame() {
    // Unbinding keeps later index buffer binds from altering the last mesh's vertex array. glFlush
    // submits the queued commands without waiting for them to finish.
    glBindVertexArray(0);
    glFlush();
}

// Goes through Target, so reading a target that was never drawn still builds its framebuffer. The
// framebuffer read from stays bound; BeginPass chooses its own again.
Image GlesRenderDevice::ReadPixels(const RenderTarget* target) {
    State& s = *state_;
    int width = s.screenWidth, height = s.screenHeight;
    if (target != nullptr) {
        s.BindFramebuffer(s.Target(*target, stats_).framebuffer);
        width = target->Width();
        height = target->Height();
    } else {
        s.BindFramebuffer(s.offscreenScreen ? s.screenFramebuffer : 0);
    }
    Image image(width, height);
    if (width <= 0 || height <= 0) return image;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

// The id may belong to a mesh, texture or target, so each map is tried, and an id this device
// never met changes nothing.
void GlesRenderDevice::Release(uint64_t resourceId) {
    State& s = *state_;
    if (auto it = s.meshes.find(resourceId); it != s.meshes.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vertices);
        glDeleteBuffers(1, &it->second.indices);
        if (it->second.normals != 0) glDeleteBuffers(1, &it->second.normals);
        s.meshes.erase(it);
    }
    if (auto it = s.textures.find(resourceId); it != s.textures.end()) {
        glDeleteTextures(1, &it->second.name);
        s.textures.erase(it);
    }
    if (auto it = s.targets.find(resourceId); it != s.targets.end()) {
        // GL falls back to framebuffer 0 when the bound one is deleted and may hand out the name
        // again. Binding 0 first keeps the cache right, so a new framebuffer with the reused name
        // is not mistaken for one already bound.
        if (s.boundFramebuffer == it->second.framebuffer) s.BindFramebuffer(0);
        glDeleteFramebuffers(1, &it->second.framebuffer);
        if (it->second.depth != 0) glDeleteRenderbuffers(1, &it->second.depth);
        s.targets.erase(it);
    }
}

}  // namespace platform
