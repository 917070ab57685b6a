#pragma once

#include "core/rooms/people/presence/presence_presentation.h"
#include "platform/state/provider_container.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// The presence a member tile shows: the user's cached presence, unknown
// while it is still loading. The tile changes whenever it changes.
class MemberPresence : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY changed)
    // A Presence.Kind.
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    Q_PROPERTY(QDateTime lastActive READ lastActive NOTIFY changed)

public:
    explicit MemberPresence(QObject* parent = nullptr);
    MemberPresence(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString userId() const { return userId_; }
    void setUserId(const QString& userId);
    int kind() const { return static_cast<int>(presentation().kind); }
    QDateTime lastActive() const { return presentation().lastActive.value_or(QDateTime()); }

Q_SIGNALS:
    void changed();

private:
    core::PresencePresentation presentation() const;

    platform::ProviderContainer& providers_;
    platform::Subscription subscription_;
    QString userId_;
};

} // namespace tessaly::features::home
