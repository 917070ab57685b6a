#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

struct SystemNotificationAction {
    QString id;
    QString label;
    // A typed answer; the placeholder of its field.
    std::optional<QString> inputPlaceholder;

    bool operator==(const SystemNotificationAction&) const = default;
};

struct SystemNotification {
    int id = 0;
    QString title;
    QString body;
    QString payload;
    QString channelId;
    QString channelName;
    QString channelDescription;
    QList<SystemNotificationAction> actions;
    // PNG or JPEG bytes: the sender's picture and a message's image.
    QByteArray largeIcon;
    QByteArray picture;
    QString groupKey;
    QString subText;
    bool playSound = true;
    // Only the card's text may be shown on a locked screen.
    bool privateVisibility = false;
};

// A user's answer to a card: a click on it (no action) or one of its actions.
struct SystemNotificationResponse {
    int id = 0;
    std::optional<QString> actionId;
    QString input;
    QString payload;
};

// The operating system's notification service. Every call may throw.
class SystemNotificationService {
public:
    using ResponseHandler = std::function<void(const SystemNotificationResponse&)>;

    virtual ~SystemNotificationService() = default;
    virtual void initialize() = 0;
    virtual void show(const SystemNotification& notification) = 0;
    virtual void schedule(const SystemNotification& notification, const QDateTime& atUtc) = 0;
    virtual void cancel(int id) = 0;
    // Where clicks and actions go; a service without them never calls it.
    virtual void setResponseHandler(ResponseHandler) {}
};

// Task reminders' service on the desktop: it has no settings for the
// system's cards, so initialising fails and reminders appear in-app only.
class DesktopSystemNotificationService : public SystemNotificationService {
public:
    void initialize() override;
    void show(const SystemNotification&) override {}
    void schedule(const SystemNotification&, const QDateTime&) override {}
    void cancel(int) override {}
};

} // namespace tessaly::core
