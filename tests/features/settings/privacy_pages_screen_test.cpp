/*
 * Drives the chat preferences page and the privacy page through their real routes and checks what
 * a user sees against what is stored. Each test signs in first, opens a page through one of the
 * two fixture helpers, toggles rows by object name, then reads back the subtitle and switch state
 * and, where it matters, the service, the local store or the server. Both pages edit the same read
 * receipt flag, so a change made on one has to show on the other. Birthday visibility is published
 * asynchronously, and there the tests wait for the save to end before they judge the switch.
 */
#include "core/services/chat_preferences_service.h"
#include "core/services/read_receipt_privacy.h"
#include "features/settings/logic/chat_preferences_controller.h"
#include "features/settings/logic/privacy_settings_controller.h"
#include "tests/features/settings/settings_page_fixture.h"

#include <stdexcept>

namespace tessaly::testing {
namespace {

using features::settings::ChatPreferencesController;
using features::settings::PrivacySettingsController;

// Shared by both pages: the read receipt row has to show the same wording wherever it appears, so
// the tests compare each page with these two constants.
const QString kOffHint = QStringLiteral("Người khác không thấy bạn đã đọc. Bạn cũng không xem được ai đã đọc tin của mình.");
const QString kOnHint =
    QStringLiteral("Người khác thấy được khi bạn đã đọc tin nhắn. Trạng thái đọc vẫn đồng bộ giữa các thiết bị của bạn.");

class PrivacyPagesTest : public SettingsPageTest {
protected:
    // The birthday publisher is set through a static function and therefore outlives the test that
    // replaced it. An empty one is put back before the base teardown so that the throwing
    // publisher is not left for the next test.
    void TearDown() override
    {
        PrivacySettingsController::setBirthdayPublisherForTesting({});
        SettingsPageTest::TearDown();
    }

    // Needs a signed-in account, since the flag it waits for belongs to a user. It returns only
    // once the read receipt setting reports loaded(), so callers can read the row at once.
    ChatPreferencesController* openPreferences()
    {
        auto* controller = open<ChatPreferencesController>(QStringLiteral("/settings/preferences"),
                                                           QStringLiteral("preferencesSettingsScreen"),
                                                           QStringLiteral("chatPreferencesController"));
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_TRUE(waitUntil(controller->readReceipts(), &features::settings::ReadReceiptSetting::changed,
                              [=] { return controller->readReceipts()->loaded(); }));
        return controller;
    }
    // Same contract as openPreferences(): the flag is loaded on return. It can be called while the
    // other page is open, which is how the sharing test moves between the two.
    PrivacySettingsController* openPrivacy()
    {
        auto* controller = open<PrivacySettingsController>(QStringLiteral("/settings/privacy"),
                                                           QStringLiteral("privacySettingsScreen"),
                                                           QStringLiteral("privacySettingsController"));
        EXPECT_TRUE(waitUntil(controller->readReceipts(), &features::settings::ReadReceiptSetting::changed,
                              [=] { return controller->readReceipts()->loaded(); }));
        return controller;
    }
};

TEST_F(PrivacyPagesTest, TheChatPreferencesShowTheirDefaultsAndStoreEachSwitch)
{
    signIn(QStringLiteral("prefs"), QStringLiteral("pass-12345"));
    openPreferences();
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Tuỳ chọn"));
    const std::vector<std::pair<const char*, bool>> defaults{
        {"pref_send_read_receipts", true}, {"pref_send_typing", true},         {"pref_twelve_hour", false},
        {"pref_always_timestamps", false}, {"pref_ctrl_enter", false},         {"pref_show_typing", true},
        {"pref_show_read_receipts", true}, {"pref_show_join_leaves", true},    {"pref_show_name_changes", true},
        {"pref_show_avatar_changes", true}, {"pref_show_redactions", true},    {"pref_big_emoji", true}};
    // Rows are checked before anything is toggled, so these are the values of an account with no
    // stored choices. The row name is streamed into the failure, as the loop would otherwise not
    // tell which row differed.
    for (const auto& [row, on] : defaults) {
        EXPECT_EQ(checked(QString::fromLatin1(row)), on) << row;
        EXPECT_TRUE(enabled(QString::fromLatin1(row))) << row;
    }
    EXPECT_EQ(subtitle(QStringLiteral("pref_twelve_hour")), QStringLiteral("Ví dụ: 2:30 PM thay vì 14:30"));
    EXPECT_EQ(subtitle(QStringLiteral("pref_send_typing")), QStringLiteral("Người khác thấy \"đang nhập...\" khi bạn soạn tin."));
    EXPECT_EQ(subtitle(QStringLiteral("pref_ctrl_enter")), QStringLiteral("Enter gửi; Shift + Enter xuống dòng."));

    // The subtitle describes the mode now in force, so it swaps with the switch: off means Enter
    // sends, on means Ctrl + Enter sends. It is read straight after the toggle.
    toggle(QStringLiteral("pref_ctrl_enter"));
    EXPECT_EQ(subtitle(QStringLiteral("pref_ctrl_enter")), QStringLiteral("Enter xuống dòng; Ctrl (⌘) + Enter gửi."));
    toggle(QStringLiteral("pref_big_emoji"));
    // Both quick toggles build on the service's current record.
    const core::ChatPreferences current = core::ChatPreferencesService::instance().current();
    EXPECT_TRUE(current.ctrlEnterToSend);
    EXPECT_FALSE(current.enableBigEmoji);
    // The storage key is derived from the user id, so preferences are kept per account. Parsing
    // the raw string from the store proves that both changes were written out, which the service's
    // in-memory record alone would not show.
    const QString key = core::ChatPreferencesService::storageKeyFor(service().userId());
    const std::optional<QString> stored = prefs_.store().getString(key);
    ASSERT_TRUE(stored.has_value()) << key.toStdString();
    const core::ChatPreferences read = core::ChatPreferences::fromJson(nlohmann::ordered_json::parse(stored->toStdString()));
    EXPECT_TRUE(read.ctrlEnterToSend);
    EXPECT_FALSE(read.enableBigEmoji);
    EXPECT_TRUE(checked(QStringLiteral("pref_ctrl_enter")));
    EXPECT_FALSE(checked(QStringLiteral("pref_big_emoji")));
}

TEST_F(PrivacyPagesTest, TheChatPreferencesAndThePrivacyPageShareTheReadReceiptFlag)
{
    signIn(QStringLiteral("receipts"), QStringLiteral("pass-12345"));
    openPreferences();
    EXPECT_EQ(subtitle(QStringLiteral("pref_send_read_receipts")), kOnHint);
    EXPECT_EQ(subtitle(QStringLiteral("pref_show_read_receipts")), QStringLiteral("Hiện ảnh đại diện \"đã xem\" dưới tin nhắn."));

    // One toggle changes two rows: its own hint, and the subtitle of the row for seeing others'
    // receipts, which now explains why they are unavailable.
    toggle(QStringLiteral("pref_send_read_receipts"));
    EXPECT_FALSE(checked(QStringLiteral("pref_send_read_receipts")));
    EXPECT_EQ(subtitle(QStringLiteral("pref_send_read_receipts")), kOffHint);
    EXPECT_EQ(subtitle(QStringLiteral("pref_show_read_receipts")),
              QStringLiteral("Đang tắt gửi thông báo đã đọc nên bạn cũng không xem được của người khác."));
    // Seeing others' receipts keeps its own value and stays usable.
    EXPECT_TRUE(checked(QStringLiteral("pref_show_read_receipts")));
    EXPECT_TRUE(enabled(QStringLiteral("pref_show_read_receipts")));
    // Stored for this user, not only cached.
    core::ReadReceiptPrivacy::clearCache();
    // With the cache just emptied, the answer has to come from what was stored under this user id.
    EXPECT_FALSE(core::ReadReceiptPrivacy::isEnabled(service().userId()));

    openPrivacy();
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Quyền riêng tư"));
    EXPECT_EQ(text(QStringLiteral("privacyReadReceipts_title")), QStringLiteral("Gửi biên nhận đã đọc"));
    EXPECT_FALSE(checked(QStringLiteral("privacyReadReceipts")));
    EXPECT_EQ(subtitle(QStringLiteral("privacyReadReceipts")), kOffHint);

    // The same flag in the other direction: switched on here, then read on the preferences page
    // after it is opened again.
    toggle(QStringLiteral("privacyReadReceipts"));
    EXPECT_EQ(subtitle(QStringLiteral("privacyReadReceipts")), kOnHint);
    openPreferences();
    EXPECT_TRUE(checked(QStringLiteral("pref_send_read_receipts")));
    EXPECT_EQ(subtitle(QStringLiteral("pref_send_read_receipts")), kOnHint);
}

TEST_F(PrivacyPagesTest, TheBirthdayIsPublishedAndAFailedPublishPutsTheSwitchBackAndSaysSo)
{
    signIn(QStringLiteral("birthday"), QStringLiteral("pass-12345"));
    auto* controller = openPrivacy();
    const QString shownHint = QStringLiteral("Đồng nghiệp được nhắc sinh nhật của bạn và có thể gửi thiệp chúc mừng. "
                                             "Chỉ hiện ngày/tháng, không hiện năm sinh.");
    const QString hiddenHint = QStringLiteral("Sinh nhật của bạn được ẩn: không ai được nhắc hay thấy trong danh sách sinh nhật.");
    EXPECT_TRUE(checked(QStringLiteral("privacyBirthday")));
    EXPECT_EQ(subtitle(QStringLiteral("privacyBirthday")), shownHint);

    toggle(QStringLiteral("privacyBirthday"));
    EXPECT_EQ(subtitle(QStringLiteral("privacyBirthday")), hiddenHint);
    // The stored field is the inverse of the switch: switch off means birthday_hidden is true. The
    // server is checked first, then the controller's saving flag, because the next toggle must not
    // start while this save is running.
    ASSERT_TRUE(serverHolds(QStringLiteral("im.veska.social.profile"), "birthday_hidden", true));
    ASSERT_TRUE(waitUntil(controller, &PrivacySettingsController::birthdayChanged, [=] { return !controller->birthdaySaving(); }));
    EXPECT_FALSE(checked(QStringLiteral("privacyBirthday")));

    // A publish that raises: the switch is held while it runs, then shows the value before.
    auto gate = std::make_shared<OnceGate>();
    // The gate keeps the publish suspended so that the state in between can be examined. The
    // captured gate lives in the closure, not in the coroutine frame, so the closure has to
    // outlive the suspended publish.
    PrivacySettingsController::setBirthdayPublisherForTesting([gate](bool) -> QCoro::Task<void> {
        co_await gateOpens(gate);
        throw std::runtime_error("publish failed");
    });
    toggle(QStringLiteral("privacyBirthday"));
    // While the publish is held, the row already shows the new value (on) but is disabled, so a
    // second change cannot be made on top of an unfinished one.
    EXPECT_TRUE(controller->birthdaySaving());
    EXPECT_FALSE(enabled(QStringLiteral("privacyBirthday")));
    EXPECT_TRUE(checked(QStringLiteral("privacyBirthday")));
    // Opening the gate lets the coroutine go on to its throw. The switch then goes from on back to
    // off, the value the server accepted earlier, and the hint follows it.
    gate->open();
    ASSERT_TRUE(waitUntil(controller, &PrivacySettingsController::birthdayChanged, [=] { return !controller->birthdaySaving(); }));
    EXPECT_FALSE(checked(QStringLiteral("privacyBirthday")));
    EXPECT_TRUE(enabled(QStringLiteral("privacyBirthday")));
    EXPECT_EQ(subtitle(QStringLiteral("privacyBirthday")), hiddenHint);
    EXPECT_TRUE(awaitSnackBar(QStringLiteral("Không lưu được lựa chọn hiển thị sinh nhật. Vui lòng thử lại.")))
        << snackBarMessage().toStdString();
}

TEST_F(PrivacyPagesTest, ThePrivacyEntriesOpenTheirPagesAndTheFixedRowsDoNothing)
{
    signIn(QStringLiteral("entries"), QStringLiteral("pass-12345"));
    openPrivacy();
    EXPECT_FALSE(shown(QStringLiteral("privacyAiAssistant_chevron")));
    EXPECT_EQ(text(QStringLiteral("privacyAiAssistant_value")), QStringLiteral("Bật"));
    EXPECT_EQ(text(QStringLiteral("privacyEdit_value")), QStringLiteral("Mọi người"));
    // Taken before the click and compared after settle(), so that a navigation started by the row
    // would have had time to show.
    const QString location = router_->location();
    click(QStringLiteral("privacyEdit"));
    settle();
    EXPECT_EQ(router_->location(), location);

    // The counterpart to the fixed row: a click on this same page does navigate when the row has a
    // destination.
    click(QStringLiteral("privacyDeleteAccount"));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/settings/delete-account")));
}

} // namespace
} // namespace tessaly::testing
