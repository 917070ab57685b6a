#include "core/rooms/people/admin/matrix_admin_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_error.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/profile_field_text.h"
#include "core/rooms/people/admin/admin_requests.h"
#include "core/utils/copy_of.h"
#include "core/utils/debug_console.h"

#include <QDateTime>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;

QString metadataPath(const QString& ownUserId)
{
    return QStringLiteral("/_matrix/client/v3/user/") + adminPathComponent(ownUserId) +
           QStringLiteral("/account_data/im.veska.user_metadata");
}

QString field(const QJsonObject& record, const char* key)
{
    return profileText(record.value(QLatin1String(key)));
}

QString firstField(const QJsonObject& record, const char* key, const char* otherwise)
{
    const QString value = field(record, key);
    return value.isEmpty() ? field(record, otherwise) : value;
}

void mergeSocialProfiles(UserMetadataMap& map)
{
    const auto profiles = MatrixSocialService::instance().globalUserExtendedProfiles();
    for (auto it = profiles.begin(); it != profiles.end(); ++it)
        map.mergeSingleRecord(it.key(), *it);
}

} // namespace

MatrixAdminService& MatrixAdminService::instance()
{
    static MatrixAdminService service;
    return service;
}

void MatrixAdminService::setTransportForTesting(std::shared_ptr<platform::http::HttpTransport> transport)
{
    transport_ = std::move(transport);
}

void MatrixAdminService::setClockForTesting(std::function<qint64()> nowMs)
{
    nowMs_ = std::move(nowMs);
}

void MatrixAdminService::resetForTesting()
{
    scopes_.clear();
    refusedAdminToken_.clear();
}

qint64 MatrixAdminService::nowMs() const
{
    return nowMs_ ? nowMs_() : QDateTime::currentMSecsSinceEpoch();
}

std::shared_ptr<MatrixAdminService::AccountScope> MatrixAdminService::scopeFor(const QString& ownUserId)
{
    if (auto scope = scopes_.value(ownUserId))
        return scope;
    auto scope = std::make_shared<AccountScope>();
    // Read once per account and process: later the memory is ahead of it.
    scope->metadata.loadPreference(ownUserId);
    scopes_.insert(ownUserId, scope);
    return scope;
}

QCoro::Task<UserMetadataMap::Records> MatrixAdminService::loadAllUserMetadata()
{
    const AdminRequestSession session = AdminRequestSession::current();
    if (session.ownUserId.isEmpty()) {
        // Without a session to keep them under, only what the social service has.
        UserMetadataMap social;
        mergeSocialProfiles(social);
        co_return copyOf(social.records());
    }
    const std::shared_ptr<AccountScope> scope = scopeFor(session.ownUserId);
    if (scope->lastFullLoadMs && nowMs() - *scope->lastFullLoadMs < 300'000 && !scope->metadata.isEmpty())
        co_return copyOf(scope->metadata.records());

    UserMetadataMap& metadata = scope->metadata;
    mergeSocialProfiles(metadata);
    const auto stored = [](const char* type) {
        return MatrixSocialService::readAccountData(type).value_or(QJsonObject());
    };
    const auto storedMap = [&stored](const char* type, const char* key) {
        return stored(type).value(QLatin1String(key)).toObject();
    };
    metadata.mergeRecordMap(storedMap("im.veska.user_metadata", "users"));
    metadata.mergeRecordMap(storedMap("im.veska.social.admin_governance", "user_profiles"));
    metadata.mergeSingleRecord(session.ownUserId, stored("im.veska.sso_profile"));
    metadata.mergeSingleRecord(session.ownUserId, stored("im.veska.social.profile"));

    if (session.hasToken()) {
        const AdminAnswer answer = co_await adminGet(transport_, session, metadataPath(session.ownUserId), 2200ms);
        // The homeserver's copy wins over every other source.
        if (const auto object = answer.usable())
            metadata.mergeRecordMap(object->value(QStringLiteral("users")).toObject());
        scope->lastFullLoadMs = nowMs();
        metadata.savePreference(session.ownUserId);
    }
    co_return copyOf(metadata.records());
}

QCoro::Task<void> MatrixAdminService::saveUserMetadataRecord(QString userId, QJsonObject record)
{
    const AdminRequestSession session = AdminRequestSession::current();
    if (session.ownUserId.isEmpty())
        throw MatrixServiceError(QStringLiteral("Matrix client not initialized"));
    const QString id = userId.trimmed();
    if (id.isEmpty())
        co_return;
    const int generation = MatrixService::instance().sessionGeneration();
    const std::shared_ptr<AccountScope> scope = scopeFor(session.ownUserId);
    const qint64 savedAtMs = nowMs();
    QJsonObject updated = scope->metadata.record(id).value_or(QJsonObject());
    for (auto it = record.begin(); it != record.end(); ++it)
        updated.insert(it.key(), *it);
    updated.insert(QStringLiteral("updated_at"), savedAtMs);
    const QJsonObject normalized = MatrixSocialService::normalizeExtendedProfileFields(updated);
    scope->metadata.replace(id, normalized);
    scope->metadata.savePreference(session.ownUserId);

    QJsonObject body{{QStringLiteral("users"), scope->metadata.toJson()},
                     {QStringLiteral("updated_by"), session.ownUserId},
                     {QStringLiteral("updated_at"), savedAtMs}};
    try {
        co_await adminPut(transport_, session, metadataPath(session.ownUserId), std::move(body), 4000ms);
    } catch (const std::exception&) {
        throw MatrixServiceError(QStringLiteral("User metadata was not saved to the account"), std::nullopt,
                                 std::current_exception());
    }
    if (MatrixService::instance().sessionGeneration() != generation)
        co_return;
    AdminProfileEdit edit{.userId = id,
                          .fields = {.address = field(normalized, "address"),
                                     .birthday = field(normalized, "birthday"),
                                     .companyName = field(normalized, "company_name"),
                                     .department = firstField(normalized, "organization", "department"),
                                     .displayName = field(normalized, "displayname"),
                                     .email = field(normalized, "email"),
                                     .employeeCode = field(normalized, "employee_code"),
                                     .fullName = field(normalized, "full_name"),
                                     .jobTitle = firstField(normalized, "job_title", "notes"),
                                     .notes = firstField(normalized, "notes", "job_title"),
                                     .phone = field(normalized, "phone"),
                                     .website = field(normalized, "website")}};
    try {
        co_await MatrixSocialService::instance().syncAdminUpdatedUserProfile(std::move(edit));
    } catch (const SocialDeletionException& refusal) {
        if (refusal.code() != SocialDeletionErrorCode::forbidden)
            throw;
        // Saved in the account's own records; only a social administrator tells the social network.
        debugConsole(QStringLiteral("User metadata saved without a social profile update: ") + refusal.message());
    }
}

QCoro::Task<std::optional<QJsonObject>> MatrixAdminService::fetchVeskaProfile(QString userId)
{
    const AdminRequestSession session = AdminRequestSession::current();
    const QString id = userId.trimmed();
    if (!session.hasToken() || !id.startsWith(u'@'))
        co_return std::nullopt;
    const QString path =
        QStringLiteral("/_matrix/client/v3/profile/") + adminPathComponent(id) + QStringLiteral("/im.veska.profile");
    const AdminAnswer answer = co_await adminGet(transport_, session, path, 2500ms);
    const QJsonValue profile = answer.usable().value_or(QJsonObject()).value(QStringLiteral("im.veska.profile"));
    if (!profile.isObject())
        co_return std::nullopt;
    co_return profile.toObject();
}

QCoro::Task<std::optional<QJsonObject>> MatrixAdminService::askUserAdministration(AdminRequestSession session,
                                                                                   QString userId)
{
    if (!session.hasToken() || session.accessToken == refusedAdminToken_)
        co_return std::nullopt;
    const QString path = QStringLiteral("/_synapse/admin/v2/users/") + adminPathComponent(userId);
    const AdminAnswer answer = co_await adminGet(transport_, session, path, 2000ms);
    if (answer.status == 401 || answer.status == 403)
        refusedAdminToken_ = session.accessToken;
    co_return answer.usable();
}

QCoro::Task<AdminRoleStatus> MatrixAdminService::checkCurrentUserAdminStatus()
{
    const AdminRequestSession session = AdminRequestSession::current();
    if (session.ownUserId.isEmpty())
        co_return AdminRoleStatus{};
    if (MatrixSocialService::isRootAdminEmployee(session.ownUserId))
        co_return AdminRoleStatus{true};
    const auto answer = co_await askUserAdministration(session, session.ownUserId);
    co_return AdminRoleStatus{profileFlag(answer.value_or(QJsonObject()).value(QStringLiteral("admin")))};
}

} // namespace tessaly::core
