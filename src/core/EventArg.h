#pragma once
// The one argument an event or a routine result carries: nothing, a boxed 32-bit integer (also
// used for enumeration values), or a non-owning pointer to a game object of one exact type.
// Readers ask for the type the sender used; As<T>() gives null for anything else. The pointee
// is not kept alive: an argument must not be held past the life of the object it names.
#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace core {

class EventArg {
public:
    EventArg() = default;
    EventArg(std::nullptr_t) {}
    EventArg(int32_t value) : kind_(Kind::Int), int_(value) {}
    template <typename E>
    requires std::is_enum_v<E> EventArg(E value) : EventArg(static_cast<int32_t>(value)) {}
    template <typename T>
    requires std::is_class_v<T> EventArg(T* object) {
        if (object == nullptr) return;
        kind_ = Kind::Object;
        object_ = const_cast<std::remove_cv_t<T>*>(object);
        type_ = &kTypeTag<std::remove_cv_t<T>>;
    }

    bool IsNone() const { return kind_ == Kind::None; }
    bool IsInt() const { return kind_ == Kind::Int; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // The boxed integer; asking an argument that holds none is a programming error.
    int32_t Int() const {
        if (kind_ != Kind::Int) throw std::logic_error("EventArg: argument holds no integer");
        return int_;
    }
    template <typename E>
    requires std::is_enum_v<E> E Enum()
    const { return static_cast<E>(Int()); }
    // The object if it was sent as exactly a T*, else null.
    template <typename T>
    T* As() const {
        return kind_ == Kind::Object && type_ == &kTypeTag<std::remove_cv_t<T>> ? static_cast<T*>(object_)
                                                                                : nullptr;
    }

    friend bool operator==(const EventArg& a, const EventArg& b) {
        if (a.kind_ != b.kind_) return false;
        if (a.kind_ == Kind::Int) return a.int_ == b.int_;
        return a.object_ == b.object_ && a.type_ == b.type_;
    }

private:
    enum class Kind : uint8_t { None, Int, Object };
    // One address per type, identical in every translation unit.
    template <typename T>
    static inline const char kTypeTag = 0;

    Kind kind_ = Kind::None;
    int32_t int_ = 0;
    void* object_ = nullptr;
    const void* type_ = nullptr;
};

}  // namespace core
