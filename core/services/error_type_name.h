#pragma once

#include <QString>
#include <exception>

namespace tessaly::core {

// The class name of the error without its namespaces (e.g.
// "SecureStorageError"): a log line can name a failure without its message,
// which may quote the data that failed.
QString errorTypeName(const std::exception_ptr& error);

// The error's own text ("unknown error" for a value that is no std::exception).
QString errorText(const std::exception_ptr& error);
QString errorText(const std::exception& error);

} // namespace tessaly::core
