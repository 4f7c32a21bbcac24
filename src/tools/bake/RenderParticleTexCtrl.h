#pragma once
// Renders an effect into FrameCount square pictures of TexSize pixels (a one-pixel transparent
// border) at even moments of TargetClip from StartTime to EndTime (the clip's length when
// EndTime is not after StartTime), written as "{data folder}/{OutputFolder}/{OutputName}-{f}.png";
// without a clip, one picture "-0". The raw frames of the effect sheet, which
// ParticleSheetAssembler packs. Started by setting Bake; IsDone tells the bake run it finished.
#include <string>
#include <vector>

#include "core/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
}

namespace tools {

class RenderParticleTexCtrl : public platform::Component {
public:
    std::string TargetClip;  // empty: no clip
    int FrameCount = 1;
    float StartTime = 0.0f;
    float EndTime = 0.0f;
    int TexSize = 64;
    platform::Camera* Cam = nullptr;
    std::string OutputFolder;
    std::string OutputName;
    bool Bake = false;

    bool IsDone() const { return done_; }
    // The clip times of the pictures, for a clip of `length` seconds.
    static std::vector<float> SampleTimes(int frameCount, float start, float end, float length);

protected:
    void Update() override;

private:
    core::Routine Rendering();
    bool done_ = false;
};

}  // namespace tools
