/*
 * Exercises the settings hub as a running page: its localized entries, account header, overlays,
 * update notice, developer tools and logout. Every test begins with open(), which signs in,
 * navigates to the hub and stores the controller the later steps use. Rows are found by object
 * names built from an entry key, and their texts are read from the live items, so the checks cover
 * what the page binds rather than what the controller holds. Popups lie in the window's overlay
 * and are looked up and clicked through the window instead of the page. Opening, closing,
 * navigation and connection changes are asynchronous, so the tests wait on a condition before
 * going on.
 */
#include "core/l10n/locale_provider.h"
#include "core/providers/app_update_provider.h"
#include "core/providers/developer_mode_provider.h"
#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"
#include "features/settings/logic/settings_hub_controller.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/features/settings/account_screen_fixture.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

namespace tessaly::testing {
namespace {

using features::settings::SettingsHubController;

// The hub at "/settings" of a freshly registered account.
class SettingsHubScreenTest : public AccountScreenTest {
protected:
    // Has to run before any other helper is used, because they look up items on the open page. It
    // returns void since the ASSERT macros need that.
    void open(const QString& name)
    {
        signIn(name, QStringLiteral("hub-pass-123"));
        navigate(QStringLiteral("/settings"), true);
        ASSERT_NE(child(QStringLiteral("settingsScreen")), nullptr);
        controller_ = child<SettingsHubController>(QStringLiteral("settingsHubController"));
        ASSERT_NE(controller_, nullptr);
    }

    QQuickItem* entry(const QString& key) const { return child<QQuickItem>(QStringLiteral("hubEntry_") + key); }
    // The entry itself must exist, as it is dereferenced without a check. A missing part gives an
    // empty string, so a comparison with real text fails instead of crashing.
    QString entryText(const QString& key, const char* part) const
    {
        auto* found = entry(key)->findChild<QObject*>(QString::fromLatin1(part));
        return found ? found->property("text").toString() : QString();
    }
    // The texts of the pills before the entry's chevron, in their order.
    QStringList pills(const QString& key) const
    {
        QStringList texts;
        collectPills(entry(key), texts);
        return texts;
    }
    // Walks the visual tree depth first and adds a pill before looking at its descendants, so the
    // texts come out in item order. The tests rely on that order: errors before warnings.
    static void collectPills(QQuickItem* item, QStringList& texts)
    {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QStringLiteral("hubEntryPill"))
                texts << child->property("text").toString();
            collectPills(child, texts);
        }
    }
    // A click on an item of a popup, which lies in the window's overlay.
    void clickItem(const QString& name)
    {
        // The layout has to be final before a position is computed. settle() lets pending work
        // finish, and grabbing the window renders a frame, which brings item geometry up to date.
        settle();
        view_.window().grabWindow();
        QQuickItem* item = view_.findItem(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // The centre is mapped to scene coordinates, which are the window coordinates that
        // mouseClick() expects. A 40 by 20 item at (100, 50) is clicked at (120, 60).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Scrolls the hub until the named item is in view, then clicks it.
    void press(const QString& name)
    {
        auto* scroller = child<QQuickItem>(QStringLiteral("hubScroller"));
        auto* target = child<QQuickItem>(name);
        auto* content = qvariant_cast<QQuickItem*>(scroller->property("contentItem"));
        // Measured against the flickable's contentItem, so the result does not depend on how far
        // the hub is already scrolled.
        const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
        // Leaves the target 80 pixels below the top edge of the view. A target at 500 gives
        // contentY 420; one at 50 would give -30 and is held at 0, the start of the content.
        scroller->setProperty("contentY", std::max<qreal>(0, top - 80));
        click(name);
    }
    QStringList captions() const
    {
        QStringList texts;
        for (QObject* item : page()->findChildren<QObject*>(QStringLiteral("hubGroupCaption")))
            texts << item->property("text").toString();
        return texts;
    }
    // Waits for the locale task to finish, so the texts can be read on the next line.
    void setLocale(const QString& code) { awaitTask(providers_.read(core::localeProvider).setLocale(code)); }
    // Plays the part of an update check that found a release. The version is fixed at 1.0.2 and
    // only the build number varies, so a test can show which of the two decides.
    void publishRelease(qint64 build)
    {
        auto& notifier = providers_.read(core::appUpdateProvider);
        // Works on a copy of the current state and replaces only latestRelease, which leaves the
        // provider's other fields as they were.
        core::AppUpdateState state = notifier.value();
        core::PlatformReleaseInfo release;
        release.version = QStringLiteral("1.0.2");
        release.buildCode = build;
        state.latestRelease = release;
        notifier.set(state);
    }

    // Null until open() has found the controller on the page.
    SettingsHubController* controller_ = nullptr;
};

TEST_F(SettingsHubScreenTest, TheGroupsAndEntriesFollowTheLanguage)
{
    open(QStringLiteral("hub-lan"));
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Cài đặt"));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("TÀI KHOẢN & HỆ SINH THÁI"),
                                       QStringLiteral("GIAO DIỆN & TIỆN ÍCH"),
                                       QStringLiteral("BẢO MẬT & QUYỀN RIÊNG TƯ"), QStringLiteral("DỮ LIỆU & LƯU TRỮ"),
                                       QStringLiteral("THÔNG TIN & HỖ TRỢ"),
                                       QStringLiteral("TÙY CHỌN NHÀ PHÁT TRIỂN")}));
    // One row for each entry, with its title in both languages. A null enSubtitle means the
    // subtitle is not compared in the table loop, as for "about", whose line carries version data
    // and is checked by its prefix further down.
    struct Row {
        const char* key;
        const char* vi;
        const char* en;
        const char* enSubtitle;
    };
    const Row rows[] = {
        {"profile", "Thông tin cá nhân & Tên hiển thị", "Profile & Display Name",
         "View and update Matrix name, phone, email, employee code, department..."},
        {"switchAccount", "Chuyển đổi / Thêm tài khoản", "Switch / Add Account",
         "Log in to multiple accounts simultaneously"},
        {"appearance", "Giao diện & Chủ đề", "Appearance & Themes",
         "Light / Dark, accent colors, chat bubbles & wallpaper"},
        {"general", "Cài đặt chung", "General Settings", "Language, theme and notifications"},
        {"language", "Ngôn ngữ (Language)", "Language (Ngôn ngữ)", "English, Tiếng Việt, 中文, ភាសាខ្មែរ..."},
        {"preferences", "Tuỳ chọn", "Preferences", "Typing indicator, read receipts, 12h clock, timeline layout"},
        {"notifications", "Thông báo & Âm thanh", "Notifications & Sounds",
         "Check permissions, push notifications, ringtones & popups"},
        {"aiHub", "Trung tâm AI", "AI Hub", "Composing, summary history, photo edit, tag suggestions, stats"},
        {"aiPreferences", "Trợ lý AI & Tự động hóa", "AI Assistant & Automation",
         "Gemini AI model, conversation summary, smart suggestions"},
        {"translation", "Dịch thuật tự động", "Auto Translation", "Real-time multi-language message translation"},
        {"widget", "Thiết lập Widget", "Widget setup", "Home-screen shortcuts"},
        {"shortcuts", "Phím tắt bàn phím", "Keyboard Shortcuts", "Fast navigation shortcuts list for Web & Desktop"},
        {"dataConsents", "Thỏa thuận & Chính sách dữ liệu", "Agreements & Data Policies",
         "Sensitive biometric data, AI processing, privacy policy"},
        {"privacy", "Mã hóa đầu cuối E2EE & Khóa bảo mật", "Matrix E2EE & Security Keys",
         "Message recovery, device verification and key backups"},
        {"sessions", "Quản lý phiên & Thiết bị đăng nhập", "Sessions & Login Devices",
         "View active devices and remotely log out unknown sessions"},
        {"loginHistory", "Lịch sử đăng nhập", "Login history", "Recent sign-ins"},
        {"verification", "Xác thực thiết bị chéo (SAS / Emoji)", "Cross-Device Verification (SAS / Emoji)",
         "Verify mutual trust between your personal devices"},
        {"socialPrivacy", "Quyền riêng tư mạng xã hội & Bảng tin", "Social & Feed Privacy",
         "Who can see your posts and tag your profile"},
        {"changePassword", "Đổi mật khẩu", "Change Password", "Update your Matrix account password"},
        {"deleteAccount", "Xóa tài khoản & Dữ liệu cá nhân", "Delete Account & Personal Data",
         "Permanently deactivate Matrix account or request data wipe"},
        {"storage", "Quản lý bộ nhớ & Dọn dẹp Cache", "Storage Management & Clean Cache",
         "Free up cache memory for photos, videos, and downloaded files"},
        {"mediaUpload", "Tùy chọn tải lên media", "Media Upload Preferences",
         "Configure image, video, and document compression before sending"},
        {"backup", "Sao lưu & Khôi phục dữ liệu", "Data Backup & Recovery",
         "Back up encrypted message keys securely to cloud storage"},
        {"about", "Thông tin ứng dụng", "About Application", nullptr},
        {"help", "Trợ giúp & Góp ý", "Help & Feedback", "Report issues, contact support, or view guides"},
    };
    // The table is walked twice, here in Vietnamese and again after the switch to English, on the
    // same open page. Existence is asserted first because entryText() dereferences the entry.
    for (const Row& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        ASSERT_NE(entry(key), nullptr) << row.key;
        EXPECT_TRUE(entry(key)->isVisible()) << row.key;
        // The table holds UTF-8 literals, so they are converted with fromUtf8(). The object names
        // are plain ASCII, for which fromLatin1() is enough.
        EXPECT_EQ(entryText(key, "hubEntryTitle"), QString::fromUtf8(row.vi));
    }
    // The list of languages puts the current one first, so its order differs from the English
    // subtitle in the table.
    EXPECT_EQ(entryText(QStringLiteral("language"), "hubEntrySubtitle"),
              QStringLiteral("Tiếng Việt, English, 中文, ភាសាខ្មែរ..."));

    // The hub is not opened again: titles, captions and subtitles have to follow the locale in
    // place.
    setLocale(QStringLiteral("en"));
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Settings"));
    EXPECT_EQ(captions().first(), QStringLiteral("ACCOUNT & ECOSYSTEM"));
    // The developer group is Vietnamese in every language.
    EXPECT_EQ(captions().last(), QStringLiteral("TÙY CHỌN NHÀ PHÁT TRIỂN"));
    for (const Row& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        EXPECT_EQ(entryText(key, "hubEntryTitle"), QString::fromUtf8(row.en));
        if (row.enSubtitle) {
            EXPECT_EQ(entryText(key, "hubEntrySubtitle"), QString::fromUtf8(row.enSubtitle)) << row.key;
        }
    }
    // The version line keeps its Vietnamese wording in English too. Only the part up to the bullet
    // is compared, because what follows comes from configuration.
    EXPECT_TRUE(entryText(QStringLiteral("about"), "hubEntrySubtitle").startsWith(u"Phiên bản 1.0.1 (Build #129) • "));
    setLocale(QStringLiteral("zh"));
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("设置"));
    setLocale(QStringLiteral("vi"));
    EXPECT_EQ(text(QStringLiteral("hubFooter")), QStringLiteral("Tessaly@Orvex • v1.0.1 (Build #129)"));
}

TEST_F(SettingsHubScreenTest, TheHeaderShowsTheAccountAndItsConnection)
{
    open(QStringLiteral("hub-minh"));
    const QString userId = *service().userId();
    // The header shows the bare login name here, not the full user id.
    EXPECT_EQ(text(QStringLiteral("hubAccountMatrixId")), QStringLiteral("hub-minh"));
    EXPECT_EQ(text(QStringLiteral("hubAccountName")), controller_->displayName());
    EXPECT_FALSE(controller_->displayName().isEmpty());
    EXPECT_EQ(text(QStringLiteral("hubProfileChip")), QStringLiteral("Hồ sơ"));
    const QString host = QUrl(*service().homeserverUrl()).host();
    // The host appears without scheme or port. The session may still be connecting when the hub
    // opens, so the text is awaited through the controller's changed signal, and the dot's colour
    // is read only after that.
    ASSERT_TRUE(waitUntil(controller_, &SettingsHubController::changed,
                          [&] { return controller_->connectionText() == QStringLiteral("Đang kết nối: ") + host; }));
    EXPECT_EQ(child(QStringLiteral("hubConnectionDot"))->property("color").value<QColor>(), QColor(0xFF10B981));
    click(QStringLiteral("hubAccountHeader"));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/settings/profile")));
}

TEST_F(SettingsHubScreenTest, TheFramesViewsOpenOverTheHubByTheirAddresses)
{
    open(QStringLiteral("hub-quan"));
    // Shortcuts and the account switcher are views over the hub, not pages that replace it, so
    // press() can be used again as soon as the first one is gone.
    press(QStringLiteral("hubEntry_shortcuts"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view_.findItem(QStringLiteral("keyboardShortcutsView")) != nullptr; },
                                kAwaitCeilingMs));
    // Closing is confirmed by the view no longer being found in the window. Without that wait the
    // next press could land on the overlay instead of the hub.
    clickItem(QStringLiteral("keyboardShortcutsClose"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view_.findItem(QStringLiteral("keyboardShortcutsView")) == nullptr; },
                                kAwaitCeilingMs));

    press(QStringLiteral("hubEntry_switchAccount"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view_.findItem(QStringLiteral("accountSwitcherTitle")) != nullptr; },
                                kAwaitCeilingMs));
    // Closed before the session ends, as the user leaves it.
    clickItem(QStringLiteral("accountSwitcherClose"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view_.findItem(QStringLiteral("accountSwitcherTitle")) == nullptr; },
                                kAwaitCeilingMs));
}

TEST_F(SettingsHubScreenTest, TheAboutEntryAnnouncesOnlyABuildAboveTheRunningOne)
{
    open(QStringLiteral("hub-tu"));
    // Build 129 is the running one. The release is named 1.0.2 against the running 1.0.1 and still
    // changes nothing, so the build number decides, not the version text.
    publishRelease(129);
    EXPECT_TRUE(entryText(QStringLiteral("about"), "hubEntrySubtitle").startsWith(u"Phiên bản 1.0.1 (Build #129) • "));
    EXPECT_TRUE(pills(QStringLiteral("about")).isEmpty());
    // 130 is above 129: the subtitle now names both builds and the pill appears. The hub picks
    // this up from the provider without being opened again.
    publishRelease(130);
    EXPECT_EQ(entryText(QStringLiteral("about"), "hubEntrySubtitle"),
              QStringLiteral("Đã có bản mới v1.0.2 (Build #130) • Đang dùng v1.0.1 (#129)"));
    EXPECT_EQ(pills(QStringLiteral("about")), QStringList{QStringLiteral("BẢN MỚI")});
}

TEST_F(SettingsHubScreenTest, TheSwitchShowsTheDeveloperEntriesWithTheLogCounts)
{
    open(QStringLiteral("hub-hoa"));
    // The developer entries exist while the mode is off and are merely invisible, which is why
    // entry() can be dereferenced here.
    EXPECT_FALSE(entry(QStringLiteral("logs"))->isVisible());
    EXPECT_FALSE(entry(QStringLiteral("sync"))->isVisible());
    EXPECT_EQ(entryText(QStringLiteral("developerMode"), "hubEntrySubtitle"),
              QStringLiteral("Bật để xem nhật ký lỗi và công cụ gỡ lỗi chuyên sâu"));

    press(QStringLiteral("hubDeveloperSwitch"));
    // The provider changes with the click itself, while the visibility of the rows is read only
    // after settle().
    EXPECT_TRUE(providers_.read(core::developerModeProvider).value());
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("⚡ Đã bật Chế độ Nhà phát triển"));
    settle();
    EXPECT_TRUE(entry(QStringLiteral("logs"))->isVisible());
    EXPECT_TRUE(entry(QStringLiteral("sync"))->isVisible());
    EXPECT_EQ(entryText(QStringLiteral("developerMode"), "hubEntrySubtitle"),
              QStringLiteral("Đang kích hoạt • Cho phép xem log, chẩn đoán server"));
    // The expected text is built from the service's state at this moment, because the session is
    // live and its state is not fixed.
    EXPECT_EQ(entryText(QStringLiteral("sync"), "hubEntrySubtitle"),
              QStringLiteral("Server: ") + *service().homeserverUrl() + QStringLiteral(" • State: ")
                  + core::toText(service().currentState()));

    // The counts are taken when the hub is drawn; the session keeps logging, so
    // the log is seeded and read without the event loop in between.
    core::AppLogService::clear();
    for (int i = 0; i < 3; ++i)
        core::AppLogService::warn(QStringLiteral("slow sync"), QStringLiteral("SYNC"));
    // refresh() recounts the log and updates the pills before it returns, so they can be read
    // without running the event loop.
    controller_->refresh();
    EXPECT_EQ(pills(QStringLiteral("logs")), QStringList{QStringLiteral("⚠️ 3")}) << "only warnings: the amber pill";
    // The same message twice counts as two: the pill shows entries, not distinct texts. The three
    // earlier warnings stay, giving 2 and 3, with errors in front.
    core::AppLogService::error(QStringLiteral("decrypt failed"));
    core::AppLogService::error(QStringLiteral("decrypt failed"));
    controller_->refresh();
    EXPECT_EQ(pills(QStringLiteral("logs")), (QStringList{QStringLiteral("🔴 2"), QStringLiteral("⚠️ 3")}));
    core::AppLogService::clear();
    controller_->refresh();
    // A count of zero shows no pill at all, rather than a pill with 0.
    EXPECT_TRUE(pills(QStringLiteral("logs")).isEmpty());

    press(QStringLiteral("hubEntry_logs"));
    auto* sheet = child(QStringLiteral("hubLogsSheet"));
    // A popup reports opened only once its enter transition has ended, and stays visible until its
    // exit transition has. Waiting on each in turn keeps the sheet from covering the next press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, kAwaitCeilingMs));
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }, kAwaitCeilingMs));

    press(QStringLiteral("hubSyncRetry"));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("🔄 Đang kích hoạt lại tiến trình đồng bộ..."));

    press(QStringLiteral("hubDeveloperSwitch"));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("Đã tắt Chế độ Nhà phát triển"));
    settle();
    EXPECT_FALSE(entry(QStringLiteral("logs"))->isVisible());
    // Compared as an optional, so a key that was never written would fail: switching off has to
    // store false, not just leave the setting absent.
    const auto stored = platform::PreferencesStore::instance().getBool(QStringLiteral("developer_mode_enabled"));
    EXPECT_EQ(stored, std::optional(false));
}

TEST_F(SettingsHubScreenTest, TheLogsSheetShowsItsMessagesAboveItself)
{
    open(QStringLiteral("hub-minh"));
    press(QStringLiteral("hubDeveloperSwitch"));
    // The message from the developer switch is taken here and its text ignored, as the loop below
    // looks for the sheet's own messages.
    takeSnackBarMessage();
    settle();
    press(QStringLiteral("hubEntry_logs"));
    auto* sheet = child(QStringLiteral("hubLogsSheet"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, kAwaitCeilingMs));

    // Without a share sheet on this machine, sharing says so.
    for (const auto& [button, message] :
         {std::pair{"logsCopy", "✅ Đã sao chép toàn bộ nhật ký (Logs) vào bộ nhớ tạm!"},
          std::pair{"logsReconnect", "🔄 Đang thử kết nối lại Matrix server..."},
          std::pair{"logsShare", "Máy tính này không có bảng chia sẻ của hệ thống. Hãy dùng \"Sao chép toàn bộ\"."}}) {
        // The buttons belong to the sheet and so to the overlay, hence clickItem() and not
        // press(), which scrolls the hub.
        clickItem(QString::fromLatin1(button));
        QQuickItem* bar = shownSnackBar(QString::fromUtf8(message));
        ASSERT_NE(bar, nullptr) << button;
        // Renders a frame with the bar in it before the stacking is examined and the picture
        // saved. The bar must lie above the open sheet, or the user would not see the answer to
        // the click.
        view_.window().grabWindow();
        EXPECT_TRUE(drawnOnTop(view_.window(), bar)) << button;
        saveViewShot(view_.window(), QStringLiteral("hub_logs_sheet_") + QString::fromLatin1(button));
        // Each bar is hidden before the next button is clicked, so that one message does not stand
        // in the way of the next.
        QMetaObject::invokeMethod(widgets::SnackBarMessenger::nearest(bar), "hideCurrent");
    }
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }, kAwaitCeilingMs));
}

TEST_F(SettingsHubScreenTest, LogoutAsksFirstThenEndsTheSessionAtTheLoginPage)
{
    open(QStringLiteral("hub-an"));
    const QString userId = *service().userId();
    // The dialog is part of the page even while closed, so it can be fetched once and followed
    // through opening, cancelling and opening again.
    auto* confirm = child(QStringLiteral("hubLogoutConfirm"));
    press(QStringLiteral("hubEntry_logout"));
    settle();
    ASSERT_TRUE(confirm->property("opened").toBool());
    EXPECT_EQ(text(QStringLiteral("hubLogoutConfirmText")),
              QStringLiteral("Bạn có chắc chắn muốn đăng xuất khỏi tài khoản ") + userId
                  + QStringLiteral("?\n\nKhoá mã hóa và dữ liệu của bạn sẽ được lưu giữ an toàn."));
    // Cancelling must leave the session untouched, which is checked before the dialog is opened a
    // second time.
    click(QStringLiteral("hubLogoutCancel"));
    settle();
    EXPECT_FALSE(confirm->property("visible").toBool());
    EXPECT_TRUE(service().isLoggedIn());

    press(QStringLiteral("hubEntry_logout"));
    settle();
    click(QStringLiteral("hubLogoutConfirmButton"));
    // Read right after the click, with no wait in between: the progress view has to be up before
    // the logout finishes and the hub is replaced by the login page.
    EXPECT_TRUE(child(QStringLiteral("hubLogoutProgress"))->property("visible").toBool());
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
    EXPECT_FALSE(service().isLoggedIn());
    EXPECT_EQ(service().currentState(), core::MatrixServiceState::loggedOut);
}

TEST_F(SettingsHubScreenTest, ALogoutThatFailsStillEndsAtTheLoginPage)
{
    open(QStringLiteral("hub-khoa"));
    // The drafts cannot be purged from the credential store, so the logout raises at its end.
    storage_.failRemoves = true;
    // Has to exist before the logout starts, because the error is reported only to the debug
    // console and the test finds it there.
    core::DebugConsoleCapture console;
    press(QStringLiteral("hubEntry_logout"));
    settle();
    click(QStringLiteral("hubLogoutConfirmButton"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
    // Only the prefix is matched, since the rest of the line is the text of the error raised.
    // Reaching the login page alone would not show that the logout had really failed.
    const bool reported = std::ranges::any_of(
        console.lines(), [](const QString& line) { return line.startsWith(QStringLiteral("Logout error: ")); });
    EXPECT_TRUE(reported) << console.lines().join(u'\n').toStdString();
    // Removal works again from here on, so the fixture's teardown does not run against a failing
    // store.
    storage_.failRemoves = false;
}

} // namespace
} // namespace tessaly::testing
