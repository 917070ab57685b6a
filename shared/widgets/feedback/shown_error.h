#pragma once

#include <QString>
#include <exception>

namespace tessaly::widgets {

// What a toast or dialog says of a failure, in the interface language: the
// message part of the app's error records, a plain sentence for a credential
// store, transport or parser failure. The full text form goes to the app log.
QString shownError(const std::exception_ptr& error, const QString& languageCode);
// The same in the app's chosen language.
QString shownError(const std::exception_ptr& error);

} // namespace tessaly::widgets
