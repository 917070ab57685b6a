#pragma once

#include <cstddef>
#include <deque>
#include <exception>

namespace tessaly::core {

// The to-device decryption errors of the client library that no encrypted
// event has been paired with yet, oldest first; only the newest 20 are kept.
class OlmFailureQueue {
public:
    static constexpr std::size_t capacity = 20;

    void add(std::exception_ptr error);
    // The oldest error, removed; null when there is none.
    std::exception_ptr takeNext();
    void clear() { errors_.clear(); }
    std::size_t size() const { return errors_.size(); }

private:
    std::deque<std::exception_ptr> errors_;
};

} // namespace tessaly::core
