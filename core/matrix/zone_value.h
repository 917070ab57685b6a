#pragma once

#include <memory>
#include <utility>

namespace tessaly::core {

// A value that work started inside a Scope reads back as its context. A
// coroutine takes current() when it starts and opens a Scope with it again
// around each step after a suspension that reads it. UI thread only.
template <class T>
class ZoneValue {
public:
    static const std::shared_ptr<T>& current() { return slot(); }

    class Scope {
    public:
        explicit Scope(std::shared_ptr<T> value) : previous_(std::exchange(slot(), std::move(value))) { }
        ~Scope() { slot() = std::move(previous_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<T> previous_;
    };

private:
    static std::shared_ptr<T>& slot()
    {
        static std::shared_ptr<T> value;
        return value;
    }
};

} // namespace tessaly::core
