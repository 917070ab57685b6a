/*
 * Publishes administration actions and profile edits. Both public entry points check the caller's
 * right and then hand over to publishGovernanceRecord, which checks none itself, so a new caller
 * has to do it first. The record is applied in memory, written to account data with an audit
 * entry, and then sent to the legacy feed room if the account has joined one. An error from the
 * account data write goes on to the caller, while one from the room is only logged.
 */
#include "core/social/governance/matrix_social_event_rights.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

#include <QDateTime>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using Code = SocialDeletionErrorCode;

constexpr auto kAdminActionEventType = "app.social.admin.action";
constexpr auto kConfigType = "app.social.admin.config";
constexpr std::size_t kRoomStateProfiles = 60;

SocialDeletionException notAnAdministrator()
{
    return SocialDeletionException(Code::forbidden,
                                   QStringLiteral("Chỉ Quản trị viên Mạng xã hội mới có quyền thực hiện thao tác này."));
}

// The room state keeps the first profiles only, so the state event stays small.
Json roomConfigOf(Json snapshot, const std::string& userId, const std::string& at)
{
    // snapshot is this function's own copy, so shortening it takes no profiles from the record
    // written to account data.
    Json& profiles = snapshot["user_profiles"];
    if (profiles.is_object() && profiles.size() > kRoomStateProfiles) {
        // Of 75 profiles the first 60 stay, in the snapshot's order, because ordered_json keeps
        // the order of insertion.
        Json first = Json::object();
        for (const auto& [key, value] : profiles.items()) {
            if (first.size() >= kRoomStateProfiles)
                break;
            first[key] = value;
        }
        profiles = first;
    }
    snapshot["updated_by"] = userId;
    snapshot["updated_at"] = at;
    return snapshot;
}

} // namespace

QCoro::Task<void> MatrixSocialService::publishAdminGovernanceAction(QString action, QJsonObject payload, QString summary)
{
    const auto account = currentAccount();
    if (!account)
        co_return;
    // Being signed out ends the call silently above; a signed-in user without the right gets an
    // error with text to show.
    if (!isAuthorizedSocialAdmin(QString::fromStdString(account->userId)))
        throw notAnAdministrator();
    co_await publishGovernanceRecord(action, payload, summary);
}

QCoro::Task<void> MatrixSocialService::publishGovernanceRecord(QString action, QJsonObject payload, QString summary)
{
    const auto account = currentAccount();
    if (!account)
        co_return;
    const std::string userId = account->userId;
    const QString actorName = resolveUserDisplayName(QString::fromStdString(userId));
    const QDateTime now = QDateTime::currentDateTime();
    // Built once and used for the memory, the audit log and the room, so all of them carry the
    // same timestamp.
    const Json record = adminActionPayload(action.toStdString(), userId, actorName.toStdString(), summary.toStdString(),
                                           socialJsonFromQt(payload), now);
    // Has to run before the snapshot below, or the stored state would lack this very action. The
    // true skips the actor check, since the callers have already made it.
    _applyAdminActionPayload(socialJsonToQt(record), true);
    const Json snapshot = governance().snapshot();
    const std::string stamp = record["timestamp"].get<std::string>();
    // Works on the value passed in when it is called, not on one read earlier. Keys the snapshot
    // lacks survive: {a:1, b:2} stored under a snapshot {b:3, c:4} becomes {a:1, b:3, c:4}. The
    // audit log then gains the new record.
    Mutator recorded = [=](const std::optional<Json>& current) {
        Json next = current && current->is_object() ? *current : Json::object();
        for (const auto& [key, value] : snapshot.items())
            next[key] = value;
        next["audit_logs"] = withAuditEntry(next.value("audit_logs", Json::array()), record);
        next["updated_at"] = stamp;
        return next;
    };
    co_await _mutateAccountData("im.veska.social.admin_governance", std::move(recorded));

    // The record names the earlier user as its actor, so after an account change nothing goes to
    // the room.
    const auto feed = currentAccount() == account ? _joinedLegacyFeedRoom() : std::nullopt;
    if (!feed)
        co_return;
    try {
        co_await _ensureRoomEncryption(*feed);
        // The record travels twice, nested under its own key and spread over the top level by the
        // loop below. applyAdminActionEvent looks at the nested form first.
        Json content = {{"msgtype", "m.notice"},
                        {"body", "[ADMIN_GOVERNANCE] " + summary.toStdString()},
                        {kAdminActionEventType, record}};
        for (const auto& [key, value] : record.items())
            content[key] = value;
        auto* client = _client();
        if (!client || currentAccount() != account)
            co_return;
        co_await sendSocialRoomEvent(client, feed->id(), kAdminActionEventType, std::move(content));
        // Asked for again because the raw pointer from before the wait may no longer be the
        // current client.
        client = _client();
        const auto room = client && currentAccount() == account ? client->getRoomById(feed->id()) : std::nullopt;
        // State has a higher default level than messages, 50 against 0, so a user may be able to
        // send the event and still not the state. The config is then left as it is.
        if (room && maySendSocialState(*room, userId, kConfigType)) {
            // The shared pointer keeps the api alive during the send, even if the client goes
            // away.
            const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
            const std::string emptyKey;
            Json config = roomConfigOf(snapshot, userId, stamp);
            co_await api->sendStateEvent(feed->id(), kConfigType, emptyKey, std::move(config));
        }
    } catch (const std::exception& error) {
        // The action is already in memory and in account data by now, so a failure in the room
        // doesn't make the whole call fail.
        debugConsole(QStringLiteral("⚠️ Publishing the administration action in the company feed failed: ") +
                     QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> MatrixSocialService::syncAdminUpdatedUserProfile(AdminProfileEdit edit)
{
    const QString id = edit.userId.trimmed();
    if (id.isEmpty())
        co_return;
    const auto account = currentAccount();
    const QString own = account ? QString::fromStdString(account->userId) : QString();
    // The right is needed only for someone else's profile. When signed out, own is empty, which
    // never equals id and is never an administrator, so the call throws.
    if (id != own && !isAuthorizedSocialAdmin(own))
        throw notAnAdministrator();
    const ContactProfileFields& in = edit.fields;
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    // Title and notes stand in for each other: an empty title with the notes "Engineer" gives both
    // that text, and so does the reverse. If both are blank, the earlier job_title stays.
    const QString jobTitle = in.jobTitle.trimmed().isEmpty() ? in.notes.trimmed() : in.jobTitle.trimmed();
    QJsonObject profile = governance().userExtendedProfiles.value(id);
    // Starts from the governance profile with the cached one laid over it, so fields the form
    // doesn't have are kept and the cached value wins where both have one.
    const QJsonObject cached = extendedProfiles_.value(id);
    for (auto it = cached.begin(); it != cached.end(); ++it)
        profile.insert(it.key(), *it);
    // Writes a blank value as well, which is how a field gets cleared. setIfGiven below keeps the
    // earlier value instead.
    const auto set = [&profile](const char* key, const QString& value) {
        profile.insert(QLatin1String(key), value.trimmed());
    };
    const auto setIfGiven = [&set](const char* key, const QString& value) {
        if (!value.trimmed().isEmpty())
            set(key, value);
    };
    set("full_name", in.fullName);
    set("displayname", in.displayName);
    set("employee_code", in.employeeCode);
    setIfGiven("company_name", in.companyName);
    set("organization", in.department);
    set("department", in.department);
    setIfGiven("job_title", jobTitle);
    set("email", in.email);
    set("phone", in.phone);
    set("address", in.address);
    set("notes", in.notes.trimmed().isEmpty() ? jobTitle : in.notes);
    setIfGiven("birthday", in.birthday);
    setIfGiven("website", in.website);
    profile.insert(QStringLiteral("updated_at"), now);
    const QJsonObject normalized = normalizeExtendedProfileFields(profile);
    // Both stores get the same normalized form, as the next edit builds its starting profile from
    // the two together.
    ownGovernance().userExtendedProfiles.insert(id, normalized);
    extendedProfiles_.insert(id, normalized);
    const QString name = in.displayName.trimmed();
    // A blank or raw name must not replace a good one in the identity cache.
    if (!name.isEmpty() && !DisplayNameSanitizer::isRawOrInvalid(name))
        identityCache_[id].displayName = name;
    // _applyAdminActionPayload reads these two keys: without target_user_id it would drop the
    // update.
    QJsonObject payload;
    payload.insert(QStringLiteral("target_user_id"), id);
    payload.insert(QStringLiteral("profile"), normalized);
    QString summary = QStringLiteral("Cập nhật hồ sơ ") + in.displayName + QStringLiteral(" (") + id + u')';
    co_await publishGovernanceRecord(QStringLiteral("update_user_profile"), std::move(payload), std::move(summary));
}

} // namespace tessaly::core
