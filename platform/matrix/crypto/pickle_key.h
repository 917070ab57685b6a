#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tessaly::platform::matrix::crypto {

// The key every pickle is encrypted with. Held apart from plain strings so it
// never ends up in a log line or a JSON dump by accident.
class PickleKey {
public:
    explicit PickleKey(std::string bytes) : bytes_(std::move(bytes)) {}
    ~PickleKey();
    PickleKey(const PickleKey&) = default;
    // Wipes the key it replaces.
    PickleKey& operator=(const PickleKey& other);

    std::string_view bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }

private:
    std::string bytes_;
};

} // namespace tessaly::platform::matrix::crypto
