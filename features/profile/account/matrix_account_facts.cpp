/*
 * Turns the profile's inputs, set as properties from QML, into display rows and texts. Each read
 * of the rows resolves the contact record again, adds what the current client knows about its
 * device and the user's devices, and leaves labels, order and fallbacks to matrixAccountRows.
 */
#include "features/profile/account/matrix_account_facts.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "features/profile/account/matrix_account_rows.h"
#include "features/profile/models/contact_information.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"

namespace tessaly::features::profile {

MatrixAccountFacts::MatrixAccountFacts(QObject* parent) : QObject(parent) {}

QVariantList MatrixAccountFacts::rows() const
{
    // One set of sources serves both the contact record and the default homeserver host.
    const ContactSources sources = readContactSources(contactMapOf(loaded_), userId_);
    const ContactRecord record = resolveOwnContactRecord(sources, displayName_, userId_);

    MatrixAccountInputs inputs;
    inputs.displayName = displayName_;
    inputs.userId = userId_;
    for (const QString& key : record.keys())
        inputs.resolved.insert(key, record.value(key));
    inputs.defaultHomeserverHost = sources.defaultHomeserverHost;
    // Asked of the client on each call, not stored; a missing device id becomes an empty string,
    // for which the row shows its fallback.
    inputs.deviceId = core::MatrixService::instance().deviceId().value_or(QString());
    inputs.clientDeviceCount = core::MatrixAdminService::knownDeviceCount(userId_);
    inputs.languageCode = languageCode_;

    QVariantList rows;
    for (const MatrixAccountRow& row : matrixAccountRows(inputs)) {
        rows.append(QVariantMap{{QStringLiteral("key"), row.key},
                                {QStringLiteral("icon"), row.icon},
                                {QStringLiteral("label"), row.label},
                                {QStringLiteral("value"), row.value},
                                {QStringLiteral("copyable"), row.copyable}});
    }
    return rows;
}

QVariantMap MatrixAccountFacts::texts() const
{
    return matrixAccountTexts(languageCode_);
}

void MatrixAccountFacts::copyUserId(QQuickItem* context) const
{
    // The label ends in its own separator, so the id is appended directly: in English "Matrix ID
    // copied: " and then the id.
    const QString copied = matrixAccountTexts(languageCode_).value(QStringLiteral("copied")).toString();
    widgets::ContactInteractionUtils::copyToClipboard(context, userId_, copied + userId_);
}

} // namespace tessaly::features::profile
