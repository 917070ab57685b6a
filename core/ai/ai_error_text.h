#pragma once

#include <QString>
#include <exception>

namespace tessaly::core {

// The user's text for a provider's answer with a status other than 200.
QString extractHttpErrorMessage(int status, const QString& body);

// The user's text for any failure of an AI request.
QString formatErrorFor(const std::exception& error);
QString formatErrorFor(const std::exception_ptr& error);

} // namespace tessaly::core
