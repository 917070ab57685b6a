/*
 * Builds a contact card by merging two sources, the fetched extended profile and the social
 * service's data, into labelled rows and value lists. A new peer id clears the kept profile and
 * starts a fetch, whose answer is stored only if no later load has begun. The card itself is not
 * cached: each property read merges the sources again, so the changed signal is what makes the
 * view pick up new data.
 */
#include "features/home/right_pane/peer_contact_card_controller.h"

#include "core/social/matrix_social_service.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "core/utils/contact_field_values.h"

#include <QPointer>
#include <QVariantMap>

namespace tessaly::features::home {
namespace {

using core::ContactFieldValues;

// The extended profile wins and the aliases are tried in order, blank text counting as missing.
// With no own department, organization " " and department "Sales", the result is "Sales". A JSON
// value that is not a string reads as empty too.
QString valueOf(const QMap<QString, QString>& profile, const QJsonObject& social, const char* name,
                std::initializer_list<const char*> aliases)
{
    const QString own = profile.value(QString::fromUtf8(name)).trimmed();
    if (!own.isEmpty())
        return own;
    for (const char* alias : aliases) {
        const QString value = social.value(QString::fromUtf8(alias)).toString().trimmed();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// QML cannot read a std::pair, so each row becomes a map.
QVariantList factRows(const QList<std::pair<QString, QString>>& rows)
{
    QVariantList out;
    for (const auto& [label, value] : rows)
        out.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    return out;
}

} // namespace

PeerContact peerContact(const QMap<QString, QString>& profile, const QJsonObject& social, const QString& displayName)
{
    const auto value = [&](const char* name, std::initializer_list<const char*> aliases) {
        return valueOf(profile, social, name, aliases);
    };
    PeerContact contact;
    // Drops empty text, so a caller hides a row by passing an empty string.
    const auto add = [](QList<std::pair<QString, QString>>& rows, const char* label, const QString& text) {
        if (!text.isEmpty())
            rows.append({QString::fromUtf8(label), text});
    };
    const QString fullName = value("fullName", {"full_name", "fullName"});
    const QString department = value("department", {"organization", "department"});
    const QString company = value("companyName", {"company_name", "companyName"});
    // The full name gets a row only when it adds something to the display name. The comparison is
    // exact, so a difference in case alone still shows it.
    add(contact.upperRows, "Họ và tên đầy đủ", fullName == displayName ? QString() : fullName);
    add(contact.upperRows, "Mã nhân viên", value("employeeCode", {"employee_code", "employeeCode"}));
    // A company equal to the department, ignoring case, would show the same text twice; the
    // department row stays.
    add(contact.upperRows, "Công ty", company.compare(department, Qt::CaseInsensitive) == 0 ? QString() : company);
    add(contact.upperRows, "Đơn vị / Phòng ban", department);
    // The notes serve as the job title only when nothing else supplies one.
    add(contact.upperRows, "Chức vụ / Vị trí", value("jobTitle", {"job_title", "jobTitle", "notes"}));
    add(contact.upperRows, "Ngày sinh", value("birthday", {"birthday"}));
    const auto socialText = [&](const char* key) { return social.value(QString::fromUtf8(key)).toString(); };
    // Both sources are merged before parsing, so unlike the rows, a phone in the profile does not
    // hide the social one.
    contact.phones = ContactFieldValues::parseMultiValues(
        ContactFieldValues::mergeMultiPhones({profile.value(QStringLiteral("phone")), socialText("phone")}));
    contact.emails = ContactFieldValues::parseMultiValues(
        ContactFieldValues::mergeMultiEmails({profile.value(QStringLiteral("email")), socialText("email")}));
    contact.addresses = ContactFieldValues::parseMultiAddresses(ContactFieldValues::mergeMultiAddresses(
        {profile.value(QStringLiteral("address")), socialText("address"), socialText("location")}));
    add(contact.lowerRows, "Trạng thái công việc", value("workStatus", {"work_status", "workStatus"}));
    const QString bio = value("bio", {"bio"});
    add(contact.lowerRows, "Giới thiệu / Tiểu sử", core::MatrixSocialService::isPlaceholderBio(bio) ? QString() : bio);
    add(contact.lowerRows, "Website", value("website", {"website"}));
    return contact;
}

PeerContactCardController::PeerContactCardController(QObject* parent) : QObject(parent) {}

void PeerContactCardController::setPeerUserId(const QString& userId)
{
    if (userId == peerUserId_)
        return;
    // The old profile goes before the signal, so a handler that reads the rows at once does not
    // see the former peer's facts under the new id.
    peerUserId_ = userId;
    profile_.clear();
    loading_ = true;
    Q_EMIT peerUserIdChanged();
    load();
}

void PeerContactCardController::setDisplayName(const QString& name)
{
    if (name == displayName_)
        return;
    // No reload is needed: the name only decides whether the full name row appears. A fetch
    // already running keeps the fallback name it started with.
    displayName_ = name;
    Q_EMIT changed();
}

PeerContact PeerContactCardController::contact() const
{
    const QString peer = peerUserId_.trimmed();
    const QJsonObject social = peer.isEmpty() ? QJsonObject() : core::MatrixSocialService::instance().getSocialProfileData(peer);
    return peerContact(profile_, social, displayName_);
}

QVariantList PeerContactCardController::upperRows() const
{
    return factRows(contact().upperRows);
}

QVariantList PeerContactCardController::lowerRows() const
{
    return factRows(contact().lowerRows);
}

void PeerContactCardController::load()
{
    // Counted up before the empty check, so clearing the peer also outdates a running fetch. If
    // peer A loads as 1 and peer B as 2, A's late answer finds 1 != 2 and is dropped.
    const int generation = ++generation_;
    const QString peer = peerUserId_.trimmed();
    if (peer.isEmpty()) {
        loading_ = false;
        Q_EMIT changed();
        return;
    }
    Q_EMIT changed();
    // The lambda captures nothing because its closure is gone after this statement, while
    // parameters are copied into the coroutine and survive the wait. The QPointer turns null if
    // the controller is destroyed meanwhile.
    [](QPointer<PeerContactCardController> self, int generation, QString peer, QString fallback) -> QCoro::Task<void> {
        // The service never fails; an empty map keeps the social data alone.
        core::ExtendedProfile profile = co_await core::MatrixAdminService::instance().fetchUserExtendedProfile(
            peer, fallback.isEmpty() ? std::nullopt : std::optional(fallback));
        if (!self || self->generation_ != generation)
            co_return;
        self->profile_ = std::move(profile);
        self->loading_ = false;
        Q_EMIT self->changed();
    }(this, generation, peer, displayName_);
}

} // namespace tessaly::features::home
