#pragma once
// Owns the battle effects: the effect table ("DB/WP", one WarParticleData per effect kind), the
// particle sprite sheet ("DB/SP") with the one material every effect is drawn with, the pool of
// reusable particles, the three draw layers (floor, mid, ceiling) rebuilt into meshes every
// rendered frame, and the eight formation-change effect templates. Tables are loaded once at
// launch; a reload replaces a table only after the whole file parsed. Per battle: Reset,
// ApplyWarDatas, effects created and redrawn, Clear. The battle reaches it as its IWarParticles
// hook; nothing it does feeds back into the simulation. Particles are never freed, so a handle
// stays valid memory for the process, but it belongs to its holder only until Stop().
// Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/hooks/IFormParticles.h"
#include "battle/hooks/IWarParticles.h"
#include "core/MFList.h"
#include "data/KeyedTable.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scene/ObjectTemplate.h"
#include "presentation/ParticleMeshObj.h"
#include "presentation/QuadMeshBatch.h"
#include "presentation/WarParticle.h"
#include "presentation/WarParticleData.h"

namespace presentation {

class WarParticleManager final : public battle::IWarParticles, public battle::IFormParticles {
public:
    static constexpr const char* WAR_PARTICLES_DATA_PATH = "DB/WP";
    static constexpr const char* SMALL_WAR_PARTICLES_TEX_DATA_PATH = "DB/SP";
    static constexpr const char* SMALL_WAR_PARTICLES_MAT_PATH = "Materials/Particles/SP";
    static constexpr const char* FORM_PARTICLES_PATH = "Prefabs/Particles/F_";
    static constexpr int32_t FORM_PARTICLE_COUNT = 8;
    static constexpr int32_t FIRST_ALLOCATE_PARTICLE_INSTANCES_COUNT = 800;
    static constexpr int32_t ALLOCATE_PARTICLE_INSTANCES_COUNT_PER_TIMES = 20;

    static WarParticleManager& Instance();
    // A manager of its own (tests); the game uses Instance().
    WarParticleManager();
    ~WarParticleManager() override;
    WarParticleManager(const WarParticleManager&) = delete;
    WarParticleManager& operator=(const WarParticleManager&) = delete;

    // The launch step: the effect table, then the sheet with the material, then the formation
    // templates. A missing "DB/WP" is a DataError; a missing sheet (not yet made by the art
    // pipeline) or template is logged, and then effects are not drawn (creation returns null)
    // and formation effects are not shown.
    void LoadDatas();
    // Reads "DB/WP" through the resource loader; a missing file is a DataError naming it.
    void LoadParticleDatas();
    // Parses `bytes` as the file named `source` and replaces the table.
    void LoadParticleDatas(std::span<const uint8_t> bytes,
                           const std::string& source = WAR_PARTICLES_DATA_PATH);
    // Reads "DB/SP"; false (with a log line) when there is none.
    bool LoadParticleSheet();
    // Replaces the sheet and its frame lists; refuses a sheet lacking frames for a clip that an
    // effect of the loaded table shows. Throws DataError (and keeps the old sheet) on a bad file.
    void LoadParticleSheet(std::span<const uint8_t> bytes,
                           const std::string& source = SMALL_WAR_PARTICLES_TEX_DATA_PATH);
    void LoadFormParticleTemplates();

    // Callers may only create effects the table holds: a missing kind is a programming error
    // (std::out_of_range).
    const WarParticleData& GetParticleData(data::WarParticleType particleType) const;
    int32_t ParticleDataCount() const { return particleTable.Count(); }
    bool HasSheet() const { return particleMat != nullptr; }
    // The frames of a clip; empty for a clip the sheet lacks.
    const core::MFList<platform::Rect>& GetClipFrames(ParticleAnimType animType) const;
    const std::shared_ptr<platform::Material>& ParticleMat() const { return particleMat; }

    // The whole file as records in file order, or a DataError naming file, record and field.
    static std::vector<WarParticleData> ReadRecords(std::span<const uint8_t> bytes,
                                                    const std::string& source) {
        return ParticleTable::Read(bytes, source);
    }
    // The whole file (count + records) for the data build.
    static std::vector<uint8_t> WriteRecords(std::span<const WarParticleData> records,
                                             const std::string& source = WAR_PARTICLES_DATA_PATH) {
        return ParticleTable::Write(records, source);
    }

    // --- per battle ---
    // Every live particle back to the pool, the layers empty, their meshes destroyed.
    void Reset();
    // One fresh mesh object per layer, the upright rotation for the side the local player
    // watches from (the player side unless told otherwise), and at least 800 idle particles.
    void ApplyWarDatas(bool localPlayerIsPlayerSide = true);
    // Null when no sheet is loaded. A kind without a record, or a clip without frames in a
    // loaded sheet, is a programming error (std::out_of_range). No end position: the particle
    // does not travel.
    WarParticle* CreateFloorParticle(const platform::Vec3& startWorldPos,
                                     const std::optional<platform::Vec3>& endWorldPos, float live,
                                     data::WarParticleType particleType, float scaleX, float scaleY,
                                     const platform::Quat& rotation, const platform::Color& color) override;
    WarParticle* CreateMidParticle(const platform::Vec3& startWorldPos,
                                   const std::optional<platform::Vec3>& endWorldPos, float live,
                                   data::WarParticleType particleType, float scaleX, float scaleY,
                                   const platform::Quat& rotation, const platform::Color& color) override;
    WarParticle* CreateCeilingParticle(const platform::Vec3& startWorldPos,
                                       const std::optional<platform::Vec3>& endWorldPos, float live,
                                       data::WarParticleType particleType, float scaleX, float scaleY,
                                       const platform::Quat& rotation, const platform::Color& color) override;
    platform::Quat StandParticleRot() const override { return standParticleRot; }
    // The formation-change effect `formIndex` (0..7) at `pos`, left to end by itself; nothing
    // when its template is missing or no engine runs.
    void ShowFormParticle(int32_t formIndex, const platform::Vec3& pos) override;
    // Updates and redraws the floor, then the mid, then the ceiling layer.
    void UpdateParticles_PerFrame();
    // Every live particle back to the pool and every mesh object destroyed.
    void Clear();

    enum class Layer { FLOOR = 0, MID = 1, CEILING = 2 };
    static constexpr int32_t LAYER_COUNT = 3;
    const core::MFList<WarParticle*>& LayerParticles(Layer layer) const {
        return layers_[Index(layer)].particles;
    }
    const QuadMeshBatch& LayerMeshes(Layer layer) const { return layers_[Index(layer)].batch; }
    int32_t LayerMeshObjectCount(Layer layer) const {
        return static_cast<int32_t>(layers_[Index(layer)].meshObjs.size());
    }
    int32_t PooledCount() const { return warParticlesInstanceList.size; }
    int32_t ParticlesMade() const { return static_cast<int32_t>(instances_.size()); }

private:
    struct ParticleLayer {
        core::MFList<WarParticle*> particles;
        std::vector<std::unique_ptr<ParticleMeshObj>> meshObjs;
        QuadMeshBatch batch;
        explicit ParticleLayer(QuadMeshBatch::MeshFactory factory);
    };
    static size_t Index(Layer layer) { return static_cast<size_t>(layer); }

    WarParticle* Create(Layer layer, const platform::Vec3& startWorldPos,
                        const std::optional<platform::Vec3>& endWorldPos, float live,
                        data::WarParticleType particleType, float scaleX, float scaleY,
                        const platform::Quat& rotation, const platform::Color& color);
    WarParticle* Borrow();
    void Grow(int32_t count);
    void Redraw(ParticleLayer& layer);
    void ReturnAll();
    void DestroyMeshObjects();

    using ParticleTable = data::KeyedTable<WarParticleData, &WarParticleData::MType, "MType">;
    ParticleTable particleTable;
    int32_t maxParticleCountPerMesh;
    std::vector<ParticleLayer> layers_;
    std::vector<std::unique_ptr<WarParticle>> instances_;
    core::MFList<WarParticle*> warParticlesInstanceList;
    std::shared_ptr<platform::Texture> sheetTexture;
    std::shared_ptr<platform::Material> particleMat;
    std::map<ParticleAnimType, core::MFList<platform::Rect>> warParticleTexUVDict;
    std::array<std::shared_ptr<const platform::ObjectTemplate>, FORM_PARTICLE_COUNT> formParticlePrefs{};
    platform::Quat standParticleRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace presentation
