/*
 * Registers a new formation in three containers: an owning store, a list of the whole battle and a
 * list for its side. Ticks run over one side's list, while frame updates and dismissal run over
 * the battle list. Reset has to come first, because creating, ticking or fetching a side list
 * throws until both side entries exist; the two counts answer 0 in that state instead. A formation
 * that has ended leaves both lists in its side's tick pass, yet the store keeps the object, so
 * pointers held elsewhere stay valid until the store is emptied.
 */
#include "battle/FormationManager.h"

#include <stdexcept>

#include "data/FormationManager.h"
#include "platform/Profile.h"

namespace battle {

using core::WarPos;

FormationManager& FormationManager::Instance() {
    static FormationManager instance;
    return instance;
}

void FormationManager::Reset() {
    formationsList = core::MFList<Formation*>();
    campRefsFormationsDict.clear();
    // Both side keys are created here, even for a side that will field nothing, since SideList
    // treats a missing key as an error.
    campRefsFormationsDict[true] = core::MFList<Formation*>();
    campRefsFormationsDict[false] = core::MFList<Formation*>();
    formationStorage.clear();
}

core::MFList<Formation*>& FormationManager::SideList(bool camp) {
    auto found = campRefsFormationsDict.find(camp);
    if (found == campRefsFormationsDict.end())
        throw std::logic_error("FormationManager: no formation lists (not reset for a battle)");
    return found->second;
}

const core::MFList<Formation*>& FormationManager::SideList(bool camp) const {
    auto found = campRefsFormationsDict.find(camp);
    if (found == campRefsFormationsDict.end())
        throw std::logic_error("FormationManager: no formation lists (not reset for a battle)");
    return found->second;
}

Formation* FormationManager::CreateFormation(const data::FormationWarData& formationWarData, WarPos startPos,
                                             int32_t startOrientation, const PlayerInfos& playerInfos) {
    if (!formationWarData.BaseData)
        throw std::invalid_argument("CreateFormation: the army entry names no formation");
    const auto& formationData =
        data::FormationManager::Instance().GetFormationDataByType(formationWarData.BaseData->WBType);
    // Looked up before anything is built, so a throw here leaves no half-registered formation.
    auto& side = SideList(playerInfos.IsPlayer);
    auto formation = std::make_unique<Formation>(formationData, startPos, formationWarData.InitFormIndex,
                                                 startOrientation, formationWarData.ForLevelIndex,
                                                 formationWarData.ForLevelIndex, playerInfos);
    // The raw pointer is taken before the move, which leaves the local unique_ptr null.
    Formation* created = formation.get();
    formationStorage.push_back(std::move(formation));
    formationsList.Add(created);
    side.Add(created);
    return created;
}

void FormationManager::UpdateAllFormations_PerTick(int32_t tick, bool camp) {
    PROFILE_SCOPE("Tick.Formations");
    auto& side = SideList(camp);
    // Counting down keeps a removal at i from disturbing the entries still to visit: with three
    // formations, dropping index 1 leaves index 0 in place.
    for (int32_t i = side.size - 1; i >= 0; --i) {
        Formation* formation = side[i];
        formation->Update_PerTick(tick);
        if (formation->IsEnd()) {
            formationsList.FastRemove(formation);
            side.FastRemoveAt(i);
        }
    }
    formationsList.Shuffle(1);
}

void FormationManager::UpdateAllFormations_PerFrame() {
    for (Formation* formation : formationsList) formation->Update_PerFrame();
}

core::MFList<Formation*>& FormationManager::GetFriendFormationList(bool myCamp) {
    return SideList(myCamp);
}

core::MFList<Formation*>& FormationManager::GetEnemyFormationList(bool myCamp) {
    return SideList(!myCamp);
}

// A formation that has ended still counts until its own side's next tick pass removes it.
int32_t FormationManager::PlayerActivedFormationCount() const {
    auto found = campRefsFormationsDict.find(true);
    return found == campRefsFormationsDict.end() ? 0 : found->second.size;
}

int32_t FormationManager::OpponentActivedFormationCount() const {
    auto found = campRefsFormationsDict.find(false);
    return found == campRefsFormationsDict.end() ? 0 : found->second.size;
}

void FormationManager::DismissAllFormations() {
    for (int32_t i = formationsList.size - 1; i >= 0; --i) formationsList[i]->Dismiss();
    formationsList.Clear();
}

void FormationManager::Clear() {
    DismissAllFormations();
    formationsList.Release();
    for (auto& [camp, list] : campRefsFormationsDict) list.Release();
    // With the side keys gone, the counts return 0 and SideList throws until the next Reset.
    campRefsFormationsDict.clear();
    formationStorage.clear();
}

}  // namespace battle
