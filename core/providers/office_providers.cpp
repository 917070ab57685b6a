#include "core/providers/office_providers.h"

#include "core/matrix/organisation_settings.h"
#include "core/services/system_launcher.h"

namespace tessaly::core {

QUrl officePortalUrl()
{
    const QUrl url(qEnvironmentVariable("TESSALY_OFFICE_PORTAL_URL").trimmed());
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QUrl officePortalRoot()
{
    QUrl root = officePortalUrl();
    if (root.isValid())
        root.setPath(QStringLiteral("/"));
    return root;
}

bool isOfficeAvailable(const std::optional<QString>& host)
{
    const QString name = host.value_or(QString()).trimmed().toLower();
    if (name.isEmpty() || !officePortalUrl().isValid())
        return false;
    const QString domain = OrganisationSettings::domain();
    return name == domain || name.endsWith(u'.' + domain);
}

const Derived<std::optional<QString>> officeHomeserverHostProvider =
    platform::computed<std::optional<QString>>(QStringLiteral("officeHomeserverHostProvider"), [](platform::Ref& ref) {
        ref.watch(matrixCurrentStateProvider);
        MatrixService* session = ref.watch(matrixServiceProvider).value();
        const auto url = session->clientOrNull() ? session->homeserverUrl() : std::nullopt;
        if (!url)
            return std::optional<QString>();
        const QUrl parsed(*url);
        if (!parsed.isValid() || parsed.host().isEmpty())
            return std::optional<QString>();
        return std::optional<QString>(parsed.host());
    });

const Derived<bool> officeAvailableProvider =
    platform::computed<bool>(QStringLiteral("officeAvailableProvider"), [](platform::Ref& ref) {
        return isOfficeAvailable(ref.watch(officeHomeserverHostProvider).value());
    });

QCoro::Task<bool> openOffice()
{
    return SystemLauncher::open(officePortalRoot());
}

const Derived<OfficeEntryPlatform> officeEntryPlatformProvider = platform::computed<OfficeEntryPlatform>(
    QStringLiteral("officeEntryPlatformProvider"), [](platform::Ref&) { return OfficeEntryPlatform::desktop; });

const Derived<std::shared_ptr<const OfficeLaunchFn>> officeLaunchFnProvider =
    platform::computed<std::shared_ptr<const OfficeLaunchFn>>(QStringLiteral("officeLaunchFnProvider"), [](platform::Ref&) {
        return std::make_shared<const OfficeLaunchFn>(
            // The system's launcher opens every address in the external browser.
            [](const QUrl& url, OfficeLaunchMode, const std::optional<QString>&) { return SystemLauncher::open(url); });
    });

const Derived<OfficeAccountIdentity> officeAccountIdentityProvider =
    platform::computed<OfficeAccountIdentity>(QStringLiteral("officeAccountIdentityProvider"), [](platform::Ref& ref) {
        ref.watch(matrixCurrentStateProvider);
        const std::optional<QString> host = ref.watch(officeHomeserverHostProvider).value();
        MatrixService* session = ref.watch(matrixServiceProvider).value();
        std::optional<QString> userId;
        if (session->clientOrNull()) {
            if (const auto id = session->clientOrNull()->userId())
                userId = QString::fromStdString(*id);
        }
        return OfficeAccountIdentity{host, userId};
    });

} // namespace tessaly::core
