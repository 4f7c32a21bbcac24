#include "support/PresentationTables.h"

#include <vector>

#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "presentation/PresentationFixtures.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"

namespace testsupport {

void LoadPresentationTables() {
    using data::TroopType;
    auto& anims = presentation::UnitTexAnimManager::Instance();
    if (anims.UnitTexAnimList().size == 0) {
        std::vector<fixtures::AtlasFixture> atlases;
        atlases.reserve(64);
        for (TroopType type : data::TroopsManager::Instance().TroopTypeList())
            for (bool side : {true, false}) atlases.emplace_back(type, side, type == TroopType::SWORD);
        for (TroopType type : data::WarBaseManager::Instance().CommanderTypeList())
            atlases.emplace_back(type, true);
        std::vector<const fixtures::AtlasFixture*> pointers;
        for (const auto& atlas : atlases) pointers.push_back(&atlas);
        anims.LoadAnimData(fixtures::AtlasFile(pointers), "test/TAT_1");
    }
    auto& particles = presentation::WarParticleManager::Instance();
    particles.LoadParticleDatas();
    std::vector<presentation::ParticleAnimType> clips;
    for (const auto& entry : data::kEnumEntries<presentation::ParticleAnimType>) clips.push_back(entry.value);
    particles.LoadParticleSheet(fixtures::SheetFixture(clips, 2).Bytes(), "test/SP");
}

}  // namespace testsupport
