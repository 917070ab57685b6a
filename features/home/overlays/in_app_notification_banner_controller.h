#pragma once

#include "core/notifications/in_app_notification_service.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::home {

// Where a tap on a banner leads: a location and whether it goes on top.
struct BannerTarget {
    QString location;
    bool push = false;

    bool operator==(const BannerTarget&) const = default;
};

// None when the banner names nothing to open.
std::optional<BannerTarget> bannerTargetOf(const core::InAppNotification& item, bool desktopLayout);

// The banner at the top of the window: the latest in-app notification for
// five seconds (held while the pointer is on it), and where a tap leads.
class InAppNotificationBannerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // Empty when it is the title.
    Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    // Each new banner counts one up, so the view slides it in again.
    Q_PROPERTY(int serial READ serial NOTIFY changed)

public:
    static constexpr int kShownMs = 5'000;

    explicit InAppNotificationBannerController(QObject* parent = nullptr);

    bool shown() const { return shown_; }
    QString title() const { return item_ ? item_->title : QString(); }
    QString body() const { return item_ ? item_->body : QString(); }
    QString roomName() const;
    QString avatarUrl() const { return item_ ? item_->avatarUrl.value_or(QString()) : QString(); }
    int serial() const { return serial_; }

    Q_INVOKABLE void hover(bool inside);
    Q_INVOKABLE void dismiss();
    // The tap: dismisses and opens what the banner is about.
    Q_INVOKABLE void open(bool desktopLayout);

Q_SIGNALS:
    void changed();
    void navigate(const QString& location, bool push);

private:
    void take(const core::InAppNotification& item);

    std::optional<core::InAppNotification> item_;
    bool shown_ = false;
    int serial_ = 0;
    QTimer dismissal_;
};

} // namespace tessaly::features::home
