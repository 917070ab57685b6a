/*
 * Drives the profile QR screen by QML object name and compares what its items hold with expected
 * text. A fake session supplies the id and the looked-up profile, and it is made before the screen
 * is shown. The fixture's clock moves the snack bar timers, while conditions that arrive on their
 * own are polled with until. Language changes go through the locale provider, whether chosen in
 * the sheet or set directly, and the fixture sets Vietnamese again after a test.
 */
#include "core/l10n/locale_provider.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/profile/fake_qr_profile_session.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"
#include "tests/support/manual_animation_driver.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;

const QString kAnId = u"@an:hs.example"_s;
// The semicolon matters: the card is expected to carry it as it is, without the backslash a vCard
// escape would add.
const QString kAnName = u"Nguyễn Thị Ánh - NV1 - Phòng Kỹ thuật; Hà Nội"_s;

// Spells out the whole expected card, so a changed, missing or reordered line fails the
// comparison. The lines are joined by a bare newline and none follows END:VCARD. The URL line has
// to match the value that site_ sets below.
QString cardOf(const QString& name, const QString& id)
{
    return u"BEGIN:VCARD\nVERSION:3.0\nFN:"_s + name + u"\nORG:Công ty Cổ phần Orvex\nNOTE:Tessaly Matrix ID: "_s + id
        + u"\nURL:https://orvex.example\nEND:VCARD"_s;
}

// The QR code screen offscreen inside a snack bar host, its timers on a
// clock the test moves.
class QrCodeProfileScreenTest : public chat::QmlSceneFixture {
protected:
    QrCodeProfileScreenTest() : chat::QmlSceneFixture(QSize(480, 860)) {}

    // Runs even when a test stopped at a failed assertion with Khmer chosen. The change is awaited
    // so that it is finished before the base class tears down.
    void TearDown() override
    {
        tessaly::testing::awaitTask(providers_.read(core::localeProvider).setLocale(u"vi"_s));
        chat::QmlSceneFixture::TearDown();
    }
    // The snack bar host is the root of the scene, which is why snackBar() can read the message
    // from scene_ itself. The page inside it is found by its object name.
    void showScreen()
    {
        show(u"import Tessaly.Profile\nSnackBarHost {\n QrCodeProfileScreen { objectName: \"page\"; anchors.fill: "
             "parent } }"_s);
    }
    QObject* controller() { return item(u"page"_s)->property("controller").value<QObject*>(); }
    // Reads the text handed to the QR item, not the drawn modules, so the tests do not decode the
    // picture.
    QString code() { return item(u"qrCode"_s)->property("text").toString(); }
    QString snackBar() const { return scene_->property("message").toString(); }
    // Fires the timers due within the given time, then settles so that the properties they change
    // can be read on the next line.
    void advance(qint64 ms)
    {
        clock_.advanceBy(ms);
        settle();
    }

    // As a member it is set before a test body runs, so the website is in place when the screen
    // builds its first card.
    const tessaly::testing::EnvironmentScope site_{"TESSALY_ORGANISATION_WEBSITE_URL", "https://orvex.example"};
    tessaly::testing::ManualAnimationDriver clock_;
};

TEST_F(QrCodeProfileScreenTest, TheCodeOpensOnTheCardOfTheLookedUpNameAndSwitchesToTheMatrixLink)
{
    const FakeQrProfileSession session(kAnId, platform::matrix::UserProfile{kAnName.toStdString(), std::nullopt});
    showScreen();
    EXPECT_EQ(text(u"appBarTitle"_s), u"Mã QR của tôi"_s);
    EXPECT_EQ(item(u"appBarTitle"_s)->property("font").value<QFont>().pixelSize(), 18);
    // The looked-up name arrives after the screen is shown. Stopping here on failure keeps the
    // later comparisons of the card from failing for the same cause.
    ASSERT_TRUE(until([&] { return text(u"qrDisplayName"_s) == kAnName; }));
    EXPECT_EQ(text(u"qrUserId"_s), kAnId);
    EXPECT_EQ(controller()->property("qrType").toString(), u"vCard"_s);
    EXPECT_TRUE(item(u"qrKindVCard"_s)->property("selected").toBool());
    EXPECT_EQ(item(u"qrKindVCard"_s)->property("label").toString(), u"Danh thiếp vCard"_s);
    EXPECT_EQ(item(u"qrKindMatrix"_s)->property("label").toString(), u"Kết bạn Matrix"_s);
    EXPECT_EQ(code(), cardOf(kAnName, kAnId));
    // A count above zero shows that the text was really encoded into a code, not merely stored.
    EXPECT_GT(item(u"qrCode"_s)->property("modules").toInt(), 0);
    EXPECT_EQ(item(u"qrShare"_s)->property("label").toString(), u"Chia sẻ"_s);
    EXPECT_EQ(item(u"qrCopyPayload"_s)->property("label").toString(), u"Sao chép"_s);
    // Kept instead of spelled out, so that the return to the card at the end can be compared with
    // what was shown at the start.
    const QString cardCaption = text(u"qrCaption"_s);
    shoot(u"qr_code_profile_vcard"_s);

    click(item(u"qrKindMatrix"_s));
    EXPECT_EQ(code(), u"https://matrix.to/#/"_s + kAnId);
    EXPECT_FALSE(item(u"qrKindVCard"_s)->property("selected").toBool());
    EXPECT_EQ(text(u"qrCaption"_s), u"Quét bằng Tessaly hoặc ứng dụng Matrix để kết bạn"_s);
    shoot(u"qr_code_profile_matrix"_s);
    // A click on the kind already selected must leave it selected; a plain toggle would go back to
    // the card here.
    click(item(u"qrKindMatrix"_s));
    EXPECT_EQ(code(), u"https://matrix.to/#/"_s + kAnId);

    click(item(u"qrKindVCard"_s));
    EXPECT_EQ(code(), cardOf(kAnName, kAnId));
    EXPECT_EQ(text(u"qrCaption"_s), cardCaption);
}

TEST_F(QrCodeProfileScreenTest, CopyingTheIdAndThePayloadSaySoForOneAndTwoSeconds)
{
    const FakeQrProfileSession session(kAnId, platform::matrix::UserProfile{"An", std::nullopt});
    showScreen();
    ASSERT_TRUE(until([&] { return text(u"qrDisplayName"_s) == u"An"_s; }));

    click(item(u"qrCopyUserId"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kAnId);
    EXPECT_EQ(snackBar(), u"Đã sao chép Matrix ID"_s);
    // 900 ms is just short of the one second this message lasts; the 200 ms that follow bring it
    // to 1100 ms, just past it.
    advance(900);
    EXPECT_FALSE(snackBar().isEmpty());
    advance(200);
    EXPECT_TRUE(snackBar().isEmpty());

    click(item(u"qrKindMatrix"_s));
    click(item(u"qrCopyPayload"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://matrix.to/#/"_s + kAnId);
    EXPECT_EQ(snackBar(), u"Đã sao chép nội dung mã QR"_s);
    // The payload's message lasts two seconds: still there at 1900 ms, gone at 2100 ms.
    advance(1900);
    EXPECT_FALSE(snackBar().isEmpty());
    advance(200);
    EXPECT_TRUE(snackBar().isEmpty());

    // This desktop has no share sheet.
    click(item(u"qrShare"_s));
    EXPECT_EQ(snackBar(), u"Máy tính này không có bảng chia sẻ của hệ thống. Hãy dùng \"Sao chép\"."_s);
}

TEST_F(QrCodeProfileScreenTest, WithoutAProfileTheCodeNamesTheFallbackNameAndWithoutAClientThePlaceholderTillOneComes)
{
    {
        // The block ends this session before the next one is made. The scene is deleted inside it,
        // so the screen goes while its session still exists.
        const FakeQrProfileSession session(kAnId, std::nullopt);
        showScreen();
        settle();
        // With no profile the name is the localpart of the id: @an:hs.example gives an, and the
        // card carries that same name.
        EXPECT_EQ(text(u"qrDisplayName"_s), u"an"_s);
        EXPECT_EQ(code(), cardOf(u"an"_s, kAnId));
        EXPECT_TRUE(item(u"qrAvatar"_s)->property("avatarUrl").toString().isEmpty());
        delete scene_;
        // The scene was deleted by hand, so the pointer is cleared to keep later code from using
        // or deleting it again.
        scene_ = nullptr;
    }
    FakeQrProfileSession session(std::nullopt, std::nullopt);
    showScreen();
    // With no signed-in id the screen shows a placeholder, and the name is derived from it in the
    // same way: @user:matrix.org gives user.
    EXPECT_EQ(text(u"qrUserId"_s), u"@user:matrix.org"_s);
    EXPECT_EQ(text(u"qrDisplayName"_s), u"user"_s);
    click(item(u"qrCopyUserId"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"@user:matrix.org"_s);

    // The code follows the session.
    session.switchTo(u"@binh:hs.example"_s);
    // The screen is not shown again: the new id has to reach the one already open, and the card
    // has to be rebuilt from it.
    settle();
    EXPECT_EQ(text(u"qrUserId"_s), u"@binh:hs.example"_s);
    EXPECT_EQ(code(), cardOf(u"binh"_s, u"@binh:hs.example"_s));
}

TEST_F(QrCodeProfileScreenTest, TheLanguageSheetMarksTheCurrentLanguageAndSwitchesTheLabels)
{
    const FakeQrProfileSession session(kAnId, platform::matrix::UserProfile{"An", std::nullopt});
    showScreen();
    QObject* sheet = popup(u"qrLanguageSheet"_s, item(u"page"_s));
    click(item(u"qrLanguageButton"_s));
    // A popup counts as opened when its opening transition is over, so the picture below shows the
    // sheet at rest.
    ASSERT_TRUE(until([&] { return sheet->property("opened").toBool(); }));
    shoot(u"qr_code_profile_language_sheet"_s);
    const struct {
        const char* code;
        const char* name;
    } rows[] = {{"vi", "Tiếng Việt"}, {"en", "English"}, {"zh", "中文"}, {"km", "ភាសាខ្មែរ"}};
    for (const auto& row : rows) {
        QQuickItem* choice = item(u"languageChoice_"_s + QLatin1String(row.code));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(text(u"languageChoiceLabel"_s, choice), QString::fromUtf8(row.name));
        // Exactly the Vietnamese row may be marked. The code is streamed so that a failure tells
        // which row was wrong.
        EXPECT_EQ(choice->property("current").toBool(), QLatin1String(row.code) == u"vi"_s) << row.code;
    }

    click(item(u"languageChoice_km"_s));
    // Waits on visible, not opened: opened turns false as soon as closing begins, visible when the
    // sheet is gone.
    ASSERT_TRUE(until([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_EQ(providers_.read(core::localeProvider).value(), u"km"_s);
    // The same screen must take the new labels without being made anew.
    EXPECT_EQ(text(u"appBarTitle"_s), u"កូដ QR របស់ខ្ញុំ"_s);
    EXPECT_EQ(item(u"qrShare"_s)->property("label").toString(), u"ចែករំលែក"_s);

    // The current language again only closes the sheet.
    click(item(u"qrLanguageButton"_s));
    ASSERT_TRUE(until([&] { return sheet->property("opened").toBool(); }));
    EXPECT_TRUE(item(u"languageChoice_km"_s)->property("current").toBool());
    click(item(u"languageChoice_km"_s));
    ASSERT_TRUE(until([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_EQ(providers_.read(core::localeProvider).value(), u"km"_s);

    const struct {
        const char* code;
        const char* title;
        const char* share;
    } labels[] = {{"en", "My QR Code", "Share"}, {"zh", "我的二维码", "分享"}, {"vi", "Mã QR của tôi", "Chia sẻ"}};
    for (const auto& label : labels) {
        SCOPED_TRACE(label.code);
        // Sets the provider directly, without the sheet, so the labels are shown to follow the
        // language whatever changed it. The codes are plain ASCII, while the titles need UTF-8.
        tessaly::testing::awaitTask(providers_.read(core::localeProvider).setLocale(QString::fromLatin1(label.code)));
        settle();
        EXPECT_EQ(text(u"appBarTitle"_s), QString::fromUtf8(label.title));
        EXPECT_EQ(item(u"qrShare"_s)->property("label").toString(), QString::fromUtf8(label.share));
    }
}

} // namespace
} // namespace tessaly::features::profile
