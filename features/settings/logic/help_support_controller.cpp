#include "features/settings/logic/help_support_controller.h"

#include "core/matrix/organisation_settings.h"
#include "core/services/system_launcher.h"
#include "platform/plugins/url_launcher_plugin.h"

namespace tessaly::features::settings {

QUrl HelpSupportController::feedbackMailUrl(const QString& subject, const QString& body)
{
    const QByteArray address = QUrl::toPercentEncoding(core::OrganisationSettings::contactEmail(), "@");
    return QUrl::fromEncoded("mailto:" + address + "?subject=" + QUrl::toPercentEncoding(subject)
                                 + "&body=" + QUrl::toPercentEncoding(body),
                             QUrl::StrictMode);
}

bool HelpSupportController::launchUrl(const QUrl& url)
{
    plugins::UrlLauncherPlugin* launcher = core::SystemLauncher::plugin();
    if (!url.isValid() || !launcher || !launcher->canLaunch(url))
        return false;
    return launcher->launch(url);
}

void HelpSupportController::openHelpCentre() const
{
    launchUrl(QUrl(core::OrganisationSettings::website()));
}

void HelpSupportController::openSupportMail() const
{
    launchUrl(QUrl(QStringLiteral("mailto:") + core::OrganisationSettings::contactEmail()));
}

bool HelpSupportController::sendFeedback(const QString& subject, const QString& body) const
{
    return launchUrl(feedbackMailUrl(subject, body));
}

} // namespace tessaly::features::settings
