/*
 * Drives AdvertService with simulated time and a headless view, and compares the exact order of
 * listener callbacks with what is expected. Time moves only through Update, so loading, countdown,
 * skipping and failure can be placed at exact moments. A recorder turns callbacks into text lines,
 * and each test empties it before the stretch it wants to examine. The configuration test stands
 * apart and checks parsing and the error text for faulty files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AdvertConfig.h"
#include "platform/AdvertService.h"

namespace {

using platform::AdvertConfig;
using platform::AdvertPlacementConfig;
using platform::AdvertResult;
using platform::AdvertService;

// Writes every callback as one line, in order.
class Recorder : public platform::AdvertListener {
public:
    // Open to the tests so that they can check for silence without emptying the record.
    std::vector<std::string> calls;
    void OnAdvertReady(const std::string& id) override { calls.push_back("ready " + id); }
    // The message is dropped, so the tests fix when an error is reported but not how it is worded.
    void OnAdvertError(const std::string&) override { calls.push_back("error"); }
    void OnAdvertStart(const std::string& id) override { calls.push_back("start " + id); }
    void OnAdvertFinish(const std::string& id, AdvertResult result) override {
        // Indexed by the numeric value of AdvertResult, so this order has to follow the enum's.
        const char* names[] = {"Failed", "Skipped", "Finished"};
        calls.push_back("finish " + id + " " + names[static_cast<int>(result)]);
    }
    // Returns the lines and leaves the list empty, so each check sees only what happened since the
    // previous one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

// The defaults describe an advert that loads at once, runs for 5 seconds, can be skipped after 3
// and never breaks down; a negative failAfter turns the failure off.
AdvertPlacementConfig Placement(std::string id, float load = 0, float duration = 5, float skipAfter = 3,
                                float failAfter = -1, bool available = true) {
    AdvertPlacementConfig p;
    p.id = std::move(id);
    p.loadSeconds = load;
    p.durationSeconds = duration;
    p.skippableAfterSeconds = skipAfter;
    p.failAfterSeconds = failAfter;
    p.available = available;
    return p;
}

class AdvertServiceTest : public ::testing::Test {
protected:
    // Initialize is left to each test, because one of them examines the service before that call.
    // The four placements cover instant loading, a 1-second load, no advert available, and a
    // breakdown 2 seconds into playing.
    void SetUp() override {
        service.SetView(&view);
        service.AddListener(&recorder);
        service.SetPlacements({Placement("gold"), Placement("gems", 1.0f),
                               Placement("none", 0, 5, 3, -1, false), Placement("broken", 0, 5, 3, 2.0f)});
    }
    // Splits time into equal updates, since the service may act between them. Four steps of 0.25
    // are not the same test as one step of 1.
    void Step(float seconds, int times) {
        for (int i = 0; i < times; ++i) service.Update(seconds);
    }

    AdvertService service;
    platform::AdvertHeadlessView view;
    Recorder recorder;
};

TEST(AdvertConfig, ReadsTheFileAndNamesTheFaultyKey) {
    AdvertConfig config = AdvertConfig::Parse(R"({"gameId": "4711", "testMode": false, "placements": [
        {"id": "rewardedVideo", "durationSeconds": 6, "skippableAfterSeconds": 2.5},
        {"id": "BattleRes", "available": false, "loadSeconds": 1, "failAfterSeconds": 1.5}]})",
                                              "Adverts.json");
    EXPECT_EQ(config.gameId, "4711");
    EXPECT_FALSE(config.testMode);
    ASSERT_EQ(config.placements.size(), 2u);
    const AdvertPlacementConfig* gold = config.Find("rewardedVideo");
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->available);
    EXPECT_FLOAT_EQ(gold->durationSeconds, 6.0f);
    EXPECT_FLOAT_EQ(gold->skippableAfterSeconds, 2.5f);
    // The key is absent for this placement, and the default of -1 means that no failure is
    // planned.
    EXPECT_FLOAT_EQ(gold->failAfterSeconds, -1.0f);
    EXPECT_FALSE(config.Find("BattleRes")->available);
    EXPECT_EQ(config.Find("other"), nullptr);
    // Leaving testMode out turns it on, so live adverts have to be requested explicitly.
    EXPECT_TRUE(AdvertConfig::Parse(R"({"gameId": "x"})", "min").testMode);

    // Each text is paired with a fragment its error message must contain. For list entries the
    // fragment includes the index, and a repeated id is blamed on the second entry, placements[1],
    // not on the first.
    const std::pair<const char*, const char*> bad[] = {
        {"{", "not valid JSON"},
        {R"({"testMode": true})", "gameId"},
        {R"({"gameId": ""})", "gameId"},
        {R"({"gameId": "x", "testMode": "yes"})", "testMode"},
        {R"({"gameId": "x", "placements": {}})", "placements"},
        {R"({"gameId": "x", "placements": [{"durationSeconds": 1}]})", "placements[0].id"},
        {R"({"gameId": "x", "placements": [{"id": "a"}, {"id": "a"}]})", "placements[1].id"},
        {R"({"gameId": "x", "placements": [{"id": "a", "durationSeconds": 0}]})", "durationSeconds"},
        {R"({"gameId": "x", "placements": [{"id": "a", "loadSeconds": "1"}]})", "loadSeconds"},
    };
    for (const auto& [text, key] : bad) {
        try {
            AdvertConfig::Parse(text, "Adverts.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("Adverts.json"), std::string::npos) << message;
            EXPECT_NE(message.find(key), std::string::npos) << message;
        }
    }
}

TEST_F(AdvertServiceTest, NothingShowsUntilInitialisedAndPlacementsLoad) {
    // Showing too early returns false and also reports an error, which is the first of the two
    // errors checked below. The failed Initialize adds the second and does not prevent a later one
    // from succeeding.
    EXPECT_FALSE(service.Show("gold"));
    service.Initialize("", true);
    EXPECT_FALSE(service.IsInitialized());
    EXPECT_EQ(recorder.Take(), (Calls{"error", "error"}));

    service.Initialize("4711", true);
    EXPECT_TRUE(service.IsInitialized());
    // Placements with no load time become ready inside Initialize, before any Update, and are
    // announced in the order they were set.
    EXPECT_EQ(recorder.Take(), (Calls{"ready gold", "ready broken"}));
    EXPECT_TRUE(service.IsReady("gold"));
    EXPECT_FALSE(service.IsReady("gems"));
    EXPECT_FALSE(service.Show("gems"));
    EXPECT_FALSE(service.Show("unknown"));
    EXPECT_EQ(recorder.Take(), (Calls{"error", "error"}));
    // Two halves add up to exactly the 1-second load time, so reaching the time is enough and it
    // need not be exceeded.
    Step(0.5f, 2);
    EXPECT_TRUE(service.IsReady("gems"));
    // A long wait shows that the unavailable placement never becomes ready and that "gems" is
    // announced only once.
    Step(10.0f, 1);
    EXPECT_FALSE(service.IsReady("none"));
    EXPECT_EQ(recorder.Take(), (Calls{"ready gems"}));
    // None of the refused Show calls may have reached the view.
    EXPECT_EQ(view.OpenCount(), 0);
}

TEST_F(AdvertServiceTest, WatchedToTheEndFinishesAfterTheCountdown) {
    service.Initialize("4711", true);
    // Lets "gems" finish loading now, so that its ready line is thrown away by the next Take and
    // does not turn up among the countdown checks.
    Step(1.0f, 1);
    recorder.Take();
    ASSERT_TRUE(service.Show("gold"));
    EXPECT_EQ(recorder.Take(), (Calls{"start gold"}));
    ASSERT_TRUE(view.IsOpen());
    EXPECT_EQ(view.Current()->placementId, "gold");
    EXPECT_TRUE(view.Current()->testMode);
    EXPECT_FALSE(service.IsReady("gold"));

    // A quarter second is exact in binary floating point, so the steps add up without error and
    // the 3 and 5 second marks are hit exactly.
    Step(0.25f, 4);  // 1 s
    EXPECT_FLOAT_EQ(view.LastRemainingSeconds(), 4.0f);
    EXPECT_FALSE(view.LastCanSkip());
    Step(0.25f, 8);  // 3 s
    // Skipping opens at exactly 3 seconds, not on the update after it.
    EXPECT_TRUE(view.LastCanSkip());
    EXPECT_TRUE(recorder.calls.empty());
    Step(0.25f, 8);  // 5 s
    // The finish is reported before the placement announces its next advert, and with no load time
    // both happen in the same update.
    EXPECT_EQ(recorder.Take(), (Calls{"finish gold Finished", "ready gold"}));
    EXPECT_FALSE(view.IsOpen());
    EXPECT_EQ(view.CloseCount(), 1);
    EXPECT_FALSE(service.IsShowing());
    EXPECT_TRUE(service.IsReady("gold")) << "the placement loads its next advert";
}

TEST_F(AdvertServiceTest, SkipWorksOnlyAfterTheSkipTime) {
    service.Initialize("4711", true);
    Step(1.0f, 1);
    ASSERT_TRUE(service.Show("gold"));
    recorder.Take();
    Step(1.0f, 2);
    // After 2 of the 3 seconds the request is refused and the advert plays on; the refusal does
    // not queue a skip for later.
    EXPECT_FALSE(service.RequestSkip());
    EXPECT_TRUE(service.IsShowing());
    Step(1.0f, 1);
    EXPECT_TRUE(service.RequestSkip());
    EXPECT_EQ(recorder.Take(), (Calls{"finish gold Skipped", "ready gold"}));
    EXPECT_FALSE(service.RequestSkip()) << "nothing left to skip";
}

TEST_F(AdvertServiceTest, FailuresFinishAsFailedWithAnError) {
    service.Initialize("4711", true);
    Step(1.0f, 1);
    recorder.Take();
    // An advert that breaks down while playing.
    ASSERT_TRUE(service.Show("broken"));
    // The breakdown at 2 seconds comes well before the 5-second end. The error is reported first,
    // then the finish, so a listener waiting for the finish is not left hanging.
    Step(1.0f, 2);
    EXPECT_EQ(recorder.Take(), (Calls{"start broken", "error", "finish broken Failed", "ready broken"}));
    EXPECT_FALSE(view.IsOpen());

    // A view that cannot cover the screen.
    view.SetRefuseToOpen(true);
    // Show still returns true here, because the request was accepted and its outcome arrives
    // through the callbacks. No start line appears, since the advert never opened.
    EXPECT_TRUE(service.Show("gold"));
    EXPECT_EQ(recorder.Take(), (Calls{"error", "finish gold Failed", "ready gold"}));
    EXPECT_FALSE(service.IsShowing());
}

TEST_F(AdvertServiceTest, OneAdvertAtATimeAndListenersMayReactInsideCallbacks) {
    service.Initialize("4711", true);
    // "gems" has to be loaded by now. Its refusal below is then due to the running advert alone,
    // and the chained Show later on can succeed.
    Step(1.0f, 1);
    ASSERT_TRUE(service.Show("gold"));
    EXPECT_FALSE(service.Show("gems"));
    EXPECT_TRUE(service.IsShowing());
    EXPECT_EQ(view.Current()->placementId, "gold");
    recorder.Take();

    // On finishing, one listener removes itself and starts the next advert; another removes a
    // third listener, which then misses the finish.
    struct Chain : Recorder {
        AdvertService* service = nullptr;
        void OnAdvertFinish(const std::string& id, AdvertResult result) override {
            Recorder::OnAdvertFinish(id, result);
            // Leaving before the next Show keeps this listener from hearing "start gems". The Show
            // itself works only if the service already counts the finished advert as over when it
            // calls its listeners.
            service->RemoveListener(this);
            service->Show("gems");
        }
    } chain;
    chain.service = &service;
    Recorder later;
    struct Remover : Recorder {
        AdvertService* service = nullptr;
        Recorder* victim = nullptr;
        void OnAdvertFinish(const std::string& id, AdvertResult result) override {
            Recorder::OnAdvertFinish(id, result);
            service->RemoveListener(victim);
        }
    } remover;
    remover.service = &service;
    remover.victim = &later;
    // The order of adding matters: chain must run before remover, and remover before later, for
    // the removals to happen while the finish is still being passed on.
    service.AddListener(&chain);
    service.AddListener(&remover);
    service.AddListener(&later);
    service.AddListener(&later);  // a second add changes nothing

    Step(1.0f, 5);
    EXPECT_EQ(chain.Take(), (Calls{"finish gold Finished"}));
    // The start of "gems" comes before the finish of "gold" because chain's Show runs inside the
    // finish round and notifies the others at once. Only then does the interrupted round reach
    // remover. The ready line follows when the round is over.
    EXPECT_EQ(remover.Take(), (Calls{"start gems", "finish gold Finished", "ready gold"}));
    // Heard the start of the next advert, then was removed before its turn for the finish.
    EXPECT_EQ(later.Take(), (Calls{"start gems"}));
    EXPECT_TRUE(service.IsShowing());
    EXPECT_EQ(view.Current()->placementId, "gems");
}

}  // namespace
