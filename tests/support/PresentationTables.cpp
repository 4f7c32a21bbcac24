/*
 * Fills the process-wide animation and effect managers with what drawing a battle needs.
 */
#include "support/PresentationTables.h"

#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"

namespace testsupport {

void LoadPresentationTables() {
    auto& anims = presentation::UnitTexAnimManager::Instance();
    // Groups 1 to 18 are loaded only while the list is empty, so repeated calls skip them.
    if (anims.UnitTexAnimList().size == 0)
        for (int32_t group = 1; group <= 18; ++group) anims.LoadAnimData(group);
    auto& particles = presentation::WarParticleManager::Instance();
    particles.LoadParticleDatas();
    particles.LoadParticleSheet();
}

}  // namespace testsupport
