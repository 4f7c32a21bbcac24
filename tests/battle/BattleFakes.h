/*
 * These fakes let a test drive battle code and then read back what it did, through public fields
 * instead of accessors. Calls arriving through the battle interfaces are appended to vectors in
 * call order, and optional callbacks let a test react in the middle of a call. Answers such as a
 * unit's position or the touch point come straight from fields the test sets. Pointers handed in
 * are kept or compared but not owned, so the test must keep the real objects alive.
 */
#pragma once
// Small stand-ins for the battle objects that the grid, bullets and tick engine only point at:
// units, formations (opaque addresses), the command item directory, the input controller and
// the tick participants. Each records what was asked of it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/Bullet.h"
#include "battle/GameStrings.h"
#include "battle/IAttackableItem.h"
#include "battle/IFormItemDirectory.h"
#include "battle/TickParticipants.h"
#include "battle/WarScene.h"
#include "battle/input/IInputHandlerRegistry.h"

namespace battle::testing {

// Formations and command items are only compared by address here; these give distinct ones.
inline Formation* FakeForm(int index) {
    // Only the address of a byte is used, so the result must never be dereferenced. The index has
    // to be 0 to 15, and the same index gives the same address on every call.
    static char forms[16];
    return reinterpret_cast<Formation*>(&forms[index]);
}
inline PlayerItem_Formation* FakeItem(int index) {
    // A separate array from the one in FakeForm, so an item never shares its address with a form.
    static char items[16];
    return reinterpret_cast<PlayerItem_Formation*>(&items[index]);
}

// Holds copies of the values, so it can be read after the bullet is gone.
struct Hit {
    std::string unit;
    core::WarPos bulletDir;
    int32_t attack;
};

class FakeUnit final : public IAttackableItem {
public:
    // Units built without a form all share FakeForm(0) and so count as one formation; pass
    // different indexes where that matters.
    FakeUnit(std::string name, bool isPlayer, core::WarPos pos, Formation* form = FakeForm(0),
             bool isWarBase = false)
        : name(std::move(name)), player(isPlayer), pos(pos), form(form), warBase(isWarBase) {}

    bool IsEnd() const override { return dead; }
    bool IsPlayer() const override { return player; }
    core::WarPos CurWarPos() const override { return pos; }
    bool IsStanding() const override { return standing; }
    Formation* BindingForm() const override { return form; }
    bool IsWarBase() const override { return warBase; }
    // The hit is recorded before onHit runs, so the callback already finds it in the list. Being
    // hit changes nothing by itself: a unit that should die needs an onHit that sets dead.
    void BeAttacked(Bullet& bullet) override {
        if (hits) hits->push_back({name, bullet.BulletDir(), bullet.Attack()});
        if (onHit) onHit(*this);
    }

    // Places the unit on `scene` at its cell.
    FakeUnit& On(WarScene& scene) {
        // The scene receives this object's address, so the unit must stay where it is in memory
        // while it is on the grid. Returning the unit lets placing be chained to its construction.
        scene.AddAttackableItemToScenePos(this, pos.Row, pos.Col);
        return *this;
    }
    // Steps to `to`, moving its occupancy.
    void StepTo(WarScene& scene, core::WarPos to) {
        // The scene needs the old cell to clear it, so pos may change only after this call.
        scene.MoveAttackableItemStep(this, pos.Row, pos.Col, to.Row, to.Col);
        pos = to;
    }

    std::string name;
    bool player;
    core::WarPos pos;
    Formation* form;
    bool warBase;
    bool standing = true;
    bool dead = false;
    // Borrowed and optional. Several units can point at one list, which then shows their hits in
    // the order they happened.
    std::vector<Hit>* hits = nullptr;
    std::function<void(FakeUnit&)> onHit;
};

class FakeFormItemDirectory final : public IFormItemDirectory {
public:
    PlayerItem_Formation* GetPlayerItem(Formation* formation) const override {
        // The first matching pair wins, and a formation that is not listed gives null.
        for (const auto& [form, item] : items)
            if (form == formation) return item;
        return nullptr;
    }
    void OnSelectedPlayerFormationItem(PlayerItem_Formation* playerForItem) override {
        selected.push_back(playerForItem);
    }
    bool IsMyInfosPlayer() const override { return myInfosIsPlayer; }

    std::vector<std::pair<Formation*, PlayerItem_Formation*>> items;
    std::vector<PlayerItem_Formation*> selected;
    bool myInfosIsPlayer = true;
};

class FakeInputRegistry final : public IInputHandlerRegistry {
public:
    void RegisterClickHandler(const InputHandler& h) override { clicks.push_back(h); }
    void RegisterDragHandler(const InputHandler& h) override { drags.push_back(h); }
    void RegisterZoomHandler(const ZoomHandler& h) override { zooms.push_back(h); }
    void UnregisterClickHandler(const InputHandler& h) override { Erase(clicks, h); }
    void UnregisterDragHandler(const InputHandler& h) override { Erase(drags, h); }
    void UnregisterZoomHandler(const ZoomHandler& h) override { Erase(zooms, h); }
    platform::Vec3 CurrentTouchPosition() const override { return touch; }

    std::vector<InputHandler> clicks, drags;
    std::vector<ZoomHandler> zooms;
    platform::Vec3 touch{0.0f};

private:
    template <typename H>
    static void Erase(std::vector<H>& list, const H& h) {
        // Removes only the first equal handler: one registered twice needs two removals, and
        // removing an unknown one does nothing. The loop must end after erase, which invalidates
        // the iterator.
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == h) {
                list.erase(it);
                return;
            }
    }
};

// Logs every call as text ("bullets 3 half", "process 3 [n]", ...) with the frame it came in,
// and serves a notification queue like the command item manager's.
class RecordingTickParticipants : public TickParticipants {
public:
    struct Entry {
        int frame;
        std::string call;
    };

    // Logged before the callback runs, so whatever the callback causes appears later in the log.
    // The AI and formation calls follow the same order.
    void UpdateBulletsFSM_PerTick(int32_t tick, bool isFull) override {
        Log("bullets " + std::to_string(tick) + (isFull ? " full" : " half"));
        if (onBullets) onBullets(tick, isFull);
    }
    // Appends to the caller's list and then empties the queue, so each notification is handed out
    // once.
    void TakeItemNotificationsByTick(NotificationList& into) override {
        for (const Notification& notification : queue) into.Add(notification);
        queue.Clear();
    }
    // The text keeps three cases apart: a null list logs "process null", an empty one "process",
    // and ids 3 and 5 "process 3 5".
    void ProcessItems(const NotificationList* items) override {
        std::string text = "process";
        if (items == nullptr) {
            text += " null";
        } else {
            for (const Notification& n : *items)
                text += " " + std::to_string(n.Get(GameStrings::ITEM_KEY_ITEM_ID));
        }
        Log(text);
    }
    void UpdatePlayerItems_OnTick(int32_t tick) override { Log("items " + std::to_string(tick)); }
    void UpdateGlobalAI(int32_t tick) override {
        Log("ai " + std::to_string(tick));
        if (onGlobalAI) onGlobalAI(tick);
    }
    void UpdateAllFormations_PerTick(int32_t tick, bool camp) override {
        Log("formations " + std::to_string(tick) + (camp ? " player" : " opponent"));
        if (onFormations) onFormations(tick, camp);
    }
    void UpdateWarProgress(int32_t tick) override { Log("progress " + std::to_string(tick)); }
    void UpdateWarInfos() override { Log("warinfos"); }
    void JudgeWar(int32_t tick) override { Log("judge " + std::to_string(tick)); }
    float GetFps() const override { return fps; }

    void Queue(int32_t itemId) {
        queue.Add(
            Notification{{GameStrings::ITEM_KEY_ITEM_ID, itemId}, {GameStrings::ITEM_KEY_ACTION_TYPE, 1}});
    }

    std::vector<std::string> CallsOf(int frame) const {
        std::vector<std::string> calls;
        for (const Entry& e : log)
            if (e.frame == frame) calls.push_back(e.call);
        return calls;
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const Entry& e : log) calls.push_back(e.call);
        return calls;
    }

    // Stamped on each log entry. Nothing here advances it, so the test must set it before each
    // frame for CallsOf to tell frames apart.
    int frame = 0;
    float fps = 29.6f;
    std::vector<Entry> log;
    NotificationList queue;
    std::function<void(int32_t, bool)> onBullets;
    std::function<void(int32_t)> onGlobalAI;
    std::function<void(int32_t, bool)> onFormations;

private:
    void Log(std::string call) { log.push_back({frame, std::move(call)}); }
};

}  // namespace battle::testing
