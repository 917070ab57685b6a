#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// The contact rows' actions; the rows ignore whether a launch succeeded.
class ContactActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The regional messenger is offered only once its link setting is made.
    Q_PROPERTY(bool hasRegionalMessenger READ hasRegionalMessenger CONSTANT)
    Q_PROPERTY(QString regionalMessengerName READ regionalMessengerName CONSTANT)

public:
    using QObject::QObject;

    bool hasRegionalMessenger() const;
    QString regionalMessengerName() const;

    Q_INVOKABLE void call(const QString& phone) const;
    Q_INVOKABLE void sms(const QString& phone) const;
    Q_INVOKABLE void whatsApp(const QString& phone) const;
    Q_INVOKABLE void regionalMessenger(const QString& phone) const;
    Q_INVOKABLE void email(const QString& address) const;
    Q_INVOKABLE void mapSearch(const QString& address) const;
    Q_INVOKABLE void copy(QQuickItem* context, const QString& value, const QString& confirmationPrefix) const;
};

} // namespace tessaly::widgets
