/*
 * Opens the organisation's web site and mail links through the system launcher. All three actions
 * go through launchUrl, but only feedback reports back: sendFeedback raises sending_, and deliver
 * lowers it and emits the outcome.
 */
#include "features/settings/logic/help_support_controller.h"

#include "core/matrix/organisation_settings.h"
#include "core/services/spawn_task.h"
#include "core/services/system_launcher.h"
#include "platform/plugins/url_launcher_plugin.h"

#include <QPointer>

namespace tessaly::features::settings {

QUrl HelpSupportController::feedbackMailUrl(const QString& subject, const QString& body)
{
    // The "@" is left as it is, while subject and body are fully encoded: "A & B" becomes
    // "A%20%26%20B", so its ampersand can't be read as the start of another mail field.
    const QByteArray address = QUrl::toPercentEncoding(core::OrganisationSettings::contactEmail(), "@");
    return QUrl::fromEncoded("mailto:" + address + "?subject=" + QUrl::toPercentEncoding(subject)
                                 + "&body=" + QUrl::toPercentEncoding(body),
                             QUrl::StrictMode);
}

QCoro::Task<bool> HelpSupportController::launchUrl(QUrl url)
{
    plugins::UrlLauncherPlugin* launcher = core::SystemLauncher::plugin();
    // The order matters: the launcher is tested for null before it is asked about the address.
    if (!url.isValid() || !launcher || !launcher->canLaunch(url))
        co_return false;
    co_return co_await core::SystemLauncher::open(std::move(url));
}

void HelpSupportController::openHelpCentre() const
{
    core::spawn(launchUrl(QUrl(core::OrganisationSettings::website())));
}

void HelpSupportController::openSupportMail() const
{
    core::spawn(launchUrl(QUrl(QStringLiteral("mailto:") + core::OrganisationSettings::contactEmail())));
}

void HelpSupportController::sendFeedback(const QString& subject, const QString& body)
{
    if (sending_)
        return;
    sending_ = true;
    Q_EMIT sendingChanged();
    core::spawn(deliver(feedbackMailUrl(subject, body)));
}

QCoro::Task<void> HelpSupportController::deliver(QUrl mail)
{
    QPointer<HelpSupportController> self(this);
    const bool opened = co_await launchUrl(std::move(mail));
    // The page may have closed while the mail program was opening; then there is no state to reset
    // and nobody to tell.
    if (!self)
        co_return;
    // Cleared before the result signals, so a handler of feedbackFailed can call sendFeedback
    // again at once.
    sending_ = false;
    Q_EMIT sendingChanged();
    if (opened)
        Q_EMIT feedbackSent();
    else
        Q_EMIT feedbackFailed();
}

} // namespace tessaly::features::settings
