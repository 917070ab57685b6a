#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tessaly::platform::matrix::crypto {

// Owns a libolm object and the memory it lives in; the memory is wiped
// (olm_clear_*) before it is freed.
template <typename T>
class OlmHandle {
public:
    OlmHandle() = default;
    OlmHandle(std::unique_ptr<std::uint8_t[]> memory, T* object, void (*clear)(T*))
        : memory_(std::move(memory)), object_(object), clear_(clear)
    {
    }
    OlmHandle(OlmHandle&& other) noexcept { swap(other); }
    OlmHandle& operator=(OlmHandle&& other) noexcept
    {
        OlmHandle moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~OlmHandle()
    {
        if (object_ && clear_)
            clear_(object_);
    }

    T* get() const { return object_; }

private:
    void swap(OlmHandle& other) noexcept
    {
        std::swap(memory_, other.memory_);
        std::swap(object_, other.object_);
        std::swap(clear_, other.clear_);
    }

    std::unique_ptr<std::uint8_t[]> memory_;
    T* object_ = nullptr;
    void (*clear_)(T*) = nullptr;
};

} // namespace tessaly::platform::matrix::crypto
