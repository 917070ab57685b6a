#pragma once

#include "core/social/records/social_people.h"
#include "core/rooms/people/admin/matrix_admin_service.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::profile {

// Where the profile editors read and write the signed-in user's profile.
class ProfileWriter {
public:
    virtual ~ProfileWriter() = default;
    // Empty without a session.
    virtual QString signedInUserId() const = 0;
    virtual QCoro::Task<core::ExtendedProfile> fetchExtendedProfile(QString userId, QString fallbackDisplayName) = 0;
    virtual QCoro::Task<void> updateDisplayName(QString name) = 0;
    // No bio keeps the stored one.
    virtual QCoro::Task<void> saveExtendedContactProfile(core::ContactProfileFields fields,
                                                         std::optional<QString> bio) = 0;
    virtual QCoro::Task<void> saveUserBio(QString bio) = 0;
    virtual QCoro::Task<void> saveMetadataRecord(QString userId, QJsonObject record) = 0;
    virtual QCoro::Task<void> updateAvatar(QByteArray bytes, QString fileName) = 0;
};

using ProfileWriterFactory = std::function<std::shared_ptr<ProfileWriter>()>;

// The session's writer, or the one a test installed; null restores the session's.
std::shared_ptr<ProfileWriter> makeProfileWriter();
void setProfileWriterFactoryForTesting(ProfileWriterFactory factory);

// Every view showing the own profile reloads.
void raiseOwnProfileRevision();

} // namespace tessaly::features::profile
