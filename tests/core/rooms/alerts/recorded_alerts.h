/*
 * Records alerts by installing its own sink in the push service and listening to the in-app
 * service's banners. Both routes append to one shared Lists, which a test reads through * and ->.
 * The services are reached through instance() and outlive a test, so the destructor puts a desktop
 * service back in the sink's place.
 */
#pragma once

#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/push_notification_service.h"
#include "core/notifications/system_notification_service.h"
#include "core/notifications/notification_id.h"
#include "core/notifications/notification_payload.h"

#include <QObject>
#include <memory>
#include <vector>

namespace tessaly::core {

// Every banner and desktop notification the process raises while it lives.
class RecordedAlerts {
public:
    struct Lists {
        std::vector<InAppNotification> banners;
        std::vector<SystemNotification> desktop;
        std::vector<int> withdrawn;
    };

    RecordedAlerts()
    {
        PushNotificationService::instance().forgetShownForTesting();
        PushNotificationService::instance().setSystemNotifications(std::make_unique<Sink>(lists_));
        // The lambda holds the lists and not this object, and context_ as the receiver ends the
        // connection when it is destroyed.
        QObject::connect(&InAppNotificationService::instance(), &InAppNotificationService::published, &context_,
                         [lists = lists_](const InAppNotification& banner) { lists->banners.push_back(banner); });
    }
    ~RecordedAlerts()
    {
        PushNotificationService::instance().setSystemNotifications(std::make_unique<DesktopSystemNotificationService>());
    }

    // The id that the desktop notification of an event carries.
    static int idOfEvent(const QString& eventId) { return NotificationId::forSource(eventId); }

    const Lists& operator*() const { return *lists_; }
    const Lists* operator->() const { return lists_.get(); }

private:
    class Sink : public SystemNotificationService {
    public:
        explicit Sink(std::shared_ptr<Lists> lists) : lists_(std::move(lists)) {}
        void initialize() override {}
        void show(const SystemNotification& notification) override { lists_->desktop.push_back(notification); }
        // Scheduled notifications are dropped, so they do not show up in the desktop list.
        void schedule(const SystemNotification&, const QDateTime&) override {}
        void cancel(int id) override { lists_->withdrawn.push_back(id); }

    private:
        std::shared_ptr<Lists> lists_;
    };

    // Shared because the push service owns the sink, whose lifetime is therefore not tied to this
    // object.
    std::shared_ptr<Lists> lists_ = std::make_shared<Lists>();
    QObject context_;
};

} // namespace tessaly::core
