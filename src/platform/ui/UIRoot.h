#pragma once
// The top of a widget tree: owns its orthographic UI camera (the first camera among its
// descendants, made when there is none) and the one dynamic mesh all its widgets are drawn in.
// Each frame it hands out input (Update), then places anchored objects and rebuilds the mesh
// (LateUpdate): widgets in depth order, then tree order, neighbouring draws with one texture
// merged into one batch. The screen shows at least 1280 x 720 UI units (fitted inside), so
// widgets scale with the screen; UI units are centred on the camera, y up.
// Widgets belong to the nearest UIRoot above them. The root keeps unit scale; create it with
// Create() or from a template holding a "UIRoot" component.
//
// Template fields: "layer": n (the layer its camera sees and its mesh lies on, default 5).
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Texture;
class UIWidget;

class UIRoot : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1280.0f;
    static constexpr float REFERENCE_HEIGHT = 720.0f;
    static constexpr int DEFAULT_LAYER = 5;
    static constexpr int DEFAULT_CAMERA_DEPTH = 10;

    // A root object with a UIRoot and a camera child named "UICamera", on the UI layer.
    static UIRoot& Create(SceneManager& scene, std::string name = "UIRoot");
    // The root above an object (or on it), nullptr for none.
    static UIRoot* Of(const SceneObject& object);

    Camera* UICamera() const;
    int UILayer() const { return layer_; }

    // Screen pixels per UI unit, and the screen in UI units.
    float PixelsPerUnit() const;
    Vec2 VisibleSize() const;
    // The screen's rectangle in the camera's local space (UI units).
    Rect VisibleRect() const;
    // A screen point (pixels from the bottom-left) on the camera's plane, in world space.
    Vec3 ScreenToWorld(const Vec2& screen) const;
    Vec2 WorldToScreen(const Vec3& world) const;

    // This root's active widgets in draw order (the last is drawn on top).
    void CollectWidgets(std::vector<UIWidget*>& out) const;

    // Draw batches (mesh sub-meshes) in the last built mesh.
    size_t BatchCount() const { return batches_; }
    const std::shared_ptr<Mesh>& FrameMesh() const { return mesh_; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct Entry {
        UIWidget* widget;
        float inheritedAlpha;
        // Position in the walk: widgets of equal depth keep it.
        uint32_t walked;
    };
    struct CachedMaterial {
        std::shared_ptr<const Texture> texture;
        std::shared_ptr<Material> material;
        bool used = false;
    };
    void Collect(SceneObject& object, float alpha, bool applyAnchors, std::vector<Entry>& out) const;
    void Order(std::vector<Entry>& entries) const;
    void UpdateCamera();
    void BuildMesh();
    std::shared_ptr<const Material> MaterialFor(const std::shared_ptr<const Texture>& texture);

    int layer_ = DEFAULT_LAYER;
    ObjectId cameraObject_ = 0;
    ObjectId meshObject_ = 0;
    std::shared_ptr<Mesh> mesh_;
    std::map<const Texture*, CachedMaterial> materials_;
    // Reused every frame, so that an unchanged screen allocates nothing.
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<const Material>> frameMaterials_;
    std::vector<SubMesh> frameSubMeshes_;
    size_t batches_ = 0;
};

}  // namespace platform
