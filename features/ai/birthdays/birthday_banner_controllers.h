#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::ai {

// "Hôm nay sinh nhật …" for the names, in their order; empty for none.
QString birthdayBannerText(const QStringList& names);

// The room list's reminder of today's birthdays not yet sent a card.
class BirthdayTodayBannerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Empty while there is nothing to say.
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit BirthdayTodayBannerController(QObject* parent = nullptr);
    explicit BirthdayTodayBannerController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString text() const;
    // Hidden until the local date changes.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
};

// A direct chat's reminder of the partner's birthday within 7 days.
class ChatBirthdayBannerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString peerUserId READ peerUserId WRITE setPeerUserId NOTIFY changed)
    // Empty while there is nothing to say.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString cardRoute READ cardRoute NOTIFY changed)

public:
    explicit ChatBirthdayBannerController(QObject* parent = nullptr);
    explicit ChatBirthdayBannerController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString peerUserId() const { return peerUserId_; }
    void setPeerUserId(const QString& peerUserId);
    QString text() const;
    QString cardRoute() const;
    // Hidden in this chat until the local date changes.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    platform::ProviderContainer& providers_;
    QString peerUserId_;
    std::vector<platform::Subscription> subscriptions_;
};

} // namespace tessaly::features::ai
