#pragma once

#include <QString>
#include <exception>

namespace tessaly::core {

// The message of a caught exception, as the logs show it.
inline QString exceptionText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace tessaly::core
