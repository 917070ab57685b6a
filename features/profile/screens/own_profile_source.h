#pragma once

#include "features/profile/models/contact_information.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::profile {

// The own Matrix profile as the client library's lookup gives it.
struct OwnProfileRecord {
    QString displayName;
    QString avatarUrl;
};

// What the own profile screen loads from the session before the accounts
// vault: the signed-in user, the profile lookup, the member events and the
// contact fields of the social and administration services.
class OwnProfileSource {
public:
    virtual ~OwnProfileSource() = default;
    virtual std::optional<QString> userId() = 0;
    // A client with an access token.
    virtual bool isReady() = 0;
    // None when the lookup failed.
    virtual QCoro::Task<std::optional<OwnProfileRecord>> lookUpProfile(QString userId) = 0;
    // The first non-empty "avatar_url" of the user's member events, rooms in the client's order.
    virtual QString memberAvatarUrl(const QString& userId) = 0;
    virtual ContactMap contactInfo(const QString& userId) = 0;
    // Raises when the extended profile could not be gathered.
    virtual QCoro::Task<ContactMap> extendedProfile(QString userId, QString fallbackDisplayName) = 0;
};

using OwnProfileSourceFactory = std::function<std::unique_ptr<OwnProfileSource>()>;

// A source over the session's client of the moment.
std::unique_ptr<OwnProfileSource> matrixOwnProfileSource();

} // namespace tessaly::features::profile
