/*
 * Pins down how the event bus behaves, above all when its list changes while an event is being
 * sent. Subscribers write their names into one shared log, so the order of calls can be compared
 * directly, and an optional action lets them register, unregister or throw from inside the
 * callback. The walk goes by index from the newest entry to the oldest, and the tests work out
 * which entry each index holds after a change.
 */
#include "core/ClientEventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace core {
namespace {

constexpr ClientEvent kEvent = ClientEvent::CE_GOLDS_INFOS_CHANGED;

// A subscriber that logs its calls by name and runs an optional action inside the callback.
struct Subscriber {
    std::string name;
    // Shared by all subscribers of a test and owned by the fixture.
    std::vector<std::string>* log;
    std::function<void()> action;
    EventArg lastArg;

    void OnEvent(EventArg arg) {
        // Logged before the action runs, so a callback that throws or removes itself still leaves
        // its name.
        log->push_back(name);
        lastArg = arg;
        if (action) action();
    }
    void OnOther(EventArg) { log->push_back(name + "-other"); }
    // Builds a new delegate on each call. Unregistering with it works because delegates are equal
    // when target and method are equal.
    ClientEventCallback Callback() { return ClientEventCallback(this, &Subscriber::OnEvent); }
};

class ClientEventManagerTest : public ::testing::Test {
protected:
    Subscriber& Make(const std::string& name) {
        // Each subscriber has its own allocation because the delegates and the returned references
        // hold its address, which must not move when the vector grows.
        subscribers_.push_back(std::make_unique<Subscriber>(Subscriber{name, &log, nullptr, {}}));
        return *subscribers_.back();
    }
    Subscriber& Registered(const std::string& name) {
        Subscriber& s = Make(name);
        bus.Register(kEvent, s.Callback());
        return s;
    }

    ClientEventManager bus;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Subscriber>> subscribers_;
};

TEST_F(ClientEventManagerTest, FiringWithoutSubscribersDoesNothingAndCreatesNoList) {
    bus.FireEvent(kEvent, EventArg(1));
    // A null list means that nothing was ever registered for the event; it differs from the empty
    // list left after the last entry is removed.
    EXPECT_EQ(bus.Callbacks(kEvent), nullptr);
    Subscriber& a = Make("A");
    bus.Unregister(kEvent, a.Callback());
    EXPECT_EQ(bus.Callbacks(kEvent), nullptr);
}

TEST_F(ClientEventManagerTest, CallsNewestFirstWithTheArgument) {
    Registered("A");
    Registered("B");
    Subscriber& c = Registered("C");
    int payload = 0;
    struct Box {
        int* p;
    } box{&payload};
    bus.FireEvent(kEvent, EventArg(&box));
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
    // The argument carries the pointer itself, so the same address must come back.
    EXPECT_EQ(c.lastArg.As<Box>(), &box);
}

TEST_F(ClientEventManagerTest, RegisteringTheSameTargetAndMethodTwiceKeepsOneEntry) {
    Subscriber& a = Registered("A");
    bus.Register(kEvent, a.Callback());
    bus.Register(kEvent, ClientEventCallback(&a, &Subscriber::OnOther));  // another method: a second entry
    bus.FireEvent(kEvent);
    // Three registrations leave two entries. The second method came last, so it is called first.
    EXPECT_EQ(log, (std::vector<std::string>{"A-other", "A"}));
    EXPECT_EQ(bus.Callbacks(kEvent)->size, 2);
}

TEST_F(ClientEventManagerTest, NullCallbacksAreIgnored) {
    bus.Register(kEvent, ClientEventCallback());
    EXPECT_EQ(bus.Callbacks(kEvent), nullptr);
    Registered("A");
    bus.Unregister(kEvent, ClientEventCallback());
    EXPECT_EQ(bus.Callbacks(kEvent)->size, 1);
}

TEST_F(ClientEventManagerTest, UnregisterRemovesTheEqualEntryKeepingOrder) {
    Registered("A");
    Subscriber& b = Registered("B");
    Registered("C");
    bus.Unregister(kEvent, ClientEventCallback(&b, &Subscriber::OnEvent));  // a fresh, equal delegate
    bus.Unregister(kEvent, ClientEventCallback(&b, &Subscriber::OnEvent));  // twice is harmless
    // Made but never registered, so removing it must leave the list as it is.
    Subscriber& stranger = Make("X");
    bus.Unregister(kEvent, stranger.Callback());
    bus.FireEvent(kEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A"}));
    // The list stays, even when empty.
    bus.Unregister(kEvent, subscribers_[0]->Callback());
    // subscribers_ keeps everyone ever made, so index 2 is still C although B has left the bus.
    bus.Unregister(kEvent, subscribers_[2]->Callback());
    ASSERT_NE(bus.Callbacks(kEvent), nullptr);
    EXPECT_EQ(bus.Callbacks(kEvent)->size, 0);
    bus.FireEvent(kEvent);
    // Still the two names from the first dispatch: the empty list called nobody.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ClientEventManagerTest, SelfUnregisterDuringDispatchStillReachesOlderCallbacks) {
    Registered("A");
    Registered("B");
    Subscriber& c = Registered("C");
    // C sits at index 2 of [A, B, C]. Its removal does not shift the older entries, so index 1 is
    // still B.
    c.action = [&] { bus.Unregister(kEvent, c.Callback()); };
    bus.FireEvent(kEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
    log.clear();
    bus.FireEvent(kEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
}

TEST_F(ClientEventManagerTest, CallbackRegisteredDuringDispatchWaitsForTheNextOne) {
    Registered("A");
    Subscriber& late = Make("L");
    Subscriber& b = Registered("B");
    // The walk is at index 1 of [A, B] when L is added at index 2. It only goes down from there,
    // so L is first met by the next event.
    b.action = [&] { bus.Register(kEvent, late.Callback()); };
    bus.FireEvent(kEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
    log.clear();
    bus.FireEvent(kEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"L", "B", "A"}));
}

TEST_F(ClientEventManagerTest, UnregisteringAnEarlierEntryMakesTheWalkMeetTheCallerAgain) {
    Subscriber& a = Registered("A");
    Registered("B");
    Subscriber& c = Registered("C");
    int calls = 0;
    c.action = [&] {
        // Only the first call removes A; the repeated call just logs, and the walk then goes on to
        // B at index 0.
        if (++calls == 1) bus.Unregister(kEvent, a.Callback());
    };
    bus.FireEvent(kEvent);
    // [A, B, C]: C at index 2 removes A; the list is [B, C] and index 1 holds C again.
    EXPECT_EQ(log, (std::vector<std::string>{"C", "C", "B"}));
}

TEST_F(ClientEventManagerTest, RemovingSeveralEntriesSkipsIndicesPastTheEnd) {
    Subscriber& a = Registered("A");
    Subscriber& b = Registered("B");
    Registered("C");
    Subscriber& d = Registered("D");
    // D runs at index 3 of [A, B, C, D] and leaves one entry, so the walk has to compare each
    // index with the current size before using it.
    d.action = [&] {
        bus.Unregister(kEvent, d.Callback());
        bus.Unregister(kEvent, a.Callback());
        bus.Unregister(kEvent, b.Callback());
    };
    bus.FireEvent(kEvent);
    // Only C is left, at index 0; indices 2 and 1 are past the end.
    EXPECT_EQ(log, (std::vector<std::string>{"D", "C"}));
}

TEST_F(ClientEventManagerTest, ManyRegistrationsDuringDispatchDoNotDisturbTheRunningCallback) {
    Subscriber& b = Registered("B");
    // Declared outside the action so that the new subscribers outlive the dispatch, as the bus
    // keeps delegates to them.
    std::vector<std::unique_ptr<Subscriber>> crowd;
    b.action = [&] {
        // Enough new entries to move the list's storage while B is running.
        for (int i = 0; i < 100; ++i) {
            crowd.push_back(std::make_unique<Subscriber>(Subscriber{"n", &log, nullptr, {}}));
            bus.Register(kEvent, crowd.back()->Callback());
        }
    };
    bus.FireEvent(kEvent, EventArg(9));
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    EXPECT_EQ(b.lastArg.Int(), 9);
    // B and the 100 new entries; none of the new ones was called in this dispatch.
    EXPECT_EQ(bus.Callbacks(kEvent)->size, 101);
}

TEST_F(ClientEventManagerTest, AThrowingCallbackStopsTheDispatch) {
    Registered("A");
    Subscriber& b = Registered("B");
    b.action = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(bus.FireEvent(kEvent), std::runtime_error);
    // The exception passes through FireEvent, so the older A is not reached.
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST_F(ClientEventManagerTest, EventsAreSeparate) {
    Registered("A");
    Subscriber& other = Make("O");
    bus.Register(ClientEvent::CE_GEMS_INFOS_CHANGED, other.Callback());
    bus.FireEvent(ClientEvent::CE_GEMS_INFOS_CHANGED);
    EXPECT_EQ(log, (std::vector<std::string>{"O"}));
}

// Holds the numeric values in place, so inserting or reordering an event is noticed. The count is
// one more than the 25 checked above it.
TEST(ClientEventTest, ValuesAreFixed) {
    EXPECT_EQ(static_cast<int32_t>(ClientEvent::CE_MATCH_LIST_UPDATED), 0);
    EXPECT_EQ(static_cast<int32_t>(ClientEvent::CE_WAR_LOADED), 10);
    EXPECT_EQ(static_cast<int32_t>(ClientEvent::CE_FORM_ITEM_SELECTED), 13);
    EXPECT_EQ(static_cast<int32_t>(ClientEvent::CE_DRAVEL_INFOS_CHANGED), 21);
    EXPECT_EQ(static_cast<int32_t>(ClientEvent::CE_SELECTED_INITIAL_FORM), 25);
    EXPECT_EQ(CLIENT_EVENT_COUNT, 26);
}

TEST(ClientEventManagerInstanceTest, IsOneBusForTheProcess) {
    EXPECT_EQ(&ClientEventManager::Instance(), &ClientEventManager::Instance());
}

}  // namespace
}  // namespace core
