#pragma once

#include <QString>
#include <exception>

namespace tessaly::core {

// The class name of the error without its namespaces (e.g.
// "SecureStorageError"): a log line can name a failure without its message,
// which may quote the data that failed.
QString errorTypeName(const std::exception_ptr& error);

// Whether the error is an Error or derives from one.
template <class Error>
bool holdsError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The error's own text ("unknown error" for a value that is no std::exception).
QString errorText(const std::exception_ptr& error);
QString errorText(const std::exception& error);

} // namespace tessaly::core
