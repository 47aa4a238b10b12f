/*
 * Checks the event bus, which keeps a chain of handlers under each string key and calls them in
 * order when the key is triggered. Handlers note their calls in the shared g_calls list, so a test
 * can compare the whole course of a pass at once. The first tests cover order, equality,
 * duplicates and warnings. The later ones change the chain, destroy a listener or throw from
 * inside a running pass, where the bus must neither call a removed handler nor lose the others.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/EventsMgr.h"
#include "platform/log.h"

namespace {

// The bus logs this prefix followed directly by the key. The detach test compares the whole line,
// so the text must match exactly.
constexpr const char* kMissingKeyWarning = "没有这个定义的事件:";

// Shared by the handlers in this file. The fire helper clears it first; a test that triggers the
// bus directly has to clear it itself.
std::vector<std::string> g_calls;

// A listener that notes each call, with the argument when it is an int.
struct Listener {
    std::string id;
    void On(const std::any& param) {
        std::string note = id;
        // The pointer form of any_cast gives null for another type instead of throwing. For id b,
        // the argument 7 is noted as "b=7", an empty argument as "b=null" and a string as plain
        // "b".
        if (auto* n = std::any_cast<int>(&param)) note += "=" + std::to_string(*n);
        if (!param.has_value()) note += "=null";
        g_calls.push_back(note);
    }
    // Other and Peek give the same object further operations, so equality can be tested by
    // operation as well as by target. Peek is const to cover handlers on a const target.
    void Other(const std::any&) { g_calls.push_back(id + ".other"); }
    void Peek(const std::any&) const { g_calls.push_back(id + ".peek"); }
    // Builds a new CommonEvent on each call, so detaching with it works by equality and not by
    // identity.
    CommonEvent handler() { return CommonEvent(this, &Listener::On); }
};

void freeHandler(const std::any&) { g_calls.push_back("free"); }

struct Base {
    virtual ~Base() = default;
    void OnBase(const std::any&) { g_calls.push_back("base"); }
};
// Adds nothing of its own, so &Derived::OnBase has the type of a Base member pointer. A handler
// attached through Derived can then be compared with one built from Base.
struct Derived : Base {};

class EventBus : public ::testing::Test {
protected:
    void SetUp() override {
        EventsMgr::ResetForTests();
        g_calls.clear();
    }
    // Handlers may still point at the test body's locals, which are gone by now, so the bus is
    // dropped before anything can trigger them.
    void TearDown() override { EventsMgr::ResetForTests(); }
    static EventsMgr& bus() { return EventsMgr::Instance(); }
    // Returns a copy of the calls made by this one trigger. If a handler throws, the return is
    // skipped, but g_calls still holds the calls made up to then.
    static std::vector<std::string> fire(std::string_view key, const std::any& param = {}) {
        g_calls.clear();
        bus().TriggerEvent(key, param);
        return g_calls;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(EventBus, HandlersRunInAttachOrderWithTheArgument) {
    Listener a{"a"}, b{"b"}, c{"c"};
    // Attached as b, a, c, which is neither the declaration order nor the alphabetical one, so the
    // expected order can come only from attaching.
    bus().AttachEvent(EventKeys::Coin_Reflush, b.handler());
    bus().AttachEvent(EventKeys::Coin_Reflush, a.handler());
    bus().AttachEvent(EventKeys::Coin_Reflush, c.handler());
    bus().AttachEvent(EventKeys::TunnelEf_Show, a.handler());
    EXPECT_EQ(fire(EventKeys::Coin_Reflush, 7), (Calls{"b=7", "a=7", "c=7"}));
    EXPECT_EQ(fire(EventKeys::Coin_Reflush), (Calls{"b=null", "a=null", "c=null"}));
    EXPECT_EQ(fire("coin_reflush"), Calls{});  // keys are case-sensitive
    EXPECT_EQ(fire(EventKeys::TunnelEf_Show), Calls{"a=null"});
}

TEST_F(EventBus, HandlersAreEqualBySameTargetAndOperation) {
    Listener a{"a"}, b{"b"};
    const Listener& ca = a;
    Derived d;
    const std::string key = "K";
    bus().AttachEvent(key, CommonEvent(&a, &Listener::On));
    bus().AttachEvent(key, CommonEvent(&a, &Listener::Other));
    bus().AttachEvent(key, CommonEvent(&b, &Listener::On));
    bus().AttachEvent(key, CommonEvent(&ca, &Listener::Peek));
    bus().AttachEvent(key, CommonEvent(freeHandler));
    bus().AttachEvent(key, CommonEvent(&d, &Derived::OnBase));
    EXPECT_EQ(fire(key), (Calls{"a=null", "a.other", "b=null", "a.peek", "free", "base"}));

    // Built afresh, each one removes only its own pair.
    bus().DetachEvent(key, CommonEvent(&a, &Listener::On));
    bus().DetachEvent(key, CommonEvent(&ca, &Listener::Peek));
    bus().DetachEvent(key, CommonEvent(freeHandler));
    // The same object and operation as the Derived handler above, now named through Base; the two
    // must count as equal.
    bus().DetachEvent(key, CommonEvent(static_cast<Base*>(&d), &Base::OnBase));
    EXPECT_EQ(fire(key), (Calls{"a.other", "b=null"}));
}

TEST_F(EventBus, DuplicatesRunTwiceAndOneDetachRemovesAll) {
    Listener a{"a"}, b{"b"}, c{"c"};
    // Listener a takes positions 1, 3 and 5 of the chain. The single detach below removes all
    // three and leaves b and c in their order.
    for (Listener* l : {&a, &b, &a, &c, &a}) bus().AttachEvent("K", l->handler());
    EXPECT_EQ(fire("K"), (Calls{"a=null", "b=null", "a=null", "c=null", "a=null"}));
    EXPECT_EQ(bus().HandlerCount("K"), 5u);
    bus().DetachEvent("K", a.handler());
    EXPECT_EQ(fire("K"), (Calls{"b=null", "c=null"}));
    EXPECT_EQ(bus().HandlerCount("K"), 2u);
}

TEST_F(EventBus, DetachWarnsOnlyForKeysNeverSeen) {
    Listener a{"a"};
    {
        zel::log::Capture log;
        bus().DetachEvent(EventKeys::TunnelEf_Show, a.handler());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, zel::log::Level::Warning);
        EXPECT_EQ(log.lines()[0].text, std::string(kMissingKeyWarning) + "TunnelEf_Show");
        EXPECT_FALSE(bus().HasKey(EventKeys::TunnelEf_Show));
    }
    // A new capture, opened after the first has ended, so the final check for no lines covers just
    // the steps from here on.
    zel::log::Capture log;
    EXPECT_EQ(fire(EventKeys::TunnelEf_Show), Calls{});  // a trigger creates the key
    EXPECT_TRUE(bus().HasKey(EventKeys::TunnelEf_Show));
    // The trigger above made the key known, so this detach finds no handler but gives no warning.
    bus().DetachEvent(EventKeys::TunnelEf_Show, a.handler());

    bus().AttachEvent("K", a.handler());
    bus().DetachEvent("K", a.handler());
    EXPECT_EQ(fire("K"), Calls{});
    bus().DetachEvent("K", a.handler());  // empty chain, key stays
    bus().DetachEvent("K", CommonEvent(freeHandler));
    EXPECT_TRUE(log.lines().empty());
}

namespace {
// Changes the bus from inside a pass.
struct Meddler {
    // Runs after the call is noted. An empty action is skipped, which lets a test switch the
    // meddling off for a later pass.
    std::function<void()> action;
    void On(const std::any&) {
        g_calls.push_back("meddler");
        if (action) action();
    }
};
}  // namespace

TEST_F(EventBus, AHandlerAttachedDuringAPassRunsFromTheNextTrigger) {
    Listener late{"late"};
    Meddler m;
    m.action = [&] { bus().AttachEvent("K", late.handler()); };
    bus().AttachEvent("K", CommonEvent(&m, &Meddler::On));
    EXPECT_EQ(fire("K"), (Calls{"meddler"}));
    // Without this the second pass would attach another copy of the late handler.
    m.action = nullptr;
    EXPECT_EQ(fire("K"), (Calls{"meddler", "late=null"}));
}

TEST_F(EventBus, AHandlerDetachedDuringAPassIsNotCalledAgain) {
    Listener later{"later"}, last{"last"};
    Meddler m;
    m.action = [&] { bus().DetachEvent("K", later.handler()); };
    bus().AttachEvent("K", CommonEvent(&m, &Meddler::On));
    bus().AttachEvent("K", later.handler());
    bus().AttachEvent("K", last.handler());
    // The detached handler was in the chain when the pass began, yet it is skipped and the one
    // behind it still runs. The second pass repeats the detach with nothing left to remove.
    EXPECT_EQ(fire("K"), (Calls{"meddler", "last=null"}));
    EXPECT_EQ(fire("K"), (Calls{"meddler", "last=null"}));
}

TEST_F(EventBus, AHandlerThatDetachesItselfLetsTheRestRun) {
    Listener after{"after"};
    Meddler m;
    // The handler removes its own entry while it is running; the pass must still find its way to
    // the next one.
    m.action = [&] { bus().DetachEvent("K", CommonEvent(&m, &Meddler::On)); };
    bus().AttachEvent("K", CommonEvent(&m, &Meddler::On));
    bus().AttachEvent("K", after.handler());
    EXPECT_EQ(fire("K"), (Calls{"meddler", "after=null"}));
    EXPECT_EQ(fire("K"), (Calls{"after=null"}));
}

namespace {
// Detaches as it dies, as the game's listeners do.
struct Mortal {
    // Constructor and destructor build equal handlers from the same pointer, so the detach removes
    // exactly what was attached.
    Mortal() { EventsMgr::Instance().AttachEvent("K", CommonEvent(this, &Mortal::On)); }
    ~Mortal() { EventsMgr::Instance().DetachEvent("K", CommonEvent(this, &Mortal::On)); }
    void On(const std::any&) { g_calls.push_back("mortal"); }
};
}  // namespace

TEST_F(EventBus, AListenerDestroyedByAnEarlierHandlerIsNotCalled) {
    Meddler killer;
    // Attached before the victim, so it runs first and destroys an object whose turn in the same
    // pass is still to come. Calling a handler kept from the start of the pass would reach a
    // deleted object.
    bus().AttachEvent("K", CommonEvent(&killer, &Meddler::On));
    auto victim = std::make_unique<Mortal>();
    killer.action = [&] { victim.reset(); };
    EXPECT_EQ(fire("K"), (Calls{"meddler"}));
    EXPECT_EQ(bus().HandlerCount("K"), 1u);
}

TEST_F(EventBus, AFailingHandlerEndsThePassAndLeavesTheBusIntact) {
    Listener before{"before"}, after{"after"};
    Meddler thrower;
    thrower.action = [] { throw std::runtime_error("handler broke"); };
    bus().AttachEvent("K", before.handler());
    bus().AttachEvent("K", CommonEvent(&thrower, &Meddler::On));
    bus().AttachEvent("K", after.handler());
    // TriggerEvent is called directly below, so the clearing that fire does is needed here.
    g_calls.clear();
    EXPECT_THROW(bus().TriggerEvent("K", {}), std::runtime_error);
    EXPECT_EQ(g_calls, (Calls{"before=null", "meddler"}));
    thrower.action = nullptr;
    // The full chain runs again, so the exception left no handler lost and no pass marked as still
    // running.
    EXPECT_EQ(fire("K"), (Calls{"before=null", "meddler", "after=null"}));
}

TEST_F(EventBus, OneLazyInstanceUntilReset) {
    EventsMgr* first = &EventsMgr::Instance();
    EXPECT_EQ(&EventsMgr::Instance(), first);
    Listener a{"a"};
    first->AttachEvent("K", a.handler());
    EventsMgr::ResetForTests();
    // Checked by content and not by address, since a new instance may be placed where the old one
    // was.
    EXPECT_FALSE(EventsMgr::Instance().HasKey("K"));
    EXPECT_EQ(fire("K"), Calls{});
}

TEST(EventKeyTable, PublicEventKeysAreTheEnumeratorNames) {
    const std::pair<PUBLIC_EVENT_TYPE, const char*> names[] = {
        {PUBLIC_EVENT_TYPE::COMMON_BUTTON_CLICK, "COMMON_BUTTON_CLICK"},
        {PUBLIC_EVENT_TYPE::COMMON_CLOSEBUTTON_CLICK, "COMMON_CLOSEBUTTON_CLICK"},
        {PUBLIC_EVENT_TYPE::COMMON_LIST_MOVE, "COMMON_LIST_MOVE"},
        {PUBLIC_EVENT_TYPE::COMMON_MENU_CHANGE, "COMMON_MENU_CHANGE"},
        {PUBLIC_EVENT_TYPE::COMMON_DIALOG_OPEN, "COMMON_DIALOG_OPEN"},
        {PUBLIC_EVENT_TYPE::COMMON_DIALOG_CLOSE, "COMMON_DIALOG_CLOSE"},
    };
    // The position in the table must equal the enumerator's number, for example 4 for
    // COMMON_DIALOG_OPEN. The bound is a literal, so a new row is checked only if it is raised
    // too.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(static_cast<int>(names[i].first), i);
        EXPECT_EQ(EventKey(names[i].first), names[i].second);
    }
}
