/*
 * Runs the update overlay in a real window against a local manifest server and checks what it
 * shows, where it sits and what its buttons do. Each open() builds a fresh app run, while the
 * preferences, the test clock and the server belong to the fixture and carry over, so a second
 * open() acts as a restart. check() instead feeds a new manifest to the run already open. Tests
 * change the clock, manifest or browser result first and then call one of the two, since the
 * service reads them through callbacks.
 */
#include "app/app_root.h"
#include "core/providers/app_update_provider.h"
#include "core/services/app_update_service.h"
#include "features/home/overlays/app_update_prompt_controller.h"
#include "platform/http/http_client.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/home/overlays/overlay_scene.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using namespace std::chrono_literals;

// The start of the test clock; later times are written as offsets from it, so snooze ends can be
// computed exactly.
const QDateTime kPromptViewNow(QDate(2026, 3, 2), QTime(9, 0));

using testing::releaseEntry;

// The overlay in a window of its own over an update service that reads its
// manifest from a local web server; a run ends like an app that quits, and
// the next one starts from the same preferences. Any QML warning fails.
class AppUpdatePromptViewTest : public ::testing::Test {
protected:
    // What one app run owns. The order matters: root needs providers, and destruction in reverse
    // takes the view first, then root, then providers. scene is a plain pointer that close()
    // deletes while the view is alive.
    struct Run {
        platform::ProviderContainer providers;
        app::AppRoot root{providers};
        testing::QmlTestWindow view;
        QQuickItem* scene = nullptr;
        explicit Run(QSize size) : view(size) {}
    };

    void TearDown() override { close(); }

    // Starts the app with the manifest entry on the server and waits until the
    // overlay's first check has been answered.
    void open(const QByteArray& windowsEntry, QSize size = {1280, 720})
    {
        // Ends the run before, if there is one, so that two roots and two services do not exist
        // side by side over the same preferences.
        close();
        manifest = windowsEntry;
        // The server outlives the runs and keeps their requests. With 2 recorded so far, the wait
        // below needs a third, so an older check cannot pass for this run's.
        const qsizetype before = server.requests().size();
        run_ = std::make_unique<Run>(size);
        auto service = std::make_unique<core::AppUpdateService>(
            std::make_shared<platform::http::HttpClient>(), server.url().toString(), [this] { return now; },
            [this](QUrl url) -> QCoro::Task<bool> {
                // The address is recorded before the result is returned, so a refused attempt
                // counts in opened as well.
                opened.push_back(url);
                co_return browserOpens;
            },
            core::AppUpdateSchedule{10ms, 900s});
        service_ = service.get();
        // Override and instance are in place before the scene is created, so the overlay finds
        // this service and not the default one.
        run_->providers.override(core::appUpdateProvider,
                                 std::make_unique<core::AppUpdateNotifier>(std::move(service)));
        app::AppRoot::setInstance(&run_->root);
        ASSERT_TRUE(run_->view.showAndWaitExposed());
        run_->scene = testing::createOverlayScene(run_->view, "AppUpdatePromptOverlay");
        ASSERT_NE(run_->scene, nullptr);
        // Both parts are needed: the request reaches the server before its answer has been worked
        // into the state, so isChecking must have dropped too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() > before && !service_->state().isChecking; },
                                    tessaly::testing::kAwaitCeilingMs));
        settle();
    }
    void close()
    {
        // Makes a repeated call harmless: open() closes first even when nothing is running, and
        // TearDown closes whatever the test left.
        if (!run_)
            return;
        // The warnings live in the view and would be gone after the reset, so they are judged
        // here, for each run of a test.
        EXPECT_TRUE(run_->view.warnings().isEmpty()) << run_->view.warnings().join(u'\n').toStdString();
        delete run_->scene;
        app::AppRoot::setInstance(nullptr);
        run_.reset();
        // The service belonged to the run that has just ended, so the pointer must not outlast it.
        service_ = nullptr;
    }
    // A check the service runs by itself, as its periodic one.
    void check(const QByteArray& windowsEntry)
    {
        // Stays in the same run, so the service's state and the controller's, such as expanded
        // notes, meet the new manifest without a restart.
        manifest = windowsEntry;
        testing::awaitTask(service_->checkForUpdate());
        settle();
    }
    void settle()
    {
        // Drawing the frame brings the layout up to date, and the short wait runs the event loop
        // so that queued changes and clicks take effect.
        run_->view.window().grabWindow();
        QTest::qWait(20);
    }

    AppUpdatePromptController& controller()
    {
        auto* found = run_->scene->findChild<AppUpdatePromptController*>(QStringLiteral("appUpdatePromptController"));
        EXPECT_NE(found, nullptr);
        return *found;
    }
    QQuickItem* find(const QString& name) const { return testing::findOverlayItem(run_->view, name); }
    bool shown(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item ? item->property("text").toString() : QString();
    }
    void click(const QString& name)
    {
        QQuickItem* target = find(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        ASSERT_TRUE(target->isVisible() && target->isEnabled()) << name.toStdString();
        // The middle in window coordinates: an unscaled item at (10, 20) of 100 by 40 is clicked
        // at (60, 40).
        clickAt(target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    void clickAt(QPoint point)
    {
        QTest::mouseClick(&run_->view.window(), Qt::LeftButton, {}, point);
        settle();
    }
    // Clicks that reached the item under the overlay; a count of 0 after a click shows that the
    // overlay kept it.
    int clicksBeneath() const { return find(QStringLiteral("beneath"))->property("clicks").toInt(); }

    // From here to the server the members outlive a run: a snooze written in one run is read in
    // the next, and now keeps the time the test has set.
    testing::TemporaryPreferences prefs;
    QDateTime now = kPromptViewNow;
    QByteArray manifest;
    bool browserOpens = true;
    QList<QUrl> opened;
    // Wraps the entry into the manifest's windows field on each request, so a changed entry is
    // served without restarting the server.
    testing::StubHttpServer server{[this](const testing::StubRequest&) -> std::optional<testing::StubResponse> {
        return testing::StubResponse{200, R"({"windows":)" + manifest + "}"};
    }};
    // Declared after the server and the values its callbacks read, so a run is destroyed before
    // them.
    std::unique_ptr<Run> run_;
    core::AppUpdateService* service_ = nullptr;
};

// The installed build is 129: the same build gives nothing, 130 with minimum 1 the card, and
// minimum 130, above 129, the modal in place of the card.
TEST_F(AppUpdatePromptViewTest, TheManifestBuildChoosesNothingTheCardOrTheModal)
{
    const struct {
        QByteArray entry;
        bool card;
        bool modal;
    } cases[] = {
        {releaseEntry(129, 1), false, false},
        {releaseEntry(130, 1), true, false},
        {releaseEntry(130, 130), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        open(c.entry);
        EXPECT_EQ(shown(QStringLiteral("appUpdateCard")), c.card);
        EXPECT_EQ(shown(QStringLiteral("appUpdateModal")), c.modal);
    }
}

TEST_F(AppUpdatePromptViewTest, TheCardShowsTheReleaseAndTheLanguagesTexts)
{
    open(releaseEntry(130, 1, "Sửa lỗi đồng bộ"));
    EXPECT_EQ(text(QStringLiteral("appUpdateCardTitle")), QStringLiteral("Đã có bản mới v1.0.2"));
    EXPECT_EQ(text(QStringLiteral("appUpdateCardBuild")), QStringLiteral("#130"));
    EXPECT_EQ(text(QStringLiteral("appUpdateCardSubtitle")),
              QStringLiteral("Bản cài đặt Windows (.exe Setup) đã sẵn sàng để nâng cấp."));
    EXPECT_EQ(text(QStringLiteral("appUpdateCardLater")), QStringLiteral("Để sau"));
    EXPECT_EQ(text(QStringLiteral("appUpdateCardNotesText")), QStringLiteral("Sửa lỗi đồng bộ"));
    EXPECT_EQ(controller().cardKey(), QStringLiteral("optional_update_130"));

    // The texts switch within one run, without reopening the overlay. French has no texts of its
    // own and gets the English ones.
    const struct {
        const char* language;
        const char* title;
        const char* later;
        const char* download;
    } languages[] = {
        {"en", "New version available v1.0.2", "Later", "Download Windows Setup"},
        {"zh", "发现新版本 v1.0.2", "稍后", "下载 Windows 安装包"},
        {"km", "មានកំណែថ្មី v1.0.2", "ពេលក្រោយ", "ទាញយកកម្មវិធីដំឡើង Windows"},
        {"fr", "New version available v1.0.2", "Later", "Download Windows Setup"},
        {"", "Đã có bản mới v1.0.2", "Để sau", "Tải bản cài đặt Windows"},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        controller().setLanguageCode(QString::fromUtf8(l.language));
        settle();
        EXPECT_EQ(text(QStringLiteral("appUpdateCardTitle")), QString::fromUtf8(l.title));
        EXPECT_EQ(text(QStringLiteral("appUpdateCardLater")), QString::fromUtf8(l.later));
        EXPECT_EQ(controller().downloadLabel(), QString::fromUtf8(l.download));
    }
}

TEST_F(AppUpdatePromptViewTest, TheCardSitsTopRightFrom640PixelsAndAcrossTheTopBelow)
{
    // The card is 400 wide with a margin of 16 from 640 pixels up: x is 224 at 640 and 864 at
    // 1280. One pixel less, at 639, it spans the width with 12 on either side, 615 in all, and
    // sits 8 from the top.
    const struct {
        int width;
        qreal x;
        qreal y;
        qreal cardWidth;
    } cases[] = {
        {640, 640 - 400 - 16, 16, 400},
        {1280, 1280 - 400 - 16, 16, 400},
        {639, 12, 8, 639 - 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        open(releaseEntry(130, 1), QSize(c.width, 700));
        QQuickItem* card = find(QStringLiteral("appUpdateCard"));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->x(), c.x);
        EXPECT_EQ(card->y(), c.y);
        EXPECT_EQ(card->width(), c.cardWidth);
    }
}

TEST_F(AppUpdatePromptViewTest, LaterHidesTheCardForSixHoursAcrossARestartButNotANewerBuild)
{
    open(releaseEntry(130, 1));
    click(QStringLiteral("appUpdateCardLater"));
    EXPECT_FALSE(shown(QStringLiteral("appUpdateCard")));
    EXPECT_EQ(prefs.store().getInt(QStringLiteral("app_update_snoozed_build_code")), 130);
    // The end is stored as an absolute time in milliseconds, now plus 21600 seconds, which lets a
    // later run compare it with its own clock.
    EXPECT_EQ(prefs.store().getInt(QStringLiteral("app_update_snoozed_until_ms")),
              kPromptViewNow.addSecs(6 * 3600).toMSecsSinceEpoch());

    // One of the six hours has passed when the next run starts, so the stored snooze must still
    // hold.
    now = kPromptViewNow.addSecs(3600);
    open(releaseEntry(130, 1));
    EXPECT_FALSE(shown(QStringLiteral("appUpdateCard"))) << "the snooze survives a restart";

    // Exactly at the end, and in the running app: the boundary itself already counts as run out,
    // and a check suffices to bring the card back.
    now = kPromptViewNow.addSecs(6 * 3600);
    check(releaseEntry(130, 1));
    EXPECT_TRUE(shown(QStringLiteral("appUpdateCard"))) << "the snooze has run out";

    // A restart after the end must also clear the stored build, not just ignore it.
    now = kPromptViewNow.addSecs(7 * 3600);
    open(releaseEntry(130, 1));
    EXPECT_TRUE(shown(QStringLiteral("appUpdateCard")));
    EXPECT_FALSE(prefs.store().getInt(QStringLiteral("app_update_snoozed_build_code"))) << "an expired snooze is removed";

    // The close button hides the card as Later does. The next manifest names 131, which the snooze
    // of 130 does not cover.
    click(QStringLiteral("appUpdateCardClose"));
    EXPECT_FALSE(shown(QStringLiteral("appUpdateCard")));
    check(releaseEntry(131, 1));
    EXPECT_TRUE(shown(QStringLiteral("appUpdateCard"))) << "the snooze names build 130 only";
    EXPECT_EQ(controller().cardKey(), QStringLiteral("optional_update_131"));
}

TEST_F(AppUpdatePromptViewTest, AMandatoryUpdateIgnoresASnoozeOfItsBuildAndBlocksTheAppBeneath)
{
    open(releaseEntry(130, 1));
    // Build 130 is snoozed while still optional; the same build then turns mandatory, so the
    // snooze matches and must be overruled.
    click(QStringLiteral("appUpdateCardLater"));
    check(releaseEntry(130, 130));
    ASSERT_TRUE(shown(QStringLiteral("appUpdateModal")));
    EXPECT_EQ(text(QStringLiteral("appUpdateModalTitle")), QStringLiteral("Cập nhật phiên bản bắt buộc"));
    EXPECT_EQ(text(QStringLiteral("appUpdateModalMessage")),
              QStringLiteral("Phiên bản hiện tại (v1.0.1+129) cần được nâng cấp lên v1.0.2 (Build #130) để đảm bảo "
                             "tương thích đồng bộ dữ liệu và mã hóa bảo mật."));
    EXPECT_FALSE(shown(QStringLiteral("appUpdateModalNotes"))) << "no notes, no box";

    // A corner of the window, away from the dialog, where the item beneath would take the click if
    // the scrim let it through.
    clickAt(QPoint(5, 5));
    EXPECT_EQ(clicksBeneath(), 0) << "the scrim takes every pointer event";
    // Called on the controller directly, to show that the refusal does not depend on which buttons
    // the modal offers.
    controller().snooze();
    settle();
    EXPECT_TRUE(shown(QStringLiteral("appUpdateModal"))) << "a mandatory update cannot be snoozed";

    click(QStringLiteral("appUpdateModalDownload"));
    // The browser is opened by a coroutine, which need not have run when the click returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://updates.example/setup.exe")));
}

TEST_F(AppUpdatePromptViewTest, NotesTheirToggleAndTheirCollapseOnANewBuild)
{
    // One character over the limit: 110 on a single line need no toggle, 111 do. By lines, two fit
    // and three do not.
    const QByteArray oneLong(111, 'a');
    const struct {
        QByteArray notes;
        // The doubled backslash in the rows below leaves a backslash and an n in the entry, the
        // JSON escape for a line break; a raw line break inside a JSON string would be invalid.
        bool toggle;
    } cases[] = {
        {"Dòng một\\nDòng hai", false},
        {"Một\\nHai\\nBa", true},
        {oneLong, true},
        {QByteArray(110, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes.toStdString());
        open(releaseEntry(130, 1, c.notes));
        EXPECT_EQ(shown(QStringLiteral("appUpdateCardNotesToggle")), c.toggle);
    }

    open(releaseEntry(130, 1, oneLong));
    EXPECT_EQ(text(QStringLiteral("appUpdateCardNotesToggle")), QStringLiteral("Xem chi tiết"));
    // Collapsed notes are cut at two lines; the toggle raises that to 12, so even expanded notes
    // keep a bound.
    EXPECT_EQ(find(QStringLiteral("appUpdateCardNotesText"))->property("maximumLineCount").toInt(), 2);
    click(QStringLiteral("appUpdateCardNotesToggle"));
    EXPECT_EQ(text(QStringLiteral("appUpdateCardNotesToggle")), QStringLiteral("Thu gọn"));
    EXPECT_EQ(find(QStringLiteral("appUpdateCardNotesText"))->property("maximumLineCount").toInt(), 12);
    // Build 131 arrives in the same run with the notes still open, so the collapse comes from the
    // new release and not from a restart.
    check(releaseEntry(131, 1, oneLong));
    EXPECT_FALSE(controller().notesExpanded()) << "a new release starts collapsed";

    // The notes are trimmed before they are shown; those made of spaces alone, in the next case,
    // count as none and hide the box.
    open(releaseEntry(130, 130, "  Bảo mật  "));
    EXPECT_EQ(text(QStringLiteral("appUpdateModalNotesTitle")), QStringLiteral("Có gì mới trong v1.0.2 (Build #130):"));
    EXPECT_EQ(text(QStringLiteral("appUpdateModalNotesText")), QStringLiteral("Bảo mật"));
    open(releaseEntry(130, 1, "   "));
    EXPECT_FALSE(shown(QStringLiteral("appUpdateCardNotes")));
}

TEST_F(AppUpdatePromptViewTest, ABrowserThatCannotOpenShowsTheErrorAndTheButtonsWorkAgain)
{
    browserOpens = false;
    open(releaseEntry(130, 1));
    click(QStringLiteral("appUpdateCardDownload"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("appUpdateCardError")); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(QStringLiteral("appUpdateCardError")), QStringLiteral("Không thể mở liên kết tải bản cập nhật."));
    // A failed attempt must release the buttons, or the user could neither retry nor put the
    // update off.
    EXPECT_TRUE(find(QStringLiteral("appUpdateCardDownload"))->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("appUpdateCardLater"))->isEnabled());
    browserOpens = true;
    click(QStringLiteral("appUpdateCardDownload"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(QStringLiteral("appUpdateCardError")); },
                                tessaly::testing::kAwaitCeilingMs));
    // The failed attempt and the successful one: the retry asked the browser again.
    EXPECT_EQ(opened.size(), 2);
}

} // namespace
} // namespace tessaly::features::home
