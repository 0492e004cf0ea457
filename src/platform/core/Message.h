#pragma once
// By-name messages: a method name and at most one argument. Each component class registers its
// handlers in a table; delivery is immediate to every component of the target that has the handler.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/core/Math.h"

namespace hr {

using MessageArg = std::variant<std::monostate, int, float, std::string, Color, Vec3>;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class T>
class MessageTable {
public:
    using Handler = std::function<void(T&, const MessageArg&)>;

    void on(std::string name, void (T::*fn)()) {
        handlers_[std::move(name)] = [fn](T& self, const MessageArg&) { (self.*fn)(); };
    }
    void on(std::string name, void (T::*fn)(int)) {
        handlers_[std::move(name)] = [fn](T& self, const MessageArg& a) {
            if (auto* v = std::get_if<int>(&a)) (self.*fn)(*v);
        };
    }
    void on(std::string name, void (T::*fn)(float)) {
        handlers_[std::move(name)] = [fn](T& self, const MessageArg& a) {
            if (auto* v = std::get_if<float>(&a))
                (self.*fn)(*v);
            else if (auto* i = std::get_if<int>(&a))
                (self.*fn)(static_cast<float>(*i));
        };
    }
    void on(std::string name, void (T::*fn)(const std::string&)) {
        handlers_[std::move(name)] = [fn](T& self, const MessageArg& a) {
            if (auto* v = std::get_if<std::string>(&a)) (self.*fn)(*v);
        };
    }
    void on(std::string name, void (T::*fn)(Color)) {
        handlers_[std::move(name)] = [fn](T& self, const MessageArg& a) {
            if (auto* v = std::get_if<Color>(&a)) (self.*fn)(*v);
        };
    }
    void on(std::string name, void (T::*fn)(Vec3)) {
        handlers_[std::move(name)] = [fn](T& self, const MessageArg& a) {
            if (auto* v = std::get_if<Vec3>(&a)) (self.*fn)(*v);
        };
    }

    // True when the table has the handler (the call itself may still skip a mismatched argument).
    bool dispatch(T& self, std::string_view name, const MessageArg& arg) const {
        auto it = handlers_.find(name);
        if (it == handlers_.end()) return false;
        it->second(self, arg);
        return true;
    }

private:
    std::unordered_map<std::string, Handler, StringHash, std::equal_to<>> handlers_;
};

}  // namespace hr
