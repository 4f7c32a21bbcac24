/*
 * Turns the widget tree below one object into a single mesh, drawn by an orthographic camera whose
 * view is measured in UI units. Update passes input to the event system; LateUpdate then fits the
 * camera to the screen and rebuilds the mesh. The rebuild walks the tree, applying anchors and
 * gathering inherited alpha, sorts the widgets by depth and joins neighbouring runs of one
 * material into submeshes. Hit order can be read through CollectWidgets, which shares the walk and
 * the sort but moves nothing.
 */
#include "platform/ui/UIRoot.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIComponents.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UIWidget.h"

namespace platform {
namespace {

// UI units in front of and behind the camera that are still drawn.
constexpr float CLIP_DISTANCE = 1000.0f;

}  // namespace

UIRoot& UIRoot::Create(SceneManager& scene, std::string name) {
    RegisterUIComponents();
    UIRoot* made = nullptr;
    scene.Build([&] {
        SceneObject& root = scene.CreateObject(std::move(name));
        root.SetLayer(DEFAULT_LAYER);
        SceneObject& cameraObject = scene.CreateObject("UICamera", &root);
        cameraObject.SetLayer(DEFAULT_LAYER);
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetClear(ClearMode::DepthOnly);
        camera.SetDepth(DEFAULT_CAMERA_DEPTH);
        // Added after the camera, so that OnCreate finds that camera among the children instead of
        // making a second one.
        made = &root.AddComponent<UIRoot>();
    });
    return *made;
}

// The search starts at the object itself and the nearest root wins, which matters where roots are
// nested.
UIRoot* UIRoot::Of(const SceneObject& object) {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent())
        if (UIRoot* root = at->GetComponent<UIRoot>()) return root;
    return nullptr;
}

void UIRoot::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key != "layer") throw std::runtime_error("unknown field \"" + key + "\"");
        layer_ = uifields::Integer(key, value);
        // The layer becomes a bit of the 32-bit culling mask (1u << layer_), so a value outside
        // 0..31 would make that shift undefined.
        if (layer_ < 0 || layer_ > 31) uifields::Fail(key, "a layer 0..31");
    }
}

void UIRoot::OnCreate() {
    Camera* camera = Object().GetComponentInChildren<Camera>(true);
    if (camera == nullptr) {
        SceneObject& made = Scene().CreateObject("UICamera", &Object());
        camera = &made.AddComponent<Camera>();
        camera->SetClear(ClearMode::DepthOnly);
        camera->SetDepth(DEFAULT_CAMERA_DEPTH);
    }
    cameraObject_ = camera->Object().Id();

    // The mesh gets an object of its own on the root's layer, the one layer the camera's mask lets
    // through.
    SceneObject& meshObject = Scene().CreateObject("UIMesh", &Object());
    meshObject.SetLayer(layer_);
    mesh_ = std::make_shared<Mesh>();
    mesh_->MarkDynamic();
    meshObject.AddComponent<MeshRenderer>().SetMesh(mesh_);
    meshObject_ = meshObject.Id();
    UpdateCamera();
    if (Engine::Exists()) Input::Instance().AttachTo(Engine::Instance());
}

void UIRoot::OnEnable() {
    UIEventSystem::Instance().AddRoot(*this);
}

void UIRoot::OnDisable() {
    UIEventSystem::Instance().RemoveRoot(*this);
}

Camera* UIRoot::UICamera() const {
    SceneObject* object = cameraObject_ != 0 ? Scene().Find(cameraObject_) : nullptr;
    return object != nullptr ? object->GetComponent<Camera>() : nullptr;
}

// Taking the smaller ratio keeps the whole reference area on screen, and the other axis shows
// extra units. A screen twice the reference width and three times its height gives 2 pixels per
// unit, so 1.5 times the reference height is visible.
float UIRoot::PixelsPerUnit() const {
    return std::min(static_cast<float>(Screen::Width()) / REFERENCE_WIDTH,
                    static_cast<float>(Screen::Height()) / REFERENCE_HEIGHT);
}

Vec2 UIRoot::VisibleSize() const {
    const float scale = PixelsPerUnit();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

Rect UIRoot::VisibleRect() const {
    const Vec2 size = VisibleSize();
    // The origin is the middle of the screen, so the rect runs from minus half to plus half on
    // both axes.
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

Vec3 UIRoot::ScreenToWorld(const Vec2& screen) const {
    Camera* camera = UICamera();
    if (camera == nullptr) return Vec3(screen, 0.0f);
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

Vec2 UIRoot::WorldToScreen(const Vec3& world) const {
    Camera* camera = UICamera();
    if (camera == nullptr) return Vec2(world);
    return Vec2(camera->WorldToScreenPoint(world));
}

void UIRoot::UpdateCamera() {
    Camera* camera = UICamera();
    if (camera == nullptr) return;
    camera->SetOrthographic(true);
    // The orthographic size is half the visible height, which makes one world unit one UI unit
    // when the root is unscaled.
    camera->SetOrthographicSize(VisibleSize().y / 2);
    // A negative near plane also draws widgets that lie behind the camera's own position.
    camera->SetNearClip(-CLIP_DISTANCE);
    camera->SetFarClip(CLIP_DISTANCE);
    camera->SetCullingMask(1u << layer_);
}

// Walks parents before children. An inactive or destroyed object ends the walk for its whole
// subtree.
void UIRoot::Collect(SceneObject& object, float alpha, bool applyAnchors, std::vector<Entry>& out) const {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // The anchor runs before the descent, so children are placed against a parent that already
    // stands where it belongs.
    if (applyAnchors)
        if (UIAnchor* anchor = object.GetComponent<UIAnchor>();
            anchor != nullptr && anchor->IsActiveAndEnabled())
            anchor->Apply(const_cast<UIRoot&>(*this));
    float childAlpha = alpha;
    object.ForEachComponent<UIWidget>([&](UIWidget* widget) {
        if (!widget->IsActiveAndEnabled()) return;
        // The entry carries only the alpha from above, without the widget's own. Under a parent of
        // 0.5, a widget of 0.5 is entered with 0.5 and its children with 0.25.
        out.push_back({widget, alpha, static_cast<uint32_t>(out.size())});
        childAlpha = alpha * widget->Alpha();
    });
    for (SceneObject* child : object.Children()) {
        if (child->GetComponent<UIRoot>() != nullptr) continue;  // a root of its own draws itself
        Collect(*child, childAlpha, applyAnchors, out);
    }
}

void UIRoot::Order(std::vector<Entry>& entries) const {
    // The walk's position breaks ties, as a stable sort would, without its temporary buffer.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int depthA = a.widget->Depth(), depthB = b.widget->Depth();
        return depthA != depthB ? depthA < depthB : a.walked < b.walked;
    });
}

// Appends in drawing order, back to front, without clearing `out`. The walk starts at the
// children, so a widget on the root object itself is not included.
void UIRoot::CollectWidgets(std::vector<UIWidget*>& out) const {
    std::vector<Entry> entries;
    for (SceneObject* child : Object().Children()) Collect(*child, 1.0f, false, entries);
    Order(entries);
    for (const Entry& entry : entries) out.push_back(entry.widget);
}

void UIRoot::Update() {
    UIEventSystem::Instance().ProcessFrame();
}

// The camera comes first, so a changed screen size has reached it before the anchors run in
// BuildMesh.
void UIRoot::LateUpdate() {
    UpdateCamera();
    BuildMesh();
}

// One material per texture gives equal pointers for equal textures, which is what BuildMesh
// compares to join runs. The cache key is a raw address; the entry also holds the texture, so that
// address cannot pass to another texture while the entry lives.
std::shared_ptr<const Material> UIRoot::MaterialFor(const std::shared_ptr<const Texture>& texture) {
    CachedMaterial& cached = materials_[texture.get()];
    if (!cached.material) {
        cached.texture = texture;
        cached.material = std::make_shared<Material>(Shader::UI);
        cached.material->SetMainTexture(texture);
    }
    cached.used = true;
    return cached.material;
}

void UIRoot::BuildMesh() {
    SceneObject* meshObject = Scene().Find(meshObject_);
    if (meshObject == nullptr) return;
    MeshRenderer* renderer = meshObject->GetComponent<MeshRenderer>();
    if (renderer == nullptr) return;

    entries_.clear();
    for (SceneObject* child : Object().Children()) Collect(*child, 1.0f, true, entries_);
    Order(entries_);

    const float scale = PixelsPerUnit();
    size_t quads = 0;
    // Counting first lets the vertex buffer be sized once. The second pass asks for the geometry
    // at the same scale and must meet the same quad counts, since it writes into that fixed span
    // without a check.
    for (const Entry& entry : entries_) quads += entry.widget->Geometry(scale).QuadCount();

    for (auto& [texture, cached] : materials_) cached.used = false;
    mesh_->Clear();
    std::vector<std::shared_ptr<const Material>>& materials = frameMaterials_;
    std::vector<SubMesh>& subMeshes = frameSubMeshes_;
    materials.clear();
    subMeshes.clear();
    if (quads > 0) {
        std::span<Vertex> vertices = mesh_->ResizeVertices(quads * 4);
        const Mat4 toMesh = meshObject->GetTransform().WorldToLocal();
        size_t written = 0;
        for (const Entry& entry : entries_) {
            const UIGeometry& geometry = entry.widget->Geometry(scale);
            if (geometry.Empty()) continue;
            // Vertices go from the widget's space through the world into the mesh object's space,
            // because one mesh holds widgets with different transforms.
            const Mat4 toMeshFromWidget = toMesh * entry.widget->GetTransform().LocalToWorld();
            const auto& source = geometry.Vertices();
            for (const UIGeometry::Run& run : geometry.Runs()) {
                std::shared_ptr<const Material> material =
                    run.material ? run.material : MaterialFor(run.texture);
                // Each quad has 4 vertices and 6 indices: after 8 written vertices, the next run
                // starts at index 12.
                const uint32_t firstIndex = static_cast<uint32_t>(written / 4 * 6);
                // Only a run directly after one of the same material is joined. Joining across
                // another material would save a batch but change what covers what.
                if (!materials.empty() && materials.back() == material &&
                    subMeshes.back().indexStart + subMeshes.back().indexCount == firstIndex) {
                    subMeshes.back().indexCount += run.quadCount * 6;
                } else {
                    materials.push_back(material);
                    subMeshes.push_back({firstIndex, run.quadCount * 6});
                }
                for (uint32_t v = run.firstQuad * 4; v < (run.firstQuad + run.quadCount) * 4; ++v) {
                    Vertex out = source[v];
                    out.position = Vec3(toMeshFromWidget * Vec4(source[v].position, 1.0f));
                    // Adding 0.5 rounds to the nearest step, as the cast alone would cut off: 255
                    // at an inherited alpha of 0.5 becomes 128, not 127.
                    out.color.a = static_cast<uint8_t>(std::clamp(
                        static_cast<float>(out.color.a) * entry.inheritedAlpha + 0.5f, 0.0f, 255.0f));
                    vertices[written++] = out;
                }
            }
        }
        mesh_->SetQuadIndices(quads);
        mesh_->SetSubMeshes(subMeshes);
        mesh_->MarkChanged();
    }
    // Runs for an empty frame too, so the renderer then drops its old materials.
    if (renderer->Materials() != materials) renderer->SetMaterials(materials);
    batches_ = subMeshes.size();
    // Entries no run asked for in this frame are dropped, which also releases their hold on the
    // texture. If the texture returns later, it gets a new material.
    for (auto it = materials_.begin(); it != materials_.end();)
        it = it->second.used ? std::next(it) : materials_.erase(it);
    // Comes last because filling label geometry above can add glyphs to the atlas.
    GlyphAtlas::Instance().Apply();
}

}  // namespace platform
