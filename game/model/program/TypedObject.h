#pragma once
// The game tells its polymorphic objects apart without run-time type information: each object answers a
// type query in the first slot of its virtual table. A class's identity is the address of a one-byte
// static it owns; the byte itself is never read.

struct TypeTagByte {
    unsigned char unused = 0;
};

using TypeTag = const TypeTagByte*;

class TypedObject {
public:
    // Answers the object itself when the tag is the tag of the class that last overrode this, else null.
    // The root answers no tag of its own. A const object answers through the const form.
    virtual void* QueryType(TypeTag tag)
    {
        (void)tag;
        return nullptr;
    }
    virtual const void* QueryType(TypeTag tag) const
    {
        (void)tag;
        return nullptr;
    }
    virtual ~TypedObject() = default;

    TypedObject() = default;
    TypedObject(const TypedObject&) = default;
    TypedObject& operator=(const TypedObject&) = default;
};

// The safe downcast every caller uses: null for a null object or one of another class.
template <typename T>
T* QueryAs(TypedObject* object)
{
    return object ? static_cast<T*>(object->QueryType(T::Tag)) : nullptr;
}

template <typename T>
const T* QueryAs(const TypedObject* object)
{
    return object ? static_cast<const T*>(object->QueryType(T::Tag)) : nullptr;
}

// Declares a class's own tag and its override of the query. The override never falls back to a base's
// answer: a class answers exactly its own tag.
#define ZV_TYPED_OBJECT(ClassName)                                                                                     \
public:                                                                                                                \
    static inline const TypeTagByte TagByte{};                                                                         \
    static constexpr TypeTag Tag = &TagByte;                                                                           \
    void* QueryType(TypeTag tag) override                                                                              \
    {                                                                                                                  \
        return tag == Tag ? static_cast<ClassName*>(this) : nullptr;                                                   \
    }                                                                                                                  \
    const void* QueryType(TypeTag tag) const override                                                                  \
    {                                                                                                                  \
        return tag == Tag ? static_cast<const ClassName*>(this) : nullptr;                                             \
    }                                                                                                                  \
                                                                                                                       \
private:
