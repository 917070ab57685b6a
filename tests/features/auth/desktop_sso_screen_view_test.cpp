/*
 * Drives the QML screen for desktop SSO in a real window, with a test browser installed as the
 * launcher plugin and a development homeserver as a process of its own. open() creates the screen
 * and finds its controller; tests then tap controls, wait for phases and read the texts that are
 * visible. The browser keeps each launched URL, from which the tests recover the loopback
 * callback. The closed signal carries the outcome: true after a sign-in, false after Cancel, no
 * value when the screen was left. The screen launches the browser while it is being created, so
 * the browser's mode has to be set before open().
 */
#include "core/matrix/matrix_service.h"
#include "core/services/system_launcher.h"
#include "features/auth/logic/desktop_sso_controller.h"
#include "core/matrix/organisation_settings.h"
#include "tests/features/auth/loopback_probe.h"
#include "tests/features/auth/sso_view_fixture.h"
#include "tests/features/auth/sso_browser.h"
#include "tests/platform/matrix/devserver_process.h"
#include "tests/support/await_task.h"
#include "tests/support/view_shots.h"

#include <QQmlComponent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

using features::auth::DesktopSsoController;

// The desktop SSO screen as the login screen lays it over the window, with
// the host's URL launcher replaced by a browser under test control.
class DesktopSsoScreenViewTest : public SsoViewFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without
        // a homeserver. TearDown() still runs, which is why it has to cope with an overlay that
        // was never created.
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // The launcher keeps a pointer to a member of this fixture; TearDown() clears it before
        // the browser is destroyed.
        core::SystemLauncher::setPlugin(&browser_);
        SsoViewFixture::SetUp();
    }

    void TearDown() override
    {
        // setParentItem() sets only the visual parent and does not pass on ownership, so the
        // overlay is deleted by hand. It goes first, while the plugin and the view whose engine
        // created it still exist. Deleting null does nothing when open() was not called.
        delete overlay_;
        core::SystemLauncher::setPlugin(nullptr);
        SsoViewFixture::TearDown();
    }

    void open(const QString& baseUrl)
    {
        QQmlComponent component(&view_.engine(), QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/Auth/screens/DesktopSsoScreen.qml")));
        // The size is passed in because the screen is created on its own here, with no surrounding
        // layout to give it one.
        overlay_ = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("baseUrl"), baseUrl}, {QStringLiteral("width"), 1280}, {QStringLiteral("height"), 900}}));
        ASSERT_NE(overlay_, nullptr) << component.errorString().toStdString();
        // The signal is declared in QML and has no C++ member to point to, so the spy needs the
        // string form, with the untyped argument written as QVariant.
        closed_ = std::make_unique<QSignalSpy>(overlay_, SIGNAL(closed(QVariant)));
        overlay_->setParentItem(view_.window().contentItem());
        controller_ = overlay_->findChild<DesktopSsoController*>();
        ASSERT_NE(controller_, nullptr);
        // Rendering a frame runs the pending layout, so positions and visibility are settled
        // before a test reads or taps anything.
        view_.window().grabWindow();
    }

    // A missing item and a hidden one give different markers instead of a failure, so a wrong
    // state shows up in the comparison itself. isVisible() is also false when a parent is hidden.
    QString shownText(const char* name) const
    {
        auto* found = overlay_->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!found)
            return QStringLiteral("<missing>");
        return found->isVisible() ? found->property("text").toString() : QStringLiteral("<hidden>");
    }

    void tap(const char* name)
    {
        // Lays out changes made since the last frame; with old positions the click could land
        // beside the control.
        view_.window().grabWindow();
        auto* control = overlay_->findChild<QQuickItem*>(QString::fromLatin1(name));
        ASSERT_TRUE(control && control->isVisible()) << name;
        // Half the size is the centre in the item's own coordinates, mapped to the window: a 200
        // by 40 button at (100, 50) is clicked at (200, 70).
        const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    bool waitForPhase(const QString& phase)
    {
        return waitUntil(controller_, &DesktopSsoController::phaseChanged, [&] { return controller_->phaseName() == phase; });
    }

    // As a member it is constructed before SetUp() asks for its address. The accounts the tests
    // sign in with, an and binh, come with the demo option.
    DevserverProcess server_{{QStringLiteral("--demo")}};
    SsoBrowser browser_;
    QQuickItem* overlay_ = nullptr;
    DesktopSsoController* controller_ = nullptr;
    std::unique_ptr<QSignalSpy> closed_;
};

// The full path: launch, redirect to the loopback, token, the question about the account, and only
// then a kept session.
TEST_F(DesktopSsoScreenViewTest, SignsInThroughTheSystemBrowserAndTheLoopbackAgainstTheHomeserver)
{
    const QString homeserver = server_.url().toString();
    QStringList titles;
    open(homeserver);
    QObject scope; // ends the connection with the titles it fills
    // Connected after open(), so the waiting phase is not in the list. The texts are read while
    // the signal is being delivered, so the check below passes only if the screen follows the new
    // phase at once.
    QObject::connect(controller_, &DesktopSsoController::phaseChanged, &scope, [&] {
        titles << shownText("desktopSsoTitle") << shownText("desktopSsoText") << shownText("desktopSsoPrimary");
    });
    // Before the session is kept, the screen shows whose account the token signed in.
    ASSERT_TRUE(waitForPhase(QStringLiteral("confirming")));
    view_.window().grabWindow();
    saveViewShot(view_.window(), QStringLiteral("desktop_sso_confirm_account"));
    EXPECT_EQ(shownText("ssoConfirmTitle"), QStringLiteral("Đây có phải tài khoản của bạn?"));
    EXPECT_EQ(shownText("ssoConfirmUserId"), QStringLiteral("@an:localhost"));
    EXPECT_EQ(shownText("ssoConfirmServer"), homeserver);
    EXPECT_EQ(shownText("ssoConfirmContinue"), QStringLiteral("Tiếp tục với tài khoản này"));
    EXPECT_EQ(shownText("desktopSsoTitle"), QStringLiteral("<hidden>"));
    // The token has been exchanged far enough to know the account, yet the service must not count
    // as signed in before the answer.
    EXPECT_FALSE(service().isLoggedIn());
    tap("ssoConfirmContinue");
    // Tapping may already run the sign-in to its end.
    ASSERT_TRUE(!closed_->isEmpty() || closed_->wait(20000));
    EXPECT_EQ(closed_->takeFirst().value(0), QVariant(true));

    // The browser went to the homeserver's SSO redirect, whose target is this app's loopback.
    ASSERT_EQ(browser_.launched().size(), 1);
    const QUrl launched = browser_.launched().first();
    EXPECT_EQ(launched.toString(QUrl::RemoveQuery), homeserver + QStringLiteral("/_matrix/client/v3/login/sso/redirect"));
    // The callback is a URL inside a query value, so it has to be fully decoded before it can be
    // parsed as a URL of its own.
    const QUrl callback(QUrlQuery(launched).queryItemValue(QStringLiteral("redirectUrl"), QUrl::FullyDecoded));
    EXPECT_EQ(callback.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(callback.path(), QStringLiteral("/sso-callback"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{22}$"))
                    .match(QUrlQuery(callback).queryItemValue(QStringLiteral("state")))
                    .hasMatch());
    // The port is chosen anew for each flow, so an equal port shows that the browser ended up at
    // this flow's listener.
    EXPECT_EQ(browser_.landedOn().port(), callback.port());
    EXPECT_EQ(browser_.landedStatus(), 200);
    EXPECT_TRUE(QString::fromUtf8(browser_.landedBody()).contains(QStringLiteral("Đăng nhập xong")));

    // Signing in shows its own texts and no buttons, before and after the question.
    const QStringList signingIn{QStringLiteral("Đang xác thực tài khoản…"), QStringLiteral("Vui lòng chờ trong giây lát."),
                                QStringLiteral("<hidden>")};
    const QStringList confirming{QStringLiteral("<hidden>"), QStringLiteral("<hidden>"), QStringLiteral("<hidden>")};
    // Three phase changes with three texts each make nine entries; one more change before the
    // screen closes would add three and fail here.
    EXPECT_EQ(titles, signingIn + confirming + signingIn);
    EXPECT_TRUE(service().isLoggedIn());
    EXPECT_EQ(service().userId().value_or(QString()), QStringLiteral("@an:localhost"));
    EXPECT_TRUE(connectionRefused(quint16(callback.port())));
}

// The delivered callback carries the right state, so the loopback accepts it with 200. What keeps
// the other account out is the question on the screen, and this test answers it with no.
TEST_F(DesktopSsoScreenViewTest, AnotherProgramsTokenForItsOwnAccountIsShownAndDroppedWhenTheUserDeclines)
{
    const QString homeserver = server_.url().toString();
    // In this mode the flow is still waiting after the launch, which lets the test deliver the
    // callback itself.
    browser_.setMode(SsoBrowser::Mode::staysOpen);
    open(homeserver);
    ASSERT_EQ(browser_.launched().size(), 1);
    // What any local program can read on the browser's command line.
    const QString callbackText =
        QUrlQuery(browser_.launched().first()).queryItemValue(QStringLiteral("redirectUrl"), QUrl::FullyDecoded);
    QUrl redirect(homeserver + QStringLiteral("/_matrix/client/v3/login/sso/redirect"));
    // Encoding keeps the callback's own query inside redirectUrl, so that user=binh is read by the
    // homeserver as a separate parameter choosing the account.
    redirect.setQuery(QStringLiteral("redirectUrl=") + QString::fromUtf8(QUrl::toPercentEncoding(callbackText))
                      + QStringLiteral("&user=binh"));
    const QString foreignToken = SsoBrowser::fetchLoginToken(redirect);
    ASSERT_FALSE(foreignToken.isEmpty());
    QUrl delivered(callbackText);
    QUrlQuery query(delivered);
    // Added to the existing query, because the state in it must stay; without the state the
    // loopback would answer 400.
    query.addQueryItem(QStringLiteral("loginToken"), foreignToken);
    delivered.setQuery(query);
    EXPECT_EQ(awaitTask(probe(delivered)).status, 200);

    ASSERT_TRUE(waitForPhase(QStringLiteral("confirming")));
    view_.window().grabWindow();
    EXPECT_EQ(shownText("ssoConfirmUserId"), QStringLiteral("@binh:localhost"));
    EXPECT_FALSE(service().isLoggedIn()) << "nothing is kept before the user answered";
    tap("ssoConfirmDecline");

    ASSERT_TRUE(waitForPhase(QStringLiteral("failed")));
    view_.window().grabWindow();
    EXPECT_EQ(shownText("desktopSsoText"), QStringLiteral("Đăng nhập SSO đã bị hủy."));
    EXPECT_EQ(shownText("desktopSsoPrimary"), QStringLiteral("Thử lại"));
    EXPECT_FALSE(service().isLoggedIn());
    EXPECT_NE(service().userId().value_or(QString()), QStringLiteral("@binh:localhost"));
    // Declining ends the attempt but not the screen, which stays open and offers a retry.
    EXPECT_TRUE(closed_->isEmpty());
    EXPECT_TRUE(connectionRefused(quint16(QUrl(callbackText).port())));
}

TEST_F(DesktopSsoScreenViewTest, WhileWaitingTheBrowserCanBeOpenedAgainAndLeavingGivesNoResult)
{
    browser_.setMode(SsoBrowser::Mode::staysOpen);
    // The launch address is derived from the base URL alone, so this test needs no homeserver at
    // that host. A host outside the organisation's domain also selects the general Matrix title.
    open(QStringLiteral("https://matrix.example"));
    EXPECT_EQ(shownText("appBarTitle"), QStringLiteral("Đăng nhập Matrix SSO"));
    EXPECT_EQ(shownText("desktopSsoTitle"), QStringLiteral("Đang chờ đăng nhập trên trình duyệt…"));
    EXPECT_EQ(shownText("desktopSsoText"),
              QStringLiteral("Trình duyệt đã được mở để bạn đăng nhập. Sau khi đăng nhập xong, hãy quay lại đây; ứng "
                             "dụng sẽ tự tiếp tục."));
    EXPECT_EQ(shownText("desktopSsoPrimary"), QStringLiteral("Mở lại trình duyệt"));
    EXPECT_EQ(shownText("desktopSsoCancel"), QStringLiteral("Hủy"));
    ASSERT_EQ(browser_.launched().size(), 1);
    EXPECT_TRUE(browser_.launched()[0].toString().startsWith(
        QStringLiteral("https://matrix.example/_matrix/client/v3/login/sso/redirect?redirectUrl=")));

    tap("desktopSsoPrimary");
    ASSERT_EQ(browser_.launched().size(), 2);
    // The same URL means the same port and state, so a sign-in in either browser tab can complete
    // this flow.
    EXPECT_EQ(browser_.launched()[1], browser_.launched()[0]);

    const QUrl callback(QUrlQuery(browser_.launched()[0]).queryItemValue(QStringLiteral("redirectUrl"), QUrl::FullyDecoded));
    tap("desktopSsoLeave");
    ASSERT_EQ(closed_->size(), 1);
    // An invalid QVariant is what QML's undefined becomes; it sets leaving apart from Cancel,
    // which sends false.
    EXPECT_FALSE(closed_->first().value(0).isValid()) << "left otherwise: no result";
    EXPECT_TRUE(connectionRefused(quint16(callback.port())));
}

TEST_F(DesktopSsoScreenViewTest, ABrowserThatCannotOpenShowsTheFailureWithRetryAndCancel)
{
    browser_.setMode(SsoBrowser::Mode::refuses);
    // The organisation's own domain selects the title checked below, unlike the foreign host in
    // the test before.
    open(QStringLiteral("https://") + core::OrganisationSettings::domain());
    EXPECT_EQ(shownText("appBarTitle"), QStringLiteral("Đăng nhập Orvex SSO"));
    ASSERT_TRUE(waitForPhase(QStringLiteral("failed")));
    view_.window().grabWindow();
    EXPECT_EQ(shownText("desktopSsoTitle"), QStringLiteral("Chưa đăng nhập được"));
    EXPECT_EQ(shownText("desktopSsoText"),
              QStringLiteral("Không mở được trình duyệt. Hãy thử lại hoặc đăng nhập bằng tài khoản và mật khẩu."));
    EXPECT_EQ(shownText("desktopSsoPrimary"), QStringLiteral("Thử lại"));
    EXPECT_TRUE(overlay_->findChild<QQuickItem*>(QStringLiteral("desktopSsoErrorIcon"))->isVisible());
    EXPECT_FALSE(overlay_->findChild<QQuickItem*>(QStringLiteral("desktopSsoSpinner"))->isVisible());

    // Switched before the tap, since the retry launches the browser at once and would otherwise be
    // refused again.
    browser_.setMode(SsoBrowser::Mode::staysOpen);
    tap("desktopSsoPrimary");
    // The refused launch is counted too: one from open() and one from the retry.
    EXPECT_EQ(browser_.launched().size(), 2) << "a new attempt opens the browser again";
    EXPECT_EQ(shownText("desktopSsoTitle"), QStringLiteral("Đang chờ đăng nhập trên trình duyệt…"));
    EXPECT_TRUE(overlay_->findChild<QQuickItem*>(QStringLiteral("desktopSsoSpinner"))->isVisible());

    tap("desktopSsoCancel");
    ASSERT_EQ(closed_->size(), 1);
    EXPECT_EQ(closed_->first().value(0), QVariant(false));
}

} // namespace
} // namespace tessaly::testing
