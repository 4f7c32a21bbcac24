#pragma once
// A bound member function: an object pointer plus one of its methods, copyable and allocation-free.
// Two delegates are equal when they name the same object and the same method, so a subscriber
// can unregister with a freshly made delegate. The delegate does not own its target: whoever
// registers it must unregister before the target dies. A default-constructed delegate is null.
#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace core {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // `target` may be of a class derived from the one that declares `method`.
    template <typename Obj, typename C>
    requires std::is_base_of_v<C, Obj> Delegate(Obj* target, R (C::*method)(Args...)) {
        Bind<C>(static_cast<C*>(target), method);
    }
    template <typename Obj, typename C>
    requires std::is_base_of_v<C, Obj> Delegate(Obj* target, R (C::*method)(Args...) const) {
        Bind<C>(static_cast<C*>(target), method);
    }

    explicit operator bool() const { return invoke_ != nullptr; }

    R operator()(Args... args) const {
        if (!invoke_) throw std::logic_error("Delegate: call through a null delegate");
        return invoke_(target_, method_, std::forward<Args>(args)...);
    }

    const void* Target() const { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        // The invoker is left out on purpose: target and method bytes identify the binding, and
        // an invoker's address need not be unique across translation units.
        return a.target_ == b.target_ &&
               std::memcmp(a.method_.bytes, b.method_.bytes, sizeof(MethodBytes)) == 0;
    }

private:
    // A member function pointer is two words on the ABIs we build for.
    struct MethodBytes {
        alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
    };
    using Invoker = R (*)(void* target, const MethodBytes& method, Args... args);

    template <typename C, typename M>
    void Bind(C* target, M method) {
        static_assert(sizeof(M) == sizeof(MethodBytes), "member function pointer of an unexpected size");
        if (target == nullptr || method == nullptr) return;  // stays null
        target_ = target;
        method_ = std::bit_cast<MethodBytes>(method);
        invoke_ = [](void* t, const MethodBytes& bytes, Args... args) -> R {
            return (static_cast<C*>(t)->*std::bit_cast<M>(bytes))(std::forward<Args>(args)...);
        };
    }

    void* target_ = nullptr;
    Invoker invoke_ = nullptr;
    MethodBytes method_;
};

}  // namespace core
