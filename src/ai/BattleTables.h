#pragma once
// The tables a battle reads, loaded as the launch loads them: troops, commanders, formation
// shapes, bullets, the AI's shape marks and the random table, from the resources. For the runs
// that fight battles without the launch (batch battles, replay checks, tests). Main thread only.
namespace ai {

class BattleTables {
public:
    // A missing or bad file throws the reader's DataError.
    static void Load();
};

}  // namespace ai
