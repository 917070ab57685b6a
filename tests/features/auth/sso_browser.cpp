/*
 * Plays the browser's part in single sign-on: launch() records the URL and, in follows mode,
 * starts a background visit whose result is announced by landed(), while fetchLoginToken() stops
 * at the redirect and reads the token from it.
 */
#include "tests/features/auth/sso_browser.h"

#include "core/services/guarded_zone.h"
#include "tests/support/await_task.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QUrlQuery>

namespace tessaly::testing {
namespace {

QCoro::Task<QUrl> redirectTarget(QNetworkAccessManager& network, QUrl url)
{
    QNetworkRequest request(url);
    // Following the redirect automatically would hide the Location header that is wanted here.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    co_await reply.get();
    co_return QUrl::fromEncoded(reply->rawHeader("Location"));
}

} // namespace

QCoro::Task<bool> SsoBrowser::launch(QUrl url)
{
    launched_.append(url);
    if (mode_ == Mode::follows)
        follow(url);
    co_return mode_ != Mode::refuses;
}

void SsoBrowser::follow(const QUrl& url)
{
    // The lambda captures nothing because its object is gone once follow() returns; parameters
    // live on in the coroutine. The browser must outlive the visit.
    auto run = [](SsoBrowser* self, QUrl start) -> QCoro::Task<void> {
        const QUrl target = co_await redirectTarget(self->network_, start);
        std::unique_ptr<QNetworkReply> page(self->network_.get(QNetworkRequest(target)));
        co_await page.get();
        // The results are stored before landed() is emitted, so its receivers read the finished
        // visit.
        self->landedOn_ = target;
        self->landedStatus_ = page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        self->landedBody_ = page->readAll();
        Q_EMIT self->landed();
    };
    core::spawn(run(this, url));
}

QString SsoBrowser::fetchLoginToken(const QUrl& ssoRedirectUrl)
{
    QNetworkAccessManager network;
    const QUrl target = awaitTask(redirectTarget(network, ssoRedirectUrl));
    return QUrlQuery(target).queryItemValue(QStringLiteral("loginToken"), QUrl::FullyDecoded);
}

} // namespace tessaly::testing
