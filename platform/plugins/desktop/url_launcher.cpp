#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/url_launch_rule.h"
#include "platform/plugins/url_launcher_plugin.h"

#ifdef Q_OS_WIN
#include <QDesktopServices>
#include <QSettings>
#else
#include <QCoroProcess>
#include <QProcess>
#include <chrono>
#include <memory>
#endif

namespace tessaly::plugins {
namespace {

// Schemes of system tools: opened only where a program is registered for them.
const QStringList kToolSchemes{QStringLiteral("ms-screenclip")};

bool isToolAddress(const QUrl& url)
{
    return url.isValid() && kToolSchemes.contains(url.scheme().toLower());
}

#ifdef Q_OS_WIN
bool registeredForScheme(const QString& scheme)
{
    const QSettings entry(QStringLiteral("HKEY_CLASSES_ROOT\\") + scheme, QSettings::NativeFormat);
    return entry.contains(QStringLiteral("URL Protocol"));
}
#else
const QString kOpener = QStringLiteral("xdg-open");

// The desktop entry the user's desktop opens the scheme with; empty when none.
QCoro::Task<QString> registeredForScheme(QString scheme)
{
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.setProgram(QStringLiteral("xdg-mime"));
    query.setArguments({QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    auto process = qCoro(query);
    if (!co_await process.start(QIODevice::ReadOnly) || !co_await process.waitForFinished(std::chrono::seconds(10))
        || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        co_return QString();
    co_return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

// A fallback program the opener found runs in its foreground until the user
// closes it; the opener ends at once when it found nothing.
constexpr std::chrono::seconds kOpenerVerdictWait{10};

// The opener's own verdict: it exits 0 only when something took the address
// (3 when it found nothing to open it with); still running means a program has it.
QCoro::Task<bool> openerSucceeds(QString address)
{
    auto opener = std::make_unique<QProcess>();
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->setProgram(kOpener);
    opener->setArguments({address});
    auto process = qCoro(*opener);
    if (!co_await process.start(QIODevice::ReadOnly))
        co_return false;
    if (!co_await process.waitForFinished(kOpenerVerdictWait)) {
        // Left to end with the program it runs; deleting it now would kill that program.
        QProcess* running = opener.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        co_return true;
    }
    co_return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
}
#endif

class DesktopUrlLauncher final : public UrlLauncherPlugin {
public:
    bool canLaunch(const QUrl& url) const override { return isStandardLaunchAddress(url) || isToolAddress(url); }

    QCoro::Task<bool> launch(QUrl url) override
    {
        if (!canLaunch(url))
            co_return false;
        const QString scheme = url.scheme().toLower();
#ifdef Q_OS_WIN
        co_return (!isToolAddress(url) || registeredForScheme(scheme)) && QDesktopServices::openUrl(url);
#else
        // An argument of its own, never a shell's word: the address may come from a peer.
        const QString address = url.toString(QUrl::FullyEncoded);
        if (!(co_await registeredForScheme(scheme)).isEmpty())
            // The registered program may stay open while the user works in it, so its start is the answer.
            co_return QProcess::startDetached(kOpener, {address});
        co_return !isToolAddress(url) && co_await openerSucceeds(address);
#endif
    }
};

} // namespace

std::unique_ptr<UrlLauncherPlugin> createDesktopUrlLauncher()
{
    return std::make_unique<DesktopUrlLauncher>();
}

} // namespace tessaly::plugins
