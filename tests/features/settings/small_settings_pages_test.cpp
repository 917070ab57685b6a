/*
 * Drives the storage, help, general, login history and widget pages for a newly registered account
 * and checks their texts, clicks and side effects. A test signs in, opens a page by its route and
 * then works on items found by name, waiting on a controller signal or polling when an answer
 * comes later. Storage figures come from real files placed in the account's cache folder, so a
 * refresh must follow any change there. Addresses leave through a recording launcher, which can
 * hold its answer back to show the state in between.
 */
#include "core/l10n/locale_provider.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/services/system_launcher.h"
#include "features/settings/logic/storage_management_controller.h"
#include "tests/features/settings/account_screen_fixture.h"
#include "tests/shared/widgets/rich_text/recording_launcher.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/quick_items.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace tessaly::testing {
namespace {

using features::settings::StorageManagementController;

// The small settings pages of a freshly registered account.
class SmallSettingsPagesTest : public AccountScreenTest {
protected:
    // The organisation's address and website are set before the base set-up, so they are there for
    // whatever it starts. The launcher is put in after it, once the app's own set-up is done.
    void SetUp() override
    {
        qputenv("TESSALY_ORGANISATION_CONTACT_EMAIL", "hotro@orvex.vn");
        qputenv("TESSALY_ORGANISATION_WEBSITE_URL", "https://orvex.vn/help");
        AccountScreenTest::SetUp();
        core::SystemLauncher::setPlugin(&launcher_);
    }
    // Undone in reverse: the launcher is a member of this fixture, so the pointer to it is
    // withdrawn first, and the variables go last so that they do not reach later tests in the same
    // process.
    void TearDown() override
    {
        core::SystemLauncher::setPlugin(nullptr);
        AccountScreenTest::TearDown();
        qunsetenv("TESSALY_ORGANISATION_CONTACT_EMAIL");
        qunsetenv("TESSALY_ORGANISATION_WEBSITE_URL");
    }

    // Each test passes its own account name, which gives it a cache folder and settings untouched
    // by the others. Signing in comes first because the routes belong to the signed-in app.
    void open(const QString& name, const QString& path, const QString& screen)
    {
        signIn(name, QStringLiteral("pages-pass-123"));
        navigate(path, true);
        ASSERT_EQ(page()->objectName(), screen);
    }

    // The texts of the items of that name in the page's item tree, rows of views included.
    QStringList texts(const QString& name) const
    {
        QStringList found;
        collect(page(), name, found);
        return found;
    }
    // Walks the visual tree depth first, an item before its descendants and siblings in the order
    // of childItems, so texts come out in the order of the rows. The starting item itself is not
    // looked at.
    static void collect(QQuickItem* item, const QString& name, QStringList& found)
    {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == name)
                found << child->property("text").toString();
            collect(child, name, found);
        }
    }

    // Sparse files of those sizes in the signed-in account's media cache folder.
    void fillCache(const QList<qint64>& sizes)
    {
        // The folder is worked out with the app's own functions from the user id, so the files
        // land where the page counts. It needs a signed-in user and a folder that already exists,
        // as opening a file does not create one.
        const auto folder =
            core::mediaCacheUserFolder(core::MediaCacheRoots::system(), core::mediaCacheUserPrefix(service().userId()));
        ASSERT_TRUE(folder.has_value());
        // Names run from cached-0 upwards, so a second fill overwrites the same names and leaves
        // higher ones standing. Setting the length without writing data keeps even a gigabyte
        // quick.
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            QFile file(QDir(*folder).filePath(QStringLiteral("cached-%1").arg(i)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(sizes[i]));
        }
    }

    StorageManagementController* storage() const
    {
        return child<StorageManagementController>(QStringLiteral("storageController"));
    }
    // Waits for the end of a count, so call it after opening the page or clicking refresh has
    // started one.
    bool awaitStats()
    {
        return waitUntil(storage(), &StorageManagementController::changed, [this] { return !storage()->loading(); });
    }
    // The size label has the same object name in the rows, so it is looked up inside the named
    // row.
    QString sizeOf(const QString& row) const
    {
        return child(row)->findChild<QObject*>(QStringLiteral("storageItemSize"))->property("text").toString();
    }

    // Null while no feedback dialog is open, which the tests use as the sign that it has gone.
    QObject* feedback() const { return page()->property("feedback").value<QObject*>(); }
    // An item of the open dialog, which lies in the window's overlay.
    QQuickItem* inDialog(const QString& name) const
    {
        QQuickItem* found = view_.findItem(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void press(const QString& name)
    {
        // The frame is drawn first so that the dialog has its final place before the middle of the
        // item is turned into a window position.
        settle();
        view_.window().grabWindow();
        QQuickItem* item = inDialog(name);
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << name.toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    RecordingLauncher launcher_;
};

// The total is split by fixed shares, 65 percent images, 25 percent videos and 10 percent files,
// whatever the files really are.
TEST_F(SmallSettingsPagesTest, StorageShowsTheCacheTotalAndItsFixedShares)
{
    open(QStringLiteral("pages-kim"), QStringLiteral("/settings/storage"), QStringLiteral("storageManagementScreen"));
    ASSERT_TRUE(awaitStats());
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Quản lý bộ nhớ"));
    EXPECT_EQ(text(QStringLiteral("storageTotal")), QStringLiteral("0.0 MB"));
    EXPECT_EQ(text(QStringLiteral("storageFileCount")), QStringLiteral("Bộ nhớ đệm (0 tệp)"));
    for (const char* row : {"storageImages", "storageVideos", "storageFiles"})
        EXPECT_EQ(sizeOf(QString::fromLatin1(row)), QStringLiteral("0.0 MB"));

    struct Case {
        QList<qint64> files;
        const char* total;
        const char* images;
        const char* videos;
        const char* attachments;
    };
    // One MB is 1,048,576 bytes. 104,857 bytes are just under 0.1 MB and show as 0.0, one byte
    // more shows 0.1. 10,000,000 bytes are 9.54 MB, so the shares 6.20, 2.38 and 0.95 show as 6.2,
    // 2.4 and 1.0; each is rounded alone and they need not add up to the total. 1,024 MB switch to
    // GB with two decimals.
    const Case cases[] = {
        {{104'857}, "0.0 MB", "0.0 MB", "0.0 MB", "0.0 MB"},
        {{104'858}, "0.1 MB", "0.0 MB", "0.0 MB", "0.0 MB"},
        {{4'000'000, 6'000'000}, "9.5 MB", "6.2 MB", "2.4 MB", "1.0 MB"},
        {{1'073'741'824}, "1.00 GB", "665.6 MB", "256.0 MB", "102.4 MB"},
    };
    for (const Case& c : cases) {
        // Without this the second file of the third case would still lie there in the fourth and
        // make it two files.
        awaitTask(core::LocalMediaCacheService::instance().clearUserCache(service().userId()));
        fillCache(c.files);
        click(QStringLiteral("storageRefresh"));
        ASSERT_TRUE(awaitStats());
        EXPECT_EQ(text(QStringLiteral("storageTotal")), QString::fromUtf8(c.total));
        EXPECT_EQ(text(QStringLiteral("storageFileCount")),
                  QStringLiteral("Bộ nhớ đệm (%1 tệp)").arg(c.files.size()));
        EXPECT_EQ(sizeOf(QStringLiteral("storageImages")), QString::fromUtf8(c.images)) << c.total;
        EXPECT_EQ(sizeOf(QStringLiteral("storageVideos")), QString::fromUtf8(c.videos)) << c.total;
        EXPECT_EQ(sizeOf(QStringLiteral("storageFiles")), QString::fromUtf8(c.attachments)) << c.total;
    }
}

// The tip does not exist until the pointer is over the button, and an open tip must not keep the
// page alive once it is left.
TEST_F(SmallSettingsPagesTest, TheRefreshButtonsTipIsMadeWhileThePointerIsOverItAndGoesWithThePage)
{
    open(QStringLiteral("pages-tam"), QStringLiteral("/settings/storage"), QStringLiteral("storageManagementScreen"));
    ASSERT_TRUE(awaitStats());
    auto* button = child<QQuickItem>(QStringLiteral("storageRefresh"));
    EXPECT_TRUE(toolTipsOf(button).isEmpty());
    hoverQuickItem(view_.window(), button);
    // Creation and opening take time, so the test polls until there is exactly one tip and it is
    // fully open.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            const QList<QObject*> tips = toolTipsOf(button);
            return tips.size() == 1 && tips.front()->property("opened").toBool();
        },
        kAwaitCeilingMs));
    EXPECT_EQ(toolTipsOf(button).front()->property("text").toString(), QStringLiteral("Tải lại số liệu"));

    // The page goes back while its tip is still open.
    const QPointer<QQuickItem> storagePage = page();
    router_->pop();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return storagePage.isNull();
        },
        kAwaitCeilingMs));
}

// Besides the end result, the test records the button during the clear, when it must be disabled
// and carry another label.
TEST_F(SmallSettingsPagesTest, ClearingEmptiesTheAccountsCacheAndSaysSo)
{
    open(QStringLiteral("pages-bao"), QStringLiteral("/settings/storage"), QStringLiteral("storageManagementScreen"));
    ASSERT_TRUE(awaitStats());
    // The page has already counted an empty folder, so the new files show only after a refresh.
    fillCache({2'000'000, 3'000'000});
    click(QStringLiteral("storageRefresh"));
    ASSERT_TRUE(awaitStats());
    EXPECT_EQ(text(QStringLiteral("storageFileCount")), QStringLiteral("Bộ nhớ đệm (2 tệp)"));

    // What the button showed at each step of the clear.
    QStringList labels;
    QList<bool> enabled;
    auto* button = child<QQuickItem>(QStringLiteral("storageClearButton"));
    // Connected before the click so that the first change is caught. Only the first record is
    // checked below, as the number of changes during a clear is not fixed.
    QObject::connect(storage(), &StorageManagementController::changed, button, [&] {
        labels << text(QStringLiteral("storageClearLabel"));
        enabled << button->isEnabled();
    });
    bool cleared = false;
    QObject::connect(storage(), &StorageManagementController::cleared, button, [&] { cleared = true; });
    click(QStringLiteral("storageClearButton"));
    // The flag set by the cleared signal tells a finished clear from the changes reported on the
    // way.
    ASSERT_TRUE(waitUntil(storage(), &StorageManagementController::changed, [&] { return cleared; }));
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first(), QStringLiteral("Đang dọn dẹp..."));
    EXPECT_FALSE(enabled.first());
    EXPECT_EQ(text(QStringLiteral("storageTotal")), QStringLiteral("0.0 MB"));
    EXPECT_EQ(text(QStringLiteral("storageFileCount")), QStringLiteral("Bộ nhớ đệm (0 tệp)"));
    EXPECT_EQ(text(QStringLiteral("storageClearLabel")), QStringLiteral("Dọn dẹp & Xóa bộ nhớ đệm ngay"));
    EXPECT_TRUE(child<QQuickItem>(QStringLiteral("storageClearButton"))->isEnabled());
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("✅ Đã xóa toàn bộ bộ nhớ đệm hình ảnh và file tạm!"));
}

// One dialog goes through a pending, a failed and a successful sending, then a second one is
// cancelled and a third sent empty. Thanks appear only once the mail program has opened.
TEST_F(SmallSettingsPagesTest, FeedbackIsMailedToTheOrganisationAndThankedOnlyWhenTheMailOpened)
{
    open(QStringLiteral("pages-vy"), QStringLiteral("/settings/help"), QStringLiteral("helpSupportScreen"));
    // These two launches take positions 0 and 1 of the record, which the later counts and indexes
    // build on.
    click(QStringLiteral("helpCentre"));
    click(QStringLiteral("helpSupportMail"));
    ASSERT_EQ(launcher_.launched.size(), 2);
    EXPECT_EQ(launcher_.launched[0], QUrl(QStringLiteral("https://orvex.vn/help")));
    EXPECT_EQ(launcher_.launched[1], QUrl(QStringLiteral("mailto:hotro@orvex.vn")));

    // The system answers later; until then nothing is thanked and the text stays.
    launcher_.holdsAnswer = true;
    click(QStringLiteral("helpProblemReport"));
    settle();
    ASSERT_NE(feedback(), nullptr);
    EXPECT_EQ(inDialog(QStringLiteral("feedbackTitle"))->property("text").toString(),
              QStringLiteral("Báo cáo sự cố"));
    const QString typed = QStringLiteral("Ứng dụng treo & thoát");
    inDialog(QStringLiteral("feedbackField"))->setProperty("text", typed);
    press(QStringLiteral("feedbackSend"));
    ASSERT_TRUE(launcher_.awaitsAnswer());
    settle();
    ASSERT_NE(feedback(), nullptr);
    // While the answer is held, the dialog stays open with its send button disabled, and neither
    // an error nor thanks may show yet.
    EXPECT_FALSE(inDialog(QStringLiteral("feedbackSend"))->isEnabled()) << "one feedback at a time";
    EXPECT_FALSE(inDialog(QStringLiteral("feedbackError"))->isVisible());
    EXPECT_FALSE(snackBars()->property("showing").toBool());

    // No mail program: the dialog stays with its text and says why.
    launcher_.answer(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inDialog(QStringLiteral("feedbackError"))->isVisible(); },
                                kAwaitCeilingMs));
    ASSERT_NE(feedback(), nullptr);
    EXPECT_TRUE(feedback()->property("visible").toBool());
    EXPECT_EQ(inDialog(QStringLiteral("feedbackError"))->property("text").toString(),
              QStringLiteral("Không gửi được: không mở được ứng dụng thư trên máy này. Nội dung của bạn vẫn còn ở đây."));
    EXPECT_EQ(inDialog(QStringLiteral("feedbackField"))->property("text").toString(), typed);
    EXPECT_FALSE(snackBars()->property("showing").toBool());

    // Sent again, and the mail program opened: thanked, and the dialog goes.
    press(QStringLiteral("feedbackSend"));
    ASSERT_TRUE(launcher_.awaitsAnswer());
    launcher_.answer(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feedback() == nullptr; }, kAwaitCeilingMs));
    launcher_.holdsAnswer = false;
    // Website, support mail, the failed attempt and the repeated one make four; index 3 is the
    // repeated one.
    ASSERT_EQ(launcher_.launched.size(), 4);
    // The dialog's title becomes the subject. The "&" typed by the user must be encoded as %26, or
    // it would end the body at that point; spaces become %20.
    EXPECT_EQ(launcher_.launched[3].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:hotro@orvex.vn?subject=B%C3%A1o%20c%C3%A1o%20s%E1%BB%B1%20c%E1%BB%91"
                             "&body=%E1%BB%A8ng%20d%E1%BB%A5ng%20treo%20%26%20tho%C3%A1t"));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("🎉 Cảm ơn bạn! Thông tin đã được gửi đến ban quản trị."));

    // "Hủy" closes without a snack bar; an empty text is sent all the same.
    click(QStringLiteral("helpFeedback"));
    settle();
    ASSERT_NE(feedback(), nullptr);
    EXPECT_EQ(inDialog(QStringLiteral("feedbackTitle"))->property("text").toString(),
              QStringLiteral("Gửi ý kiến phản hồi"));
    press(QStringLiteral("feedbackCancel"));
    settle();
    EXPECT_EQ(feedback(), nullptr);
    EXPECT_FALSE(snackBars()->property("showing").toBool());
    // Still four launches, so cancelling sent nothing.
    EXPECT_EQ(launcher_.launched.size(), 4);
    click(QStringLiteral("helpFeedback"));
    settle();
    press(QStringLiteral("feedbackSend"));
    // With no text the body parameter is still there, but empty. The answer is no longer held
    // back, so the launch is already on record after the click.
    EXPECT_EQ(launcher_.launched.last().query(QUrl::FullyEncoded),
              QStringLiteral("subject=G%E1%BB%ADi%20%C3%BD%20ki%E1%BA%BFn%20ph%E1%BA%A3n%20h%E1%BB%93i&body="));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("🎉 Cảm ơn bạn! Thông tin đã được gửi đến ban quản trị."));
}

// The values in the rows are fixed words and not the state of the app, but they follow the
// language; the first row even shows the word for "language" as its value.
TEST_F(SmallSettingsPagesTest, TheGeneralPageNamesItsFixedValuesInTheLanguage)
{
    open(QStringLiteral("pages-hai"), QStringLiteral("/settings/general"), QStringLiteral("generalSettingsScreen"));
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Cài đặt chung"));
    EXPECT_EQ(texts(QStringLiteral("pageRowTitle")),
              (QStringList{QStringLiteral("Ngôn ngữ"), QStringLiteral("Giao diện"), QStringLiteral("Thông báo")}));
    EXPECT_EQ(texts(QStringLiteral("pageRowValue")),
              (QStringList{QStringLiteral("Ngôn ngữ"), QStringLiteral("Theo hệ thống"), QStringLiteral("Đang bật")}));
    // The language changes while the page is open, and the same page must show the new texts
    // without being opened again.
    awaitTask(providers_.read(core::localeProvider).setLocale(QStringLiteral("en")));
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("General Settings"));
    EXPECT_EQ(texts(QStringLiteral("pageRowValue")),
              (QStringList{QStringLiteral("Language"), QStringLiteral("System"), QStringLiteral("On")}));
    click(QStringLiteral("generalTheme"));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/settings/appearance")));
}

// Both pages show fixed content, so even a new account sees three logins with set dates and four
// widget options.
TEST_F(SmallSettingsPagesTest, LoginHistoryAndWidgetsAreFixedSamples)
{
    open(QStringLiteral("pages-son"), QStringLiteral("/settings/login-history"), QStringLiteral("loginHistoryScreen"));
    EXPECT_EQ(texts(QStringLiteral("loginHistoryWhen")),
              (QStringList{QStringLiteral("Đang hoạt động"), QStringLiteral("Đăng nhập: 18/12/2025 10:30"),
                           QStringLiteral("Đăng nhập: 18/12/2025 10:30")}));
    QList<bool> logoutShown;
    // The logout button has the same name in the rows, so it is searched for inside each numbered
    // row. The first row is the active session and hides it: false, true, true.
    for (int row = 0; row < 3; ++row) {
        QQuickItem* rowItem = findItem(page(), QStringLiteral("loginHistoryRow%1").arg(row));
        ASSERT_NE(rowItem, nullptr);
        logoutShown << findItem(rowItem, QStringLiteral("loginHistoryLogout"))->isVisible();
    }
    EXPECT_EQ(logoutShown, (QList<bool>{false, true, true}));

    // The second page is opened in the same session by navigating on, since open would sign in
    // again.
    navigate(QStringLiteral("/settings/widget"), true);
    ASSERT_EQ(page()->objectName(), QStringLiteral("widgetSetupScreen"));
    EXPECT_EQ(texts(QStringLiteral("widgetOptionTitle")),
              (QStringList{QStringLiteral("Chat nhanh"), QStringLiteral("Thông báo"), QStringLiteral("AI Assistant"),
                           QStringLiteral("Cuộc gọi")}));
}

} // namespace
} // namespace tessaly::testing
