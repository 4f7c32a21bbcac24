/*
 * Loads the effect table, sprite sheet and formation templates, then lends pooled particles to
 * three draw layers and turns them into quads each frame. A creation call looks up the record and
 * its clip frames, borrows an idle particle, resets it and adds it to a layer. Redraw advances
 * each particle in that layer, writes its quad and puts it back in the pool once it has ended. The
 * table has to be loaded before the sheet, because the sheet is checked against the clips the
 * table uses. Between battles, particles go back to the pool and mesh objects are destroyed, while
 * the loaded resources stay.
 */
#include "presentation/WarParticleManager.h"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "battle/WarUtils.h"
#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/Log.h"
#include "platform/Profile.h"
#include "platform/Resources.h"
#include "platform/render/Color32.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/WarParticleSheet.h"

namespace presentation {

namespace {

const core::MFList<platform::Rect>& NoFrames() {
    // Static storage lets GetClipFrames return a reference on a miss; a local list would be gone
    // by the time the caller read it.
    static const core::MFList<platform::Rect> empty;
    return empty;
}

}  // namespace

WarParticleManager& WarParticleManager::Instance() {
    static WarParticleManager instance;
    return instance;
}

// A particle takes one quad of four vertices, so the vertex limit divided by 4 is the number of
// particles one mesh can hold.
WarParticleManager::ParticleLayer::ParticleLayer(QuadMeshBatch::MeshFactory factory)
    : batch(battle::WarUtils::MAX_VERT_COUNT_FOR_MESH / 4, std::move(factory)) {}

WarParticleManager::WarParticleManager()
    : maxParticleCountPerMesh(battle::WarUtils::MAX_VERT_COUNT_FOR_MESH / 4) {
    layers_.reserve(LAYER_COUNT);
    for (int32_t i = 0; i < LAYER_COUNT; ++i)
        layers_.emplace_back([this, i] {
            // The layer is found by index when the factory runs, since the element does not exist
            // yet when the lambda is created. The mesh object goes into meshObjs first, so it has
            // an owner before its mesh is handed to the batch.
            auto& layer = layers_[static_cast<size_t>(i)];
            layer.meshObjs.push_back(std::make_unique<ParticleMeshObj>(particleMat));
            return layer.meshObjs.back()->PMesh();
        });
}

WarParticleManager::~WarParticleManager() = default;

// LoadParticleSheet compares the sheet with whatever table is present. With the order reversed at
// launch, it would check an empty table and let a missing clip through until an effect asked for
// it.
void WarParticleManager::LoadDatas() {
    LoadParticleDatas();
    LoadParticleSheet();
    LoadFormParticleTemplates();
}

void WarParticleManager::LoadParticleDatas() {
    LoadParticleDatas(data::LoadDataFileBytes(WAR_PARTICLES_DATA_PATH), WAR_PARTICLES_DATA_PATH);
}

void WarParticleManager::LoadParticleDatas(std::span<const uint8_t> bytes, const std::string& source) {
    particleTable.Load(bytes, source);
}

bool WarParticleManager::LoadParticleSheet() {
    auto bytes = platform::Resources::Instance().LoadBytes(SMALL_WAR_PARTICLES_TEX_DATA_PATH);
    if (!bytes) {
        platform::Log(platform::LogCategory::Load,
                      "{}: no particle sheet in {}; battle effects are not drawn",
                      SMALL_WAR_PARTICLES_TEX_DATA_PATH,
                      platform::Resources::Instance().BytesFile(SMALL_WAR_PARTICLES_TEX_DATA_PATH).string());
        return false;
    }
    LoadParticleSheet(*bytes, SMALL_WAR_PARTICLES_TEX_DATA_PATH);
    return true;
}

void WarParticleManager::LoadParticleSheet(std::span<const uint8_t> bytes, const std::string& source) {
    // The sheet's pixels are a view into `bytes`, so they must be copied into the texture before
    // this call returns.
    const WarParticleSheet sheet = WarParticleSheet::Read(bytes, source);
    std::map<ParticleAnimType, core::MFList<platform::Rect>> frames;
    // Frames are appended in file order, so a clip's animation order is its order in the file even
    // when clips interleave: entries A, B, A give A two frames, the first and the third entry.
    for (const auto& entry : sheet.entries) frames[entry.animType].Add(entry.rect);
    for (const auto& [type, record] : particleTable.ByKey())
        if (frames.find(record->MAnimType) == frames.end())
            throw core::DataError(fmt::format("{}: no frames for clip {}, which effect {} shows", source,
                                              data::EnumLabel(record->MAnimType), data::EnumLabel(type)));

    auto shared = platform::Resources::Instance().LoadMaterial(SMALL_WAR_PARTICLES_MAT_PATH);
    if (!shared)
        throw core::DataError(fmt::format("{}: material template not found", SMALL_WAR_PARTICLES_MAT_PATH));
    auto texture = std::make_shared<platform::Texture>(sheet.width, sheet.height, "WarParticleSheet");
    texture->SetPixels(sheet.pixels);
    texture->Apply();
    // The texture is set on a copy of the material, which leaves the shared template from the
    // resource loader unchanged.
    auto material = std::make_shared<platform::Material>(*shared);
    material->SetMainTexture(texture);

    // The members are replaced only after the parsing, clip check, material lookup and texture
    // setup have succeeded, so a failure in those steps leaves the old sheet in use. Setting
    // particleMat is also what makes HasSheet true.
    sheetTexture = std::move(texture);
    particleMat = std::move(material);
    warParticleTexUVDict = std::move(frames);
    platform::Log(platform::LogCategory::Load, "Loaded - Particle Sheet {} x {} ({} frames)", sheet.width,
                  sheet.height, sheet.entries.size());
}

void WarParticleManager::LoadFormParticleTemplates() {
    for (int32_t i = 0; i < FORM_PARTICLE_COUNT; ++i) {
        const std::string path = fmt::format("{0}{1}", FORM_PARTICLES_PATH, i);
        // A missing template leaves a null slot, which ShowFormParticle tests before it
        // instantiates. Paths end in the index, from F_0 to F_7.
        formParticlePrefs[static_cast<size_t>(i)] = platform::Resources::Instance().LoadTemplate(path);
        if (!formParticlePrefs[static_cast<size_t>(i)])
            platform::Log(platform::LogCategory::Load, "{}: no formation effect template; it is not shown",
                          path);
    }
}

const WarParticleData& WarParticleManager::GetParticleData(data::WarParticleType particleType) const {
    const WarParticleData* record = particleTable.Find(particleType);
    if (record == nullptr)
        throw std::out_of_range(fmt::format("{}: no effect record for {}", WAR_PARTICLES_DATA_PATH,
                                            data::EnumLabel(particleType)));
    return *record;
}

const core::MFList<platform::Rect>& WarParticleManager::GetClipFrames(ParticleAnimType animType) const {
    auto it = warParticleTexUVDict.find(animType);
    return it == warParticleTexUVDict.end() ? NoFrames() : it->second;
}

// --- per battle ---

void WarParticleManager::ReturnAll() {
    for (auto& layer : layers_) {
        for (WarParticle* particle : layer.particles) {
            // The particle is stopped before it enters the pool, so an idle particle does not
            // carry on its former effect.
            particle->Stop();
            warParticlesInstanceList.Add(particle);
        }
        // Emptying the list keeps each particle in one place. A pointer left here as well as in
        // the pool could be lent out again while this layer still drew it.
        layer.particles.Clear();
    }
}

void WarParticleManager::DestroyMeshObjects() {
    for (auto& layer : layers_) {
        // The batch drops its meshes before the mesh objects they came from are destroyed; the
        // other order would leave it holding meshes whose owners are gone.
        layer.batch.DropMeshes();
        layer.meshObjs.clear();
    }
}

void WarParticleManager::Reset() {
    ReturnAll();
    DestroyMeshObjects();
}

void WarParticleManager::ApplyWarDatas(bool localPlayerIsPlayerSide) {
    ReturnAll();
    DestroyMeshObjects();
    // Mesh objects are built with the sheet's material, so without a sheet none are made here.
    if (HasSheet())
        for (auto& layer : layers_) layer.batch.EnsureMeshes(1);
    standParticleRot = localPlayerIsPlayerSide ? platform::Quat(1.0f, 0.0f, 0.0f, 0.0f)
                                               : battle::WarUtils::GetQuaternionByEulerAngles(-180.0f);
    // Live particles have already been returned, so they count towards the 800. A first battle
    // with an empty pool makes 800, a pool of 790 gains 10, and a pool of 820 stays as it is.
    if (warParticlesInstanceList.size < FIRST_ALLOCATE_PARTICLE_INSTANCES_COUNT)
        Grow(FIRST_ALLOCATE_PARTICLE_INSTANCES_COUNT - warParticlesInstanceList.size);
}

void WarParticleManager::Clear() {
    ReturnAll();
    DestroyMeshObjects();
}

void WarParticleManager::Grow(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // Each particle has its own allocation, so growing instances_ moves the owning pointers
        // but not the particles. The raw pointers in the pool, the layers and callers' hands stay
        // valid.
        instances_.push_back(std::make_unique<WarParticle>());
        warParticlesInstanceList.Add(instances_.back().get());
    }
}

WarParticle* WarParticleManager::Borrow() {
    // An empty pool grows by 20 before the pop, so one particle is lent and 19 stay idle.
    if (warParticlesInstanceList.size == 0) Grow(ALLOCATE_PARTICLE_INSTANCES_COUNT_PER_TIMES);
    return warParticlesInstanceList.Pop();
}

WarParticle* WarParticleManager::Create(Layer layer, const platform::Vec3& startWorldPos,
                                        const std::optional<platform::Vec3>& endWorldPos, float live,
                                        data::WarParticleType particleType, float scaleX, float scaleY,
                                        const platform::Quat& rotation, const platform::Color& color) {
    // The record is looked up before the sheet is tested, so an unknown kind throws even when
    // effects are not being drawn.
    const WarParticleData& record = GetParticleData(particleType);
    if (!HasSheet()) return nullptr;
    const auto& frames = GetClipFrames(record.MAnimType);
    // The sheet was checked against the table loaded at that time. A table loaded later may name a
    // clip the sheet lacks, and that shows up here.
    if (frames.size == 0)
        throw std::out_of_range(fmt::format("{}: no frames for clip {}", SMALL_WAR_PARTICLES_TEX_DATA_PATH,
                                            data::EnumLabel(record.MAnimType)));
    // Borrowing waits until the lookups and checks have passed, so an early return or a throw from
    // them cannot take a particle out of the pool for good.
    WarParticle* particle = Borrow();
    // Without an end position the start is used for both ends, which gives a path of zero length.
    particle->Reset(record, frames, startWorldPos, endWorldPos.value_or(startWorldPos), scaleX, scaleY,
                    rotation, live, color);
    layers_[Index(layer)].particles.Add(particle);
    return particle;
}

WarParticle* WarParticleManager::CreateFloorParticle(const platform::Vec3& startWorldPos,
                                                     const std::optional<platform::Vec3>& endWorldPos,
                                                     float live, data::WarParticleType particleType,
                                                     float scaleX, float scaleY,
                                                     const platform::Quat& rotation,
                                                     const platform::Color& color) {
    return Create(Layer::FLOOR, startWorldPos, endWorldPos, live, particleType, scaleX, scaleY, rotation,
                  color);
}

WarParticle* WarParticleManager::CreateMidParticle(const platform::Vec3& startWorldPos,
                                                   const std::optional<platform::Vec3>& endWorldPos,
                                                   float live, data::WarParticleType particleType,
                                                   float scaleX, float scaleY, const platform::Quat& rotation,
                                                   const platform::Color& color) {
    return Create(Layer::MID, startWorldPos, endWorldPos, live, particleType, scaleX, scaleY, rotation,
                  color);
}

WarParticle* WarParticleManager::CreateCeilingParticle(const platform::Vec3& startWorldPos,
                                                       const std::optional<platform::Vec3>& endWorldPos,
                                                       float live, data::WarParticleType particleType,
                                                       float scaleX, float scaleY,
                                                       const platform::Quat& rotation,
                                                       const platform::Color& color) {
    return Create(Layer::CEILING, startWorldPos, endWorldPos, live, particleType, scaleX, scaleY, rotation,
                  color);
}

void WarParticleManager::ShowFormParticle(int32_t formIndex, const platform::Vec3& pos) {
    // The range check must come before the cast to size_t, where -1 would turn into a huge index.
    if (formIndex < 0 || formIndex >= FORM_PARTICLE_COUNT)
        throw std::out_of_range(
            fmt::format("formation effect {} is outside 0..{}", formIndex, FORM_PARTICLE_COUNT - 1));
    const auto& prefab = formParticlePrefs[static_cast<size_t>(formIndex)];
    if (!prefab || !platform::Engine::Exists()) return;
    platform::Engine::Instance().Scene().Instantiate(*prefab, nullptr, pos, standParticleRot);
}

void WarParticleManager::UpdateParticles_PerFrame() {
    PROFILE_SCOPE("Frame.Effects");
    for (auto& layer : layers_) Redraw(layer);
}

void WarParticleManager::Redraw(ParticleLayer& layer) {
    const int32_t count = layer.particles.size;
    // The batch is told the count before anything is removed. A particle that ends during this
    // pass still fills its quad, so exactly `count` quads are requested.
    layer.batch.Begin(count);
    // Going backwards keeps removal from skipping a particle. If index 1 of 3 ends, index 2 is
    // already done and index 0 is untouched.
    for (int32_t i = count - 1; i >= 0; --i) {
        WarParticle* particle = layer.particles.buffer[static_cast<size_t>(i)];
        particle->Update_PerFrame();

        const platform::Rect& uv = particle->CurrentFrame();
        const float w = particle->ScaleX, h = particle->ScaleY, f = particle->HeightFactor;
        const glm::mat3 r = glm::mat3_cast(particle->Rot);
        const platform::Vec3& p = particle->WorldPos;
        const platform::Color32 color = platform::Color32::FromColor(particle->MColor);
        // HeightFactor cuts the quad from the top while the bottom edge stays put, and the texture
        // is cut by the same share so the picture is not squashed. With h = 2 and f = 0.5, top is
        // -1 + 1 = 0; a frame with y 0.25 and height 0.5 then ends at v = 0.5.
        const float top = -h / 2.0f + h * f;
        const float vTop = uv.y + f * uv.height;
        platform::Vertex* quad = layer.batch.NextQuad();
        // Corners are laid out around the particle's centre, rotated, and only then moved to the
        // world position; adding the position first would swing the particle around the world
        // origin. The order is lower left, upper right, lower right, upper left, and positions and
        // texture coordinates must keep to it together.
        quad[0] = {r * platform::Vec3(-w / 2.0f, -h / 2.0f, 0.0f) + p, {uv.x, uv.y}, color};
        quad[1] = {r * platform::Vec3(w / 2.0f, top, 0.0f) + p, {uv.x + uv.width, vTop}, color};
        quad[2] = {r * platform::Vec3(w / 2.0f, -h / 2.0f, 0.0f) + p, {uv.x + uv.width, uv.y}, color};
        quad[3] = {r * platform::Vec3(-w / 2.0f, top, 0.0f) + p, {uv.x, vTop}, color};

        if (particle->IsEnd()) {
            // The particle leaves the layer before it joins the pool. From then on Borrow may hand
            // the same object to a new effect.
            layer.particles.FastRemoveAt(i);
            warParticlesInstanceList.Add(particle);
        }
    }
    layer.batch.End();
}

}  // namespace presentation
