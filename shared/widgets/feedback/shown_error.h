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

// A stored failure that a view reads again and again: worded, and logged, once
// for each new failure.
class ShownFailure {
public:
    QString text(const std::exception_ptr& error) const;

private:
    mutable std::exception_ptr error_;
    mutable QString text_;
};

} // namespace tessaly::widgets
