/*
 * Checks signals, the class registry and guarded callbacks with small local types and handlers
 * that record their calls. The registry tests work on the one process-wide registry and leave
 * their entries in it, so the names they register must not collide with those of another test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/console.h"
#include "platform/runtime/class_registry.h"
#include "platform/runtime/dispatch.h"
#include "platform/runtime/signal.h"

namespace platform {
namespace {

TEST(SignalTest, HandlersRunInOrderAndMayDisconnectWhileRaised) {
    Signal<int> signal;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference; it holds the real
    // subscription by the time Emit runs.
    Connection second;
    auto first = signal.Connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Disconnect();  // takes effect at once, also for this raise
    });
    second = signal.Connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
    // The returned handle is dropped, which leaves the subscription in place.
    signal.Connect([&](int v) {
        calls.push_back("third " + std::to_string(v));
        // Connecting here cannot deadlock, because Emit releases its mutex before it calls
        // handlers. The new slot is missing from the copy Emit is walking, so no "late 1" appears.
        signal.Connect([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });

    signal.Emit(1);
    // The second slot is in Emit's copy too, but its flag is already false when the loop reaches
    // it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
    EXPECT_FALSE(second.Connected());
    EXPECT_TRUE(first.Connected());
}

TEST(SignalTest, ScopedConnectionEndsWithItsScope) {
    Signal<> signal;
    int count = 0;
    {
        ScopedConnection scoped = signal.Connect([&] { ++count; });
        signal.Emit();
        EXPECT_TRUE(signal.HasSubscribers());
    }
    signal.Emit();
    EXPECT_EQ(count, 1);
    // An ended slot is pruned from the list by Emit or HasSubscribers, not by the disconnect
    // itself.
    EXPECT_FALSE(signal.HasSubscribers());
}

class Base : public Object {
public:
    std::shared_ptr<Object> thing;
    std::string label;
    int actions = 0;
    void Act(Object*) { ++actions; }
};
// Registers no members of its own, so the lookups below succeed only by climbing to Base's entry.
class Derived : public Base {};
class Other : public Object {};

TEST(ClassRegistryTest, LooksUpMembersThroughTheSuperclassChain) {
    auto& registry = ClassRegistry::Shared();
    registry.Register<Base>("RegistryTestBase")
        .Outlet("thing", &Base::thing)
        .Action("act:", &Base::Act)
        .Property("label", [](Base& self, std::string_view v) { self.label = std::string(v); });
    // The superclass is given by name and has to be registered already; an unknown one is refused,
    // as the next test shows.
    registry.Register<Derived>("RegistryTestDerived", "RegistryTestBase");

    auto object = registry.Create("RegistryTestDerived");
    ASSERT_TRUE(std::dynamic_pointer_cast<Derived>(object));
    EXPECT_EQ(object->ClassName(), "RegistryTestDerived");
    const auto* info = object->Class();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsSubclassOf(*registry.Find("RegistryTestBase")));
    EXPECT_EQ(info->AllOutlets(), std::vector<std::string>{"thing"});

    auto value = std::make_shared<Other>();
    (*info->FindOutlet("thing"))(*object, value);
    (*info->FindAction("act:"))(*object, nullptr);
    (*info->FindProperty("label"))(*object, "hello");
    auto& derived = dynamic_cast<Derived&>(*object);
    EXPECT_EQ(derived.thing, value);
    EXPECT_EQ(derived.actions, 1);
    EXPECT_EQ(derived.label, "hello");
    // An unknown name gives null, so a caller has to check before dereferencing the result.
    EXPECT_EQ(info->FindOutlet("missing"), nullptr);
}

TEST(ClassRegistryTest, RefusesUnknownNamesAndClashes) {
    auto& registry = ClassRegistry::Shared();
    registry.Register<Other>("RegistryTestOther");
    EXPECT_NO_THROW(registry.Register<Other>("RegistryTestOther"));  // same class again
    // Name and class must match one to one: here a taken name meets a second class, and on the
    // next line a registered class meets a second name.
    EXPECT_THROW(registry.Register<Base>("RegistryTestOther"), RegistryError);
    EXPECT_THROW(registry.Register<Other>("RegistryTestOther2"), RegistryError);
    EXPECT_THROW(registry.Create("NoSuchClass"), RegistryError);
    EXPECT_THROW(registry.Register<Derived>("RegistryTestOrphan", "NoSuchSuper"), RegistryError);
}

TEST(ClassRegistryTest, TypedOutletRefusesAnObjectOfAnotherClass) {
    struct Holder : Object {
        // Narrower than Object, so the setter has to check the value's dynamic type: Other is
        // refused, Derived passes as a Base.
        std::shared_ptr<Base> base;
    };
    auto& registry = ClassRegistry::Shared();
    registry.Register<Holder>("RegistryTestHolder").Outlet("base", &Holder::base);
    auto holder = registry.Create("RegistryTestHolder");
    const auto& setter = *holder->Class()->FindOutlet("base");
    EXPECT_THROW(setter(*holder, std::make_shared<Other>()), RegistryError);
    setter(*holder, std::make_shared<Derived>());
    EXPECT_TRUE(std::dynamic_pointer_cast<Holder>(holder)->base);
}

TEST(GuardedCallTest, CatchesLogsAndReports) {
    ConsoleCapture console;
    std::vector<std::string> reported;
    ScopedConnection connection = UnhandledExceptionEvent().Connect(
        [&](const UnhandledExceptionInfo& info) { reported.push_back(info.where + ": " + info.message); });

    // The three calls cover a normal return, a std::exception and a thrown int, which has no
    // message. The first reports nothing, hence two entries below.
    EXPECT_TRUE(GuardedCall("timer", [] {}));
    EXPECT_FALSE(GuardedCall("timer", [] { throw std::runtime_error("boom"); }));
    EXPECT_FALSE(GuardedCall("touch", [] { throw 42; }));

    EXPECT_EQ(reported, (std::vector<std::string>{"timer: boom", "touch: unknown exception"}));
    EXPECT_NE(console.Text().find("boom"), std::string::npos);
}

}  // namespace
}  // namespace platform
