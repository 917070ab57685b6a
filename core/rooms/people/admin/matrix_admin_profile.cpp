#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/matrix/own_server_name.h"
#include "core/utils/profile_field_text.h"
#include "core/rooms/people/admin/admin_requests.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "core/rooms/people/admin/profile_gathering.h"
#include "core/utils/contact_field_values.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/crypto_machine.h"
#include "platform/matrix/matrix_client.h"

#include <QSet>
#include <vector>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;

const QString kClientPath = QStringLiteral("/_matrix/client/v3/");

QString pickFirst(std::initializer_list<QString> candidates)
{
    for (const QString& candidate : candidates) {
        if (const QString text = candidate.trimmed(); !text.isEmpty())
            return text;
    }
    return {};
}

QString text(const QJsonObject& map, const char* key)
{
    return profileText(map.value(QLatin1String(key)));
}

QStringList withoutRepeats(const QStringList& values)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& value : values) {
        if (!seen.contains(value)) {
            seen.insert(value);
            kept << value;
        }
    }
    return kept;
}

void putIfAny(ExtendedProfile& profile, const char* key, const QString& value)
{
    if (!value.isEmpty())
        profile.insert(QLatin1String(key), value);
}

ExtendedProfile assemble(const ProfileGathering& server, const QJsonObject& record, const QJsonObject& social,
                         const std::optional<QString>& fallbackDisplayName, const QString& userId)
{
    const QString fallback = fallbackDisplayName.value_or(QString());
    const QString nameSource = pickFirst({server.displayName, text(record, "displayname"), text(social, "displayname")});
    const EmployeeDisplayParts parts = nameSource.isEmpty()
                                           ? EmployeeDisplayParts{}
                                           : MatrixSocialService::parseEmployeeDisplayParts(nameSource, userId);
    ExtendedProfile profile;
    profile.insert(QStringLiteral("displayName"),
                   pickFirst({server.displayName, text(record, "displayname"), fallback, text(social, "displayname")}));
    profile.insert(QStringLiteral("fullName"),
                   pickFirst({server.fullName, text(record, "full_name"), text(social, "full_name"), parts.name}));
    profile.insert(QStringLiteral("employeeCode"), pickFirst({server.employeeCode, text(record, "employee_code"),
                                                              text(social, "employee_code"), parts.employeeCode}));
    profile.insert(QStringLiteral("companyName"),
                   pickFirst({server.company, text(record, "company_name"), text(social, "company_name")}));
    profile.insert(QStringLiteral("department"),
                   pickFirst({server.department, text(record, "organization"), text(record, "department"),
                              text(social, "organization"), text(social, "department"), parts.department}));
    const QString jobTitle = pickFirst({server.jobTitle, text(record, "job_title"), text(social, "job_title"),
                                        server.notes, text(record, "notes"), text(social, "notes")});
    profile.insert(QStringLiteral("jobTitle"), jobTitle);
    profile.insert(QStringLiteral("birthday"),
                   pickFirst({server.birthday, text(record, "birthday"), text(social, "birthday")}));
    profile.insert(QStringLiteral("notes"),
                   pickFirst({server.notes, text(record, "notes"), text(social, "notes"), jobTitle}));
    const QString bio = pickFirst({server.bio, text(record, "bio"), text(social, "bio")});
    profile.insert(QStringLiteral("bio"), MatrixSocialService::isPlaceholderBio(bio) ? QString() : bio);
    profile.insert(QStringLiteral("workStatus"),
                   pickFirst({server.workStatus, text(record, "work_status"), text(social, "work_status")}));
    profile.insert(QStringLiteral("timezone"), server.timezone);
    profile.insert(QStringLiteral("website"),
                   pickFirst({server.website, text(record, "website"), text(social, "website")}));
    profile.insert(QStringLiteral("email"), ContactFieldValues::mergeMultiEmails(
                                                QStringList{text(record, "email")} + server.emails +
                                                QStringList{text(social, "email")}));
    profile.insert(QStringLiteral("phone"), ContactFieldValues::mergeMultiPhones(
                                                QStringList{text(record, "phone")} + server.phones +
                                                QStringList{text(social, "phone")}));
    const QStringList addresses = QStringList{text(record, "address")} + server.addresses +
                                  QStringList{text(social, "address"), text(social, "location")};
    profile.insert(QStringLiteral("address"), ContactFieldValues::mergeMultiAddresses(addresses));
    profile.insert(QStringLiteral("homeserver"), MatrixSocialService::extractDomain(userId));
    putIfAny(profile, "avatarUrl", server.avatarUrl);
    putIfAny(profile, "serverRole", server.serverRole);
    putIfAny(profile, "userType", server.userType);
    putIfAny(profile, "accountStatus", server.accountStatus);
    putIfAny(profile, "createdAt", server.createdAt);
    putIfAny(profile, "externalIds", withoutRepeats(server.externalIds).join(QStringLiteral(", ")));
    if (const int devices = MatrixAdminService::knownDeviceCount(userId); devices > 0)
        profile.insert(QStringLiteral("devicesCount"), QString::number(devices));
    putIfAny(profile, "extraServerFields", server.extraServerFields.join(u'\n'));
    return profile;
}

} // namespace

int MatrixAdminService::knownDeviceCount(const QString& userId)
{
    if (userId.isEmpty())
        return 0;
    // A key list that cannot be read counts as none: callers draw views from it.
    try {
        auto* client = MatrixService::instance().clientOrNull();
        auto* encryption = client ? client->encryption() : nullptr;
        return encryption ? static_cast<int>(encryption->machine().devices(userId.toStdString()).size()) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

QCoro::Task<void> MatrixAdminService::gatherProfile(std::shared_ptr<ProfileGathering> gathering,
                                                    AdminRequestSession session, QString userId)
{
    const QString path = kClientPath + QStringLiteral("profile/") + adminPathComponent(userId);
    const AdminAnswer profile = co_await adminGet(transport_, session, path, 2200ms);
    const auto object = profile.usable();
    if (object)
        gathering->extract(*object, {.cacheToSocial = false, .recordUnknown = true});
    if (object && object->value(QStringLiteral("im.veska.profile")).isObject())
        co_return;
    const AdminAnswer field = co_await adminGet(transport_, session, path + QStringLiteral("/im.veska.profile"), 1800ms);
    if (const auto fieldObject = field.usable())
        gathering->extract(*fieldObject, {.cacheToSocial = true, .recordUnknown = false});
}

QCoro::Task<void> MatrixAdminService::gatherOwnThreePids(std::shared_ptr<ProfileGathering> gathering,
                                                         AdminRequestSession session)
{
    const QString path = kClientPath + QStringLiteral("account/3pid");
    const AdminAnswer answer = co_await adminGet(transport_, session, path, 2000ms);
    if (const auto object = answer.usable())
        gathering->collectThreePids(*object);
}

QCoro::Task<void> MatrixAdminService::gatherOwnAccountData(std::shared_ptr<ProfileGathering> gathering,
                                                           AdminRequestSession session)
{
    for (const char* type : {"im.veska.sso_profile", "im.veska.social.profile"}) {
        if (const auto held = MatrixSocialService::readAccountData(type); held && !held->isEmpty()) {
            gathering->extract(*held, {.cacheToSocial = true, .recordUnknown = false});
            continue;
        }
        const QString path = kClientPath + QStringLiteral("user/") + adminPathComponent(session.ownUserId) +
                             QStringLiteral("/account_data/") + QLatin1String(type);
        const AdminAnswer answer = co_await adminGet(transport_, session, path, 1800ms);
        if (const auto object = answer.usable())
            gathering->extract(*object, {.cacheToSocial = true, .recordUnknown = false});
    }
}

QCoro::Task<void> MatrixAdminService::gatherAdminAnswer(std::shared_ptr<ProfileGathering> gathering,
                                                        AdminRequestSession session, QString userId)
{
    if (const auto answer = co_await askUserAdministration(session, userId))
        gathering->readAdminAnswer(*answer);
}

QCoro::Task<void> MatrixAdminService::gatherPublicTimeline(std::shared_ptr<ProfileGathering> gathering,
                                                           AdminRequestSession session, QString userId)
{
    const QString alias = MatrixSocialService::publicTimelineFullAlias(userId, ownServerName());
    const AdminAnswer resolved = co_await adminGet(
        transport_, session, kClientPath + QStringLiteral("directory/room/") + adminPathComponent(alias), 1500ms);
    const QString roomId = text(resolved.usable().value_or(QJsonObject()), "room_id");
    if (roomId.isEmpty())
        co_return;
    const QString statePath =
        kClientPath + QStringLiteral("rooms/") + adminPathComponent(roomId) + QStringLiteral("/state/app.social.profile");
    const AdminAnswer state = co_await adminGet(transport_, session, statePath, 1500ms);
    if (const auto object = state.usable())
        gathering->extract(*object, {.cacheToSocial = true, .recordUnknown = false});
}

QCoro::Task<ExtendedProfile> MatrixAdminService::fetchUserExtendedProfile(QString userId,
                                                                          std::optional<QString> fallbackDisplayName)
{
    const QString id = userId.trimmed();
    if (id.isEmpty())
        co_return ExtendedProfile{};
    const UserMetadataMap::Records metadata = co_await loadAllUserMetadata();
    const QJsonObject record = MatrixSocialService::normalizeExtendedProfileFields(metadata.value(id));
    const QJsonObject social =
        MatrixSocialService::normalizeExtendedProfileFields(MatrixSocialService::instance().getSocialProfileData(id));
    const int generation = MatrixService::instance().sessionGeneration();
    const AdminRequestSession session = AdminRequestSession::current();
    auto gathering = std::make_shared<ProfileGathering>();

    if (session.hasToken()) {
        // Started in this order, they run side by side: each goes on up to its first request at once.
        // Each gathers apart; they are joined in this order, whichever answered first.
        std::vector<std::shared_ptr<ProfileGathering>> parts;
        std::vector<QCoro::Task<void>> sources;
        const auto part = [&parts] { return parts.emplace_back(std::make_shared<ProfileGathering>()); };
        sources.push_back(gatherProfile(part(), session, id));
        if (id == session.ownUserId) {
            sources.push_back(gatherOwnThreePids(part(), session));
            sources.push_back(gatherOwnAccountData(part(), session));
        }
        sources.push_back(gatherAdminAnswer(part(), session, id));
        for (auto& source : sources)
            co_await source;
        for (const auto& found : parts)
            gathering->absorb(*found);
        const bool reachable = !gathering->emails.isEmpty() || !gathering->phones.isEmpty() ||
                               !gathering->jobTitle.isEmpty() || !gathering->company.isEmpty();
        if (!reachable)
            co_await gatherPublicTimeline(gathering, session, id);
    }
    // Learnt for the account that asked: a later account's caches do not take it.
    if (!gathering->socialProfile.isEmpty() && MatrixService::instance().sessionGeneration() == generation)
        MatrixSocialService::instance().cacheExternalUserProfile(id, gathering->socialProfile);
    co_return assemble(*gathering, record, social, fallbackDisplayName, id);
}

} // namespace tessaly::core
