/*
 * Runs the birthday screens against a test homeserver seeded with colleagues and birthdays. The
 * fixture signs in the viewer, fixes the clock to the day the seed counts from and shows QML in a
 * window. The first test follows a card from the list and the banners through the card screen to
 * the server, reads it back with a separate matrix-nio client, and checks that the sent mark
 * replaces the reminders. The second opens the direct chat with a colleague and checks the banner
 * inside it. Waits on the interface come before the checks, because profiles and birthdays arrive
 * asynchronously.
 */
#include "tests/features/ai/birthday_views_fixture.h"

#include "app/app_root.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "core/services/birthday_service.h"
#include "features/ai/providers/birthday_provider.h"
#include "platform/state/provider_container.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QImage>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::features::ai {
namespace {

using tessaly::testing::awaitTask;
using tessaly::testing::kAwaitCeilingMs;

// Shared by the server's seed and the overridden clock. Both have to name the same day, or the
// days left in the expected texts would no longer hold.
const QDateTime kNow(QDate(2025, 3, 7), QTime(9, 30));
const QString kPassword = QStringLiteral("demo-password");

// The birthday screens signed in as the seeded viewer, the day the seed counts
// from; a matrix-nio client of the colleague receives the card.
class BirthdayDevserverTest : public ::testing::Test, protected BirthdayViewWindow {
protected:
    // The order matters: the session is installed for the rooms and signed in before the room
    // service is used, and the clock and the app root are in place before a test creates its first
    // view.
    void SetUp() override
    {
        // Skips where the server cannot run, while an empty address without a skip reason is a
        // failure and prints the server's error.
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        core::RoomSessions::install(session());
        awaitTask(session().initialize());
        awaitTask(session().loginWithPassword(server_.url().toString(), QStringLiteral("thu"), kPassword));
        ASSERT_TRUE(session().isLoggedIn());
        core::MatrixRoomService::instance(session());
        providers_.override(birthdayClockProvider, std::make_unique<BirthdayClock>([] { return kNow; }));
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    // GoogleTest runs this even when SetUp skipped or failed, hence the check for a login before
    // the logout. The instance pointer is cleared because root_ is a member and dies with the
    // fixture.
    void TearDown() override
    {
        expectNoWarnings();
        app::AppRoot::setInstance(nullptr);
        if (session().isLoggedIn())
            awaitTask(session().logout());
    }

    // One service instance shared by the tests in the process, which is why TearDown signs it out.
    static core::MatrixService& session() { return core::MatrixService::instance(); }
    // Turns a localpart into a full user id: "hoa" becomes "@hoa:localhost".
    QString id(const char* localpart) const { return QStringLiteral("@%1:localhost").arg(QLatin1String(localpart)); }

    // Gives an empty string for a missing row, a missing part and a hidden part alike. A check for
    // some text therefore also proves that the part is visible, but an empty result does not say
    // which case applies.
    QString rowText(const QString& userId, const char* part)
    {
        QQuickItem* row = find(QStringLiteral("birthday-") + userId);
        QQuickItem* item = row ? testing::findItem(row, QString::fromUtf8(part)) : nullptr;
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }
    // The colleague's timeline as matrix-nio received it.
    nlohmann::json timelineOf(const char* localpart, const QString& roomId)
    {
        // Signs in as the colleague in a separate process, so the result is what another client
        // sees and not this app's own view of the room.
        const auto result = testing::runNioPeer(
            {QStringLiteral("dump"), server_.url().toString(), QString::fromLatin1(localpart), kPassword, roomId});
        EXPECT_TRUE(testing::nioPeerSucceeded(result));
        // With exceptions switched off, output that is not JSON gives a discarded value instead of
        // throwing.
        return nlohmann::json::parse(result.standardOutput.toStdString(), nullptr, false);
    }

    // The date reaches the server as ISO text, 2025-03-07. The order of these members counts too:
    // root_ is built on providers_, so it has to come after it and is destroyed before it.
    testing::TestHomeserver server_{{QStringLiteral("--birthdays"), kNow.date().toString(Qt::ISODate)}};
    testing::SessionSandbox sandbox_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
};

TEST_F(BirthdayDevserverTest, ListsTheColleaguesAndSendsATemplateCardThatNioReceives)
{
    // The room-list banner, already watching, learns of today's birthday once the list fetched it.
    show("Column { anchors.fill: parent\n"
         "  BirthdayTodayBanner { width: parent.width }\n"
         "  BirthdaysScreen { width: parent.width; height: 700 }\n"
         "}");
    // Lan has the latest birthday among the rows read below. If the row never comes, the failure
    // prints the message shown on the screen.
    ASSERT_TRUE(waitFor([&] { return !rowText(id("lan"), "birthdayName").isEmpty(); })) << text("birthdaysMessage").toStdString();
    EXPECT_TRUE(waitFor([&] { return shown(QStringLiteral("birthday_today_banner")); }));
    // Today, the metadata-only colleague in 3 days, 7 and 8 days; the hidden one never.
    EXPECT_EQ(rowText(id("hoa"), "birthdayName"), QStringLiteral("Đỗ Thị Hoa"));
    // Dates are day before month, so 07/03 is 7 March, the fixed today.
    EXPECT_EQ(rowText(id("hoa"), "birthdaySubtitle"), QStringLiteral("Hôm nay · 07/03"));
    EXPECT_EQ(rowText(id("quang"), "birthdayName"), QStringLiteral("Lý Văn Quang"));
    EXPECT_EQ(rowText(id("quang"), "birthdaySubtitle"), QStringLiteral("10/03 · còn 3 ngày"));
    EXPECT_EQ(rowText(id("khang"), "birthdaySubtitle"), QStringLiteral("14/03 · còn 7 ngày"));
    EXPECT_EQ(rowText(id("lan"), "birthdaySubtitle"), QStringLiteral("15/03 · còn 8 ngày"));
    // Checked after the other rows have arrived, because before that a missing row would prove
    // nothing.
    EXPECT_EQ(find(QStringLiteral("birthday-") + id("minh")), nullptr);
    EXPECT_EQ(rowText(id("hoa"), "birthdayMakeCard"), QStringLiteral("Tạo thiệp"));

    // A new view finds them in the cache at once.
    show("Column { anchors.fill: parent\n"
         "  BirthdayTodayBanner { width: parent.width }\n"
         "  ChatBirthdayBanner { objectName: \"withHoa\"; width: parent.width; peerUserId: \"@hoa:localhost\" }\n"
         "  ChatBirthdayBanner { objectName: \"withKhang\"; width: parent.width; peerUserId: \"@khang:localhost\" }\n"
         "  ChatBirthdayBanner { objectName: \"withLan\"; width: parent.width; peerUserId: \"@lan:localhost\" }\n"
         "}");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("birthday_today_banner")); }));
    EXPECT_EQ(text(QStringLiteral("birthday_today_banner_text")), QStringLiteral("Hôm nay sinh nhật Đỗ Thị Hoa · Gửi thiệp"));
    // Khang's birthday, 7 days ahead, is the furthest that still gets a chat banner; Lan's, at 8
    // days, gets none.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("withHoa")) && shown(QStringLiteral("withKhang")); }));
    EXPECT_TRUE(text(QStringLiteral("withKhang_text")).endsWith(QStringLiteral(" sắp sinh nhật · còn 7 ngày · Gửi thiệp")));
    // The other two banners are up by now, so this one is absent by rule and not merely late.
    EXPECT_FALSE(shown(QStringLiteral("withLan")));

    const QString wish = QStringLiteral("Chúc Hoa tuổi mới rực rỡ!");
    show("BirthdayCardScreen { anchors.fill: parent; userId: \"@hoa:localhost\"; displayName: \"Đỗ Thị Hoa\" }");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("birthday_send")); }));
    // Signed with the own name once the profile has come.
    EXPECT_TRUE(waitFor([&] { return text(QStringLiteral("birthdaySignatureField")) == QStringLiteral("Phạm Thu"); }))
        << text(QStringLiteral("birthdaySignatureField")).toStdString();
    // Replaces the suggested wish with a known text that can be recognised in the received event.
    find(QStringLiteral("birthday_wish_field"))->setProperty("text", wish);
    testing::clickQuickItem(view_.window(), find(QStringLiteral("birthday_send")));
    // Waits for the start of the message only; the full text is compared afterwards, so a wrong
    // name shows up as a difference and not as a timeout.
    ASSERT_TRUE(waitFor([&] { return text(QStringLiteral("snackBarMessage")).startsWith(QStringLiteral("Đã gửi")); }))
        << text(QStringLiteral("snackBarMessage")).toStdString();
    EXPECT_EQ(text(QStringLiteral("snackBarMessage")), QStringLiteral("Đã gửi thiệp cho Đỗ Thị Hoa."));
    EXPECT_EQ(text(QStringLiteral("snackBarAction")), QStringLiteral("Mở trò chuyện"));
    // Records are asked for by sender and year. The set holds Hoa alone, so nobody else was marked
    // along with her.
    EXPECT_EQ(core::BirthdayService::sentThisYear(id("thu"), 2025), QSet<QString>{id("hoa")});

    // Hoa's client finds the card in the direct room the seed made.
    const QString roomId = awaitTask(core::MatrixRoomService::instance(session()).createDM(id("hoa")));
    nlohmann::json image;
    // The type is tested first, so content is looked up in message events only. If several images
    // were present, the last one would be kept.
    for (const auto& event : timelineOf("hoa", roomId)) {
        if (event.value("type", "") == "m.room.message" && event["content"].value("msgtype", "") == "m.image")
            image = event["content"];
    }
    // The value stays null when the loop finds no image.
    ASSERT_TRUE(image.is_object()) << "no m.image in the direct room";
    EXPECT_EQ(QString::fromStdString(image.value("body", "")), QStringLiteral("🎂 ") + wish);
    EXPECT_EQ(image["info"].value("mimetype", ""), "image/png");
    EXPECT_EQ(image["info"].value("w", 0), 1080);
    EXPECT_EQ(image["info"].value("h", 0), 1080);
    QTemporaryDir saved;
    const QString file = saved.filePath(QStringLiteral("card.png"));
    // The event carries only a reference to the picture. Downloading it as Hoa proves that the
    // upload worked and that the recipient can fetch it.
    ASSERT_TRUE(testing::nioPeerSucceeded(testing::runNioPeer(
        {QStringLiteral("download"), server_.url().toString(), QStringLiteral("hoa"), kPassword,
         QString::fromStdString(image.value("url", "")), QStringLiteral("--save"), file})));
    const QImage received(file, "PNG");
    EXPECT_EQ(received.size(), QSize(1080, 1080));
    // With the environment variable set, the received card is also written to that path, so that a
    // person can look at it.
    if (const QByteArray keep = qgetenv("BIRTHDAY_CARD_SAVE"); !keep.isEmpty())
        received.save(QString::fromLocal8Bit(keep));

    // The row shows the card as sent, and both banners let Hoa go.
    show("Column { anchors.fill: parent\n"
         "  BirthdaysScreen { width: parent.width; height: 600 }\n"
         "  BirthdayTodayBanner { width: parent.width }\n"
         "  ChatBirthdayBanner { objectName: \"withHoa\"; width: parent.width; peerUserId: \"@hoa:localhost\" }\n"
         "}");
    ASSERT_TRUE(waitFor([&] { return rowText(id("hoa"), "birthdaySent") == QString() && shown(QStringLiteral("birthday-") + id("hoa")); }));
    // Looked up again, because the earlier view and its rows have been replaced.
    QQuickItem* row = find(QStringLiteral("birthday-") + id("hoa"));
    // An empty rowText() cannot tell a hidden mark from one without text, so visibility is asked
    // of the item itself.
    EXPECT_TRUE(waitFor([&] { return testing::findItem(row, QStringLiteral("birthdaySent"))->isVisible(); }));
    // Both banners were shown for Hoa before the sending, so their absence here comes from the
    // recorded card.
    EXPECT_FALSE(shown(QStringLiteral("birthday_today_banner")));
    EXPECT_FALSE(shown(QStringLiteral("withHoa")));
}

TEST_F(BirthdayDevserverTest, TheDirectChatWithKhangShowsHisBirthdayUnderThePinnedBanner)
{
    // The room must exist before the screen is given its id.
    const QString roomId = awaitTask(core::MatrixRoomService::instance(session()).createDM(id("khang")));
    hide();
    QQmlComponent component(&view_.engine());
    component.setData("import Tessaly.Chat\nChatDetailScreen {}\n", QUrl(QStringLiteral("qrc:/tests/Room.qml")));
    // Null when the QML fails to compile or its root is no item; the component's error string then
    // explains the failed check below.
    screen_ = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(screen_, nullptr) << component.errorString().toStdString();
    screen_->setParentItem(view_.window().contentItem());
    screen_->setSize(view_.window().size());
    // Set last, once the screen has a parent and a size, so the room loads into a screen that is
    // already laid out.
    screen_->setProperty("roomId", roomId);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("chat_birthday_banner")); }));
    EXPECT_TRUE(text(QStringLiteral("chat_birthday_banner_text")).endsWith(QStringLiteral(" sắp sinh nhật · còn 7 ngày · Gửi thiệp")));
    // The slot under the pinned messages' banner makes room for it.
    QQuickItem* slot = find(QStringLiteral("chatBirthdayBannerSlot"));
    ASSERT_NE(slot, nullptr);
    // A visible banner could still lie on top of the messages; a slot with height shows that the
    // layout gives it space.
    EXPECT_GT(slot->height(), 0);
}

} // namespace
} // namespace tessaly::features::ai
