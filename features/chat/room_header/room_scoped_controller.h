#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::chat {

// A view's controller over one room's providers: once the view is complete,
// and again whenever the room changes, it drops its subscriptions and
// subscribes for the room anew.
class RoomScopedController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)

public:
    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void roomIdChanged();

protected:
    RoomScopedController(platform::ProviderContainer& providers, QObject* parent);

    // subscriptions_ are empty when it is called.
    virtual void subscribe() = 0;

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    QString roomId_;

private:
    void resubscribe();

    bool completed_ = false;
};

} // namespace tessaly::features::chat
