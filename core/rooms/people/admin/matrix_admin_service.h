#pragma once

#include "core/rooms/people/admin/user_metadata_map.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::platform::http {
class HttpTransport;
}

namespace tessaly::core {

struct AdminRequestSession;
struct ProfileGathering;

struct AdminRoleStatus {
    bool isSystemAdmin = false;
    bool operator==(const AdminRoleStatus&) const = default;
};

// Everything known of a colleague in one flat map of texts (keys such as
// "displayName", "email", "serverRole").
using ExtendedProfile = QMap<QString, QString>;

// Colleagues' extended profiles gathered from the homeserver and the social
// network, the signed-in user's metadata records, and the administrator role.
// What one signed-in account learns is kept under that account alone.
class MatrixAdminService {
public:
    static MatrixAdminService& instance();

    // Never fails; an empty id gives an empty map at once.
    QCoro::Task<ExtendedProfile> fetchUserExtendedProfile(QString userId,
                                                          std::optional<QString> fallbackDisplayName = std::nullopt);
    // The signed-in user's records; without a session only what the social service knows.
    QCoro::Task<UserMetadataMap::Records> loadAllUserMetadata();
    // Done only once the signed-in user's account data holds the record; a failed
    // write is raised, and the record stays in the device's copy.
    QCoro::Task<void> saveUserMetadataRecord(QString userId, QJsonObject record);
    QCoro::Task<std::optional<QJsonObject>> fetchVeskaProfile(QString userId);
    // The homeserver's admin flag of the signed-in user, or the administrators the deployment names.
    QCoro::Task<AdminRoleStatus> checkCurrentUserAdminStatus();
    // The user's devices in the current client's device key list; 0 without a client or a readable list.
    static int knownDeviceCount(const QString& userId);

    // Tests: a transport of their own, a clock, and a fresh start.
    void setTransportForTesting(std::shared_ptr<platform::http::HttpTransport> transport);
    void setClockForTesting(std::function<qint64()> nowMs);
    void resetForTesting();

private:
    struct AccountScope {
        UserMetadataMap metadata;
        std::optional<qint64> lastFullLoadMs;
    };

    std::shared_ptr<AccountScope> scopeFor(const QString& ownUserId);
    qint64 nowMs() const;
    QCoro::Task<void> gatherProfile(std::shared_ptr<ProfileGathering> gathering, AdminRequestSession session,
                                    QString userId);
    QCoro::Task<void> gatherOwnThreePids(std::shared_ptr<ProfileGathering> gathering, AdminRequestSession session);
    QCoro::Task<void> gatherOwnAccountData(std::shared_ptr<ProfileGathering> gathering, AdminRequestSession session);
    QCoro::Task<void> gatherAdminAnswer(std::shared_ptr<ProfileGathering> gathering, AdminRequestSession session,
                                        QString userId);
    QCoro::Task<void> gatherPublicTimeline(std::shared_ptr<ProfileGathering> gathering, AdminRequestSession session,
                                           QString userId);
    // 401 and 403 mark the session's token as refused; the answer when it is usable.
    QCoro::Task<std::optional<QJsonObject>> askUserAdministration(AdminRequestSession session, QString userId);

    QHash<QString, std::shared_ptr<AccountScope>> scopes_;
    QString refusedAdminToken_;
    std::shared_ptr<platform::http::HttpTransport> transport_;
    std::function<qint64()> nowMs_;
};

} // namespace tessaly::core
