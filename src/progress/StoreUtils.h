#pragma once
// The spending and earning operations behind the store buttons: recruiting the next army slot,
// unlocking and upgrading commanders (each priced in its commander's currency), and paying an
// advert's reward. Each checks the balance itself, refuses what the game cannot do whatever
// the screens offer, opens the refusal dialog when the player is short, and saves the progress
// record after a change. Stateless; main thread only.
#include <cstdint>
#include <string_view>

#include "core/E2SctInt.h"
#include "data/TroopType.h"
#include "progress/UGCInfos.h"

namespace progress {

class StoreUtils {
public:
    static constexpr core::E2SctInt ADS_VALUE_GOLD{0x262A1693, 400};
    static constexpr core::E2SctInt ADS_VALUE_GEMS{0x2CDF4208, 10};
    static constexpr std::string_view NOT_ENOUGH_GOLDS_MSG =
        "Not enough Golds. Visit the Shop to get some more!";
    static constexpr std::string_view NOT_ENOUGH_GEMS_MSG =
        "Not enough Gems. Visit the Shop to get some more!";

    static void OpenStoreWnd();
    // True when a slot was bought. With every slot open nothing is charged and the answer is false.
    static bool Recruit(UGCInfos& record = UGCInfos::Instance());
    // True when the commander was unlocked now.
    static bool UnlockCMD(data::TroopType cmdType, UGCInfos& record = UGCInfos::Instance());
    // True when the commander went up a level. A locked commander, or one at the top level,
    // is refused without a charge.
    static bool UpgradeCMD(data::TroopType cmdType, UGCInfos& record = UGCInfos::Instance());
    // Pays the reward of the advert placement (nothing for an unknown one) and saves.
    static void OnAdsComplete(std::string_view placementId, UGCInfos& record = UGCInfos::Instance());

    // The gold price of the next army slot when `unlockedSlotCount` slots are open.
    static int32_t RecruitPrice(int32_t unlockedSlotCount);
    // Whether the commander is priced in gems; throws std::out_of_range without commander data.
    static bool IsPricedInGems(data::TroopType cmdType);
    // The price of the commander's next level, in its own currency; 0 when it cannot go up.
    static int32_t UpgradePrice(data::TroopType cmdType, const UGCInfos& record = UGCInfos::Instance());
    // Whether UpgradeCMD would go through now: unlocked, below the top level, and enough of its
    // currency.
    static bool CanAffordUpgrade(data::TroopType cmdType, const UGCInfos& record = UGCInfos::Instance());

private:
    static void ShowNotEnoughDialog(bool gems);
    // Takes the price from the commander's currency when it is there; else the dialog.
    static bool Charge(data::TroopType cmdType, int32_t levelIndex, UGCInfos& record);
};

}  // namespace progress
