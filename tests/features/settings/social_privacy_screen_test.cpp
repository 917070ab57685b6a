/*
 * Signs a user in, works the pickers and switches of the social privacy page, and compares what
 * the page shows with what the server and the local notification settings hold. Each test signs in
 * first, because account data and stored settings are both read for the signed-in user. A change
 * goes from the page to the account data and, for new posts, also to the notification settings.
 * Server writes arrive later than the page's own update, so the tests wait for them instead of
 * reading once.
 */
#include "core/social/matrix_social_service.h"
#include "core/notifications/notification_settings_service.h"
#include "features/settings/logic/notification_settings_controller.h"
#include "features/settings/logic/social_privacy_controller.h"
#include "tests/features/settings/settings_page_fixture.h"

namespace tessaly::testing {
namespace {

using features::settings::SocialPrivacyController;

class SocialPrivacyPageTest : public SettingsPageTest {
protected:
    // Opens the page by its route and hands back its controller. Calling it a second time is how a
    // test makes the page read its values afresh.
    SocialPrivacyController* openPage()
    {
        return open<SocialPrivacyController>(QStringLiteral("/settings/social-privacy"), QStringLiteral("socialPrivacyScreen"),
                                             QStringLiteral("socialPrivacyController"));
    }
    // Opens the picker of a row and chooses an option.
    void choose(const QString& row, const QString& code)
    {
        click(row);
        settle();
        auto* picker = view_.find(QStringLiteral("socialPicker"));
        // A failed ASSERT returns from this helper only, and the calling test runs on. The row
        // name in the message tells which choice did not open its picker.
        ASSERT_TRUE(picker && picker->property("opened").toBool()) << row.toStdString();
        clickPopupItem(QStringLiteral("socialOption_") + code);
    }
    bool checkMarked(const QString& code) const
    {
        // An option without a check item counts as unmarked, just like one whose check is hidden.
        auto* check = view_.findItem(QStringLiteral("socialOptionCheck_") + code);
        return check && check->isVisible();
    }
};

// Covers the defaults, choices that change nothing, choices that do, and reading the results back
// on a reopened page.
TEST_F(SocialPrivacyPageTest, ThePickersWriteOnlyAChangedCode)
{
    signIn(QStringLiteral("picker"), QStringLiteral("pass-12345"));
    openPage();
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Riêng tư mạng xã hội"));
    EXPECT_EQ(text(QStringLiteral("socialPostVisibility_value")), QStringLiteral("Mọi người"));
    EXPECT_EQ(text(QStringLiteral("socialCommentScope_value")), QStringLiteral("Mọi người"));
    EXPECT_EQ(text(QStringLiteral("socialTagScope_value")), QStringLiteral("Bạn bè"));
    EXPECT_TRUE(checked(QStringLiteral("socialReviewTags")));
    EXPECT_TRUE(checked(QStringLiteral("socialNotifyNewPosts")));

    // The option already current is marked, and choosing it writes nothing.
    click(QStringLiteral("socialPostVisibility"));
    settle();
    EXPECT_TRUE(checkMarked(QStringLiteral("PUBLIC")));
    EXPECT_FALSE(checkMarked(QStringLiteral("FRIENDS")));
    // choose() begins by clicking the row, so the picker opened by hand has to be closed first.
    QMetaObject::invokeMethod(view_.find(QStringLiteral("socialPicker")), "close");
    settle();
    choose(QStringLiteral("socialPostVisibility"), QStringLiteral("PUBLIC"));
    choose(QStringLiteral("socialTagScope"), QStringLiteral("FRIENDS"));
    // This is the first choice that differs from the value shown: the tag scope goes from FRIENDS
    // to NONE. Its arrival at the server is the signal that earlier writes, had there been any,
    // would have arrived too.
    choose(QStringLiteral("socialTagScope"), QStringLiteral("NONE"));
    EXPECT_EQ(text(QStringLiteral("socialTagScope_value")), QStringLiteral("Không ai"));
    // Writes of one type land in order, so the later one proves the earlier choices wrote nothing.
    ASSERT_TRUE(serverHolds(QStringLiteral("im.veska.social.preferences"), "allow_tag_scope", "NONE"));
    const Json stored = serverAccountData(QStringLiteral("im.veska.social.preferences"));
    // The key itself must be absent. Had choosing PUBLIC been written, the record would now hold
    // default_post_visibility with the value already in force, which the page's text could not
    // reveal.
    EXPECT_FALSE(stored.contains("default_post_visibility")) << stored.dump();

    choose(QStringLiteral("socialPostVisibility"), QStringLiteral("PRIVATE"));
    EXPECT_EQ(text(QStringLiteral("socialPostVisibility_value")), QStringLiteral("Chỉ mình tôi"));
    choose(QStringLiteral("socialCommentScope"), QStringLiteral("FRIENDS"));
    EXPECT_EQ(text(QStringLiteral("socialCommentScope_value")), QStringLiteral("Bạn bè"));
    // The switch starts on, so one toggle has to store false.
    toggle(QStringLiteral("socialReviewTags"));
    EXPECT_TRUE(serverHolds(QStringLiteral("im.veska.social.preferences"), "default_post_visibility", "PRIVATE"));
    EXPECT_TRUE(serverHolds(QStringLiteral("im.veska.social.preferences"), "allow_comment_scope", "FRIENDS"));
    EXPECT_TRUE(serverHolds(QStringLiteral("im.veska.social.preferences"), "review_tags_enabled", false));

    // Opened anew, the page reads the account data as the session has it, once a sync brought the last write.
    ASSERT_TRUE(retryUntil(messenger(), &widgets::SnackBarMessenger::currentChanged, [] {
        // The fallbacks, true and an empty string, both differ from the expected values. A
        // preference that has not synced yet therefore cannot pass for one that has.
        return core::MatrixSocialService::getPreference(QStringLiteral("review_tags_enabled"), true) == QJsonValue(false)
               && core::MatrixSocialService::getPreference(QStringLiteral("default_post_visibility"), QString())
                      == QJsonValue(QStringLiteral("PRIVATE"));
    }, std::chrono::milliseconds(100)));
    openPage();
    EXPECT_EQ(text(QStringLiteral("socialPostVisibility_value")), QStringLiteral("Chỉ mình tôi"));
    EXPECT_FALSE(checked(QStringLiteral("socialReviewTags")));
}

// One toggle has to reach two places: notify_new_posts in the account data and
// enableSocialNewPosts in the notification settings.
TEST_F(SocialPrivacyPageTest, TheNewPostSwitchWritesBothStores)
{
    signIn(QStringLiteral("newposts"), QStringLiteral("pass-12345"));
    openPage();
    toggle(QStringLiteral("socialNotifyNewPosts"));
    EXPECT_FALSE(checked(QStringLiteral("socialNotifyNewPosts")));
    ASSERT_TRUE(serverHolds(QStringLiteral("im.veska.social.preferences"), "notify_new_posts", false));
    auto& notifications = core::NotificationSettingsService::instance();
    // The two writes finish independently, so seeing the first at the server says nothing about
    // the second. This one is checked again on the notification service's own signal.
    ASSERT_TRUE(waitUntil(&notifications, &core::NotificationSettingsService::changes, [&] {
        return !core::NotificationSettingsService::readStoredSettings(*service().userId()).enableSocialNewPosts;
    }));

    // The notification page shows the same field off.
    navigate(QStringLiteral("/settings/notifications"), true);
    auto* controller = child<features::settings::NotificationSettingsController>(QStringLiteral("notificationSettingsController"));
    // The switch is read only after the controller has stopped loading, since before that it need
    // not show the stored value.
    ASSERT_TRUE(waitUntil(controller, &features::settings::NotificationSettingsController::changed,
                          [&] { return !controller->loading(); }));
    EXPECT_FALSE(checked(QStringLiteral("notify_enableSocialNewPosts")));
}

// The switch is turned off only in the notification settings, while the account data is left
// untouched. A freshly signed-in user sees it on, so an off switch here can come only from the
// notification settings.
TEST_F(SocialPrivacyPageTest, TheNewPostSwitchFollowsTheNotificationSettingsOverTheAccountData)
{
    signIn(QStringLiteral("follows"), QStringLiteral("pass-12345"));
    auto& notifications = core::NotificationSettingsService::instance();
    // The whole record is loaded and one field changed, so the update carries the other settings
    // back as they were.
    core::NotificationSettings settings = awaitTask(notifications.loadSettingsForUser(service().userId()));
    settings.enableSocialNewPosts = false;
    // Awaited before the page opens, so that the page's first reading already finds the changed
    // setting.
    awaitTask(notifications.updateSettings(settings, service().userId()));
    openPage();
    EXPECT_FALSE(checked(QStringLiteral("socialNotifyNewPosts")));

    // From off, the toggle has to bring both stores to true, the opposite direction to the test
    // above.
    toggle(QStringLiteral("socialNotifyNewPosts"));
    ASSERT_TRUE(serverHolds(QStringLiteral("im.veska.social.preferences"), "notify_new_posts", true));
    ASSERT_TRUE(waitUntil(&notifications, &core::NotificationSettingsService::changes, [&] {
        return core::NotificationSettingsService::readStoredSettings(*service().userId()).enableSocialNewPosts;
    }));
}

} // namespace
} // namespace tessaly::testing
