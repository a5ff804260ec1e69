// The event bus: which receivers a bus holds, delivery to handlers and listeners, and failures
// that are caught and logged while delivery goes on.

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "framework/events/AEvent.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventName.h"
#include "framework/events/GEventRegistry.h"
#include "framework/events/GameEvents.h"
#include "framework/events/RateEvent.h"

#include <any>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bp {
namespace {

// Drives EventManager with a new bus for each test and reads the outcome from what the receivers
// recorded, what HandlersOf and ListenersOf return, and what the log captured. Handlers are AEvent
// objects looked up on a bus; listeners are marked methods of ordinary objects, kept in a static
// table that building or re-initialising a bus empties. Send serves both kinds, and a receiver
// that throws or cannot take the arguments costs one error line while the others still run.
// Register listeners after the last bus is built, or they are gone before the first Send.
constexpr std::string_view kTestLayer = "event-bus-test";

// One receiver with a method of each parameter shape. Each call appends to Heard, so a test can
// check both which methods ran and in what order.
class Listener {
public:
    std::vector<std::string> Heard;

    void OnPlain() { Heard.push_back("plain"); }
    // One marker may carry several names, so a single OnPlain is listed under both GameStarted and
    // GameOver and must be removed from both.
    BP_GEVENT_METHOD(Listener, OnPlain, EventName::GameStarted, EventName::GameOver);

    void OnAny(const std::any& eventData) {
        // The any_cast throws std::bad_any_cast when the event holds something other than an int;
        // sending 5 gives "any 5".
        Heard.push_back("any " + std::to_string(std::any_cast<int>(eventData)));
    }
    BP_GEVENT_METHOD(Listener, OnAny, EventName::CoinChanged);

    void OnTyped(int gold) { Heard.push_back("typed " + std::to_string(gold)); }
    BP_GEVENT_METHOD(Listener, OnTyped, EventName::GoldChanged);

    void OnTwo(int, int) { Heard.push_back("two"); }
    // Marked with a name like the others, but two parameters are more than a listener may have, so
    // registering the object leaves this method out and "two" is not heard.
    BP_GEVENT_METHOD(Listener, OnTwo, EventName::GameStarted);

private:
    void OnHidden() { Heard.push_back("hidden"); }
    // Private methods are delivered to as well: sending "Hidden" reaches OnHidden although outside
    // code could not call it.
    BP_GEVENT_METHOD(Listener, OnHidden, "Hidden");
};

// A polymorphic owner whose registering base sits away from the object's start.
struct Padding {
    long Bytes[4] = {};
};
// The virtual destructor makes the class polymorphic, which lets the complete object be found from
// a plain Base reference.
struct Base {
    virtual ~Base() = default;
};
class Derived : public Padding, public Base {
public:
    std::vector<std::string> Heard;
    void OnStage(const std::any&) { Heard.push_back("stage"); }
    BP_GEVENT_METHOD(Derived, OnStage, EventName::OnStageLoaded);
};

class CountingHandler : public AEvent<> {
public:
    int Runs = 0;
    bool Fail = false;

protected:
    void Run() override {
        // Counted before the throw, so a failing run still shows in Runs and can be told from a
        // run that did not happen.
        ++Runs;
        if (Fail) throw std::runtime_error("handler broke");
    }
};

class IntHandler : public AEvent<int> {
public:
    std::vector<int> Got;

protected:
    void Run(const int& a) override { Got.push_back(a); }
};

class TwoNames : public AEvent<> {
public:
    // Two names in one class marker yield two separate objects, one under each name, not one
    // shared handler.
    BP_GEVENT_CLASS(TwoNames, kTestLayer, "First", "Second");

protected:
    void Run() override {}
};

// Carries the class marker without deriving from AEvent. Registering its layer must log an error
// and leave "Third" without a handler.
struct NotAHandler {
    BP_GEVENT_CLASS(NotAHandler, kTestLayer, "Third");
};

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override {
        engine::Log::SetEcho(true);
        // The openers set by the tests capture local variables by reference, so one left in place
        // would point at dead locals once its test returns.
        engine::Device::SetUrlOpener(nullptr);
    }

    EventManager bus;
    // Declared after the bus and therefore built after it, so the capture starts when the bus is
    // already set up.
    engine::LogCapture log;
};

TEST_F(EventBusTest, NewBusHoldsOnlyTheFrameworkTestHandler) {
    std::vector<std::string> opened;
    engine::Device::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The literal "EventName.Test" is a different name from the constant EventName::Test, which
    // the loop below expects to have no handler.
    EXPECT_EQ(bus.HandlersOf("EventName.Test").size(), 1u);

    bus.Send("EventName.Test");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text, "test");
    EXPECT_EQ(log.Lines()[0].Level, engine::LogLevel::Info);

    log.Clear();
    for (std::string_view name :
         {EventName::Test, EventName::Rate, EventName::GotoShop, EventName::StartGameSolo,
          EventName::StartGameVersus, EventName::ShowRank, std::string_view("Nobody")}) {
        // Both forms are sent because a name without receivers must stay silent with and without
        // an argument: no log line and no opened page.
        bus.Send(name);
        bus.Send(name, 3);
        EXPECT_TRUE(bus.HandlersOf(name).empty()) << name;
    }
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(EventBusTest, RegisteringTwiceAddsNoDuplicatesAndUnregisterRemovesEveryName) {
    Listener listener;
    bus.Register(listener);
    bus.Register(listener);

    for (std::string_view name : {EventName::GameStarted, EventName::GameOver, EventName::CoinChanged,
                                  EventName::GoldChanged, std::string_view("Hidden")}) {
        EXPECT_EQ(EventManager::ListenersOf(name).size(), 1u) << name;
    }
    // Copied out of the table, then compared with itself: equal with 0 but not with 2, so the
    // second argument takes part in the comparison too.
    const EventListener plain = EventManager::ListenersOf(EventName::GameStarted)[0];
    EXPECT_TRUE(plain.IsEqual(plain, 0));
    EXPECT_FALSE(plain.IsEqual(plain, 2));

    bus.Send(EventName::GameStarted); // the two-parameter method is not a listener
    bus.Send(EventName::GameOver);
    bus.Send("Hidden");
    EXPECT_EQ(listener.Heard, (std::vector<std::string>{"plain", "plain", "hidden"}));

    bus.Unregister(listener);
    for (std::string_view name : {EventName::GameStarted, EventName::GameOver, EventName::CoinChanged,
                                  EventName::GoldChanged, std::string_view("Hidden")}) {
        EXPECT_TRUE(EventManager::ListenersOf(name).empty()) << name;
    }
    // Emptied so that the check after the next Send sees only what arrives after Unregister.
    listener.Heard.clear();
    bus.Send(EventName::GameStarted);
    EXPECT_TRUE(listener.Heard.empty());
}

// Registration by Base reference and by Derived reference must count as the same owner. The second
// Register then adds nothing, "stage" is heard once, and Unregister through the base removes what
// either call registered.
TEST_F(EventBusTest, OwnerIsTheWholeObjectWhicheverBaseRegisters) {
    Derived owner;
    Base& base = owner;
    bus.Register(base);
    bus.Register(owner);
    ASSERT_EQ(EventManager::ListenersOf(EventName::OnStageLoaded).size(), 1u);
    bus.Send(EventName::OnStageLoaded, 1);
    EXPECT_EQ(owner.Heard, (std::vector<std::string>{"stage"}));
    bus.Unregister(base);
    EXPECT_TRUE(EventManager::ListenersOf(EventName::OnStageLoaded).empty());
}

TEST_F(EventBusTest, ArgumentsReachListenersAndMismatchesAreLogged) {
    Listener listener;
    bus.Register(listener);

    bus.Send(EventName::CoinChanged, 5);
    bus.Send(EventName::GoldChanged, 7);
    EXPECT_EQ(listener.Heard, (std::vector<std::string>{"any 5", "typed 7"}));
    EXPECT_TRUE(log.Lines().empty());

    bus.Send(EventName::GoldChanged, std::string("seven")); // wrong argument type
    bus.Send(EventName::CoinChanged);                       // argument missing
    bus.Send(EventName::GameOver, 1);                       // argument not wanted
    // Still the two entries from the matching sends: none of the three bad sends got as far as
    // appending, and each left one error line.
    EXPECT_EQ(listener.Heard.size(), 2u);
    ASSERT_EQ(log.Lines().size(), 3u);
    for (const engine::LogLine& line : log.Lines())
        EXPECT_EQ(line.Level, engine::LogLevel::Error) << line.Text;
}

TEST_F(EventBusTest, FailingReceiverDoesNotStopTheOthers) {
    // Registered ahead of the counting handler, so its exception comes while other receivers are
    // still waiting for the event.
    auto failing = std::make_shared<CountingHandler>();
    failing->Fail = true;
    auto counting = std::make_shared<CountingHandler>();
    bus.RegisterEvent(EventName::GameOver, failing);
    bus.RegisterEvent(EventName::GameOver, counting);
    bus.RegisterEvent(EventName::GameOver, failing); // the same object again: not added
    EXPECT_EQ(bus.HandlersOf(EventName::GameOver).size(), 2u);
    Listener listener;
    bus.Register(listener);

    bus.Send(EventName::GameOver);

    // One run, not two, confirms that the repeated registration of the same object was dropped.
    EXPECT_EQ(failing->Runs, 1);
    EXPECT_EQ(counting->Runs, 1);
    EXPECT_EQ(listener.Heard, (std::vector<std::string>{"plain"}));
    EXPECT_TRUE(log.Contains("handler broke", engine::LogLevel::Error));
}

TEST_F(EventBusTest, HandlerOfTheOtherKindFailsAndIsLogged) {
    auto plain = std::make_shared<CountingHandler>();
    auto withInt = std::make_shared<IntHandler>();
    bus.RegisterEvent("Mixed", plain);
    bus.RegisterEvent("Mixed", withInt);

    bus.Send("Mixed");      // IntHandler: not implemented
    bus.Send("Mixed", 4);   // CountingHandler: not implemented
    bus.Send("Mixed", 2.5); // IntHandler: invalid conversion; CountingHandler: not implemented

    EXPECT_EQ(plain->Runs, 1);
    EXPECT_EQ(withInt->Got, (std::vector<int>{4}));
    // Two handlers times three sends make six deliveries. Two succeed, the plain run and the int
    // 4; the other four each log an error. 2.5 is not narrowed to 2 for the IntHandler, so that
    // line is a conversion error and the remaining three say "not implemented".
    ASSERT_EQ(log.Lines().size(), 4u);
    int notImplemented = 0;
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.Level, engine::LogLevel::Error);
        if (line.Text.find("not implemented") != std::string::npos) ++notImplemented;
    }
    EXPECT_EQ(notImplemented, 3);
}

TEST_F(EventBusTest, MarkedClassesGiveOneInstancePerMarkerAndNonHandlersAreLogged) {
    bus.RegisterMarkedClasses(kTestLayer);
    ASSERT_EQ(bus.HandlersOf("First").size(), 1u);
    ASSERT_EQ(bus.HandlersOf("Second").size(), 1u);
    EXPECT_NE(bus.HandlersOf("First")[0], bus.HandlersOf("Second")[0]);
    EXPECT_TRUE(bus.HandlersOf("Third").empty());
    EXPECT_TRUE(log.Contains("NotAHandler 没有继承IEvent", engine::LogLevel::Error));

    // Init starts over from the framework's handlers only.
    bus.Init();
    EXPECT_TRUE(bus.HandlersOf("First").empty());
    EXPECT_EQ(bus.HandlersOf("EventName.Test").size(), 1u);
}

// ListenersOf is static, so the table belongs to no single bus. Building the second bus drops the
// first registration, and the listener registered again through one bus is then reached by a Send
// on the other.
TEST_F(EventBusTest, ListenersAreSharedByBusesAndANewBusClearsThem) {
    Listener listener;
    bus.Register(listener);
    EventManager other;
    EXPECT_TRUE(EventManager::ListenersOf(EventName::GameOver).empty());
    bus.Register(listener);
    other.Send(EventName::GameOver);
    EXPECT_EQ(listener.Heard, (std::vector<std::string>{"plain"}));
}

// A receiver that removes a later receiver, or rebuilds the bus, while an event is delivered.
class Remover {
public:
    // Not owned, and it must be set whenever Victim or Rebuild is, because OnGameOver calls
    // through it without a check.
    EventManager* Bus = nullptr;
    Listener* Victim = nullptr;
    bool Rebuild = false;
    int Runs = 0;
    void OnGameOver() {
        ++Runs;
        // Runs in the middle of a Send, so the table shrinks while the bus is still going through
        // its receivers.
        if (Victim) Bus->Unregister(*Victim);
        if (Rebuild) Bus->Init();
    }
    BP_GEVENT_METHOD(Remover, OnGameOver, EventName::GameOver);
};

TEST_F(EventBusTest, ReceiversMayChangeTheTablesDuringDelivery) {
    Listener victim;
    Remover remover{&bus, &victim};
    // The order matters: the remover has to be called before the victim, otherwise the victim
    // would have heard the event before being removed.
    bus.Register(remover);
    bus.Register(victim);
    bus.Send(EventName::GameOver);
    EXPECT_EQ(remover.Runs, 1);
    EXPECT_TRUE(victim.Heard.empty());

    remover.Victim = nullptr;
    remover.Rebuild = true;
    // The victim is back in the table when this Send starts, yet Init clears the table before its
    // turn. It must stay silent, so delivery has to notice removals made after it began.
    bus.Register(victim);
    bus.Send(EventName::GameOver);
    EXPECT_EQ(remover.Runs, 2);
    EXPECT_TRUE(victim.Heard.empty());
    EXPECT_TRUE(EventManager::ListenersOf(EventName::GameOver).empty());
}

TEST_F(EventBusTest, RateOpensTheConfiguredStorePageAsOneUrl) {
    std::vector<std::string> opened;
    bool opens = true;
    engine::Device::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        // Reads the flag at each call, so changing it later turns the same opener into one that
        // records the address but reports failure.
        return opens;
    });
    // The game's own handlers are not on a new bus; they appear only once their layer is
    // registered.
    bus.RegisterMarkedClasses(GEventLayer::Game);
    for (std::string_view name : {EventName::Rate, EventName::GotoShop, EventName::StartGameSolo,
                                  EventName::StartGameVersus, EventName::ShowRank}) {
        EXPECT_EQ(bus.HandlersOf(name).size(), 1u) << name;
    }

    bus.Send(EventName::Rate);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], RateEvent::StoreLinkPrefix + RateEvent::PackageIdentifier);
    // rfind limited to position 0 tests for a prefix without searching the rest of the string.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);

    const std::string prefix = RateEvent::StoreLinkPrefix;
    const std::string package = RateEvent::PackageIdentifier;
    RateEvent::StoreLinkPrefix = "market://details?id=";
    RateEvent::PackageIdentifier = "org.example.park";
    opens = false;
    bus.Send(EventName::Rate);
    // Both values are static and shared with other tests. They are put back before the next
    // ASSERT, which would leave the function on failure and skip anything after it.
    RateEvent::StoreLinkPrefix = prefix;
    RateEvent::PackageIdentifier = package;

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "market://details?id=org.example.park");
    EXPECT_TRUE(
        log.Contains("Rate: could not open market://details?id=org.example.park", engine::LogLevel::Warning));
    // The only line is the warning from the failed opening, so the first, successful one logged
    // nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
} // namespace bp
