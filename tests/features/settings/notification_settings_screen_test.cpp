/*
 * Drives the notification settings page of a signed-in user against a test server and compares
 * what the page shows with what is stored. A test signs in, opens the page, which waits for the
 * controller to finish loading, and then clicks switches and rows. Writes and server calls end
 * later than the click, so their results are awaited through signals or retries, while labels and
 * switches are read at once. Notification cards, the badge label and the file picker are replaced
 * through process-wide objects, which have to be restored before the next test.
 */
#include "core/matrix/organisation_settings.h"
#include "core/notifications/app_badge_service.h"
#include "core/notifications/freedesktop_notification_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/notifications/push_notification_service.h"
#include "features/settings/logic/notification_settings_controller.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/plugins/plugin_registry.h"
#include "tests/core/rooms/alerts/notification_server.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/features/settings/settings_page_fixture.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace tessaly::testing {
namespace {

using features::settings::NotificationSettingsController;

// Adds to the settings page fixture a replaceable card service and waiting reads of the stored
// settings. A test that counts cards calls useBus first and then connects the service's delivered
// signal to its own counter.
class NotificationPageTest : public SettingsPageTest {
protected:
    void TearDown() override
    {
        // The push and badge services are singletons that outlive the test. A new default card
        // service replaces the one bound to the test's bus, and the badge sink, whose lambda may
        // hold this fixture, is dropped before the base class takes the view down.
        core::PushNotificationService::instance().setSystemNotifications(
            std::make_unique<core::FreedesktopNotificationService>(std::make_unique<platform::DesktopNotifications>()));
        core::AppBadgeService::instance().setLabelSink({});
        SettingsPageTest::TearDown();
    }

    NotificationSettingsController* openPage()
    {
        auto* controller = open<NotificationSettingsController>(QStringLiteral("/settings/notifications"),
                                                                QStringLiteral("notificationSettingsScreen"),
                                                                QStringLiteral("notificationSettingsController"));
        // Until loading ends the switches need not show the stored values, so no test may toggle
        // or read one earlier.
        EXPECT_TRUE(waitUntil(controller, &NotificationSettingsController::changed, [=] { return !controller->loading(); }));
        return controller;
    }
    // The desktop's cards go to a server on this bus.
    void useBus(const QDBusConnection& bus)
    {
        auto cards = std::make_unique<core::FreedesktopNotificationService>(std::make_unique<platform::DesktopNotifications>(bus));
        // The raw pointer is taken before the move because the push service owns the object from
        // then on. It is valid only until the next setSystemNotifications call, which TearDown
        // makes.
        cards_ = cards.get();
        core::PushNotificationService::instance().setSystemNotifications(std::move(cards));
    }
    // Until the server answered for that many cards; none may be pending when the service goes.
    bool awaitDelivered(int count)
    {
        // The count is cumulative over the test: after a second click the caller waits for 2, not
        // for 1 again. The counter grows only if the test has connected it to the delivered
        // signal.
        return waitUntil(cards_, &core::FreedesktopNotificationService::delivered, [&] { return delivered_ >= count; });
    }
    core::NotificationSettings stored() const
    {
        // Reads the stored copy, not the controller's, so it shows what a later start would find.
        // The user id is dereferenced, so signIn must come first.
        return core::NotificationSettingsService::readStoredSettings(*service().userId());
    }
    bool storedHolds(const std::function<bool(const core::NotificationSettings&)>& test)
    {
        // Reads the settings anew for each check, because the write ends some time after the click
        // that caused it.
        return waitUntil(&core::NotificationSettingsService::instance(), &core::NotificationSettingsService::changes,
                         [&] { return test(stored()); });
    }
    // Not owned, and null until useBus has run.
    core::FreedesktopNotificationService* cards_ = nullptr;
    int delivered_ = 0;

    // Reads a text from inside the sound sheet. The item must already exist, since the lookup
    // result is used directly.
    QString sheetText(const QString& name) const { return view_.findItem(name)->property("text").toString(); }
};

TEST_F(NotificationPageTest, TheSwitchesStoreTheSettingsAndKeepTheSocialCopiesInStep)
{
    signIn(QStringLiteral("switches"), QStringLiteral("pass-12345"));
    auto* controller = openPage();
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Thông báo & Âm thanh"));
    // The defaults that the toggles below start from: group messages on, chat bubbles off, system
    // sound. A toggle flips the present state, so other defaults would reverse the expectations
    // that follow.
    EXPECT_TRUE(checked(QStringLiteral("notify_enableGroupMessages")));
    EXPECT_FALSE(checked(QStringLiteral("notify_enableChatBubbles")));
    EXPECT_EQ(text(QStringLiteral("notifySoundLabel")), QStringLiteral("Mặc định hệ thống"));

    toggle(QStringLiteral("notify_enableGroupMessages"));
    // The switch is checked at once, the stored value only after a wait: the page does not hold
    // the switch back until the write has ended.
    EXPECT_FALSE(checked(QStringLiteral("notify_enableGroupMessages")));
    ASSERT_TRUE(storedHolds([](const core::NotificationSettings& s) { return !s.enableGroupMessages; }));

    // Reactions: the push rule for reactions to the user's posts goes silent.
    toggle(QStringLiteral("notify_enableSocialReactions"));
    // The server is asked again and again because the rule is changed by a request that runs after
    // the click. An empty actions array is what makes the rule silent; the rule itself stays in
    // place.
    ASSERT_TRUE(retryUntil(messenger(), &widgets::SnackBarMessenger::currentChanged, [&] {
        return serverPushRuleActions(QStringLiteral("im.veska.social.targeted_reaction")) == Json{{"actions", Json::array()}};
    }, std::chrono::milliseconds(100)));
    // Comments and mentions both off: the mention rule goes silent too.
    toggle(QStringLiteral("notify_enableSocialComments"));
    toggle(QStringLiteral("notify_enableSocialMentions"));
    ASSERT_TRUE(retryUntil(messenger(), &widgets::SnackBarMessenger::currentChanged, [&] {
        return serverPushRuleActions(QStringLiteral("im.veska.social.targeted_mention")) == Json{{"actions", Json::array()}};
    }, std::chrono::milliseconds(100)));
    // Only the new-post switch writes the social preference.
    EXPECT_TRUE(serverAccountData(QStringLiteral("im.veska.social.preferences")).is_null());
    toggle(QStringLiteral("notify_enableSocialNewPosts"));
    ASSERT_TRUE(serverHolds(QStringLiteral("im.veska.social.preferences"), "notify_new_posts", false));
    // Checks the sum of all toggles so far in one stored value. Direct messages were not touched
    // and must still be on, which shows that writing one switch does not reset the others.
    ASSERT_TRUE(storedHolds([](const core::NotificationSettings& s) {
        return !s.enableSocialNewPosts && !s.enableSocialComments && !s.enableSocialMentions && !s.enableSocialReactions
               && !s.enableGroupMessages && s.enableDirectMessages;
    }));

    // The sound row shows only while sounds are on.
    toggle(QStringLiteral("notify_enableSound"));
    // Sound is switched off and on again, so the row has to come back as well as disappear.
    EXPECT_FALSE(controller->settings().enableSound);
    EXPECT_FALSE(shown(QStringLiteral("notifySoundRow")));
    toggle(QStringLiteral("notify_enableSound"));
    EXPECT_TRUE(shown(QStringLiteral("notifySoundRow")));
}

TEST_F(NotificationPageTest, ACustomSoundIsPickedFromAFileAndKeptWhenAnotherPresetIsChosen)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("ringtone.flac"));
    QFile file(path);
    // An empty file is enough, because the test follows only its path and name through the
    // settings.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto picker = std::make_unique<features::chat::ScriptedFileSelector>();
    // The registry takes ownership of the picker, so this pointer is kept to script its answers
    // and count its openings. It is valid as long as the registry lives.
    auto* files = picker.get();
    plugins::PluginRegistry registry;
    registry.registerPlugin(std::move(picker));
    plugins::PluginRegistry::install(&registry);
    // Declared after the registry and therefore run before the registry is destroyed, also when an
    // ASSERT leaves the test early. Otherwise the process-wide pointer would be left pointing to a
    // dead local object.
    const auto uninstall = qScopeGuard([] { plugins::PluginRegistry::install(nullptr); });

    signIn(QStringLiteral("sounds"), QStringLiteral("pass-12345"));
    auto* controller = openPage();
    click(QStringLiteral("notifySoundRow"));
    settle();
    EXPECT_EQ(sheetText(QStringLiteral("soundBrowseButton")), QStringLiteral("Duyệt tệp âm thanh từ thiết bị..."));
    EXPECT_EQ(sheetText(QStringLiteral("soundPreset_custom_file_subtitle")),
              QStringLiteral("Chọn file MP3, WAV, OGG, M4A từ bộ nhớ thiết bị"));

    // No file yet: the custom row opens the picker; cancelling changes nothing.
    clickPopupItem(QStringLiteral("soundPreset_custom_file"));
    // The picker records a title each time it opens, so the size counts openings. Its answer is
    // still empty here, which stands for a cancelled dialog, and the preset has to stay at the
    // system default.
    ASSERT_EQ(files->titles.size(), 1);
    EXPECT_EQ(controller->soundPreset(), QStringLiteral("system_default"));

    // From now on the picker returns the file. The browse button opens it a second time, and the
    // choice then has to reach the preset, the row's label, both sheet texts and the stored
    // settings.
    files->answer = {path};
    clickPopupItem(QStringLiteral("soundBrowseButton"));
    // The confirmation floats over the sheet, not under its modal layer.
    QQuickItem* confirmation = shownSnackBar(QStringLiteral("🎵 Đã chọn âm thanh tùy chọn: ringtone.flac"));
    ASSERT_NE(confirmation, nullptr);
    // Grabbing the window renders a frame, so the stacking check below looks at the scene with the
    // confirmation in it.
    view_.window().grabWindow();
    EXPECT_TRUE(drawnOnTop(view_.window(), confirmation));
    saveViewShot(view_.window(), QStringLiteral("sound_sheet_confirmation"));
    EXPECT_EQ(controller->soundPreset(), QStringLiteral("custom_file"));
    EXPECT_EQ(text(QStringLiteral("notifySoundLabel")), QStringLiteral("📁 ringtone.flac"));
    EXPECT_EQ(sheetText(QStringLiteral("soundBrowseButton")), QStringLiteral("Đổi tệp âm thanh khác..."));
    EXPECT_EQ(sheetText(QStringLiteral("soundPreset_custom_file_subtitle")), QStringLiteral("📁 ringtone.flac"));
    ASSERT_TRUE(storedHolds([&](const core::NotificationSettings& s) { return s.customSoundPath == path; }));
    // The name is read without a second wait because it is stored together with the path that was
    // just awaited.
    EXPECT_EQ(stored().customSoundName, QStringLiteral("ringtone.flac"));

    // Another preset keeps the file; the custom row then selects it without the picker.
    clickPopupItem(QStringLiteral("soundPreset_water_drop"));
    EXPECT_EQ(text(QStringLiteral("notifySoundLabel")), QStringLiteral("Giọt nước (Water Drop)"));
    ASSERT_TRUE(storedHolds([](const core::NotificationSettings& s) {
        return s.soundPreset == core::NotificationSoundPreset::waterDrop;
    }));
    EXPECT_EQ(stored().customSoundName, QStringLiteral("ringtone.flac"));
    clickPopupItem(QStringLiteral("soundPreset_custom_file"));
    EXPECT_EQ(controller->soundPreset(), QStringLiteral("custom_file"));
    // Still 2: one cancelled opening and one by the browse button. Selecting the custom row with a
    // file already known must not add a third.
    EXPECT_EQ(files->titles.size(), 2);
    // What the machine's sound server says of the samples played, not the view.
    for (const QString& prefix : {QStringLiteral("PulseAudioService"), QStringLiteral("Warning: \"Failed to connect"),
                                  QStringLiteral("QGstAppSrc")})
        view_.forgetWarnings(prefix);
}

TEST_F(NotificationPageTest, TheSystemTestShowsACardAndSaysSo)
{
    NotificationServer server(QStringLiteral("body actions"));
    ASSERT_TRUE(server.connected());
    useBus(server.bus());
    // Connected after useBus, which creates the service, and before the first click, so that no
    // delivery is missed.
    QObject::connect(cards_, &core::FreedesktopNotificationService::delivered, [this] { ++delivered_; });
    signIn(QStringLiteral("system"), QStringLiteral("pass-12345"));
    openPage();

    click(QStringLiteral("notifyTestSystem"));
    ASSERT_TRUE(awaitDelivered(1));
    ASSERT_TRUE(awaitSnackBar(
        QStringLiteral("✅ Đã đẩy thông báo ra thanh trạng thái OS! Vui lòng vuốt từ đỉnh màn hình xuống để xem.")));
    ASSERT_EQ(server.cards().size(), 1u);
    EXPECT_EQ(server.cards().back().summary, QStringLiteral("Tessaly@Orvex"));
    EXPECT_EQ(server.cards().back().body, QStringLiteral("🔔 Thông báo đẩy ra ngoài hệ thống thành công!"));
    // Takes the first confirmation away before the second run starts.
    takeSnackBarMessage();

    // Without previews the card carries no message text.
    toggle(QStringLiteral("notify_showMessagePreview"));
    click(QStringLiteral("notifyTestSystem"));
    // Two deliveries in total, one for each click. The second card keeps the title and replaces
    // the body with a general sentence, since previews are now off.
    ASSERT_TRUE(awaitDelivered(2));
    ASSERT_EQ(server.cards().size(), 2u);
    EXPECT_EQ(server.cards().back().summary, QStringLiteral("Tessaly@Orvex"));
    EXPECT_EQ(server.cards().back().body, QStringLiteral("Bạn có tin nhắn mới"));
}

TEST_F(NotificationPageTest, TheSystemTestWithoutANotificationServerSaysNothingWasShown)
{
    // A bus that is not there: no server can take the card.
    useBus(QDBusConnection(QStringLiteral("tessaly-no-notification-bus")));
    signIn(QStringLiteral("noserver"), QStringLiteral("pass-12345"));
    openPage();
    click(QStringLiteral("notifyTestSystem"));
    // Waits for the message instead of a delivery, because no server will ever answer for the
    // card.
    ASSERT_TRUE(waitUntil(messenger(), &widgets::SnackBarMessenger::currentChanged,
                          [&] { return messenger()->showing(); }));
    EXPECT_TRUE(messenger()->error());
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Không hiển thị được thông báo hệ thống: máy tính chưa có dịch vụ thông báo "
                                                "nào nhận. Hãy bật dịch vụ thông báo của hệ điều hành rồi thử lại."));
}

TEST_F(NotificationPageTest, TheBubbleTestSetsTheBadgeAndThePusherCheckFindsNoToken)
{
    signIn(QStringLiteral("bubble"), QStringLiteral("pass-12345"));
    // Writes the badge label into the window title, where the test can read it. The lambda holds
    // this fixture, so TearDown has to clear it.
    core::AppBadgeService::instance().setLabelSink([this](const QString& label, const QColor&) {
        view_.window().setTitle(label);
        return true;
    });
    auto* controller = openPage();
    // Remembered after the page has opened, so that only the effect of the test button is
    // compared.
    const QString title = view_.window().title();
    // With the badge off the title keeps its count.
    toggle(QStringLiteral("notify_enableAppBadge"));
    click(QStringLiteral("notifyTestBubble"));
    EXPECT_EQ(view_.window().title(), title);
    takeSnackBarMessage();
    toggle(QStringLiteral("notify_enableAppBadge"));
    click(QStringLiteral("notifyTestBubble"));
    // With the badge on again, the same click puts a count of 1 before the title. The bubble
    // switch is still off by default, so the message is a hint and not an error, although the
    // badge was set.
    EXPECT_EQ(view_.window().title(), QStringLiteral("(1) Tessaly@Orvex"));
    EXPECT_EQ(snackBarMessage(),
              QStringLiteral("ℹ️ Bạn đang tắt \"Bong bóng chat nổi\". Vui lòng bật công tắc ở mục trên để thử nghiệm."));
    EXPECT_FALSE(messenger()->error());
    takeSnackBarMessage();
    toggle(QStringLiteral("notify_enableChatBubbles"));
    click(QStringLiteral("notifyTestBubble"));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("✅ Đã kích hoạt Bong bóng chat nổi (In-App & Android Bubble)!"));
    takeSnackBarMessage();

    click(QStringLiteral("notifyTestPusher"));
    auto* dialog = view_.find(QStringLiteral("pusherCheckDialog"));
    ASSERT_NE(dialog, nullptr);
    // The check runs on after the click. Its lines are read only once the dialog is visible, when
    // the results have been filled in.
    ASSERT_TRUE(waitUntil(controller, &NotificationSettingsController::pusherChecked,
                          [&] { return dialog->property("visible").toBool(); }));
    const auto line = [&](const char* name) { return view_.find(QString::fromLatin1(name))->property("text").toString(); };
    EXPECT_EQ(line("pusherAccount"), QStringLiteral("• Tài khoản Matrix: ") + *service().userId());
    EXPECT_EQ(line("pusherToken"), QStringLiteral("• FCM Token: Chưa khả dụng"));
    // Built from the configured gateway base, so the expectation holds for whichever gateway is
    // set.
    EXPECT_EQ(line("pusherGateway"), QStringLiteral("• Matrix Sygnal Pusher: ") + core::OrganisationSettings::pushGatewayBase()
                                         + QStringLiteral("/_matrix/push/v1/notify"));
    EXPECT_EQ(line("pusherStatus"), QStringLiteral("⚠️ Chưa xác nhận Pusher. Hãy mở lại ứng dụng khi có mạng rồi thử lại."));
    // The warning colour, written as alpha, red, green and blue: opaque F5 9E 0B.
    EXPECT_EQ(view_.find(QStringLiteral("pusherStatus"))->property("color").value<QColor>(), QColor(0xFFF59E0B));
    clickPopupItem(QStringLiteral("pusherClose"));
    EXPECT_FALSE(dialog->property("visible").toBool());
}

} // namespace
} // namespace tessaly::testing
