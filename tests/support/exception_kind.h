#pragma once

#include <exception>

namespace tessaly::testing {

// Whether the error raised is an Error or derives from one.
template <class Error>
bool holds(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace tessaly::testing
