/*
 * Tests two small value types: a delegate that pairs a target object with one of its methods, and
 * an event argument that holds nothing, an integer or a typed object pointer. The delegate cases
 * bind methods of Counter and Derived, call through them and then read the target's fields. The
 * argument cases store a value and ask for it back, both as its own kind and as a wrong one.
 */
#include "core/Delegate.h"

#include <gtest/gtest.h>

#include "core/EventArg.h"

namespace core {
namespace {

// Hit and Other share a signature, so two delegates on one target can differ in the method alone.
// Peek covers a const method that returns a value.
struct Counter {
    int hits = 0;
    int last = 0;
    void Hit(int v) {
        ++hits;
        last = v;
    }
    void Other(int v) { last = -v; }
    int Peek(int) const { return hits; }
};

struct Derived : Counter {
    void Own(int v) { last = v * 10; }
};

TEST(DelegateTest, EqualOnlyWhenTargetAndMethodBothMatch) {
    Counter a, b;
    using D = Delegate<void(int)>;
    EXPECT_EQ(D(&a, &Counter::Hit), D(&a, &Counter::Hit));
    EXPECT_NE(D(&a, &Counter::Hit), D(&b, &Counter::Hit));
    EXPECT_NE(D(&a, &Counter::Hit), D(&a, &Counter::Other));
    EXPECT_NE(D(&a, &Counter::Hit), D());
    EXPECT_EQ(D(), D(nullptr));
}

TEST(DelegateTest, CallsTheBoundMethodOnItsTarget) {
    Counter a, b;
    Delegate<void(int)> d(&a, &Counter::Hit);
    d(7);
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(a.last, 7);
    EXPECT_EQ(b.hits, 0);

    Delegate<int(int)> peek(&a, &Counter::Peek);
    EXPECT_EQ(peek(0), 1);
}

TEST(DelegateTest, DerivedTargetWithBaseAndOwnMethods) {
    Derived d;
    Delegate<void(int)> base(&d, &Counter::Hit);
    Delegate<void(int)> own(&d, &Derived::Own);
    base(2);
    EXPECT_EQ(d.last, 2);
    own(3);
    EXPECT_EQ(d.last, 30);
    EXPECT_NE(base, own);
    // The static type of the pointer used for binding must leave no trace: Derived* and Counter*
    // to the same object give equal delegates.
    EXPECT_EQ(base, Delegate<void(int)>(static_cast<Counter*>(&d), &Counter::Hit));
}

TEST(DelegateTest, NullDelegateIsFalseAndThrowsWhenCalled) {
    Delegate<void(int)> d;
    EXPECT_FALSE(d);
    EXPECT_THROW(d(1), std::logic_error);
    Counter* none = nullptr;
    // A null target makes the whole delegate null, even with a real method.
    EXPECT_FALSE((Delegate<void(int)>(none, &Counter::Hit)));
}

struct Thing {};
struct OtherThing {};
enum class Kind : int32_t { A = 3, B = 151 };

TEST(EventArgTest, HoldsNothingAnIntegerOrOneExactObjectType) {
    EventArg none;
    EXPECT_TRUE(none.IsNone());
    EXPECT_THROW(none.Int(), std::logic_error);
    EXPECT_EQ(none.As<Thing>(), nullptr);

    EventArg boxed(Kind::B);
    EXPECT_TRUE(boxed.IsInt());
    EXPECT_EQ(boxed.Int(), 151);
    EXPECT_EQ(boxed.Enum<Kind>(), Kind::B);

    Thing thing;
    EventArg object(&thing);
    EXPECT_TRUE(object.IsObject());
    EXPECT_EQ(object.As<Thing>(), &thing);
    // Adding const does not break the type match, whereas an unrelated type gives null.
    EXPECT_EQ(object.As<const Thing>(), &thing);
    EXPECT_EQ(object.As<OtherThing>(), nullptr);
    EXPECT_THROW(object.Int(), std::logic_error);

    Thing* nothing = nullptr;
    EXPECT_TRUE(EventArg(nothing).IsNone());
    EXPECT_EQ(EventArg(5), EventArg(5));
    EXPECT_NE(EventArg(5), EventArg(&thing));
}

}  // namespace
}  // namespace core
