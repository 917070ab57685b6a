/*
 * Keeps the administrators' decisions and turns them into and out of their stored form. Single
 * actions change the sets and maps through applyAction(), which can both add and remove.
 * mergeStoredForm() lays a stored snapshot over the present state, and snapshot() writes the state
 * under the keys that merge reads. The helpers skip values of an unexpected kind, so a malformed
 * payload or snapshot leaves the matching part as it was.
 */
#include "core/social/records/social_governance.h"

#include "core/social/interpretation/matrix_social_formats.h"

#include <QJsonArray>

#include <algorithm>

namespace tessaly::core {
namespace {

// Reads a member as text whatever scalar it came as. With 17 significant digits a number such as
// 1700000000000 gives "1700000000000" and not an exponent form. Missing members, null, arrays and
// objects give an empty text, which callers treat as absent.
QString memberText(const QJsonObject& payload, const char* key)
{
    const QJsonValue value = payload.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// Unlike memberText(), a boolean gives no id here.
QString idText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return {};
}

// Only adds to the set. A missing key is not an array, so it changes nothing, and entries without
// a usable id are passed over.
void joinIds(QSet<QString>& ids, const QJsonValue& listed)
{
    if (!listed.isArray())
        return;
    for (const QJsonValue& value : listed.toArray()) {
        if (const QString id = idText(value); !id.isEmpty())
            ids.insert(id);
    }
}

// A stored entry replaces the whole entry under the same key; its fields are not merged. Entries
// whose keys are not stored remain.
void replaceEntries(QHash<QString, QJsonObject>& entries, const QJsonValue& stored)
{
    if (!stored.isObject())
        return;
    const QJsonObject map = stored.toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().isObject())
            entries.insert(it.key(), it.value().toObject());
    }
}

// A QSet has no stable order, so sorting makes equal sets give equal lists.
QJsonArray sortedList(const QSet<QString>& ids)
{
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    return QJsonArray::fromStringList(sorted);
}

QJsonObject objectOf(const QHash<QString, QJsonObject>& entries)
{
    QJsonObject out;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

} // namespace

QJsonObject SocialGovernanceState::defaultEnterprisePolicies()
{
    // The starting value of enterprisePolicies. Later policies are laid over it key by key, so a
    // policy nobody has set keeps the value given here.
    return {{QStringLiteral("allow_employee_create_page"), true},
            {QStringLiteral("allow_stories_24h"), true},
            {QStringLiteral("allow_feed_comments"), true},
            {QStringLiteral("blocked_keywords"), QString()}};
}

// Posts are named by "target_id" and users by "target_user_id". An action without the id it needs
// matches no branch: a "takedown" that carries only "target_user_id" changes nothing.
void SocialGovernanceState::applyAction(const QJsonObject& payload)
{
    const QString action = memberText(payload, "action");
    const QString target = memberText(payload, "target_id");
    const QString user = memberText(payload, "target_user_id");
    const bool onPost = !target.isEmpty();
    const bool onUser = !user.isEmpty();
    if (action == QLatin1String("takedown") && onPost) {
        // The id set and the details map change together, here and for deactivated users, so that
        // restoring leaves no stale details behind.
        takedownIds.insert(target);
        takedownDetails.insert(target, payload);
    } else if (action == QLatin1String("restore") && onPost) {
        takedownIds.remove(target);
        takedownDetails.remove(target);
    } else if (action == QLatin1String("ban_social_user") && onUser) {
        bannedSocialUsers.insert(user);
    } else if (action == QLatin1String("unban_social_user") && onUser) {
        bannedSocialUsers.remove(user);
    } else if (action == QLatin1String("deactivate_user") && onUser) {
        deactivatedUsers.insert(user);
        deactivatedUserDetails.insert(user, payload);
    } else if (action == QLatin1String("reactivate_user") && onUser) {
        deactivatedUsers.remove(user);
        deactivatedUserDetails.remove(user);
    } else if (action == QLatin1String("grant_admin") && onUser) {
        // Granting and revoking move the user between two sets, so after either action the user is
        // in exactly one of them. The revocation is remembered because mergeStoredForm() would
        // otherwise bring the user back from an older snapshot.
        systemAdmins.insert(user);
        revokedAdmins.remove(user);
    } else if (action == QLatin1String("revoke_admin") && onUser) {
        systemAdmins.remove(user);
        revokedAdmins.insert(user);
    } else if (action == QLatin1String("update_policies") && payload.value(QLatin1String("policies")).isObject()) {
        // Only the policies named in the payload change; the others keep their values.
        const QJsonObject policies = payload.value(QLatin1String("policies")).toObject();
        for (auto it = policies.begin(); it != policies.end(); ++it)
            enterprisePolicies.insert(it.key(), it.value());
    } else if (action == QLatin1String("resolve_report")) {
        const QString reportId = memberText(payload, "report_id");
        if (reportId.isEmpty())
            return;
        const QString status = memberText(payload, "resolution");
        // A report resolved without a stated resolution is recorded as "RESOLVED".
        QJsonObject record{{QStringLiteral("status"), status.isEmpty() ? QStringLiteral("RESOLVED") : status}};
        if (const QString postId = memberText(payload, "post_id"); !postId.isEmpty())
            record.insert(QStringLiteral("post_id"), postId);
        // These two are written even when empty, while "post_id" is left out when there is none.
        record.insert(QStringLiteral("resolved_by"), memberText(payload, "actor_id"));
        record.insert(QStringLiteral("resolved_at"), memberText(payload, "timestamp"));
        // Resolving the same report again replaces its earlier record.
        resolvedReports.insert(reportId, record);
    }
}

void SocialGovernanceState::mergeStoredForm(const QJsonObject& stored)
{
    joinIds(takedownIds, stored.value(QLatin1String("takedown_ids")));
    joinIds(bannedSocialUsers, stored.value(QLatin1String("banned_social_users")));
    joinIds(deactivatedUsers, stored.value(QLatin1String("deactivated_users")));
    joinIds(systemAdmins, stored.value(QLatin1String("system_admins")));
    joinIds(revokedAdmins, stored.value(QLatin1String("revoked_admins")));
    // Must follow both joins above, since a revocation from either side wins over a grant from the
    // other. If the snapshot lists a user under "system_admins" and this state has that user
    // revoked, the user is added and then removed here.
    for (const QString& revoked : std::as_const(revokedAdmins))
        systemAdmins.remove(revoked);
    replaceEntries(takedownDetails, stored.value(QLatin1String("takedown_details")));
    replaceEntries(deactivatedUserDetails, stored.value(QLatin1String("deactivated_user_details")));
    replaceEntries(resolvedReports, stored.value(QLatin1String("resolved_reports")));
    if (const QJsonValue policies = stored.value(QLatin1String("enterprise_policies")); policies.isObject()) {
        const QJsonObject map = policies.toObject();
        for (auto it = map.begin(); it != map.end(); ++it)
            enterprisePolicies.insert(it.key(), it.value());
    }
    if (const QJsonValue profiles = stored.value(QLatin1String("user_profiles")); profiles.isObject())
        mergeUserProfiles(profiles.toObject());
}

void SocialGovernanceState::mergeUserProfiles(const QJsonObject& users)
{
    for (auto it = users.begin(); it != users.end(); ++it) {
        if (!it.value().isObject())
            continue;
        // Starts from the known profile, or an empty one for a new user, and overwrites field by
        // field. A known phone and email updated with only a phone keep the email. A null in the
        // update is stored as the field's value and does not remove the key.
        QJsonObject profile = userExtendedProfiles.value(it.key());
        const QJsonObject update = it.value().toObject();
        for (auto field = update.begin(); field != update.end(); ++field)
            profile.insert(field.key(), field.value());
        userExtendedProfiles.insert(it.key(), profile);
    }
}

nlohmann::ordered_json SocialGovernanceState::snapshot() const
{
    const auto json = [](const auto& value) { return socialJsonFromQt(value); };
    // These keys must stay the same as those in mergeStoredForm(): a key renamed on one side only
    // would be skipped silently when read.
    return {{"takedown_ids", json(sortedList(takedownIds))},
            {"takedown_details", json(objectOf(takedownDetails))},
            {"banned_social_users", json(sortedList(bannedSocialUsers))},
            {"deactivated_users", json(sortedList(deactivatedUsers))},
            {"deactivated_user_details", json(objectOf(deactivatedUserDetails))},
            {"system_admins", json(sortedList(systemAdmins))},
            {"revoked_admins", json(sortedList(revokedAdmins))},
            {"resolved_reports", json(objectOf(resolvedReports))},
            {"enterprise_policies", json(enterprisePolicies)},
            {"user_profiles", json(objectOf(userExtendedProfiles))}};
}

} // namespace tessaly::core
