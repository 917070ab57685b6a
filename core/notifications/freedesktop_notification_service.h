#pragma once

#include "core/notifications/system_notification_service.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

namespace tessaly::platform {
class DesktopNotifications;
}

namespace tessaly::core {

// Cards on the desktop's notification server (org.freedesktop.Notifications).
// The server gives each card an id of its own; this keeps which of ours it
// is, so that replacing, withdrawing and the user's answers find their card.
class FreedesktopNotificationService : public QObject, public SystemNotificationService {
    Q_OBJECT
public:
    explicit FreedesktopNotificationService(std::unique_ptr<platform::DesktopNotifications> server);
    ~FreedesktopNotificationService() override;

    // Throws when no server is on the session bus; learns what it offers.
    void initialize() override;
    void show(const SystemNotification& notification) override;
    // The desktop server keeps no schedule.
    void schedule(const SystemNotification&, const QDateTime&) override {}
    void cancel(int id) override;
    void setResponseHandler(ResponseHandler handler) override { handler_ = std::move(handler); }

    bool offersInlineReply() const { return capabilities_.contains(QStringLiteral("inline-reply")); }

Q_SIGNALS:
    // Once the server has the card (tests and diagnostics).
    void delivered(int id, uint serverId);

private:
    struct Card {
        uint serverId = 0;
        QString payload;
        // Withdrawn before the server told its id.
        bool withdrawn = false;
    };

    void respond(uint serverId, const std::optional<QString>& actionId, const QString& input);
    std::optional<int> idOfServerCard(uint serverId) const;

    std::unique_ptr<platform::DesktopNotifications> server_;
    QStringList capabilities_;
    QHash<int, Card> cards_;
    ResponseHandler handler_;
};

} // namespace tessaly::core
