#pragma once
// The player's records as the war lifecycle needs them: the two sides made from the user record,
// the army slots and the opponent (generated or the campaign level's), the record a result pays
// into, and saving the user record at the war's end. Implemented above the battle (the AI builds
// the armies over the progress records) and installed at start-up (WarHooks). Main thread only.
#include <cstdint>
#include <string>

namespace battle {

class IWarResultRecord;
class PlayerManager;

class IWarRecords {
public:
    virtual ~IWarRecords() = default;

    // Both sides of a battle of `battleType` (0 normal, 1 campaign), into an empty `players`:
    // the local player (id 0, player side, controlled) named after the user with the army slots'
    // formations, and the opponent (id 1) named and armed by battle type. Colours are the war's.
    virtual void CreateWarPlayers(PlayerManager& players, int32_t battleType) = 0;
    // Valid while the records live (the whole process).
    virtual IWarResultRecord& ResultRecord() = 0;
    // The game's version as the records store it ("0.9.1.1.1"), for the replays a war keeps.
    virtual std::string GameVersion() const = 0;
    // The user record written (tutorial steps marked through CommandItemHooks::TutorialSteps()).
    virtual void SaveUserRecord() = 0;
};

}  // namespace battle
