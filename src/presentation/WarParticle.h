#pragma once
// One live battle effect: a flat sprite showing one clip of the particle sheet, with its own
// motion (shake, fly or grow) and life on the battle clock. Pooled by WarParticleManager, which
// resets, updates and draws it; its creator may keep it (as the IWarParticle hook or directly)
// to move, tint, crop or stop it, and must drop it at Stop(): after the next redraw it is back in
// the pool and may become another effect. Main thread only.
#include <cstdint>

#include "battle/hooks/IWarParticles.h"
#include "core/MFList.h"
#include "platform/Math.h"
#include "presentation/WarParticleData.h"

namespace presentation {

class WarParticle final : public battle::IWarParticle {
public:
    static constexpr float SHAKE_INV = 0.05f;

    // Quad width and height in world units.
    float ScaleX = 0.0f;
    float ScaleY = 0.0f;
    // Quad centre (x, y) and depth (z).
    platform::Vec3 WorldPos{0.0f};
    platform::Quat Rot{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t AnimClipIndex = 0;
    bool IsAnimLoop = false;
    platform::Color MColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Share of the quad height shown, from the bottom (1 = all).
    float HeightFactor = 1.0f;

    WarParticle() = default;
    WarParticle(const WarParticle&) = delete;
    WarParticle& operator=(const WarParticle&) = delete;

    // `frames` are the clip's rectangles in the sheet (at least one), kept by the manager.
    void Reset(const WarParticleData& data, const core::MFList<platform::Rect>& frames,
               const platform::Vec3& startWorldPos, const platform::Vec3& targetWorldPos, float scaleX,
               float scaleY, const platform::Quat& rotation, float live, const platform::Color& color);
    // Clip frame, life and motion for this redraw.
    void Update_PerFrame();
    // The clip frame to draw; an index past the end wraps (looping) or holds the last frame,
    // and is stored back.
    const platform::Rect& CurrentFrame();

    void Stop() override { isEnd = true; }
    void SetWorldPos(const platform::Vec3& worldPos) override { WorldPos = worldPos; }
    bool IsEnd() const { return isEnd; }
    ParticleAnimType MAnimType() const { return data.MAnimType; }
    const WarParticleData& Data() const { return data; }
    float StartTime() const { return startTime; }
    float EndTime() const { return endTime; }

private:
    WarParticleData data;
    const core::MFList<platform::Rect>* frames_ = nullptr;
    float nextAnimTime = 0.0f;
    float startTime = 0.0f;
    float endTime = 0.0f;
    float live = 0.0f;
    float nextActionTime = 0.0f;
    platform::Vec3 originWorldPos{0.0f};
    platform::Vec3 targetWorldPos{0.0f};
    float originAnglesZ = 0.0f;
    float targetScale = 0.0f;
    bool isEnd = true;
};

}  // namespace presentation
