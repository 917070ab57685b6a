#include "features/profile/account/matrix_account_facts.h"

#include "core/matrix/matrix_service.h"
#include "features/profile/account/matrix_account_rows.h"
#include "features/profile/models/contact_information.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"

namespace tessaly::features::profile {
namespace {

// Reading the key list must never fail the view: any error counts as none.
int clientDeviceCount(const QString& userId)
{
    if (userId.isEmpty())
        return 0;
    try {
        auto* client = core::MatrixService::instance().clientOrNull();
        auto* encryption = client ? client->encryption() : nullptr;
        return encryption ? static_cast<int>(encryption->machine().devices(userId.toStdString()).size()) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

MatrixAccountFacts::MatrixAccountFacts(QObject* parent) : QObject(parent) {}

QVariantList MatrixAccountFacts::rows() const
{
    const ContactSources sources = readContactSources(contactMapOf(loaded_), userId_);
    const ContactRecord record = resolveOwnContactRecord(sources, displayName_, userId_);

    MatrixAccountInputs inputs;
    inputs.displayName = displayName_;
    inputs.userId = userId_;
    for (const QString& key : record.keys())
        inputs.resolved.insert(key, record.value(key));
    inputs.defaultHomeserverHost = sources.defaultHomeserverHost;
    inputs.deviceId = core::MatrixService::instance().deviceId().value_or(QString());
    inputs.clientDeviceCount = clientDeviceCount(userId_);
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
    const QString copied = matrixAccountTexts(languageCode_).value(QStringLiteral("copied")).toString();
    widgets::ContactInteractionUtils::copyToClipboard(context, userId_, copied + userId_);
}

} // namespace tessaly::features::profile
