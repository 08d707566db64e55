/*
 * Tests the event bus by letting handlers append short notes to one shared list and comparing that
 * list with the expected order. A handler either takes the event id and a payload or takes
 * nothing, and is registered to stay or to run once, which gives four lists per event. A dispatch
 * goes through the lists as separate steps, and several tests change them from inside a handler to
 * see which step notices. Others cover equality of handlers, owners that are gone, payload types
 * and event id arithmetic. The notes must be cleared before a test that compares them.
 */
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/events/Payload.h"
#include "tests/support/EngineFixture.h"

namespace {

// Global because free functions and component methods write to it too, not just the fixture. Tests
// outside EventDispatcherTest have to clear it themselves.
std::vector<std::string> calls;

// A listener whose handlers note who was called with what.
struct Listener {
    std::string name;
    void OnEvent(int id, const std::any& para) {
        // The payload text is added only if the payload can be read as a string. Event 5 with "x"
        // gives "a:arg:5:x" and without a payload "a:arg:5".
        const auto text = PayloadAs<std::string>(para);
        calls.push_back(name + ":arg:" + std::to_string(id) + (text ? ":" + *text : ""));
    }
    void OnNoPara() { calls.push_back(name + ":none"); }
};

void FreeHandler() {
    calls.push_back("free");
}

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    EventDispatcher bus;  // independent of the process-wide instance
    engine::LogCapture log;
    Listener a{"a"}, b{"b"};
};

TEST_F(EventDispatcherTest, DispatchRunsPersistentThenOneShotListsOfBothKinds) {
    // Registered in the reverse of the expected order, so the result can only come from the
    // dispatcher's own steps: persistent with argument, persistent without, one-shot with
    // argument, one-shot without.
    bus.AddListenerOnce(5, EventNoParaAction(&a, &Listener::OnNoPara));
    bus.AddListenerOnce(5, EventAction(&a, &Listener::OnEvent));
    bus.AddListener(5, EventNoParaAction(&b, &Listener::OnNoPara));
    bus.AddListener(5, EventAction(&b, &Listener::OnEvent));
    bus.DispatchEvent(5, std::string("x"));
    EXPECT_EQ(calls, (std::vector<std::string>{"b:arg:5:x", "b:none", "a:arg:5:x", "a:none"}));
    calls.clear();
    bus.DispatchEvent(5);
    // The one-shot handlers were used up by the first dispatch. The persistent ones run again, now
    // without a payload.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:arg:5", "b:none"}));
    calls.clear();
    bus.DispatchEvent(6);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, SecondRegistrationOfAnEqualHandlerIsLoggedAndIgnored) {
    bus.AddListener(EventID::GameEnd, EventAction(&a, &Listener::OnEvent));
    bus.AddListener(EventID::GameEnd, EventAction(&a, &Listener::OnEvent));
    // The shorter overload builds an equal handler, so it counts as the second repeat. The Chinese
    // log text says that the event was added several times.
    bus.AddListener(EventID::GameEnd, &a, &Listener::OnEvent);
    EXPECT_EQ(log.Count("多次添加事件:2400"), 2);
    // Other owners and other operations are other handlers.
    bus.AddListener(EventID::GameEnd, EventAction(&b, &Listener::OnEvent));
    bus.AddListener(EventID::GameEnd, EventNoParaAction(&a, &Listener::OnNoPara));
    bus.AddListener(EventID::GameEnd, EventNoParaAction(&FreeHandler));
    bus.AddListener(EventID::GameEnd, EventNoParaAction(&FreeHandler));
    // A free function has no owner and is compared by the function alone, so its repeat brings the
    // count from 2 to 3.
    EXPECT_EQ(log.Count("多次添加事件:2400"), 3);
    bus.DispatchEvent(EventID::GameEnd);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:arg:2400", "b:arg:2400", "a:none", "free"}));
}

TEST_F(EventDispatcherTest, OneShotHandlersRunOnceInRegistrationOrder) {
    bus.AddListener(7, &a, &Listener::OnNoPara);
    bus.AddListenerOnce(7, &a, &Listener::OnNoPara);  // same handler, other map: no duplicate
    bus.AddListenerOnce(7, &b, &Listener::OnNoPara);
    EXPECT_FALSE(log.Contains("多次添加事件"));
    bus.DispatchEvent(7);
    // The persistent handler runs first, then the one-shot list in the order of registration. The
    // same handler may be in both, so "a:none" appears twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:none", "a:none", "b:none"}));
    calls.clear();
    bus.DispatchEvent(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:none"}));
}

TEST_F(EventDispatcherTest, RemovalTakesAnEqualHandlerBuiltAgain) {
    bus.AddListenerOnce(8, EventAction(&a, &Listener::OnEvent));
    bus.AddListener(8, EventAction(&b, &Listener::OnEvent));
    bus.AddListener(8, EventNoParaAction(&b, &Listener::OnNoPara));
    // Handlers are found by comparison, so a newly built equal one is enough to remove the stored
    // one. The same call reaches persistent and one-shot lists.
    bus.RemoveListener(8, EventAction(&a, &Listener::OnEvent));  // out of the one-shot list
    bus.RemoveListener(8, &b, &Listener::OnEvent);
    bus.RemoveListener(8, EventNoParaAction(&a, &Listener::OnNoPara));  // never registered
    bus.RemoveListener(9, EventNoParaAction(&a, &Listener::OnNoPara));  // no list at all
    // Removing something that is not there is quiet, with or without a list for the event.
    EXPECT_TRUE(log.Records().empty());
    EXPECT_FALSE(bus.HasListener(8, EventAction(&b, &Listener::OnEvent)));
    EXPECT_TRUE(bus.HasListener(8, EventNoParaAction(&b, &Listener::OnNoPara)));
    bus.DispatchEvent(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:none"}));
}

TEST_F(EventDispatcherTest, ClosuresAreKeyedByOwnerAndLambdaExpression) {
    const auto make = [&](Listener* owner) {
        // Every lambda expression has a type of its own, and that type together with the owner
        // makes up the identity. Both calls with the same owner pass through this one expression
        // and so compare equal. An empty lambda written elsewhere differs even with the same
        // owner.
        return EventNoParaAction(owner, [owner] { calls.push_back(owner->name + ":lambda"); });
    };
    EXPECT_EQ(make(&a), make(&a));
    EXPECT_FALSE(make(&a) == make(&b));
    EXPECT_FALSE(make(&a) == EventNoParaAction(&a, [] {}));
    bus.AddListener(3, make(&a));
    bus.AddListener(3, make(&b));
    bus.RemoveListener(3, make(&a));
    bus.DispatchEvent(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:lambda"}));
}

// Handlers that change the lists while a dispatch runs.
struct Mutator {
    EventDispatcher* bus;
    std::string name;
    // The listener that a handler adds or removes. It stays null for mutators whose handlers do
    // not use it.
    Listener* later = nullptr;
    void RemoveSelf() {
        calls.push_back(name);
        // Removes the handler that is running at this moment, by building an equal one.
        bus->RemoveListener(1, EventNoParaAction(this, &Mutator::RemoveSelf));
    }
    void RemoveLater() {
        calls.push_back(name);
        bus->RemoveListener(1, EventNoParaAction(later, &Listener::OnNoPara));
    }
    void AddNoParaAndPersistent(int id, const std::any&) {
        calls.push_back(name);
        // One handler of each kind is added, which shows separately whether the running step and
        // the step after it notice the change.
        bus->AddListener(id, EventNoParaAction(later, &Listener::OnNoPara));
        bus->AddListener(id, EventAction(later, &Listener::OnEvent));
    }
    void OnceAgain() {
        calls.push_back(name);
        // Registers itself again while its own one-shot call is still running.
        bus->AddListenerOnce(1, EventNoParaAction(this, &Mutator::OnceAgain));
    }
    void Nested() {
        calls.push_back(name);
        bus->DispatchEvent(2);
    }
};

TEST_F(EventDispatcherTest, AStepCallsItsListAsItStoodWhenTheStepBegan) {
    Mutator self{&bus, "self"}, killer{&bus, "killer", &b};
    bus.AddListener(1, EventNoParaAction(&self, &Mutator::RemoveSelf));
    bus.AddListener(1, EventNoParaAction(&killer, &Mutator::RemoveLater));
    bus.AddListener(1, EventNoParaAction(&b, &Listener::OnNoPara));
    bus.DispatchEvent(1);
    // The first handler removes itself and the second removes b, yet b is still called, because
    // the step works on the list as it was at the start. Both removals take effect for the second
    // dispatch, where only "killer" is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer", "b:none"}));
    calls.clear();
    bus.DispatchEvent(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
}

TEST_F(EventDispatcherTest, ALaterStepSeesChangesMadeByAnEarlierOne) {
    Mutator adder{&bus, "adder", &b};
    bus.AddListener(4, EventAction(&adder, &Mutator::AddNoParaAndPersistent));
    // b joins both lists while the argument step is running. It gets its call without an argument
    // in this same dispatch, but its argument handler has to wait for the next one.
    bus.DispatchEvent(4);
    // The no-argument list is looked up after the argument step; the argument list is not re-read.
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "b:none"}));
}

TEST_F(EventDispatcherTest, OneShotThatRegistersAgainStaysForTheNextDispatch) {
    Mutator again{&bus, "again"};
    bus.AddListenerOnce(1, EventNoParaAction(&again, &Mutator::OnceAgain));
    bus.DispatchEvent(1);
    bus.DispatchEvent(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"again", "again"}));
    // No duplicate is logged, so the one-shot entry was already out of the list when its handler
    // ran. Were it removed only afterwards, the new registration would be refused or lost.
    EXPECT_FALSE(log.Contains("多次添加事件"));
}

TEST_F(EventDispatcherTest, NestedDispatchRunsToCompletionInsideTheHandler) {
    Mutator nest{&bus, "outer"};
    bus.AddListener(1, EventNoParaAction(&nest, &Mutator::Nested));
    bus.AddListener(1, EventNoParaAction(&a, &Listener::OnNoPara));
    bus.AddListener(2, EventNoParaAction(&b, &Listener::OnNoPara));
    bus.DispatchEvent(1);
    // The inner dispatch of event 2 finishes before event 1 goes on to its next handler, so b's
    // note stands between the other two.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "b:none", "a:none"}));
}

TEST_F(EventDispatcherTest, ClearDropsOnlyTheArgumentHandlers) {
    bus.AddListener(1, EventAction(&a, &Listener::OnEvent));
    bus.AddListenerOnce(1, EventAction(&b, &Listener::OnEvent));
    bus.AddListener(1, EventNoParaAction(&a, &Listener::OnNoPara));
    bus.AddListenerOnce(1, EventNoParaAction(&b, &Listener::OnNoPara));
    // Both argument lists are emptied, persistent and one-shot. The handlers without an argument
    // stay in both of theirs.
    bus.Clear();
    bus.DispatchEvent(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:none", "b:none"}));
}

TEST_F(EventDispatcherTest, PayloadsReadAsNoneForTheWrongKind) {
    const std::any text = std::string("MainWindow");
    EXPECT_EQ(PayloadAs<std::string>(text), "MainWindow");
    // The any holds a character pointer here, not a std::string, and is still read as text.
    EXPECT_EQ(PayloadAs<std::string>(std::any("literal")), "literal");
    EXPECT_EQ(PayloadAs<int>(text), std::nullopt);
    EXPECT_EQ(PayloadAs<int>(std::any(3)), 3);
    // Numbers are not converted: an int payload read as a float gives no value, as a wrong type or
    // an empty payload does.
    EXPECT_EQ(PayloadAs<float>(std::any(3)), std::nullopt);
    EXPECT_EQ(PayloadAs<std::string>(std::any()), std::nullopt);
}

TEST(EventIDTest, ItemChangeIdsWrapAroundFromTheLowestInteger) {
    struct Case {
        int itemId, eventId;
    } cases[] = {{0, EventID::HaveItemCountChange},
                 {1, EventID::DiamondChange},
                 {2, EventID::CoinChange},
                 {3, -2147483645},
                 {-1, 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(EventID::ItemCountChangeId(c.itemId), c.eventId) << c.itemId;
    EXPECT_EQ(EventID::CoinChange, -2147483646);
    EXPECT_EQ(EventID::DiamondChange, -2147483647);
}

TEST(EventDispatcherSingletonTest, EveryCallerReachesTheSameBus) {
    EventDispatcher& bus = SingletonBase<EventDispatcher>::Singleton();
    EXPECT_EQ(&bus, &SingletonBase<EventDispatcher>::Singleton());
    EventDispatcher own;
    Listener l{"l"};
    calls.clear();
    own.AddListener(11, EventNoParaAction(&l, &Listener::OnNoPara));
    // The handler is registered on the local bus only. A dispatch on the shared one must not reach
    // it, so dispatchers have no lists in common.
    bus.DispatchEvent(11);
    EXPECT_TRUE(calls.empty());
}

// A scene component listening on the bus that is destroyed without unregistering.
class Forgetful : public engine::Behaviour {
public:
    void OnNoPara() { calls.push_back("forgetful"); }
};

class DeadOwnerTest : public testing_support::EngineFixture {};

TEST_F(DeadOwnerTest, HandlerOfADestroyedComponentIsNeverCalled) {
    calls.clear();
    EventDispatcher bus;
    auto* go = engine::SceneObject::Create("listener");
    auto* first = go->AddComponent<Forgetful>();
    bus.AddListener(1, first, &Forgetful::OnNoPara);
    // The component is gone at once, while the bus still has its handler. The dispatch has to
    // notice the dead owner and leave the handler out instead of calling into freed memory.
    engine::Object::DestroyAtOnce(first);
    bus.DispatchEvent(1);
    EXPECT_TRUE(calls.empty());
    // A new component (possibly at the same address) registers as a new handler.
    auto* second = go->AddComponent<Forgetful>();
    bus.AddListener(1, second, &Forgetful::OnNoPara);
    // If the address alone made up the owner's identity, a reused address would make this look
    // like a repeat and the new component would not be heard.
    EXPECT_FALSE(log.Contains("多次添加事件"));
    bus.DispatchEvent(1);
    // One note from two registrations: the living component is called and the destroyed one is
    // not.
    EXPECT_EQ(calls, (std::vector<std::string>{"forgetful"}));
}

}  // namespace
