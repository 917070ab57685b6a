#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>

namespace tessaly::core {

// Runs detached work. An error that escapes it is logged with tag ZONE and
// written to the console; it never ends the process.
void spawn(QCoro::Task<void> work);

// The error's message; "unknown error" for one that is no std::exception.
QString describeError(const std::exception_ptr& error);

// What the zone does with an escaped error.
void reportZoneError(const std::exception_ptr& error);

} // namespace tessaly::core
