#include "features/security/screens/session_management_controller.h"
#include "tests/features/security/security_screen_fixture.h"
#include "tests/support/await_ceiling.h"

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
        user_ = QStringLiteral("sessions") + QString::number(QDateTime::currentMSecsSinceEpoch());
        signIn(user_, kSessionsPassword);
    }

    void TearDown() override
    {
        SessionManagementController::setUrlOpenerForTesting({});
        SecurityScreenTest::TearDown();
    }

    // A further session of the account; its device id.
    QString loginDevice(const QString& name)
    {
        auto login = [](QUrl base, QString user, QString password, QString device) -> QCoro::Task<QString> {
            QNetworkAccessManager network;
            base.setPath(QStringLiteral("/_matrix/client/v3/login"));
            QNetworkRequest request(base);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            const QJsonObject body{{QStringLiteral("type"), QStringLiteral("m.login.password")},
                                   {QStringLiteral("user"), user},
                                   {QStringLiteral("password"), password},
                                   {QStringLiteral("initial_device_display_name"), device}};
            std::unique_ptr<QNetworkReply> reply(network.post(request, QJsonDocument(body).toJson()));
            co_await qCoro(reply.get()).waitForFinished();
            co_return QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("device_id")).toString();
        };
        return awaitTask(login(server_.url(), user_, kSessionsPassword, name));
    }

    SessionManagementController* openScreen()
    {
        navigate(QStringLiteral("/sessions"), true);
        auto* controller = child<SessionManagementController>(QStringLiteral("sessionController"));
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
        QSignalSpy asked(controller, question);
        action();
        const bool done = asked.count() > 0 || asked.wait(tessaly::testing::kAwaitCeilingMs);
        settle();
        return done;
    }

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
    EXPECT_FALSE(controller->loading());
    controller->renameDevice(laptop, QStringLiteral("  Laptop Công Ty "));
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
    EXPECT_TRUE(controller->removalRunning());
    clickAnywhere(QStringLiteral("sessionConfirmDialogCancel"));
    ASSERT_TRUE(waitUntil(controller, &SessionManagementController::changed, [&] { return !controller->removalRunning(); }));
    EXPECT_EQ(otherIds(controller).size(), 2);
    EXPECT_TRUE(snackBarMessage().isEmpty());

    ASSERT_TRUE(asks(controller, &SessionManagementController::confirmationRequested,
                     [&] { controller->removeSession(old); }));
    EXPECT_EQ(anywhere(QStringLiteral("sessionConfirmBody"))->property("text").toString(),
              QStringLiteral("Bạn có chắc chắn muốn hủy phiên đăng nhập trên thiết bị [") + old
                  + QStringLiteral("]?\n\nThiết bị này sẽ bị ngắt kết nối và không thể gửi hoặc đọc tin nhắn mã hóa nữa."));
    shot(QStringLiteral("sessions-confirm"));
    ASSERT_TRUE(asks(controller, &SessionManagementController::passwordRequested,
                     [&] { clickAnywhere(QStringLiteral("sessionConfirmDialogConfirm")); }));

    // A wrong password gets the prompt again; the trimmed one is wrong too.
    typeInto(QStringLiteral("sessionPasswordField"), kSessionsPassword.trimmed());
    shot(QStringLiteral("sessions-password"));
    ASSERT_TRUE(asks(controller, &SessionManagementController::passwordRequested,
                     [&] { clickAnywhere(QStringLiteral("sessionPasswordDialogConfirm")); }));
    typeInto(QStringLiteral("sessionPasswordField"), kSessionsPassword);
    clickAnywhere(QStringLiteral("sessionPasswordDialogConfirm"));

    ASSERT_TRUE(waitUntil(controller, &SessionManagementController::changed,
                          [&] { return !controller->removalRunning() && !controller->loading()
                                       && otherIds(controller) == QStringList{kept}; }));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Đã đăng xuất thiết bị \"Điện thoại cũ\" thành công."));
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
    ASSERT_TRUE(waitUntil(controller, &SessionManagementController::changed, [&] { return !controller->removalRunning(); }));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Không có thiết bị chưa xác thực nào."));
}

} // namespace
} // namespace tessaly::testing
