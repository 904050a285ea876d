/*
 * Checks that an object queried by type tag answers to one class only: the one whose override is
 * the last in its line of descent. Small class chains stand for the cases of a base, an overriding
 * child, a child without an override and an unrelated class, and QueryAs is tried across them on
 * mutable, const and null pointers.
 */
#include "game/model/program/TypedObject.h"

#include <gtest/gtest.h>

namespace {

class Base : public TypedObject {
    ZV_TYPED_OBJECT(Base)
};

class Derived : public Base {
    ZV_TYPED_OBJECT(Derived)
};

// Does not override: answers its base's tag only.
class Inheriting : public Derived { };

class Unrelated : public TypedObject {
    ZV_TYPED_OBJECT(Unrelated)
};

TEST(TypedObject, AnswersOnlyTheTagOfTheClassThatLastOverrode)
{
    Base base;
    Derived derived;
    Inheriting inheriting;
    TypedObject root;

    EXPECT_EQ(QueryAs<Base>(&base), &base);
    EXPECT_EQ(QueryAs<Derived>(&base), nullptr);

    EXPECT_EQ(QueryAs<Derived>(&derived), &derived);
    EXPECT_EQ(QueryAs<Base>(&derived), nullptr) << "no fallback to the base's tag";

    // Inheriting has no tag of its own, so it is found as a Derived, and like Derived it does not
    // answer to Base.
    EXPECT_EQ(QueryAs<Derived>(&inheriting), static_cast<Derived*>(&inheriting));
    EXPECT_EQ(QueryAs<Base>(&inheriting), nullptr);

    EXPECT_EQ(QueryAs<Base>(&root), nullptr);
    EXPECT_EQ(QueryAs<Unrelated>(&derived), nullptr);
}

TEST(TypedObject, AConstObjectAnswersAsTheSameObjectDoes)
{
    const Base base;
    const Derived derived;
    const Inheriting inheriting;
    const TypedObject root;

    EXPECT_EQ(QueryAs<Base>(&base), &base);
    EXPECT_EQ(QueryAs<Derived>(&base), nullptr);
    EXPECT_EQ(QueryAs<Derived>(&derived), &derived);
    EXPECT_EQ(QueryAs<Base>(&derived), nullptr);
    EXPECT_EQ(QueryAs<Derived>(&inheriting), static_cast<const Derived*>(&inheriting));
    EXPECT_EQ(QueryAs<Base>(&inheriting), nullptr);
    EXPECT_EQ(QueryAs<Base>(&root), nullptr);
    EXPECT_EQ(derived.QueryType(nullptr), nullptr);
    const TypedObject* none = nullptr;
    // QueryAs must test the pointer before it asks the object, since a null pointer has no object
    // to call.
    EXPECT_EQ(QueryAs<Derived>(none), nullptr);
}

TEST(TypedObject, NullTagAndNullObjectYieldNull)
{
    Derived derived;
    EXPECT_EQ(derived.QueryType(nullptr), nullptr);
    TypedObject* none = nullptr;
    EXPECT_EQ(QueryAs<Derived>(none), nullptr);
}

TEST(TypedObject, TagsAreDistinctPerClass)
{
    EXPECT_NE(Base::Tag, Derived::Tag);
    EXPECT_NE(Derived::Tag, Unrelated::Tag);
    // Both names reach the one inherited static, so the tags are equal.
    EXPECT_EQ(Inheriting::Tag, Derived::Tag);
}

}  // namespace
