#pragma once

#include "core/rooms/people/presence/presence_presentation.h"
#include "platform/state/computed.h"
#include "platform/state/provider_container.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::contacts {

// One user's cached presence for the contact rows, or none; follows the
// repository's changes of that user and never asks the server itself: rows
// prefetch only once they are really on screen.
extern const platform::Family<platform::Computed<std::optional<core::PresencePresentation>>> contactsPresenceProvider;

// The presence of one row, from the user's shared member of
// contactsPresenceProvider, or, for lists without a visibility probe, of
// the session's cachedUserPresencePresentationProvider, which asks the
// server for a stale user itself.
class ContactPresence : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY changed)
    Q_PROPERTY(bool fetches READ fetches WRITE setFetches NOTIFY changed)
    // Whether the cache holds a presence for the user.
    Q_PROPERTY(bool known READ known NOTIFY changed)
    // A Presence.Kind; unknown while nothing is cached.
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    Q_PROPERTY(QDateTime lastActive READ lastActive NOTIFY changed)

public:
    explicit ContactPresence(QObject* parent = nullptr);
    ContactPresence(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString userId() const { return userId_; }
    void setUserId(const QString& userId);
    bool fetches() const { return fetches_; }
    void setFetches(bool fetches);
    bool known() const { return presentation().has_value(); }
    int kind() const;
    QDateTime lastActive() const;

Q_SIGNALS:
    void changed();

private:
    std::optional<core::PresencePresentation> presentation() const;
    const platform::Family<platform::Computed<std::optional<core::PresencePresentation>>>& source() const;
    void follow();

    platform::ProviderContainer& providers_;
    platform::Subscription subscription_;
    QString userId_;
    bool fetches_ = false;
};

} // namespace tessaly::features::contacts
