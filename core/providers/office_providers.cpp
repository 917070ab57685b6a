#include "core/providers/office_providers.h"

#include "core/services/system_launcher.h"
#include "platform/plugins/url_launcher_plugin.h"

namespace tessaly::core {

bool isOfficeAvailable(const std::optional<QString>& host)
{
    const QString name = host.value_or(QString()).trimmed().toLower();
    if (name.isEmpty())
        return false;
    const QString domain = QString::fromLatin1(kOfficeDomain);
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

bool openOffice()
{
    auto* launcher = SystemLauncher::plugin();
    return launcher && launcher->launch(QUrl(QString::fromLatin1(kOfficePortalUrl)));
}

} // namespace tessaly::core
