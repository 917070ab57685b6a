#pragma once

#include <QString>
#include <exception>

namespace tessaly::core {

// The error as an AI store's debug line names it. JSON parse errors quote the
// text they failed on, which may hold a key, so they give only their kind.
QString aiErrorText(const std::exception_ptr& error);

} // namespace tessaly::core
