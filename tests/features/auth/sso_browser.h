#pragma once

#include "platform/plugins/url_launcher_plugin.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

namespace tessaly::testing {

// The host's URL launcher as a browser under test control: it records each
// URL and, when told to, follows the homeserver's redirect over real HTTP to
// wherever it points, keeping what the last page answered.
class SsoBrowser : public QObject, public plugins::UrlLauncherPlugin {
    Q_OBJECT
public:
    enum class Mode { refuses, staysOpen, follows };

    explicit SsoBrowser(Mode mode = Mode::follows) : mode_(mode) {}

    void setMode(Mode mode) { mode_ = mode; }
    bool canLaunch(const QUrl&) const override { return mode_ != Mode::refuses; }
    QCoro::Task<bool> launch(QUrl url) override;

    const QList<QUrl>& launched() const { return launched_; }
    // The address the redirect pointed to, and what it answered.
    const QUrl& landedOn() const { return landedOn_; }
    int landedStatus() const { return landedStatus_; }
    const QByteArray& landedBody() const { return landedBody_; }

    // The login token a homeserver's SSO redirect hands out, fetched without
    // following the redirect.
    static QString fetchLoginToken(const QUrl& ssoRedirectUrl);

Q_SIGNALS:
    void landed();

private:
    void follow(const QUrl& url);

    Mode mode_;
    QNetworkAccessManager network_;
    QList<QUrl> launched_;
    QUrl landedOn_;
    int landedStatus_ = 0;
    QByteArray landedBody_;
};

} // namespace tessaly::testing
