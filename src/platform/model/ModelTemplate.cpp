/*
 * Makes templates that build a model as a tree of scene objects. Load reads a file and passes the
 * data to Make, which validates it and wraps it in a builder that calls Build on a given root.
 * Build creates the instance's materials, then the node objects, then binds both to the Model
 * component, and adds renderers last, because a skin may name any node as a joint. The ModelData
 * is shared between the trees; materials and meshes are made anew for each.
 */
#include "platform/model/ModelTemplate.h"

#include "platform/model/Animation.h"
#include "platform/model/GltfReader.h"
#include "platform/model/Model.h"
#include "platform/model/SkinnedMeshRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

// One mesh of the model as an engine mesh: the primitives back to back, one sub-mesh each.
Mesh MakeMesh(const ModelMesh& in, SkinnedMeshRenderer::Skin* skin) {
    Mesh mesh;
    std::vector<Vertex> vertices;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    for (const ModelPrimitive& p : in.primitives) {
        // Indices count from the start of their own primitive, so they are shifted by the vertices
        // already placed: after a primitive of 4 vertices, index 0 of the next becomes 4.
        const auto base = static_cast<uint32_t>(vertices.size());
        for (size_t v = 0; v < p.positions.size(); ++v) {
            vertices.push_back(
                {p.positions[v], Vec2(0.0f), p.colors.empty() ? Color32{255, 255, 255, 255} : p.colors[v]});
            // Missing normals are filled in, so the list stays one for each vertex even if only
            // some primitives have them.
            normals.push_back(p.normals.empty() ? Vec3(0.0f, 1.0f, 0.0f) : p.normals[v]);
            // Grows in step with the vertices, so entry v belongs to vertex v. A primitive without
            // joints gets zero weights.
            if (skin != nullptr) {
                skin->joints.push_back(p.joints.empty() ? std::array<uint16_t, 4>{} : p.joints[v]);
                skin->weights.push_back(p.weights.empty() ? Vec4(0.0f) : p.weights[v]);
            }
        }
        // Start and count are taken before this primitive's indices are added: primitives of 6 and
        // 3 indices give {0, 6} and {6, 3}.
        subMeshes.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(p.indices.size())});
        for (uint32_t index : p.indices) indices.push_back(base + index);
    }
    mesh.SetVertices(vertices);
    mesh.SetNormals(normals);
    mesh.SetIndices(indices);
    mesh.SetSubMeshes(subMeshes);
    return mesh;
}

// Expects validated data, as it indexes without checks. The root stands for no node; the model's
// own root nodes become its children.
void Build(SceneObject& root, const std::shared_ptr<const ModelData>& data, const std::string& source) {
    SceneManager& scene = root.Scene();
    Model& model = root.AddComponent<Model>(data, source);
    root.AddComponent<Animation>();

    const Shader& lit = Shader::Get(Shader::LIT);
    std::vector<std::shared_ptr<Material>> ownMaterials;
    // New materials for each build, in the model's order, let one instance change its side colour
    // without touching others.
    for (const ModelMaterial& m : data->materials) {
        auto material = std::make_shared<Material>(lit);
        material->SetColor(Material::COLOR, m.baseColor);
        ownMaterials.push_back(std::move(material));
    }
    // Kept out of ownMaterials, so SetSideColor cannot reach it.
    auto white = std::make_shared<Material>(lit);

    // Parents before children: a node's object is made when its parent's exists.
    const size_t n = data->nodes.size();
    std::vector<SceneObject*> objects(n, nullptr);
    // Sweeps the list until all objects exist. If node 0 has parent 1, the first sweep skips 0 and
    // makes 1, and the second makes 0. A parent loop would never end, which is why Make validates
    // beforehand.
    for (size_t made = 0; made < n;) {
        for (size_t i = 0; i < n; ++i) {
            const ModelNode& node = data->nodes[i];
            if (objects[i] != nullptr) continue;
            SceneObject* parent = node.parent < 0 ? &root : objects[static_cast<size_t>(node.parent)];
            if (parent == nullptr) continue;
            SceneObject& object = scene.CreateObject(node.name, parent);
            object.GetTransform().SetLocalPosition(node.translation);
            object.GetTransform().SetLocalRotation(node.rotation);
            object.GetTransform().SetLocalScale(node.scale);
            objects[i] = &object;
            ++made;
        }
    }
    std::vector<ObjectId> ids;
    for (SceneObject* object : objects) ids.push_back(object->Id());
    // The ids are in node order, as Model::Node expects. The material list is copied because it is
    // needed below, but both lists point to the same materials, so a later SetSideColor shows in
    // the renderers.
    model.Bind(std::move(ids), ownMaterials);

    for (size_t i = 0; i < n; ++i) {
        const ModelNode& node = data->nodes[i];
        if (node.mesh < 0) continue;
        const ModelMesh& in = data->meshes[static_cast<size_t>(node.mesh)];
        // One material for each primitive, in the order of the sub-meshes MakeMesh creates.
        std::vector<std::shared_ptr<const Material>> materials;
        for (const ModelPrimitive& p : in.primitives)
            materials.push_back(p.material < 0 ? white : ownMaterials[static_cast<size_t>(p.material)]);
        if (node.skin < 0) {
            MeshRenderer& renderer = objects[i]->AddComponent<MeshRenderer>();
            // Nodes that share a model mesh still get separate engine meshes.
            renderer.SetMesh(std::make_shared<Mesh>(MakeMesh(in, nullptr)));
            renderer.SetMaterials(std::move(materials));
            continue;
        }
        const ModelSkin& skin = data->skins[static_cast<size_t>(node.skin)];
        SkinnedMeshRenderer::Skin bound;
        // Bones keep the order of skin.joints, so joint number j of a vertex picks both bones[j]
        // and inverseBind[j].
        for (int joint : skin.joints) bound.bones.push_back(objects[static_cast<size_t>(joint)]->Id());
        bound.inverseBind = skin.inverseBind;
        // Also fills the joints and weights of `bound`, so it must run before `bound` is moved
        // into SetSkin.
        const Mesh rest = MakeMesh(in, &bound);
        SkinnedMeshRenderer& renderer = objects[i]->AddComponent<SkinnedMeshRenderer>();
        renderer.SetMaterials(std::move(materials));
        // Rest positions are in the model's space; a skinned node's own pose does not move them.
        renderer.SetSkin(rest, std::move(bound));
    }
}

}  // namespace

std::shared_ptr<const ObjectTemplate> ModelTemplate::Make(std::shared_ptr<const ModelData> data,
                                                          std::string source, std::string rootName) {
    // Faults surface here, when the template is made, rather than while a tree is half built.
    data->Validate(source);
    // Both the template and the builder need the name. Arguments are evaluated in no fixed order,
    // so the lambda takes this copy rather than a string that may already be moved from.
    std::string copy = source;
    return ObjectTemplate::FromBuilder(
        std::move(source), std::move(rootName),
        [data = std::move(data), copy](SceneObject& root) { Build(root, data, copy); });
}

std::shared_ptr<const ObjectTemplate> ModelTemplate::Load(const std::filesystem::path& file,
                                                          std::string source, std::string rootName) {
    // Reading errors name the file's path, while errors from the validation in Make name `source`.
    auto data = std::make_shared<const ModelData>(GltfReader::ReadFile(file));
    return Make(std::move(data), std::move(source), std::move(rootName));
}

}  // namespace platform
