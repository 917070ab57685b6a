/*
 * Exercises the account switcher sheet and the chat head against a development homeserver with
 * freshly registered accounts. Tests sign in first, then load the scene, then open the sheet,
 * whose controller lists the saved accounts; clicks on its rows switch, close or sign out. The
 * session, the notification settings and the in-app notifications are process-wide singletons, so
 * TearDown resets what a test changed. Results are read from the session, the room list provider,
 * the controller's rows and the snack bar message.
 */
#include "core/matrix/matrix_service.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/providers/session_providers.h"
#include "core/rooms/room_sessions.h"
#include "features/home/navigation/account_switcher_controller.h"
#include "features/home/navigation/account_switcher_sheet.h"
#include "features/home/navigation/floating_chat_bubble_controller.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/features/home/navigation_view_fixture.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QRegularExpression>

namespace tessaly::features::home {
namespace {

using namespace std::chrono_literals;
using core::MatrixService;
using testing::awaitTask;

// The sheet is not part of the scene: it is opened later from "opener". The overlay brings the
// chat head's controller, and the host shows the messages of the switch.
const char* const kScene = R"(import QtQuick
import Tessaly.Widgets
import Tessaly.Home

SnackBarHost {
    objectName: "snackBarHost"
    Item { objectName: "opener"; anchors.fill: parent }
    FloatingChatBubbleOverlay { objectName: "chatHeadOverlay"; anchors.fill: parent }
}
)";

// The account switcher and the chat head over two accounts signed in to the
// development homeserver.
class AccountSwitcherSessionTest : public NavigationViewTest {
protected:
    AccountSwitcherSessionTest() : NavigationViewTest({900, 900}) {}

    // Without a homeserver nothing below can work, so that is checked first. The room sessions are
    // installed before initialize(), so they are in place for whatever session it brings up.
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        NavigationViewTest::SetUp();
        core::RoomSessions::install(session());
        awaitTask(session().initialize());
    }
    // The sheet goes first, while the session it works on still exists. Chat heads are turned off
    // before the logout because the setting belongs to the signed-in account.
    void TearDown() override
    {
        delete sheet_;
        setChatHeads(false);
        if (session().isLoggedIn())
            awaitTask(session().logout());
        NavigationViewTest::TearDown();
    }

    static MatrixService& session() { return MatrixService::instance(); }
    // Changes one field of a copy and writes the whole back, so the other settings stay as they
    // were.
    static void setChatHeads(bool on)
    {
        auto settings = core::NotificationSettingsService::instance().current();
        settings.enableChatBubbles = on;
        core::NotificationSettingsService::instance().setCurrent(settings);
    }

    // Registers and signs in a new account; returns its user id.
    QString signIn(const char* base)
    {
        // The new account becomes the current one, while accounts signed in before stay saved.
        // After signIn("an") and signIn("binh"), Bình is current and An is the other row. The
        // unique localpart keeps a repeated base name from clashing on the server.
        awaitTask(session().registerAccount(server_.url().toString(),
                                            QString::fromStdString(testing::uniqueLocalpart(base)),
                                            QStringLiteral("pw-switcher")));
        EXPECT_TRUE(session().isLoggedIn());
        // Chat heads are a setting of each account, and a new account starts with them off.
        setChatHeads(true);
        return session().userId().value_or(QString());
    }
    QString createRoom(const char* name)
    {
        const std::string id = awaitTask(session().client().api()->createRoom({{"name", name}}));
        return QString::fromStdString(id);
    }

    // Looked up in the loaded scene, so load() has to come first; the result is null if the scene
    // has no overlay.
    FloatingChatBubbleController* chatHead()
    {
        return scene_->findChild<FloatingChatBubbleController*>();
    }

    // Opens the sheet from the opener and waits for its first load.
    void openSheet()
    {
        sheet_ = sheets_.show(item(QStringLiteral("opener")));
        ASSERT_NE(sheet_, nullptr);
        popupRoots_.append(sheet_);
        controller_ = qvariant_cast<AccountSwitcherController*>(sheet_->property("controller"));
        ASSERT_NE(controller_, nullptr);
        // Waits just while a load is running: if it had already ended, no further change would be
        // due and the wait would run into its ceiling.
        if (controller_->loading()) {
            QSignalSpy changed(controller_, &AccountSwitcherController::changed);
            ASSERT_TRUE(changed.wait(tessaly::testing::kAwaitCeilingMs));
        }
        ASSERT_FALSE(controller_->loading());
    }
    // The index has to be in range, so callers first check rowOf() or the size of the list.
    QVariantMap row(int index) const { return controller_->accounts().at(index).toMap(); }
    // Gives -1 for an account that is not listed. Tests look rows up by id, so they don't depend
    // on the order of the accounts.
    int rowOf(const QString& userId) const
    {
        const auto rows = controller_->accounts();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).toMap().value(QStringLiteral("userId")).toString() == userId)
                return i;
        return -1;
    }

    // Members are destroyed in reverse order, so the server outlives everything declared after it.
    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    AccountSwitcherSheet sheets_;
    // Clears itself when the sheet is deleted elsewhere, which makes the delete in TearDown
    // harmless then.
    QPointer<QObject> sheet_;
    AccountSwitcherController* controller_ = nullptr;
};

TEST_F(AccountSwitcherSessionTest, SwitchingShowsOnlyTheNewAccountsRoomsAndDropsTheChatHead)
{
    // An signs in first and Bình second, so Bình is current when the sheet opens and the switch
    // goes back to An.
    const QString an = signIn("an");
    const QString anRoom = createRoom("Phòng của An");
    const QString binh = signIn("binh");
    const QString binhRoom = createRoom("Phòng của Bình");
    load(kScene);

    // Bình's chat head is up.
    Q_EMIT core::InAppNotificationService::instance().published(
        {.body = QStringLiteral("Xin chào"), .roomId = binhRoom, .title = QStringLiteral("Phòng của Bình")});
    ASSERT_TRUE(chatHead()->hasBubble());
    ASSERT_TRUE(shown(QStringLiteral("chatHead")));

    // The room list as every view reads it.
    auto& list = providers_.read(core::roomListProvider);
    auto keep = providers_.listen(core::roomListProvider, [](auto&) {});
    const auto holds = [&](const QString& roomId) {
        for (const auto& room : list.value())
            if (room.roomId == roomId)
                return true;
        return false;
    };

    openSheet();
    // Both accounts have to be listed, as the test clicks An's row while Bình's is the current
    // one.
    ASSERT_EQ(controller_->accounts().size(), 2);
    const int binhRow = rowOf(binh);
    const int anRow = rowOf(an);
    ASSERT_GE(binhRow, 0);
    ASSERT_GE(anRow, 0);
    EXPECT_TRUE(row(binhRow).value(QStringLiteral("current")).toBool());
    EXPECT_TRUE(shown(QStringLiteral("accountRowCheck_") + QString::number(binhRow)));
    EXPECT_TRUE(shown(QStringLiteral("accountRowLogout_") + QString::number(anRow)));

    // The spies are set before the click, so a signal sent during the click itself is counted too.
    QSignalSpy finished(controller_, &AccountSwitcherController::finished);
    auto* host = item(QStringLiteral("snackBarHost"));
    QSignalSpy snack(host, SIGNAL(currentChanged()));
    // No list built while the switch runs shows Bình's rooms once An is signed in.
    bool foreignListShown = false;
    QObject watcher;
    // Looks at the list on each change, as a wrong list in the middle could be gone by the end.
    // Bình's rooms are rightly there until the session is An's, hence the user id check. The
    // watcher is the context object, so the connection ends with it.
    QObject::connect(&list, &platform::Observable::changed, &watcher, [&] {
        if (session().userId() == an && holds(binhRoom))
            foreignListShown = true;
    });
    click(QStringLiteral("accountRow_") + QString::number(anRow));
    // The switch runs: its row spins and no removal can start.
    EXPECT_EQ(controller_->switchingUserId(), an);
    EXPECT_TRUE(shown(QStringLiteral("accountRowSpinner_") + QString::number(anRow)));
    EXPECT_FALSE(controller_->canRemove());
    // Called straight on the controller, past the disabled button, so the guard has to be in the
    // controller too. That nothing was removed is checked below by the count of saved accounts.
    controller_->removeAccount(an);
    // The signal may have come already, and wait() counts just new ones, so the spy is looked at
    // first.
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(tessaly::testing::kAwaitCeilingMs)) << snackBarMessage().toStdString();
    // An empty text means that the switch brought no error.
    EXPECT_EQ(finished.first().at(0).toString(), QString());

    EXPECT_EQ(session().userId(), an);
    EXPECT_FALSE(chatHead()->hasBubble()) << "Bình's chat head must not lead An into Bình's room";
    EXPECT_FALSE(shown(QStringLiteral("chatHead")));
    // The list has to be free of Bình's room right after the switch, even if An's rooms have not
    // arrived yet.
    EXPECT_FALSE(holds(binhRoom)) << "the list shows the other account's rooms after the switch";
    EXPECT_FALSE(foreignListShown) << "the list showed the other account's rooms during the switch";
    ASSERT_TRUE(snack.size() > 0 || snack.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Đã chuyển sang tài khoản ") + an);
    EXPECT_EQ(awaitTask(session().getSavedAccounts()).size(), 2) << "the removal during the switch was ignored";

    // An's rooms arrive with An's syncs, and Bình's never come back.
    QSignalSpy listChanged(&list, &platform::Observable::changed);
    // One change need not bring An's room, so up to 20 are awaited, and the loop ends early once
    // it is there. Each round also checks that a late answer for Bình did not bring his room back.
    for (int round = 0; round < 20 && !holds(anRoom); ++round) {
        listChanged.wait(tessaly::testing::kAwaitCeilingMs);
        ASSERT_FALSE(holds(binhRoom));
    }
    EXPECT_TRUE(holds(anRoom));
}

TEST_F(AccountSwitcherSessionTest, TappingTheCurrentAccountOnlyClosesTheSheet)
{
    const QString an = signIn("an");
    load(kScene);
    openSheet();
    ASSERT_EQ(controller_->accounts().size(), 1);
    EXPECT_EQ(prop(QStringLiteral("accountRowUserId_0"), "text").toString(), an);
    // The row shows the homeserver without its scheme and without trailing slashes, so the
    // expected text is cut in the same way.
    EXPECT_EQ(prop(QStringLiteral("accountRowHomeserver_0"), "text").toString(),
              server_.url().toString().remove(QStringLiteral("http://")).remove(QRegularExpression(QStringLiteral("/+$"))));
    const int generation = session().sessionGeneration();
    QSignalSpy finished(controller_, &AccountSwitcherController::finished);
    click(QStringLiteral("accountRow_0"));
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(tessaly::testing::kAwaitCeilingMs));
    // An unchanged generation shows that the tap did not start the session anew, which comparing
    // user ids could not tell.
    EXPECT_EQ(session().sessionGeneration(), generation);
    EXPECT_TRUE(snackBarMessage().isEmpty());
}

TEST_F(AccountSwitcherSessionTest, SigningAnotherAccountOutAsksFirstAndAFailureIsShown)
{
    const QString an = signIn("an");
    const QString binh = signIn("binh");
    load(kScene);
    openSheet();
    // An is not the current account here, so this is the sign-out of a saved account, with Bình's
    // session left running.
    const int anRow = rowOf(an);
    ASSERT_GE(anRow, 0);

    ASSERT_TRUE(opening("accountRemovalConfirm",
                        [&] { click(QStringLiteral("accountRowLogout_") + QString::number(anRow)); }));
    EXPECT_EQ(prop(QStringLiteral("accountRemovalConfirmText"), "text").toString(),
              QStringLiteral("Bạn có chắc muốn đăng xuất tài khoản ") + an + QStringLiteral(" khỏi thiết bị này?"));
    click(QStringLiteral("accountRemovalCancel"));
    // Counted in the saved accounts and not in the sheet's rows, so a removal that the sheet had
    // not yet shown would still be noticed.
    EXPECT_EQ(awaitTask(session().getSavedAccounts()).size(), 2) << "cancel removes nothing";

    // Both writes and removals fail, so signing out can't succeed whichever of them it uses.
    sandbox_.storage().failWrites = true;
    sandbox_.storage().failRemoves = true;
    auto* host = item(QStringLiteral("snackBarHost"));
    QSignalSpy snack(host, SIGNAL(currentChanged()));
    ASSERT_TRUE(opening("accountRemovalConfirm",
                        [&] { click(QStringLiteral("accountRowLogout_") + QString::number(anRow)); }));
    click(QStringLiteral("accountRemovalConfirmButton"));
    ASSERT_TRUE(snack.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(snackBarMessage().startsWith(QStringLiteral("Lỗi: "))) << snackBarMessage().toStdString();
    // The failed attempt has to release the controller again, or the retry below could not start.
    EXPECT_TRUE(controller_->canRemove()) << "the sheet stays usable";

    // Storage works again from here, and the same steps as before are now expected to succeed.
    sandbox_.storage().failWrites = false;
    sandbox_.storage().failRemoves = false;
    QSignalSpy changed(controller_, &AccountSwitcherController::changed);
    ASSERT_TRUE(opening("accountRemovalConfirm",
                        [&] { click(QStringLiteral("accountRowLogout_") + QString::number(anRow)); }));
    click(QStringLiteral("accountRemovalConfirmButton"));
    // A change may be sent before the row is gone, for instance when the removal starts, so up to
    // 10 are awaited until one account is left.
    for (int round = 0; round < 10 && controller_->accounts().size() != 1; ++round)
        changed.wait(tessaly::testing::kAwaitCeilingMs);
    ASSERT_EQ(controller_->accounts().size(), 1);
    EXPECT_EQ(row(0).value(QStringLiteral("userId")).toString(), binh);
    // Signing the other account out leaves the current session with Bình.
    EXPECT_EQ(session().userId(), binh);
}

TEST_F(AccountSwitcherSessionTest, WithoutAnySavedAccountTheSheetSaysSo)
{
    // Nobody signs in here, so there are no saved accounts to list, and TearDown skips the logout.
    load(kScene);
    openSheet();
    // The list has to be loaded and empty, which openSheet() has waited for; the text is then the
    // answer and not a placeholder during loading.
    EXPECT_TRUE(controller_->accounts().isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("accountSwitcherEmpty")));
    EXPECT_EQ(prop(QStringLiteral("accountSwitcherEmpty"), "text").toString(),
              QStringLiteral("Chưa có tài khoản nào được lưu"));
}

} // namespace
} // namespace tessaly::features::home
