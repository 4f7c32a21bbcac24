/*
 * Holds one pointer to the war context in force, which Install swaps and Current dereferences on
 * each call; the pointer does not own its target, so an installed object must outlive its
 * installation.
 */
#include "battle/WarUnitContext.h"

namespace battle {

namespace {

class PlainWarContext final : public IWarUnitContext {
public:
    int32_t LocalPlayerId() const override { return 0; }
    bool IsLocalPlayerOnPlayerSide() const override { return true; }
    bool HasSelectedPlayerFormation() const override { return false; }
    bool IsWarTutorialFinished() const override { return true; }
};

const PlainWarContext gPlainContext;
const IWarUnitContext* gContext = &gPlainContext;

}  // namespace

const IWarUnitContext& WarUnitContext::Current() {
    return *gContext;
}

void WarUnitContext::Install(const IWarUnitContext* context) {
    gContext = context ? context : &gPlainContext;
}

}  // namespace battle
