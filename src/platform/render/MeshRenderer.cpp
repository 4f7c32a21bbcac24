/*
 * Keeps the mesh, materials and sorting values that the renderer reads, and fills them from a
 * template. Configure works in two stages: one pass over the fields rejects unknown keys and sets
 * the material and sorting order, then the fields that depend on others are applied. Texture and
 * tint go through OwnMaterial, which swaps the shared material for a private copy before changing
 * it. Enabling takes a new sequence number and joins the scene's list.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

// The number grows with each enable, so a renderer switched off and on again moves behind the
// others when draws tie.
uint64_t NextEnableSequence() {
    static uint64_t next = 1;
    return next++;
}

std::shared_ptr<Mesh> MakeQuad(float width, float height, Color32 color) {
    auto mesh = std::make_shared<Mesh>();
    // Half extents centre the quad on the origin: a size of 2 by 1 spans x from -1 to 1 and y from
    // -0.5 to 0.5. The corners follow the order AddQuad expects.
    const float hw = width * 0.5f, hh = height * 0.5f;
    mesh->AddQuad({{-hw, -hh, 0.0f}, {0.0f, 0.0f}, color}, {{hw, hh, 0.0f}, {1.0f, 1.0f}, color},
                  {{hw, -hh, 0.0f}, {1.0f, 0.0f}, color}, {{-hw, hh, 0.0f}, {0.0f, 1.0f}, color});
    return mesh;
}

}  // namespace

void MeshRenderer::SetMaterial(std::shared_ptr<const Material> material) {
    materials_.clear();
    // Null leaves the list empty, so MaterialFor returns nullptr and nothing is drawn.
    if (material) materials_.push_back(std::move(material));
}

const Material* MeshRenderer::MaterialFor(size_t subMesh) const {
    // A single material serves any index, even one past the list; with two or more, each index
    // needs its own entry.
    if (materials_.size() == 1) return materials_[0].get();
    return subMesh < materials_.size() ? materials_[subMesh].get() : nullptr;
}

std::shared_ptr<Material> MeshRenderer::OwnMaterial() {
    if (materials_.size() != 1)
        throw std::logic_error("a renderer needs exactly one material to own a copy of it, not " +
                               std::to_string(materials_.size()));
    // Comparing pointers detects that the slot has been given another material since the last
    // copy. While it still holds the copy, repeated calls return the same object and earlier
    // changes are kept.
    if (!ownMaterial_ || materials_[0].get() != ownMaterial_.get()) {
        // The copy has its own id and address, so its draws no longer merge with those of the
        // material it came from.
        ownMaterial_ = std::make_shared<Material>(*materials_[0]);
        materials_[0] = ownMaterial_;
    }
    return ownMaterial_;
}

void MeshRenderer::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "material") {
            if (!value.is_string()) throw std::runtime_error("\"material\" must be a resource path");
            auto material = Resources::Instance().LoadMaterial(value.get<std::string>());
            if (!material) throw std::runtime_error("no material at '" + value.get<std::string>() + "'");
            SetMaterial(material);
        } else if (key == "mesh") {
            if (value != "Quad") throw std::runtime_error("\"mesh\" must be \"Quad\"");
        } else if (key == "sortingOrder") {
            if (!value.is_number_integer()) throw std::runtime_error("\"sortingOrder\" must be an integer");
            sortingOrder_ = value.get<int>();
        } else if (key != "size" && key != "color" && key != "texture" && key != "tint") {
            throw std::runtime_error("unknown field \"" + key + "\"");
        }
    }
    // Handled after the loop so that the material is in place whatever the order of the fields.
    if (auto it = fields.find("texture"); it != fields.end()) {
        if (!it->is_string()) throw std::runtime_error("\"texture\" must be a resource path");
        if (materials_.empty()) throw std::runtime_error("\"texture\" needs a \"material\"");
        auto texture = Resources::Instance().LoadTexture(it->get<std::string>());
        if (!texture) throw std::runtime_error("no texture at '" + it->get<std::string>() + "'");
        OwnMaterial()->SetMainTexture(std::move(texture));
    }
    // If a texture was given too, this finds the copy already made and adds the tint to it.
    if (auto it = fields.find("tint"); it != fields.end()) {
        if (!it->is_array() || it->size() != 4 ||
            !std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) { return v.is_number(); }))
            throw std::runtime_error("\"tint\" must be [r, g, b, a]");
        if (materials_.empty()) throw std::runtime_error("\"tint\" needs a \"material\"");
        OwnMaterial()->SetColor(Material::COLOR, {(*it)[0].get<float>(), (*it)[1].get<float>(),
                                                  (*it)[2].get<float>(), (*it)[3].get<float>()});
    }
    // Size and colour only shape the generated quad, so they are read here, with defaults of 1 by
    // 1 and white.
    if (fields.contains("mesh")) {
        float width = 1.0f, height = 1.0f;
        if (auto it = fields.find("size"); it != fields.end()) {
            if (!it->is_array() || it->size() != 2)
                throw std::runtime_error("\"size\" must be [width, height]");
            width = (*it)[0].get<float>();
            height = (*it)[1].get<float>();
        }
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
        if (auto it = fields.find("color"); it != fields.end()) {
            if (!it->is_array() || it->size() != 4)
                throw std::runtime_error("\"color\" must be [r, g, b, a]");
            color = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                     (*it)[3].get<float>()};
        }
        // Each configured renderer gets its own mesh, with the colour baked into the vertices and
        // separate from the material's tint.
        mesh_ = MakeQuad(width, height, Color32::FromColor(color));
    }
}

void MeshRenderer::OnEnable() {
    enableSequence_ = NextEnableSequence();
    Scene().Listed<MeshRenderer>().push_back(this);
}

void MeshRenderer::OnDisable() {
    Scene().Unlist<MeshRenderer>(this);
}

}  // namespace platform
