#pragma once
// The selection window ("UICMDSelect"): every commander as a candidate for one army slot, paged
// in a BookContainerCtrl. Choosing one (the candidates fire CE_PLAYER_SELECT_CMD_FOR_SLOT) puts
// him into the slot, swapping with the slot he stood in, saves both records and closes the
// window. The opener gives the slot (SetupSlotIndex) before showing it; one selection window
// at a time, since the slot is the class's.
//
// Template fields: "CMDSelectTutObj" (the hint while the change tutorial is not done),
// "Candidates" (the paged container whose items are the CMDCandidateCtrl objects).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/EventArg.h"
#include "screens/UIBehaviour.h"
#include "screens/WindowInputs.h"

namespace screens {

class BookContainerCtrl;

class UICMDSelect : public UIBehaviour, public ISlotWindow {
public:
    static constexpr std::string_view WND_NAME = "UICMDSelect";
    // The army slot being filled.
    static inline int32_t CUR_SLOT_INDEX = 0;

    static void SetupSlotIndex(int32_t slotIndex) { CUR_SLOT_INDEX = slotIndex; }
    void SetSlotIndex(int32_t slotIndex) override { SetupSlotIndex(slotIndex); }

    platform::SceneObject* CMDSelectTutObj() const { return tutObj_; }
    BookContainerCtrl* Candidates() const { return candidates_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSelectCMD(core::EventArg arg);
    void StopListening();

    std::string tutPath_ = "CMDSelectTutObj";
    std::string candidatesPath_ = "Candidates";
    platform::SceneObject* tutObj_ = nullptr;
    BookContainerCtrl* candidates_ = nullptr;
};

}  // namespace screens
