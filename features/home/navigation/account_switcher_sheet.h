#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// Opens the account switcher as a bottom sheet over the opener's window.
// When the sheet closes with "add_account" and the opener is still shown,
// the sign-in page for a further account is pushed.
class AccountSwitcherSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static const QString kAddAccountResult;

    // Returns the sheet, or null when the opener has no window or engine.
    Q_INVOKABLE QObject* show(QQuickItem* context);
};

} // namespace tessaly::features::home
