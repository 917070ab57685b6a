/*
 * The constructor settles once which server a test gets. With the variable unset or empty it
 * starts a devserver and copies that server's url and error. Otherwise no process is started and
 * the value is checked as a URL. Its own failures land in error_, so look there when the url is
 * empty.
 */
#include "tests/platform/matrix/test_homeserver.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <atomic>

namespace tessaly::testing {
namespace {

constexpr const char* kExternalUrlVariable = "TESSALY_TEST_HOMESERVER_URL";

// Lower case letters and digits only, as localparts want.
std::string runTag()
{
    const QString time = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    // Gives 0 to 46655, so one to three base 36 digits without padding: 35 adds just "z".
    const QString random = QString::number(QRandomGenerator::system()->bounded(36 * 36 * 36), 36);
    return (time + random).toStdString();
}

} // namespace

TestHomeserver::TestHomeserver(const QStringList& devserverFlags)
{
    const QString external = qEnvironmentVariable(kExternalUrlVariable);
    if (external.isEmpty()) {
        devserver_.emplace(devserverFlags);
        url_ = devserver_->url();
        error_ = devserver_->error();
        return;
    }
    if (!devserverFlags.isEmpty()) {
        skipReason_ = "needs the devserver (" + devserverFlags.join(' ').toStdString() + "), not the server in "
                      + kExternalUrlVariable;
        error_ = QString::fromStdString(*skipReason_);
        return;
    }
    const QUrl url(external, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == "http" || url.scheme() == "https"))
        url_ = url;
    else
        error_ = QStringLiteral("%1 is not an http(s) URL: %2").arg(kExternalUrlVariable, external);
}

std::string uniqueLocalpart(const std::string& base)
{
    // Initialised on the first call and then kept, so one process has one tag.
    static const std::string tag = runTag();
    static std::atomic<int> count = 0;
    return base + "-" + tag + "-" + std::to_string(++count);
}

} // namespace tessaly::testing
