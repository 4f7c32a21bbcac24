#pragma once
// Stand-in commander models until real ones exist: for every commander kind that has no model
// template of its own under "Prefabs/CMD", a template made in code whose root is a UI texture
// showing the kind's unit icon (ICON_SIZE UI units square) with a CMDIconAnim for the model's
// clips. A template file added for a kind takes its place with no code change. Register after
// the icons and before CMDModelsManager::LoadData; main thread only.
namespace presentation {

class CMDIconModels {
public:
    static constexpr float ICON_SIZE = 160.0f;
    // Returns how many kinds got the stand-in.
    static int RegisterMissing();
};

}  // namespace presentation
