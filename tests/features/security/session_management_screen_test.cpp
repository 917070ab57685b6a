/*
 * Tests the page that lists an account's login sessions, from renaming to signing out one or all
 * of them, and its behaviour with hundreds of rows. Further sessions come from plain HTTP logins
 * to the same devserver and must exist before the page opens, because opening it loads the list. A
 * removal runs through questions: the controller asks by signal, a dialog appears, and the click
 * on it leads to the next signal or to the end. Tests therefore chain these steps and afterwards
 * wait until both the removal and the reload are over.
 */
#include "features/security/screens/session_management_controller.h"
#include "tests/features/security/security_screen_fixture.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/list_view_lines.h"

#include <QDateTime>
#include <QSignalSpy>

namespace tessaly::testing {
namespace {

using features::security::SessionManagementController;

// Spaces around it belong to the password.
const QString kSessionsPassword = QStringLiteral("  mật khẩu có dấu cách  ");

// The account signed in in the app, plus further sessions of it logged in over HTTP.
class SessionManagementScreenTest : public SecurityScreenTest {
protected:
    void SetUp() override
    {
        SecurityScreenTest::SetUp();
        // The time in milliseconds makes a new user name for each test, for example
        // sessions1700000000000, so the session counts start from this one sign-in.
        user_ = QStringLiteral("sessions") + QString::number(QDateTime::currentMSecsSinceEpoch());
        signIn(user_, kSessionsPassword);
    }

    void TearDown() override
    {
        // The opener is a static hook, so it is put back before the app goes down and does not
        // reach later tests.
        SessionManagementController::setUrlOpenerForTesting({});
        SecurityScreenTest::TearDown();
    }

    // Further sessions of the account, logged in side by side; their device ids.
    QStringList loginDevices(const QStringList& names)
    {
        // The lambda captures nothing and takes its arguments by value, so the coroutine's frame
        // owns them while it is suspended.
        auto login = [](QUrl base, QString user, QString password, QStringList names) -> QCoro::Task<QStringList> {
            // Declared before the replies, so it is destroyed after them. A manager owns its
            // replies as children and would delete them first if it went away earlier, and the
            // unique pointers would then delete them a second time.
            QNetworkAccessManager network;
            base.setPath(QStringLiteral("/_matrix/client/v3/login"));
            QNetworkRequest request(base);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            std::vector<std::unique_ptr<QNetworkReply>> replies;
            for (const QString& device : names) {
                const QJsonObject body{{QStringLiteral("type"), QStringLiteral("m.login.password")},
                                       {QStringLiteral("user"), user},
                                       {QStringLiteral("password"), password},
                                       {QStringLiteral("initial_device_display_name"), device}};
                // All requests are sent before the first is awaited, so hundreds of logins overlap
                // and do not run one after another.
                replies.emplace_back(network.post(request, QJsonDocument(body).toJson()));
            }
            QStringList ids;
            for (const auto& reply : replies) {
                // Awaited in the order of sending, whatever order the answers come in, so the ids
                // line up with the names. A failed login has no device_id and leaves an empty
                // string in its place.
                co_await qCoro(reply.get()).waitForFinished();
                ids << QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("device_id")).toString();
            }
            co_return ids;
        };
        return awaitTask(login(server_.url(), user_, kSessionsPassword, names));
    }
    QString loginDevice(const QString& name) { return loginDevices({name}).value(0); }

    SessionManagementController* openScreen()
    {
        navigate(QStringLiteral("/sessions"), true);
        auto* controller = child<SessionManagementController>(QStringLiteral("sessionController"));
        // Without a controller the null is handed on, and the tests assert on it; waiting on it
        // here would crash first.
        if (controller) {
            EXPECT_TRUE(loaded(controller));
        }
        return controller;
    }

    bool loaded(SessionManagementController* controller)
    {
        return waitUntil(controller, &SessionManagementController::changed, [&] { return !controller->loading(); });
    }

    static QStringList otherIds(SessionManagementController* controller)
    {
        QStringList ids;
        for (const QVariant& row : controller->otherSessions())
            ids << row.toMap().value(QStringLiteral("deviceId")).toString();
        return ids;
    }
    // An empty result stands both for an unknown device and for a session without a name.
    static QString nameOf(SessionManagementController* controller, const QString& deviceId)
    {
        for (const QVariant& row : controller->otherSessions())
            if (row.toMap().value(QStringLiteral("deviceId")).toString() == deviceId)
                return row.toMap().value(QStringLiteral("displayName")).toString();
        return {};
    }

    // Runs the action and awaits the question it leads to; the dialog's transition then ends.
    template <class Signal>
    bool asks(SessionManagementController* controller, Signal question, const std::function<void()>& action)
    {
        // The spy must exist before the action, because the question may be asked while the action
        // is still running. The count is looked at first for the same reason: wait() reacts to new
        // signals alone, so it would time out on one already recorded.
        QSignalSpy asked(controller, question);
        action();
        const bool done = asked.count() > 0 || asked.wait(tessaly::testing::kAwaitCeilingMs);
        settle();
        return done;
    }

    // The dialog with the field must be open already; the tests make sure of it by going through
    // asks() first.
    void typeInto(const QString& field, const QString& text) { anywhere(field)->setProperty("text", text); }

    QString user_;
};

TEST_F(SessionManagementScreenTest, ListsThisDeviceApartAndRenamesAnother)
{
    const QString laptop = loginDevice(QStringLiteral("Máy cũ"));
    const QString phone = loginDevice(QStringLiteral("Chrome on Android"));
    auto* controller = openScreen();
    ASSERT_NE(controller, nullptr);
    settle();

    EXPECT_EQ(controller->currentSession().value(QStringLiteral("deviceId")).toString(), *service().deviceId());
    // The account has three sessions, two logged in over HTTP and the app's own, which is listed
    // apart and not counted here.
    EXPECT_EQ(otherIds(controller).size(), 2);
    EXPECT_TRUE(otherIds(controller).contains(laptop));
    EXPECT_FALSE(otherIds(controller).contains(*service().deviceId()));
    EXPECT_EQ(controller->unverifiedCount(), 2);
    EXPECT_EQ(text(QStringLiteral("unverifiedWarningTitle")), QStringLiteral("Có 2 thiết bị chưa xác thực bảo mật"));
    EXPECT_EQ(text(QStringLiteral("otherSessionsHeader")), QStringLiteral("CÁC PHIÊN ĐĂNG NHẬP KHÁC (2)"));
    EXPECT_EQ(controller->encryptionText(), QStringLiteral("libolm Megolm v1 (Chia sẻ tất cả)"));
    for (const QVariant& row : controller->otherSessions()) {
        const QVariantMap session = row.toMap();
        if (session.value(QStringLiteral("deviceId")) == phone) {
            EXPECT_EQ(session.value(QStringLiteral("icon")).toString(), QStringLiteral("language"));
        }
        // The server has seen each of them log in.
        EXPECT_FALSE(session.value(QStringLiteral("lastSeen")).toString().isEmpty());
    }
    shot(QStringLiteral("sessions-list"));

    // Blank or unchanged names send nothing; a new one is trimmed and shown after the reload.
    controller->renameDevice(laptop, QStringLiteral("   "));
    controller->renameDevice(laptop, QStringLiteral("Máy cũ"));
    // Read directly after the two calls, before the event loop could finish a request, so a rename
    // that had been sent would still show as loading.
    EXPECT_FALSE(controller->loading());
    controller->renameDevice(laptop, QStringLiteral("  Laptop Công Ty "));
    // Not loading alone would not do, as it may also hold before the reload begins. The trimmed
    // name in the list proves that the reload has brought the new value.
    ASSERT_TRUE(waitUntil(controller, &SessionManagementController::changed,
                          [&] { return !controller->loading() && nameOf(controller, laptop) == QStringLiteral("Laptop Công Ty"); }));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Đã đổi tên thiết bị thành \"Laptop Công Ty\""));
}

TEST_F(SessionManagementScreenTest, SignsOutOneSessionWithThePasswordAsTyped)
{
    const QString old = loginDevice(QStringLiteral("Điện thoại cũ"));
    const QString kept = loginDevice(QStringLiteral("Tessaly Windows"));
    auto* controller = openScreen();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(otherIds(controller).size(), 2);

    // Cancelling the confirmation removes nothing and says nothing.
    ASSERT_TRUE(asks(controller, &SessionManagementController::confirmationRequested,
                     [&] { controller->removeSession(old); }));
    // The removal counts as running while its question is open, so the cancel has to end it;
    // otherwise the second attempt would meet one still under way.
    EXPECT_TRUE(controller->removalRunning());
    clickAnywhere(QStringLiteral("sessionConfirmDialogCancel"));
    ASSERT_TRUE(waitUntil(controller, &SessionManagementController::changed, [&] { return !controller->removalRunning(); }));
    EXPECT_EQ(otherIds(controller).size(), 2);
    EXPECT_TRUE(snackBarMessage().isEmpty());

    ASSERT_TRUE(asks(controller, &SessionManagementController::confirmationRequested,
                     [&] { controller->removeSession(old); }));
    // The question names the device by its id, while the message after the removal uses its
    // display name.
    EXPECT_EQ(anywhere(QStringLiteral("sessionConfirmBody"))->property("text").toString(),
              QStringLiteral("Bạn có chắc chắn muốn hủy phiên đăng nhập trên thiết bị [") + old
                  + QStringLiteral("]?\n\nThiết bị này sẽ bị ngắt kết nối và không thể gửi hoặc đọc tin nhắn mã hóa nữa."));
    shot(QStringLiteral("sessions-confirm"));
    ASSERT_TRUE(asks(controller, &SessionManagementController::passwordRequested,
                     [&] { clickAnywhere(QStringLiteral("sessionConfirmDialogConfirm")); }));

    // A wrong password gets the prompt again; the trimmed one is wrong too.
    typeInto(QStringLiteral("sessionPasswordField"), kSessionsPassword.trimmed());
    shot(QStringLiteral("sessions-password"));
    // Each asks() call has its own spy, so the first password request cannot be mistaken for this
    // second one.
    ASSERT_TRUE(asks(controller, &SessionManagementController::passwordRequested,
                     [&] { clickAnywhere(QStringLiteral("sessionPasswordDialogConfirm")); }));
    typeInto(QStringLiteral("sessionPasswordField"), kSessionsPassword);
    clickAnywhere(QStringLiteral("sessionPasswordDialogConfirm"));

    // Three conditions, because the removal may be over before the list has been loaded again. The
    // exact comparison also shows that the other session was left alone.
    ASSERT_TRUE(waitUntil(controller, &SessionManagementController::changed,
                          [&] { return !controller->removalRunning() && !controller->loading()
                                       && otherIds(controller) == QStringList{kept}; }));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Đã đăng xuất thiết bị \"Điện thoại cũ\" thành công."));
    // Signing a device out must leave the account's password working.
    EXPECT_EQ(loginStatus(user_, kSessionsPassword), 200);
    shot(QStringLiteral("sessions-after-removal"));
}

TEST_F(SessionManagementScreenTest, SignsOutAllOtherSessionsAndCountsThoseSent)
{
    loginDevice(QStringLiteral("Một"));
    loginDevice(QStringLiteral("Hai"));
    auto* controller = openScreen();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(otherIds(controller).size(), 2);

    // One confirmation and one password cover both sessions; the user is not asked again for the
    // second.
    ASSERT_TRUE(asks(controller, &SessionManagementController::confirmationRequested,
                     [&] { controller->removeAllOtherSessions(); }));
    ASSERT_TRUE(asks(controller, &SessionManagementController::passwordRequested,
                     [&] { clickAnywhere(QStringLiteral("sessionConfirmDialogConfirm")); }));
    typeInto(QStringLiteral("sessionPasswordField"), kSessionsPassword);
    clickAnywhere(QStringLiteral("sessionPasswordDialogConfirm"));
    ASSERT_TRUE(waitUntil(controller, &SessionManagementController::changed,
                          [&] { return !controller->removalRunning() && !controller->loading()
                                       && otherIds(controller).isEmpty(); }));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("Đã đăng xuất thành công 2 thiết bị khác."));
    settle();
    EXPECT_TRUE(shown(QStringLiteral("noOtherSessions")));
    EXPECT_EQ(text(QStringLiteral("otherSessionsHeader")), QStringLiteral("CÁC PHIÊN ĐĂNG NHẬP KHÁC (0)"));

    // Every other session is gone: nothing unverified is left to sign out.
    controller->removeUnverifiedSessions();
    // Ends without any dialog being answered: with no unverified session left there is nothing to
    // confirm, and the message says so.
    ASSERT_TRUE(waitUntil(controller, &SessionManagementController::changed, [&] { return !controller->removalRunning(); }));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Không có thiết bị chưa xác thực nào."));
}

// Hundreds of sessions: the list makes the cards in sight only and scrolls
// down to the last one.
TEST_F(SessionManagementScreenTest, HundredsOfSessionsMakeOnlyTheCardsInSight)
{
    QStringList names;
    // The number is padded with zeros to three digits, so 7 gives Máy 007 and the names run from
    // 000 to 499.
    for (int i = 0; i < 500; ++i)
        names << QStringLiteral("Máy %1").arg(i, 3, 10, QLatin1Char('0'));
    const QStringList devices = loginDevices(names);
    // An empty id would mean a login that failed, and the counts below would then be wrong for a
    // reason that has nothing to do with the list.
    ASSERT_FALSE(devices.contains(QString()));
    auto* controller = openScreen();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(otherIds(controller).size(), 500);
    settle();
    EXPECT_EQ(text(QStringLiteral("otherSessionsHeader")), QStringLiteral("CÁC PHIÊN ĐĂNG NHẬP KHÁC (500)"));
    QQuickItem* list = anywhere(QStringLiteral("sessionsList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), 500);
    // The list knows 500 rows but makes fewer than 100 cards. The next check keeps this from
    // passing because no card was found at all.
    EXPECT_LT(madeLines(list, QStringLiteral("otherSession_")).size(), 100);
    EXPECT_FALSE(madeLines(list, QStringLiteral("otherSession_")).isEmpty());

    ASSERT_TRUE(tessaly::testing::scrollToEnd(list));
    settle();
    // The controller's order decides which session is last, not the order of the logins.
    const QString last = otherIds(controller).constLast();
    // Looked up by device id. A card the list has not made gives null, so this also shows that the
    // scrolling reached the end.
    QQuickItem* card = madeLines(list, QStringLiteral("otherSession_")).value(last);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(drawnOnTop(view_.window(), card));
    EXPECT_EQ(findItem(card, QStringLiteral("sessionName"))->property("text").toString(), nameOf(controller, last));
    // Counted again after the scroll: cards that went out of sight must not pile up on the way
    // down.
    EXPECT_LT(madeLines(list, QStringLiteral("otherSession_")).size(), 100);
}

} // namespace
} // namespace tessaly::testing
