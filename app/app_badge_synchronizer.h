#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tessaly::app {

// Keeps the unread badge in the window title equal to the signed-in user's
// total unread count.
class AppBadgeSynchronizer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

public:
    explicit AppBadgeSynchronizer(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void sync(bool force = false);
};

} // namespace tessaly::app
