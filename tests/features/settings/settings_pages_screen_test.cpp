/*
 * Drives the media upload, translation, about and logs pages inside a signed-in app window and
 * compares what they show with what they store. A test seeds preferences, log entries or the
 * manifest answer, opens a page by its route, then clicks and reads items found by object name.
 * Outcomes are read back from the items, a controller, the snack bar host or a preferences store
 * opened afresh on the same path. The update check asks a local HTTP server whose answer hangs on
 * two fixture fields, so a test sets those before it taps the check button.
 */
#include "core/matrix/organisation_settings.h"
#include "core/media/media_upload_mode_store.h"
#include "core/utils/post_link.h"
#include "core/providers/developer_mode_provider.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/services/app_log_service.h"
#include "features/settings/logic/about_app_controller.h"
#include "features/settings/models/translation_config.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/features/settings/account_screen_fixture.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/support/await_ceiling.h"

#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/share_plugin.h"

#include <QClipboard>
#include <QQmlComponent>
#include <QGuiApplication>
#include <QSignalSpy>
#include <atomic>

namespace tessaly::testing {
namespace {

using features::settings::AboutAppController;
using features::settings::TranslationConfig;

// A share sheet that notes the texts it was given.
class RecordingShare final : public plugins::SharePlugin {
public:
    // The texts in the order they were shared. The second argument of share is dropped, so a test
    // sees the text alone.
    QStringList texts;
    void share(const QString& text, const QStringList&) override { texts << text; }
};

// A signed-in app whose update check reads the manifest of a local server.
class SettingsPagesScreenTest : public AccountScreenTest {
protected:
    // The address goes into the environment before the base set-up runs, so it is in place for
    // whatever that set-up starts. The server is a member and already exists by then.
    void SetUp() override
    {
        qputenv("TESSALY_UPDATE_BASE_URL", manifests_.url().toString().toUtf8());
        AccountScreenTest::SetUp();
        signIn(QStringLiteral("pages"), QStringLiteral("pages-password-1"));
    }

    // The base tear-down runs first, while the variable still holds, and then the variable is
    // removed so that later tests in the same process do not see the address of a server that has
    // gone.
    void TearDown() override
    {
        AccountScreenTest::TearDown();
        qunsetenv("TESSALY_UPDATE_BASE_URL");
    }

    // An ASSERT leaves only this helper, not the test that called it. The grabbed frame at the end
    // forces a render, so that items have their size and place before a test reads or clicks them.
    void open(const QString& location, const QString& pageName)
    {
        navigate(location, true);
        ASSERT_NE(page(), nullptr);
        ASSERT_EQ(page()->objectName(), pageName);
        view_.window().grabWindow();
    }

    QString userId() const { return service().userId().value_or(QString()); }

    // Searches from the window rather than the page, so popups and repeated rows are found too. A
    // missing name is reported as a failure but does not stop the test; the null goes back to the
    // caller, so names passed to the helpers below must exist.
    QQuickItem* item(const QString& name) const
    {
        QQuickItem* found = view_.findItem(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString itemText(const QString& name) const { return item(name)->property("text").toString(); }
    // Raises the item's clicked signal directly, without a pointer. It needs no position in the
    // window and does not look at whether the item is visible or enabled; use tap when that
    // matters.
    void press(const QString& name) { QMetaObject::invokeMethod(item(name), "clicked"); }
    // A real click in the middle of the item, looked up in the whole item
    // tree: repeated rows and popups are no object children of the page.
    void tap(const QString& name)
    {
        // Settling and drawing a frame come before the lookup, because the click point is worked
        // out from the item's present size and scene position. A stale layout would send the click
        // elsewhere.
        settle();
        view_.window().grabWindow();
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible() && target->isEnabled()) << name.toStdString();
        // The middle in the item's own coordinates is mapped to the scene: an item of 100 by 40
        // whose corner lies at (20, 300) is clicked at (70, 320).
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // The snack bar shown next, and the host cleared for the one after it.
    QString nextSnackBar()
    {
        // Waits for a bar to be showing before taking its message, since the action that raises it
        // may finish later than the click. Taking it leaves the host free, so that a second call
        // cannot read the same bar again.
        auto* host = qobject_cast<widgets::SnackBarMessenger*>(snackBars());
        EXPECT_NE(host, nullptr);
        if (host)
            waitUntil(host, &widgets::SnackBarMessenger::currentChanged, [&] { return host->showing(); });
        return takeSnackBarMessage();
    }

    // What the manifest server answers. Both are atomic so that a test can change them between two
    // checks whichever thread runs the handler, and both are declared before the server, so they
    // are built before it and outlive it.
    std::atomic<int> releaseBuild_{129};
    std::atomic<bool> manifestFails_{false};
    StubHttpServer manifests_{[this](const StubRequest&) -> std::optional<StubResponse> {
        if (manifestFails_)
            return StubResponse{503, "down"};
        // Only the build number varies; the version stays 1.0.2. With 129 the page still reports
        // itself as newest although it runs 1.0.1, so these tests pin the build, not the version,
        // as what decides. The spaces and the JSON newline around the notes are there to be
        // trimmed.
        const QByteArray build = QByteArray::number(releaseBuild_.load());
        return StubResponse{200, R"({"windows":{"version":"1.0.2","build_code":)" + build
                                     + R"(,"release_notes":"  Sửa lỗi đồng bộ\n"}})"};
    }};
};

// The choice is kept per user: the storage key is made from the user id, and a page opened a
// second time has to start from it.
TEST_F(SettingsPagesScreenTest, TheUploadModeIsTheUsersOwnAndStoredUnderTheirKey)
{
    open(QStringLiteral("/settings/media-upload"), QStringLiteral("mediaUploadSettingsScreen"));
    EXPECT_EQ(itemText(QStringLiteral("appBarTitle")), QStringLiteral("Tùy chọn tải lên media"));
    EXPECT_TRUE(item(QStringLiteral("uploadMode_autoOptimizeRadio"))->property("checked").toBool());
    EXPECT_EQ(item(QStringLiteral("uploadMode_original"))->property("title").toString(),
              QStringLiteral("Giữ nguyên tệp gốc"));
    EXPECT_TRUE(itemText(QStringLiteral("mediaUploadNote"))
                    .startsWith(QStringLiteral("Bạn vẫn có thể đổi lựa chọn cho riêng từng lần gửi")));

    // The row is tapped, not its radio, and both radios are read afterwards: one must go on and
    // the other off.
    tap(QStringLiteral("uploadMode_original"));
    EXPECT_TRUE(item(QStringLiteral("uploadMode_originalRadio"))->property("checked").toBool());
    EXPECT_FALSE(item(QStringLiteral("uploadMode_autoOptimizeRadio"))->property("checked").toBool());
    // A second store opened on the same path reads what was really written, not what the app's own
    // store holds in memory.
    const QString key = core::MediaUploadModeStore::storageKeyForUser(userId());
    EXPECT_EQ(platform::PreferencesStore(prefs_.path()).getString(key), QStringLiteral("original"));

    // Opened again, the page starts from what was stored.
    router_->pop();
    open(QStringLiteral("/settings/media-upload"), QStringLiteral("mediaUploadSettingsScreen"));
    EXPECT_TRUE(item(QStringLiteral("uploadMode_originalRadio"))->property("checked").toBool());
}

// Starts from a stored record with an unknown language code and follows it through a switch, a
// language choice and a service choice, reading the stored record back along the way.
TEST_F(SettingsPagesScreenTest, TranslationSwitchesLanguagesAndServiceWriteTheDeviceRecord)
{
    // The record is written before the page opens, because the page takes its first state from it.
    // Fields not set here keep their defaults, which is where the secondary language and the
    // service checked below come from.
    TranslationConfig stored;
    stored.autoTranslate = false;
    stored.primaryLanguage = QStringLiteral("xx");
    prefs_.store().setString(QStringLiteral("veska_translation_config_v2"), stored.toStoredText());
    open(QStringLiteral("/settings/translation"), QStringLiteral("translationSettingsScreen"));
    // Each call opens the store again, so it returns the record as it stands at that moment and
    // not a copy from before the last click.
    const auto record = [&] {
        return TranslationConfig::fromStoredText(platform::PreferencesStore(prefs_.path())
                                                     .getString(QStringLiteral("veska_translation_config_v2"))
                                                     .value_or(QString()));
    };

    EXPECT_EQ(itemText(QStringLiteral("appBarTitle")), QStringLiteral("Cài đặt Dịch thuật"));
    EXPECT_TRUE(item(QStringLiteral("autoTranslate"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("translateIncoming"))->isVisible()) << "only one switch while off";
    // The code "xx" has no entry of its own, so the chip falls back to Vietnamese. The fallback is
    // for display: the record must still say "xx" after another setting is saved.
    EXPECT_EQ(itemText(QStringLiteral("primaryLanguageRowChip")), QStringLiteral("🇻🇳 Tiếng Việt"));
    EXPECT_EQ(itemText(QStringLiteral("secondaryLanguageRowChip")), QStringLiteral("🇺🇸 Tiếng Anh"));
    EXPECT_TRUE(item(QStringLiteral("translationProvider_googleRadio"))->property("checked").toBool());

    tap(QStringLiteral("autoTranslateSwitch"));
    settle();
    EXPECT_TRUE(item(QStringLiteral("translateIncoming"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("translateOutgoing"))->isVisible());
    EXPECT_TRUE(record().autoTranslate);
    EXPECT_EQ(record().primaryLanguage, QStringLiteral("xx")) << "an unknown code stays until one is picked";

    tap(QStringLiteral("primaryLanguageRow"));
    settle();
    // A frame lays out the opened sheet's rows.
    view_.window().grabWindow();
    EXPECT_EQ(itemText(QStringLiteral("languageSheetTitle")), QStringLiteral("Chọn ngôn ngữ nhận tin"));
    // Vietnamese is what the chip shows, yet its row is not marked as current, because the mark
    // follows the stored code "xx" and not the fallback.
    EXPECT_FALSE(item(QStringLiteral("translationLanguage_vi"))->property("current").toBool());
    press(QStringLiteral("translationLanguage_ja"));
    settle();
    EXPECT_EQ(itemText(QStringLiteral("primaryLanguageRowChip")), QStringLiteral("🇯🇵 Tiếng Nhật"));
    EXPECT_EQ(record().primaryLanguage, QStringLiteral("ja"));

    tap(QStringLiteral("translationProvider_deepl"));
    EXPECT_TRUE(item(QStringLiteral("translationProvider_deeplRadio"))->property("checked").toBool());
    EXPECT_FALSE(item(QStringLiteral("translationProvider_googleRadio"))->property("checked").toBool());
    // Built from the seeded record with just the three changed fields, so the comparison also
    // proves that the clicks left the other fields as they were.
    TranslationConfig expected = stored;
    expected.autoTranslate = true;
    expected.primaryLanguage = QStringLiteral("ja");
    expected.provider = QStringLiteral("deepl");
    EXPECT_EQ(record(), expected);
}

// The manifest offers build 129, the same as the running one, so the check has to end in "newest"
// with no release notes shown.
TEST_F(SettingsPagesScreenTest, TheAboutPageReportsTheRunningBuildAsTheNewestAgainstBuild129)
{
    open(QStringLiteral("/settings/about"), QStringLiteral("aboutAppScreen"));
    EXPECT_EQ(itemText(QStringLiteral("appBarTitle")), QStringLiteral("Thông tin ứng dụng"));
    EXPECT_EQ(itemText(QStringLiteral("aboutVersionChipText")), QStringLiteral("Phiên bản 1.0.1 (Build #129)"));
    // Details such as the build time are read from the controller, which is found as an object
    // child of the page.
    auto* controller = page()->findChild<AboutAppController*>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->packageVersion(), QStringLiteral("1.0.1+129"));
    EXPECT_EQ(controller->buildTime(), QStringLiteral("15/11/2026 00:39:11 GMT+7"));
    EXPECT_EQ(controller->buildCode(), QStringLiteral("20261115.0039.4e19223"));
    EXPECT_EQ(controller->environment(), QStringLiteral("Production"));
    EXPECT_EQ(itemText(QStringLiteral("aboutFooter")), core::OrganisationSettings::legalNotice());

    tap(QStringLiteral("aboutCheckButton"));
    EXPECT_EQ(nextSnackBar(), QStringLiteral("✅ Bạn đang sử dụng phiên bản mới nhất (v1.0.1 • Build #129)."));
    EXPECT_EQ(itemText(QStringLiteral("aboutUpdateTitle")), QStringLiteral("Cập nhật phần mềm"));
    EXPECT_TRUE(itemText(QStringLiteral("aboutUpdateSubtitle"))
                    .startsWith(QStringLiteral("Đang dùng bản mới nhất • Kiểm tra lúc ")));
    EXPECT_FALSE(item(QStringLiteral("aboutReleaseNotes"))->isVisible());

    // The opener is replaced by one that notes the address and returns true, so no browser or mail
    // program starts. It has to be set before the links are pressed.
    QList<QUrl> opened;
    AboutAppController::setUrlOpenerForTesting([&](const QUrl& url) {
        opened << url;
        return true;
    });
    for (const char* link : {"aboutWebsite", "aboutContactMail", "aboutTerms", "aboutPrivacy"})
        press(QString::fromLatin1(link));
    // Comparing whole lists checks the number and order of the openings as well as the addresses:
    // website, mail, terms, privacy. The expected values come from the same settings functions
    // that the app offers, so another organisation's values need no change here.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(core::OrganisationSettings::website()),
                                   QUrl(QStringLiteral("mailto:") + core::OrganisationSettings::contactEmail()),
                                   QUrl(core::publicWebBaseUrl() + QStringLiteral("/terms/")),
                                   QUrl(core::publicWebBaseUrl() + QStringLiteral("/privacy/"))}));
    press(QStringLiteral("aboutLicences"));
    EXPECT_EQ(itemText(QStringLiteral("aboutLicencesVersion")), QStringLiteral("v1.0.1 (Build #129)"));
    EXPECT_EQ(itemText(QStringLiteral("aboutLicencesNotice")), core::OrganisationSettings::legalNotice());
}

// Three checks on one page, failing, succeeding and failing again, show that a failure after a
// success keeps the time of that success and does not claim to be up to date.
TEST_F(SettingsPagesScreenTest, AFailedCheckShowsTheLastSuccessfulOneAndTheFailureNeverUpToDate)
{
    open(QStringLiteral("/settings/about"), QStringLiteral("aboutAppScreen"));
    const QString upToDate = QStringLiteral("Đang dùng bản mới nhất • Kiểm tra lúc ");
    const QString failedSince = QStringLiteral("Chưa kiểm tra được bản mới • Lần kiểm tra thành công gần nhất lúc ");
    const QString failure = QStringLiteral("Không thể đọc thông tin phiên bản từ máy chủ.");

    // Never reached: no time to show.
    manifestFails_ = true;
    // The failure is shown on the page itself, so the test waits for the error item and not for a
    // snack bar.
    tap(QStringLiteral("aboutCheckButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("aboutUpdateError"))->isVisible(); },
                                kAwaitCeilingMs));
    EXPECT_EQ(itemText(QStringLiteral("aboutUpdateSubtitle")), QStringLiteral("Chưa kiểm tra được bản mới trên máy chủ"));
    EXPECT_EQ(itemText(QStringLiteral("aboutUpdateError")), failure);

    manifestFails_ = false;
    tap(QStringLiteral("aboutCheckButton"));
    EXPECT_EQ(nextSnackBar(), QStringLiteral("✅ Bạn đang sử dụng phiên bản mới nhất (v1.0.1 • Build #129)."));
    // The whole subtitle is kept, because the time in it cannot be known beforehand and the next
    // failure has to repeat it.
    const QString succeeded = itemText(QStringLiteral("aboutUpdateSubtitle"));
    ASSERT_TRUE(succeeded.startsWith(upToDate)) << succeeded.toStdString();
    EXPECT_FALSE(item(QStringLiteral("aboutUpdateError"))->isVisible());

    manifestFails_ = true;
    tap(QStringLiteral("aboutCheckButton"));
    // The error was hidden after the success, so its return marks the end of this third check and
    // cannot be left over from the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("aboutUpdateError"))->isVisible(); },
                                kAwaitCeilingMs));
    EXPECT_EQ(itemText(QStringLiteral("aboutUpdateError")), failure);
    // Cutting off the length of the "up to date" prefix leaves just the time, which must follow
    // the other prefix unchanged.
    EXPECT_EQ(itemText(QStringLiteral("aboutUpdateSubtitle")), failedSince + succeeded.mid(upToDate.size()));
    EXPECT_EQ(itemText(QStringLiteral("aboutUpdateTitle")), QStringLiteral("Cập nhật phần mềm"));
}

// Build 130 is one above the running 129, which is enough to be offered. The check button then
// gives way to the download button.
TEST_F(SettingsPagesScreenTest, TheAboutPageOffersBuild130WithItsNotes)
{
    releaseBuild_ = 130;
    open(QStringLiteral("/settings/about"), QStringLiteral("aboutAppScreen"));
    tap(QStringLiteral("aboutCheckButton"));
    EXPECT_EQ(nextSnackBar(), QStringLiteral("🚀 Đã tìm thấy phiên bản mới v1.0.2 (Build #130)!"));
    settle();
    EXPECT_EQ(itemText(QStringLiteral("aboutUpdateTitle")), QStringLiteral("Đã có bản mới v1.0.2 (Build #130)"));
    EXPECT_EQ(itemText(QStringLiteral("aboutUpdateSubtitle")), QStringLiteral("Sẵn sàng nâng cấp ngay"));
    EXPECT_TRUE(item(QStringLiteral("aboutReleaseNotes"))->isVisible());
    EXPECT_EQ(itemText(QStringLiteral("aboutReleaseNotesTitle")), QStringLiteral("Có gì mới:"));
    // The manifest holds two leading spaces and a trailing newline around this text; the page
    // shows it without them.
    EXPECT_EQ(itemText(QStringLiteral("aboutReleaseNotesText")), QStringLiteral("Sửa lỗi đồng bộ"));
    EXPECT_FALSE(item(QStringLiteral("aboutCheckButton"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("aboutDownloadButton"))->isVisible());
}

// Counts the taps through the messages: the first two say nothing, taps three to six count down
// from four to one, and the seventh turns the mode on.
TEST_F(SettingsPagesScreenTest, TheSeventhTapOnTheVersionTurnsDeveloperModeOn)
{
    open(QStringLiteral("/settings/about"), QStringLiteral("aboutAppScreen"));
    auto* controller = page()->findChild<AboutAppController*>();
    ASSERT_NE(controller, nullptr);
    // The spy listens to the controller before the first tap, so the messages are caught even when
    // snack bars follow each other quickly.
    QSignalSpy messages(controller, &AboutAppController::message);
    auto& developerMode = providers_.read(core::developerModeProvider);
    ASSERT_FALSE(developerMode.value());

    for (int taps = 1; taps <= 6; ++taps)
        tap(QStringLiteral("aboutVersionChip"));
    EXPECT_FALSE(developerMode.value()) << "six taps";
    QStringList shown;
    // A spy entry is the argument list of one emission; its first value is the text. Tap three
    // gives 7 - 3 = 4 taps left and tap six gives 1, hence four messages for six taps.
    for (const QList<QVariant>& message : messages)
        shown << message.value(0).toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Nhấn thêm 4 lần nữa để bật Chế độ Nhà phát triển."),
                                  QStringLiteral("Nhấn thêm 3 lần nữa để bật Chế độ Nhà phát triển."),
                                  QStringLiteral("Nhấn thêm 2 lần nữa để bật Chế độ Nhà phát triển."),
                                  QStringLiteral("Nhấn thêm 1 lần nữa để bật Chế độ Nhà phát triển.")}));

    tap(QStringLiteral("aboutVersionChip"));
    EXPECT_TRUE(developerMode.value());
    EXPECT_EQ(messages.last().value(0).toString(),
              QStringLiteral("🎉 Bạn đã kích hoạt Chế độ Nhà phát triển (Developer Mode)!"));
    EXPECT_EQ(platform::PreferencesStore(prefs_.path()).getBool(QStringLiteral("developer_mode_enabled")), true);
    settle();
    EXPECT_TRUE(item(QStringLiteral("aboutDeveloperIcon"))->isVisible());

    // An eighth tap only says that the mode is on. The count stays at 0, so further taps do not
    // start a new countdown.
    tap(QStringLiteral("aboutVersionChip"));
    EXPECT_EQ(messages.last().value(0).toString(), QStringLiteral("⚡ Chế độ Nhà phát triển đang BẬT."));
    EXPECT_EQ(controller->tapCount(), 0);
}

TEST_F(SettingsPagesScreenTest, TheLogsPageFiltersSearchesCopiesAndClearsTheLog)
{
    // The log is shared by the whole process, so entries of earlier tests are cleared first. The
    // three entries written next differ in level and tag, which lets each filter below pick out
    // its own.
    core::AppLogService::clear();
    core::AppLogService::error(QStringLiteral("Sync failed"), QStringLiteral("timeout"));
    core::AppLogService::log(core::LogLevel::info, QStringLiteral("Signed in"), QStringLiteral("AUTH"),
                             QStringLiteral("Token refreshed"));
    core::AppLogService::log(core::LogLevel::debug, QStringLiteral("first frame"), QStringLiteral("PERF"));
    open(QStringLiteral("/settings/logs"), QStringLiteral("debugLogsScreen"));

    EXPECT_EQ(itemText(QStringLiteral("logsTitle")), QStringLiteral("Nhật ký hệ thống & Gỡ lỗi"));
    const QString host = server_.url().host();
    EXPECT_TRUE(itemText(QStringLiteral("logsBannerText")).startsWith(QStringLiteral("Máy chủ: ") + host + " · "));
    EXPECT_TRUE(itemText(QStringLiteral("logsAccountLine")).startsWith(QStringLiteral("pages · ")));
    auto* list = item(QStringLiteral("logsList"));
    // Three entries come from this test and at least one more is expected from the running app, so
    // the total is kept as a lower bound and not as an exact number.
    const int all = list->property("count").toInt();
    EXPECT_GE(all, 4);

    tap(QStringLiteral("logsChip_ERROR"));
    EXPECT_EQ(list->property("count").toInt(), 1);
    // Typed with spaces and in lower case, the search still has to find "Token refreshed". Under
    // the error chip it finds nothing, as that entry is not an error; under the chip for all
    // levels it finds exactly one.
    QQmlProperty::write(item(QStringLiteral("logsSearch")), QStringLiteral("text"), QStringLiteral("  token "));
    EXPECT_TRUE(item(QStringLiteral("logsEmpty"))->isVisible()) << "the search works within the chip";
    tap(QStringLiteral("logsChip_ALL"));
    EXPECT_EQ(list->property("count").toInt(), 1);
    EXPECT_TRUE(item(QStringLiteral("logsSearchClear"))->isVisible());
    tap(QStringLiteral("logsSearchClear"));
    // The app may log more while the test runs, so the list can have grown since it was first
    // counted.
    EXPECT_GE(list->property("count").toInt(), all);

    // The retry must not cost the session: the user is still logged in and the banner still names
    // the same host.
    tap(QStringLiteral("logsBannerRetry"));
    EXPECT_EQ(nextSnackBar(), QStringLiteral("🔄 Đang thử kết nối lại Matrix server..."));
    EXPECT_TRUE(service().isLoggedIn());
    EXPECT_TRUE(itemText(QStringLiteral("logsBannerText")).startsWith(QStringLiteral("Máy chủ: ") + host + " · "));

    tap(QStringLiteral("logsCopy"));
    EXPECT_EQ(nextSnackBar(), QStringLiteral("✅ Đã sao chép toàn bộ nhật ký (Logs) vào bộ nhớ tạm!"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("=== VESKA CHAT DIAGNOSTIC LOGS ===")));

    // The seventh chip exists because of the PERF entry. Clearing while that chip is chosen takes
    // its entries and then the chip itself, and the page must end on the empty text.
    EXPECT_EQ(item(QStringLiteral("logsChips"))->property("count").toInt(), 7);
    tap(QStringLiteral("logsChip_PERF"));
    tap(QStringLiteral("logsClear"));
    settle();
    EXPECT_EQ(item(QStringLiteral("logsChips"))->property("count").toInt(), 6) << "no performance chip";
    EXPECT_TRUE(item(QStringLiteral("logsEmpty"))->isVisible());
    EXPECT_EQ(itemText(QStringLiteral("logsEmptyText")), QStringLiteral("Chưa có log nào phù hợp"));
}

TEST_F(SettingsPagesScreenTest, TheLogsAccountLineNamesTheAccountByItsDisplayName)
{
    // The store is a shared instance. It is loaded for this viewer before the name is put in, and
    // both happen before the page opens and builds its line.
    auto& identities = core::ViewerPeerIdentityStore::instance();
    awaitTask(identities.loadForViewer(userId()));
    identities.remember(std::nullopt, QStringLiteral("Phạm Minh Lan"), userId());
    open(QStringLiteral("/settings/logs"), QStringLiteral("debugLogsScreen"));
    const QString line = itemText(QStringLiteral("logsAccountLine"));
    EXPECT_TRUE(line.startsWith(QStringLiteral("Phạm Minh Lan · "))) << line.toStdString();
    // The display name replaces the id in the visible line, while the full user id stays available
    // as the hover text.
    EXPECT_EQ(child(QStringLiteral("debugLogsController"))->property("accountHover").toString(), userId());
}

TEST_F(SettingsPagesScreenTest, TheLogsAreSharedAsTheDiagnosticTextAndOpenAsANinetyPercentSheet)
{
    // The registry takes ownership of the share plugin, so a plain pointer is kept to read the
    // texts later. It stays valid as long as the registry, which lives to the end of the test.
    plugins::PluginRegistry registry;
    auto share = std::make_unique<RecordingShare>();
    RecordingShare* sheet = share.get();
    registry.registerPlugin(std::move(share));
    plugins::PluginRegistry::install(&registry);
    open(QStringLiteral("/settings/logs"), QStringLiteral("debugLogsScreen"));
    tap(QStringLiteral("logsShare"));
    // The installed registry is a local object, so it is withdrawn right after the tap, before an
    // ASSERT can leave the test with a pointer to it still installed.
    plugins::PluginRegistry::install(nullptr);
    ASSERT_EQ(sheet->texts.size(), 1);
    EXPECT_TRUE(sheet->texts.first().startsWith(QStringLiteral("=== VESKA CHAT DIAGNOSTIC LOGS ===\nGenerated at: ")));

    QQmlComponent component(&view_.engine(), QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/Settings/screens/DebugLogsSheet.qml")));
    // Over the page here; in a screen that declares it, over the window's overlay.
    std::unique_ptr<QObject> modal(component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(page())}}, qmlContext(page())));
    ASSERT_NE(modal, nullptr) << component.errorString().toStdString();
    // The page becomes the object parent, but the unique_ptr still deletes the sheet when the test
    // body ends, while the page is alive. Qt then takes it off the page's children, so it is not
    // deleted twice.
    modal->setParent(page());
    QMetaObject::invokeMethod(modal.get(), "open");
    settle();
    auto* shown = view_.findItem(QStringLiteral("debugLogsSheetPage"));
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->property("item").value<QQuickItem*>(), nullptr) << "the page is made on opening";
    // The height follows the page: a page of 800 gives a sheet of 720.
    EXPECT_DOUBLE_EQ(modal->property("height").toDouble(), page()->height() * 0.9);
    QMetaObject::invokeMethod(modal.get(), "close");
    settle();
}

} // namespace
} // namespace tessaly::testing
