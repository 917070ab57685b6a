/*
 * Checks the app's route configuration by sending sample locations through a Router built from it.
 * A location and an optional extra are resolved to a RouterState, with redirects already followed,
 * and that state is built into a Page for a given window size. The fixture then reduces the page
 * to a screen name and a parameter map, whichever of three page shapes came back, so most
 * expectations stay valid when a placeholder gives way to a finished screen. kTable is a second,
 * hand-kept copy of the route list that the first two tests walk; the later tests probe single
 * routes with queries, extras and sizes. A route added, moved or renamed in the app needs the same
 * change here, at the same position.
 */
#include "app/router_provider.h"
#include "app/routes/app_routes.h"
#include "app/routes/room_open_mode.h"
#include "app/routes/route_pages.h"
#include "app/routes/web_nav_section.h"
#include "core/matrix/matrix_service.h"
#include "core/security/verification_coordinator.h"
#include "core/utils/post_link.h"
#include "core/utils/room_route_path.h"
#include "core/veska/post_dto.h"
#include "platform/router/router.h"
#include "tests/app/fake_session.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using tessaly::app::RoomOpenMode;
using tessaly::app::WebNavSection;
using namespace tessaly::platform::router;

namespace {

// One expected route. The strings are plain literals, converted with fromUtf8 where they are
// compared.
struct Row {
    // The pattern as registered, where a segment starting with a colon is a path parameter. No row
    // has more than one, which the parameter check further down relies on.
    const char* path;
    // Empty for a route without a name; such rows are left out of the count of distinct names.
    const char* name;
    // A leading slash is what marks a row as a redirect: "/voice-message" holds "/chat" here,
    // while "/chat" holds "HomeScreen".
    const char* screen;   // for a redirect: the location it ends on
    const char* rail;     // "": none, "rail": without a section, else the section
    // The two names may differ: "/chats/:chatId" hands its value to the screen as "roomId". With
    // nullptr, no parameter of the screen may carry the path value.
    const char* fromPath; // the screen parameter that gets the path parameter
};

// The route table as the app's screens expect it, in its order.
const Row kTable[] = {
    {"/sso-callback", "sso-callback", "SsoCallbackScreen", "", nullptr},
    {"/login/sso-callback", "login-sso-callback", "SsoCallbackScreen", "", nullptr},
    {"/onboarding", "onboarding", "OnboardingScreen", "", nullptr},
    {"/login", "login", "LoginScreen", "", nullptr},
    {"/add-account", "add-account", "LoginScreen", "", nullptr},
    {"/qr-login", "qr-login", "QrLoginScreen", "", nullptr},
    {"/qr-scanner", "qr-scanner", "QrScannerScreen", "", nullptr},
    {"/register", "register", "RegisterScreen", "", nullptr},
    {"/forgot-password", "forgot-password", "ForgotPasswordScreen", "", nullptr},
    {"/verify", "verify", "VerifyAccountScreen", "", nullptr},
    {"/matrix-login", "matrix-login", "MatrixLoginScreen", "", nullptr},
    {"/e2ee-setup", "e2ee-setup", "E2EESetupScreen", "", nullptr},
    {"/security/e2ee-setup", "", "E2EESetupScreen", "", nullptr},
    {"/device-verification", "device-verification", "DeviceVerificationScreen", "", nullptr},
    {"/security/device-verification", "", "DeviceVerificationScreen", "", nullptr},
    {"/verify-device/:deviceId", "verify-device", "DeviceVerificationEmojiScreen", "", "deviceId"},
    {"/security/verify-qr", "", "DeviceVerificationQrScreen", "", nullptr},
    {"/recovery-key-setup", "recovery-key-setup", "RecoveryKeySetupScreen", "", nullptr},
    {"/security/recovery-key-setup", "", "RecoveryKeySetupScreen", "", nullptr},
    {"/recovery-key-restore", "recovery-key-restore", "RecoveryKeyRestoreScreen", "", nullptr},
    {"/security/recovery-key-restore", "", "RecoveryKeyRestoreScreen", "", nullptr},
    {"/security/recovery-key-display", "", "RecoveryKeyDisplayScreen", "", nullptr},
    {"/security/cross-signing", "", "BootstrapCrossSigningScreen", "", nullptr},
    {"/profile/settings/bootstrap-cross-signing", "", "BootstrapCrossSigningScreen", "", nullptr},
    {"/settings/sessions", "", "SessionManagementScreen", "", nullptr},
    {"/security/session-management", "", "SessionManagementScreen", "", nullptr},
    {"/sessions", "", "SessionManagementScreen", "", nullptr},
    {"/devices", "", "SessionManagementScreen", "", nullptr},
    {"/settings/devices", "", "SessionManagementScreen", "", nullptr},
    {"/", "home", "HomeScreen", "", nullptr},
    {"/chat", "chat", "HomeScreen", "", nullptr},
    {"/chats/:chatId", "chat-detail", "ChatDetailScreen", "", "roomId"},
    {"/chat/:chatId", "chat-detail-alias", "ChatDetailScreen", "", "roomId"},
    {"/chat/:chatId/pinned", "chat-pinned-messages", "PinnedMessagesScreen", "", "roomId"},
    {"/chats/:chatId/pinned", "chats-pinned-messages-alias", "PinnedMessagesScreen", "", "roomId"},
    {"/chat/:chatId/voice-message", "", "VoiceMessageScreen", "", "roomId"},
    {"/voice-message", "", "/chat", "", nullptr},
    {"/chat/:chatId/recalled", "", "RecalledMessagesScreen", "", nullptr},
    {"/create-group", "create-group", "CreateGroupScreen", "rail", nullptr},
    {"/groups/:groupId", "group-info", "GroupInfoScreen", "rail", "roomId"},
    {"/group/:groupId/manage", "", "GroupManagementScreen", "", nullptr},
    {"/group/:groupId/poll", "", "GroupPollScreen", "", nullptr},
    {"/group/:groupId/media", "", "GroupMediaAlbumScreen", "", nullptr},
    {"/tasks", "", "TasksDashboardScreen", "rail", nullptr},
    {"/forward-message/:messageId", "", "ForwardMessageScreen", "", "messageId"},
    {"/media-picker", "", "MediaPickerScreen", "", nullptr},
    {"/sticker-picker", "", "StickerPickerScreen", "", nullptr},
    {"/share-location", "", "ShareLocationScreen", "", nullptr},
    {"/cloud", "cloud", "MyCloudScreen", "", nullptr},
    {"/calls/active", "", "CallScreen", "", nullptr},
    {"/calls/history", "", "CallHistoryScreen", "", nullptr},
    {"/feed", "feed", "FeedScreen", "feed", nullptr},
    {"/create-post", "", "CreatePostScreen", "feed", nullptr},
    {"/posts/:postId", "", "PostDetailScreen", "feed", "postId"},
    {"/post/:postId/comments", "", "PostCommentsScreen", "feed", "postId"},
    {"/post/:postId/share", "", "SharePostScreen", "", "postId"},
    {"/post/:postId/likes", "", "PostLikesScreen", "feed", "postId"},
    {"/post/:postId/edit", "", "EditPostScreen", "feed", "postId"},
    {"/post/:postId/report", "", "ReportPostScreen", "feed", "postId"},
    {"/post/:postId/media", "", "PostMediaViewerScreen", "", "postId"},
    {"/post/:postId/delete", "", "DeletePostScreen", "", nullptr},
    {"/saved-posts", "", "SavedPostsScreen", "feed", nullptr},
    {"/post-privacy", "", "PostPrivacyScreen", "", nullptr},
    {"/tag-users", "", "TagUsersScreen", "feed", nullptr},
    {"/create-survey", "", "CreateSurveyScreen", "feed", nullptr},
    {"/create-event", "", "CreateEventScreen", "feed", nullptr},
    {"/notifications/social", "", "SocialNotificationsScreen", "feed", nullptr},
    {"/notifications/post/:postId", "", "PostNotificationScreen", "feed", "postId"},
    {"/notifications/system", "", "SystemNotificationsScreen", "", nullptr},
    {"/user/:userId", "", "SocialProfileScreen", "feed", "userId"},
    {"/social-profile/:userId", "", "SocialProfileScreen", "feed", "userId"},
    {"/group-wall/:roomId", "group-wall", "GroupSocialFeedScreen", "rail", "wallRoomId"},
    {"/contacts", "contacts", "ContactsScreen", "contacts", nullptr},
    {"/contact-detail/:id", "", "ContactDetailScreen", "", "userId"},
    {"/friends", "", "FriendListScreen", "", nullptr},
    {"/friend-requests", "", "FriendRequestsScreen", "", nullptr},
    {"/add-friend", "", "AddFriendScreen", "", nullptr},
    {"/blocked-users", "", "BlockListScreen", "", nullptr},
    {"/discover", "discover", "DiscoverScreen", "discover", nullptr},
    {"/global-search", "", "GlobalSearchScreen", "", nullptr},
    {"/filter", "", "FilterScreen", "", nullptr},
    {"/media/view", "", "MediaViewerScreen", "", nullptr},
    {"/media/share", "", "MediaShareScreen", "", nullptr},
    {"/link-preview", "", "LinkPreviewScreen", "", nullptr},
    {"/profile", "profile", "ProfileScreen", "profile", nullptr},
    {"/settings/profile", "", "ProfileScreen", "settings", nullptr},
    {"/qr-code", "", "QrCodeProfileScreen", "rail", nullptr},
    {"/profile/qr-code", "", "QrCodeProfileScreen", "rail", nullptr},
    {"/activity-status", "", "ActivityStatusScreen", "rail", nullptr},
    {"/settings", "settings", "SettingsScreen", "settings", nullptr},
    {"/settings/general", "", "GeneralSettingsScreen", "", nullptr},
    {"/settings/language", "", "LanguageSettingsScreen", "", nullptr},
    {"/settings/appearance", "", "AppearanceSettingsScreen", "", nullptr},
    {"/settings/notifications", "", "NotificationSettingsScreen", "", nullptr},
    {"/settings/preferences", "", "PreferencesSettingsScreen", "", nullptr},
    {"/settings/privacy", "", "PrivacySettingsScreen", "", nullptr},
    {"/settings/data-consents", "", "DataPolicyConsentsScreen", "", nullptr},
    {"/settings/social-privacy", "", "SocialPrivacyScreen", "", nullptr},
    {"/settings/change-password", "", "ChangePasswordScreen", "", nullptr},
    {"/settings/delete-account", "", "DeleteAccountScreen", "", nullptr},
    {"/settings/login-history", "", "LoginHistoryScreen", "", nullptr},
    {"/settings/storage", "", "StorageManagementScreen", "", nullptr},
    {"/settings/media-upload", "", "MediaUploadSettingsScreen", "", nullptr},
    {"/settings/backup", "", "BackupRestoreScreen", "", nullptr},
    {"/settings/about", "", "AboutAppScreen", "", nullptr},
    {"/settings/help", "", "HelpSupportScreen", "", nullptr},
    {"/settings/translation", "", "TranslationSettingsScreen", "", nullptr},
    {"/settings/logs", "", "DebugLogsScreen", "", nullptr},
    {"/settings/widget", "", "WidgetSetupScreen", "", nullptr},
    {"/settings/theme-store", "", "ThemeStoreScreen", "", nullptr},
    {"/settings/ai-preferences", "", "AIConfigScreen", "", nullptr},
    {"/ai", "ai", "AIAssistantScreen", "aiAssistant", nullptr},
    {"/ai/hub", "", "AIHubScreen", "", nullptr},
    {"/ai/cloud", "", "AIHubScreen", "", nullptr},
    {"/ai/compose", "", "SmartComposeScreen", "", nullptr},
    {"/ai/editor", "", "AIMediaEditorScreen", "", nullptr},
    {"/ai/stats", "", "AIUsageStatsScreen", "", nullptr},
    {"/ai/birthdays", "", "BirthdaysScreen", "", nullptr},
    {"/ai/birthdays/card", "", "BirthdaysScreen", "", nullptr},
    {"/ai/config", "", "AIConfigScreen", "", nullptr},
    {"/ai/customize", "", "/ai/config", "", nullptr},
    {"/ai/summary-history", "", "AiSummaryHistoryScreen", "", nullptr},
    {"/ai/tag-suggestions", "", "AiTagSuggestionsScreen", "", nullptr},
    {"/ai/liveness-sandbox", "", "FaceLivenessSandboxScreen", "", nullptr},
};

// Turns the rail column into the value expected in a placeholder's "railSection" property. "feed"
// gives WebNavSection::feed, while both "" and "rail" give an invalid QVariant, because neither
// names a section; whether there is a rail at all is checked separately.
QVariant railSectionOf(const QString& rail)
{
    // Built on the first call and shared by later ones. A new section used in kTable needs an
    // entry here, or its rows will expect no section.
    static const QHash<QString, WebNavSection> sections{{QStringLiteral("feed"), WebNavSection::feed},
                                                        {QStringLiteral("contacts"), WebNavSection::contacts},
                                                        {QStringLiteral("discover"), WebNavSection::discover},
                                                        {QStringLiteral("profile"), WebNavSection::profile},
                                                        {QStringLiteral("settings"), WebNavSection::settings},
                                                        {QStringLiteral("aiAssistant"), WebNavSection::aiAssistant}};
    return sections.contains(rail) ? QVariant::fromValue(sections.value(rail)) : QVariant();
}

// Every ":name" of the pattern becomes "Value-name", so values keep their case.
QString sampleLocation(const QString& pattern, bool upperLiterals)
{
    // The leading slash yields an empty first segment, which passes through unchanged and brings
    // the slash back on joining. With upperLiterals, "/chat/:chatId/pinned" becomes
    // "/CHAT/Value-chatId/PINNED"; "/" stays "/".
    QStringList segments = pattern.split(u'/');
    // Iterates by reference because the segments are replaced in place.
    for (QString& segment : segments)
        segment = segment.startsWith(u':') ? QStringLiteral("Value-") + segment.mid(1)
                                           : (upperLiterals ? segment.toUpper() : segment);
    return segments.join(u'/');
}

// Gives each test its own session and router, plus helpers that go from a location to a state, a
// page, a screen name or a parameter map. Each helper resolves the location anew, so a test that
// asks for both the screen and the parameters builds the page twice from the same input.
class RouteTableTest : public ::testing::Test {
  protected:
    // Stops before building, for tests that look at the matched route, the final location or the
    // error.
    RouterState resolve(const QString& location, const QVariant& extra = {})
    {
        return router_.resolve(location, extra);
    }
    // The default size is a narrow, upright window. Room routes choose their screen by size, and
    // at 400 by 800 they show the room itself, as kTable expects.
    Page page(const QString& location, const QVariant& extra = {}, QSizeF size = {400, 800})
    {
        return router_.build(router_.resolve(location, extra), {size});
    }
    // Finds the screen's parameters in whichever page shape was built: nested under
    // "screenParameters" beside a rail, as the page's own properties for a finished screen, or
    // nested under "parameters" in the placeholder.
    QVariantMap parameters(const QString& location, const QVariant& extra = {}, QSizeF size = {400, 800})
    {
        // The rail view has to be tested first. It is not the placeholder either, so the next
        // condition would accept it and return the wrapper's properties instead of the screen's.
        const Page shown = page(location, extra, size);
        // A screen that exists is given its parameters as its own properties.
        if (shown.view == tessaly::app::routes::kRailScreenView)
            return shown.properties.value(QStringLiteral("screenParameters")).toMap();
        // Excluding the placeholder leaves the finished screens, so no list of them has to be kept
        // here.
        if (shown.view != QStringLiteral("ScreenUnavailablePage"))
            return shown.properties;
        // Without a "parameters" entry this is an empty map, so a test that needs a key to be
        // present has to ask for it with contains().
        return shown.properties.value(QStringLiteral("parameters")).toMap();
    }
    // The screen a page shows, built or not yet.
    static QString screenOf(const Page& built)
    {
        // Beside a rail the screen is known only by its URL. The last path segment is taken and
        // the four characters of ".qml" are cut off, so a URL ending in "/FeedScreen.qml" gives
        // "FeedScreen".
        if (built.view == tessaly::app::routes::kRailScreenView)
            return built.properties.value(QStringLiteral("screenUrl")).toString().section(u'/', -1).chopped(4);
        // The placeholder names the missing screen in a property; a finished screen is named by
        // the last segment of its view, or by the whole view if that has no slash.
        return built.view == QStringLiteral("ScreenUnavailablePage")
                   ? built.properties.value(QStringLiteral("screen")).toString()
                   : built.view.section(u'/', -1);
    }
    // Meant for routes that reach a screen. An unknown path would give the name of the error view,
    // which the last test therefore checks on the page itself.
    QString screen(const QString& location, const QVariant& extra = {}, QSizeF size = {400, 800})
    {
        return screenOf(page(location, extra, size));
    }

    // Must stay declared above router_. Members are initialised in declaration order and destroyed
    // in reverse, and the router's configuration is made from this session's sources and a pointer
    // to its state.
    tessaly::testing::FakeSession session_;
    Router router_{tessaly::app::appRouterConfig(session_.sources(), &session_.state)};
};

// Compares the route list with kTable row by row, then counts distinct names and paths to catch
// duplicates that a plain comparison would accept if both lists held them.
TEST_F(RouteTableTest, TheTableHas124RoutesInOrderWith32Names)
{
    const auto routes = tessaly::app::routes::appRoutes();
    // Both sizes are asserted before the loop because the loop runs to routes.size() and indexes
    // kTable with the same counter. A longer route list would otherwise read past the end of the
    // array.
    ASSERT_EQ(routes.size(), 124);
    ASSERT_EQ(std::size(kTable), 124u);
    std::set<QString> names;
    std::set<QString> paths;
    for (qsizetype i = 0; i < routes.size(); ++i) {
        // Comparing by index makes the order part of the check: one route inserted in the middle
        // makes the rows after it mismatch too, so the first index reported is the place to look.
        EXPECT_EQ(routes[i].path, QString::fromUtf8(kTable[i].path)) << i;
        EXPECT_EQ(routes[i].name, QString::fromUtf8(kTable[i].name)) << i;
        // Unnamed routes are skipped, since their shared empty name would enter the set once and
        // make the count 33.
        if (!routes[i].name.isEmpty())
            names.insert(routes[i].name);
        // Lowercased because the literal parts of a path match in any letter case. Two patterns
        // that differ only in case would collapse into one entry and bring the count below 124.
        paths.insert(routes[i].path.toLower());
    }
    EXPECT_EQ(names.size(), 32u);
    EXPECT_EQ(paths.size(), 124u);
}

// Walks kTable twice per row, with the literal segments as written and in capitals, and accepts
// any of the page shapes a route may build. Checks shared by all shapes come first, then each
// shape is handled and left with continue.
TEST_F(RouteTableTest, EveryRouteResolvesToItsScreenWithItsPathParameterInAnyLetterCase)
{
    for (const Row& row : kTable) {
        const QString pattern = QString::fromUtf8(row.path);
        const QString expected = QString::fromUtf8(row.screen);
        for (const bool upper : {false, true}) {
            const QString location = sampleLocation(pattern, upper);
            SCOPED_TRACE(location.toStdString());
            const RouterState state = resolve(location);
            // Fatal on purpose: after a failed resolve there is no matched route to build from. It
            // ends the whole test, not just this row, and the trace names the location.
            ASSERT_FALSE(state.error.has_value());
            // A redirect is finished once its final location is known. That location is the target
            // as written, so "/VOICE-MESSAGE" also ends on "/chat" in lower case.
            if (expected.startsWith(u'/')) {
                EXPECT_EQ(state.location.text, expected);
                continue;
            }
            // The state reports the pattern as registered and not as typed: "/CHATS/Value-chatId"
            // still gives "/chats/:chatId". This also shows that no other pattern took the
            // location.
            EXPECT_EQ(state.fullPath, pattern);
            const Page built = router_.build(state, {{400, 800}});
            const QString rail = QString::fromUtf8(row.rail);
            if (built.view == tessaly::app::routes::kRailScreenView) {
                // A screen that exists keeps the rail of its route beside it.
                EXPECT_TRUE(built.properties.value(QStringLiteral("screenUrl"))
                                .toString()
                                .endsWith(QStringLiteral("/") + expected + QStringLiteral(".qml")));
                // The rail view carries its section as a string. A row marked "rail" has a rail
                // without a highlighted section, so it expects an empty string; a row marked
                // "feed" expects "feed".
                EXPECT_EQ(built.properties.value(QStringLiteral("section")).toString(),
                          rail == QStringLiteral("rail") ? QString() : rail);
                continue;
            }
            // Rail pages were handled above, so a finished screen seen here stands alone. That is
            // right only for a row without a rail.
            EXPECT_TRUE(rail.isEmpty() || !built.view.endsWith(u'/' + expected)) << "a rail route keeps its rail";
            if (built.view.endsWith(u'/' + expected))
                continue; // a screen that exists shows itself instead of the placeholder
            // What is left must be the placeholder, which repeats the route's own data in its
            // properties. Those are compared with the row one by one.
            EXPECT_EQ(built.view, QStringLiteral("ScreenUnavailablePage"));
            EXPECT_EQ(built.properties.value(QStringLiteral("screen")).toString(), expected);
            EXPECT_EQ(built.properties.value(QStringLiteral("routeName")).toString(), QString::fromUtf8(row.name));
            EXPECT_EQ(built.properties.value(QStringLiteral("routePath")).toString(), pattern);
            EXPECT_EQ(built.properties.value(QStringLiteral("rail")).toBool(), !rail.isEmpty());
            // Holds for rows without a section too: a missing property reads as an invalid
            // QVariant, which is what railSectionOf returns for them.
            EXPECT_EQ(built.properties.value(QStringLiteral("railSection")), railSectionOf(rail));

            const QVariantMap given = built.properties.value(QStringLiteral("parameters")).toMap();
            // Captures the bare name after the colon, "deviceId" for "/verify-device/:deviceId".
            // Patterns without a parameter simply don't match, and the capture is then not used.
            const auto parameter = QRegularExpression(QStringLiteral(":(\\w+)")).match(pattern);
            // The expected value is rebuilt from the name in the pattern but looked up under the
            // screen's name: for "/groups/:groupId", "roomId" must hold "Value-groupId". The
            // capital V must survive in both passes, so matching without regard to case may not
            // change the value.
            if (row.fromPath) {
                EXPECT_EQ(given.value(QString::fromUtf8(row.fromPath)).toString(),
                          QStringLiteral("Value-") + parameter.captured(1));
            } else {
                // Covers routes such as "/group/:groupId/poll", whose placeholder gets no path
                // value. Looking at the values rather than the keys finds it under whatever name
                // it was passed.
                for (const QVariant& value : given)
                    EXPECT_FALSE(value.toString().startsWith(QStringLiteral("Value-")));
            }
        }
    }
}

// A room location shows either the home screen with the room preselected or a screen for the room
// alone. The choice depends on the window's width and height together, and on a typed open mode in
// the extra.
TEST_F(RouteTableTest, RoomRoutesPickTheirChildByWindowSizeAndOpenMode)
{
    // At width 700 the result changes between heights 900 and 500, so width alone does not decide.
    // 590 by 300 still shows the room alone although it is wider than tall, and 768 by 1200 shows
    // the home screen although it is taller than wide. The pending mode matters only where the
    // room stands alone, and only as a RoomOpenMode: the string "pending" is ignored.
    const struct {
        QSizeF size;
        QVariant extra;
        const char* screen;
        // The key under which the chosen screen gets the room id. The home screen uses a name of
        // its own, so the row has to state it.
        const char* roomParameter;
    } cases[] = {
        {{1000, 700}, {}, "HomeScreen", "initialRoomId"},
        {{700, 900}, {}, "ChatDetailScreen", "roomId"},
        {{700, 500}, {}, "HomeScreen", "initialRoomId"},
        {{590, 300}, {}, "ChatDetailScreen", "roomId"},
        {{768, 1200}, {}, "HomeScreen", "initialRoomId"},
        {{600, 600}, {}, "ChatDetailScreen", "roomId"},
        {{700, 900}, QVariant::fromValue(RoomOpenMode::pending), "PendingRoomShell", "roomId"},
        {{1000, 700}, QVariant::fromValue(RoomOpenMode::pending), "HomeScreen", "initialRoomId"},
        {{700, 900}, QVariant(QStringLiteral("pending")), "ChatDetailScreen", "roomId"},
    };
    for (const auto& c : cases) {
        // The two spellings are separate routes with separate names, and both must make the same
        // choice.
        for (const QString& location : {QStringLiteral("/chat/abc"), QStringLiteral("/chats/abc")}) {
            SCOPED_TRACE(location.toStdString() + " " + c.screen + " " + std::to_string(c.size.width()));
            const Page built = page(location, c.extra, c.size);
            // None of the room variants animates; the pinned messages page below the same room
            // does, as the check after the loop shows.
            EXPECT_FALSE(built.animated);
            EXPECT_EQ(screenOf(built), QString::fromUtf8(c.screen));
            const QVariantMap given = parameters(location, c.extra, c.size);
            EXPECT_EQ(given.value(QString::fromUtf8(c.roomParameter)).toString(), QStringLiteral("abc"));
            // Only the room screen gets the flag, and there it is false. For the other screens the
            // key must be missing, and the next line then reads false from an absent value.
            EXPECT_EQ(given.contains(QStringLiteral("isEmbedded")), QByteArray(c.screen) == "ChatDetailScreen");
            EXPECT_FALSE(given.value(QStringLiteral("isEmbedded")).toBool());
        }
    }
    EXPECT_TRUE(page(QStringLiteral("/chat/abc/pinned")).animated);
}

// Round trip from a room id to a path and back through the router. The ids hold characters with a
// meaning in a location: a slash, a question mark, a hash, a space, a non-ASCII letter and a
// percent sign.
TEST_F(RouteTableTest, TheRoomPathEncodesTheIdSoThatTheRoomRouteGivesItBackWhole)
{
    // "%20" here is part of the id, so the percent sign itself must be encoded or the id would
    // come back with a space. "!r:hs/pinned", left as it is, would match the pinned messages route
    // instead of the room.
    for (const char* id : {"!abc:hs.example", "!a/b:hs", "!a?b=c#d:hs", "!khô ng%20:hs", "!r:hs/pinned"}) {
        const QString roomId = QString::fromUtf8(id);
        const QString location = tessaly::core::roomRoutePath(roomId);
        SCOPED_TRACE(location.toStdString());
        EXPECT_TRUE(location.startsWith(QStringLiteral("/chats/")));
        // The two slashes are those of "/chats/"; a third would mean that one from the id got
        // through unencoded.
        EXPECT_EQ(location.count(u'/'), 2) << "the id is one path segment";
        const RouterState state = resolve(location);
        ASSERT_FALSE(state.error.has_value());
        EXPECT_EQ(state.name, QStringLiteral("chat-detail"));
        EXPECT_EQ(parameters(location).value(QStringLiteral("roomId")).toString(), roomId);
        // Left unencoded, "!a?b=c#d:hs" would end at the question mark and leave "b=c" behind as a
        // query.
        EXPECT_FALSE(state.queryParameter(QStringLiteral("b")).has_value());
    }
}

// Does the same round trip for post ids, once through the in-app path and once through the public
// link, which must lead to the same route.
TEST_F(RouteTableTest, ThePostLinkKeepsACraftedIdInsideTheDetailRoute)
{
    // The third id tries to climb out with "..", reach the settings and bring along a query and a
    // fragment. It must arrive unchanged as the post id. In the last one, "%2F" must come back as
    // three characters and not as a slash.
    for (const char* id : {"$abc:hs1", "$a/b#c:hs", "$x/../../settings?tab=1#y:hs", "$khô ng%2F:hs"}) {
        const QString postId = QString::fromUtf8(id);
        // The public link starts with the base passed to it, so cutting off the base by its length
        // leaves a location the router can resolve.
        for (const QString& location :
             {tessaly::core::postRoutePath(postId),
              tessaly::core::publicPostLink(postId, QStringLiteral("https://orvex.example"))
                  .mid(QStringLiteral("https://orvex.example").size())}) {
            SCOPED_TRACE(location.toStdString());
            EXPECT_EQ(location.count(u'/'), 2) << "the id is one path segment";
            const RouterState state = resolve(location);
            ASSERT_FALSE(state.error.has_value());
            EXPECT_EQ(state.fullPath, QStringLiteral("/posts/:postId"));
            EXPECT_EQ(parameters(location).value(QStringLiteral("postId")).toString(), postId);
            // Shows that "?tab=1" stayed inside the id and did not become a query of the route.
            EXPECT_TRUE(state.location.query.isEmpty());
        }
    }
}

// The tab can be given by word or by number, compared exactly: "devices" and "2" both give 2,
// while "Devices" and the out-of-range "3" fall back to 0. The route under "/security" shows the
// same screen but does not read the query.
TEST_F(RouteTableTest, TheRestoreTabComesFromAnExactQueryValue)
{
    const struct {
        const char* location;
        int tab;
    } cases[] = {
        {"/recovery-key-restore?tab=passphrase", 1},
        {"/recovery-key-restore?tab=1", 1},
        {"/recovery-key-restore?tab=devices", 2},
        {"/recovery-key-restore?tab=2", 2},
        {"/recovery-key-restore?tab=Devices", 0},
        {"/recovery-key-restore?tab=3", 0},
        {"/recovery-key-restore", 0},
        {"/security/recovery-key-restore?tab=2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        const QVariantMap given = parameters(QString::fromUtf8(c.location));
        // The key has to be asserted first, because toInt() on a missing value is 0 and the rows
        // expecting tab 0 would pass without it.
        ASSERT_TRUE(given.contains(QStringLiteral("initialTabIndex")));
        EXPECT_EQ(given.value(QStringLiteral("initialTabIndex")).toInt(), c.tab);
    }
}

// The card route shows the card only when "u" holds a full user id; otherwise it shows the
// birthday list, which is why kTable lists that screen for the bare path.
TEST_F(RouteTableTest, TheBirthdayCardNeedsAMatrixUserIdAndNamesItByTheQueryOrTheId)
{
    EXPECT_EQ(screen(QStringLiteral("/ai/birthdays/card?u=%40an%3Ahs.example&n=An%20Nguy%E1%BB%85n")),
              QStringLiteral("BirthdayCardScreen"));
    // The map is wrapped in parentheses because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces. Comparing whole maps also rejects any parameter
    // not listed.
    EXPECT_EQ(parameters(QStringLiteral("/ai/birthdays/card?u=%40an%3Ahs.example&n=An%20Nguy%E1%BB%85n")),
              (QVariantMap{{QStringLiteral("userId"), QStringLiteral("@an:hs.example")},
                           {QStringLiteral("displayName"), QStringLiteral("An Nguyễn")}}));
    // Without "n" the id itself serves as the display name, so the card has a name to show.
    EXPECT_EQ(
        parameters(QStringLiteral("/ai/birthdays/card?u=%40an%3Ahs.example")).value(QStringLiteral("displayName")),
        QStringLiteral("@an:hs.example"));
    // Differs from the accepted id only by the missing "@", and a name in the query does not make
    // up for it.
    EXPECT_EQ(screen(QStringLiteral("/ai/birthdays/card?u=an%3Ahs.example&n=An")), QStringLiteral("BirthdaysScreen"));
    EXPECT_EQ(screen(QStringLiteral("/ai/birthdays/card")), QStringLiteral("BirthdaysScreen"));
    EXPECT_TRUE(parameters(QStringLiteral("/ai/birthdays/card")).isEmpty());
}

// Checks which query values each screen gets, and under which names. Whole maps are compared in
// most cases, so an absent option must leave no key unless the route sets a default.
TEST_F(RouteTableTest, QueryParametersReachTheirScreens)
{
    // This route passes "url" even when the query lacks it, as an empty string, unlike the
    // optional keys below, which are left out.
    EXPECT_EQ(parameters(QStringLiteral("/link-preview")), (QVariantMap{{QStringLiteral("url"), QString()}}));
    EXPECT_EQ(parameters(QStringLiteral("/link-preview?url=https%3A%2F%2Fa.example%2Fx%3Fy%3D1"))
                  .value(QStringLiteral("url")),
              QStringLiteral("https://a.example/x?y=1"));

    // Values arrive decoded: "%24ev1" becomes "$ev1" and "%21r%3Ahs" becomes "!r:hs".
    EXPECT_EQ(parameters(QStringLiteral("/posts/%24ev1?commentId=c2&roomId=%21r%3Ahs")),
              (QVariantMap{{QStringLiteral("postId"), QStringLiteral("$ev1")},
                           {QStringLiteral("commentId"), QStringLiteral("c2")},
                           {QStringLiteral("roomId"), QStringLiteral("!r:hs")}}));
    EXPECT_EQ(parameters(QStringLiteral("/posts/p1")), (QVariantMap{{QStringLiteral("postId"), QStringLiteral("p1")}}));
    // The same query gives less here than on the post route: the comment id is passed on, the room
    // id is dropped.
    EXPECT_EQ(parameters(QStringLiteral("/notifications/post/p1?commentId=c1&roomId=r")),
              (QVariantMap{{QStringLiteral("postId"), QStringLiteral("p1")},
                           {QStringLiteral("commentId"), QStringLiteral("c1")}}));

    EXPECT_EQ(parameters(QStringLiteral("/register?homeserver=https%3A%2F%2Fh.example")),
              (QVariantMap{{QStringLiteral("homeserver"), QStringLiteral("https://h.example")}}));
    EXPECT_TRUE(parameters(QStringLiteral("/register")).isEmpty());

    // The query names differ from the screen's parameters: "name" becomes "wallName", "avatar"
    // becomes "wallAvatarUrl", and "fromChat" becomes a bool under "openedFromChat".
    EXPECT_EQ(parameters(QStringLiteral("/group-wall/%21w%3Ahs?name=Nh%C3%B3m%20A&avatar=mxc%3A%2F%2Fhs%2Fa&fromChat=1")),
              (QVariantMap{{QStringLiteral("wallRoomId"), QStringLiteral("!w:hs")},
                           {QStringLiteral("wallName"), QString::fromUtf8("Nhóm A")},
                           {QStringLiteral("wallAvatarUrl"), QStringLiteral("mxc://hs/a")},
                           {QStringLiteral("openedFromChat"), true}}));
    // The flag is present in any case and "yes" counts as false, while the name and avatar leave
    // no key when they are absent.
    EXPECT_EQ(parameters(QStringLiteral("/group-wall/%21w%3Ahs?fromChat=yes")),
              (QVariantMap{{QStringLiteral("wallRoomId"), QStringLiteral("!w:hs")},
                           {QStringLiteral("openedFromChat"), false}}));
}

// Both callback routes accept several spellings of the same value. The rows show that
// "login_token" and "loginToken" each win over "token", and "homeserverUrl" over "homeserver",
// wherever they stand in the query: in the second row "token" comes first and still loses.
TEST_F(RouteTableTest, TheCallbackRoutesTakeTheTokenAndTheHomeserverWithFallbacks)
{
    // Read from the service rather than written out, so a changed default does not break the rows
    // that rely on it.
    const QString fallback = tessaly::core::MatrixService::defaultHomeserverUrl();
    const struct {
        const char* location;
        // std::nullopt means that the screen must get no token key at all, which is not the same
        // as an empty token.
        std::optional<QString> token;
        QString homeserver;
    } cases[] = {
        {"/sso-callback", std::nullopt, fallback},
        {"/sso-callback?token=t3&login_token=t2", QStringLiteral("t2"), fallback},
        {"/login/sso-callback?loginToken=t1&token=t3&homeserver=https%3A%2F%2Fb", QStringLiteral("t1"),
         QStringLiteral("https://b")},
        {"/login/sso-callback?homeserver=https%3A%2F%2Fb&homeserverUrl=https%3A%2F%2Fa", std::nullopt,
         QStringLiteral("https://a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        const QVariantMap given = parameters(QString::fromUtf8(c.location));
        EXPECT_EQ(given.value(QStringLiteral("homeserverUrl")).toString(), c.homeserver);
        // Presence is checked apart from the value, since a missing key and an empty token both
        // read as an empty string on the next line.
        EXPECT_EQ(given.contains(QStringLiteral("loginToken")), c.token.has_value());
        EXPECT_EQ(given.value(QStringLiteral("loginToken")).toString(), c.token.value_or(QString()));
    }
}

// An extra is a QVariant that can hold anything, so routes look at its type before using it. A
// wrong type must behave as if no extra had been given, not as an error or a converted value.
TEST_F(RouteTableTest, ExtrasCountOnlyWhenTheyHoldTheExpectedType)
{
    using tessaly::core::PostAuthorDto;
    const tessaly::core::PostDto post(
        {.id = QStringLiteral("p1"),
         .content = QStringLiteral("Xin chào"),
         .author = PostAuthorDto({.id = QStringLiteral("@an:hs"), .matrixId = QStringLiteral("@an:hs")})});
    const QVariant postExtra = QVariant::fromValue(post);
    const QVariant liked = parameters(QStringLiteral("/post/p1/likes"), postExtra).value(QStringLiteral("post"));
    // Fatal because the next line casts the variant's raw storage to PostDto, which is valid only
    // if the variant holds exactly that type.
    ASSERT_EQ(liked.metaType(), QMetaType::fromType<tessaly::core::PostDto>());
    EXPECT_EQ(static_cast<const tessaly::core::PostDto*>(liked.constData())->content(), QStringLiteral("Xin chào"));
    // The string equals the post's id, yet it is not a PostDto, so only the id from the path
    // remains.
    EXPECT_EQ(parameters(QStringLiteral("/post/p1/likes"), QStringLiteral("p1")),
              (QVariantMap{{QStringLiteral("postId"), QStringLiteral("p1")}}));

    // Bytes pass through unchanged as "initialImage". A string is refused on this route although
    // it could be converted to bytes.
    const QByteArray image("\x89PNG", 4);
    EXPECT_EQ(parameters(QStringLiteral("/ai/editor"), image).value(QStringLiteral("initialImage")).toByteArray(),
              image);
    EXPECT_TRUE(parameters(QStringLiteral("/ai/editor"), QStringLiteral("not bytes")).isEmpty());

    const auto coordinator = std::make_shared<tessaly::core::VerificationCoordinator>(nullptr);
    const QVariant coordinatorExtra = QVariant::fromValue(coordinator);
    // The right type but an empty pointer. Its row expects the same result as no extra, so
    // checking the type alone is not enough.
    const QVariant noCoordinator = QVariant::fromValue(std::shared_ptr<tessaly::core::VerificationCoordinator>());
    // The extra can change the screen as well as its parameters: on "/device-verification" a
    // device id or a coordinator leads to the emoji screen, while nothing, a number or an empty
    // pointer keeps the plain one. The route under "/security" ignores the coordinator, and the QR
    // route keeps its screen and only passes the value on.
    const struct {
        const char* location;
        QVariant extra;
        const char* screen;
        const char* parameter;
    } cases[] = {
        {"/device-verification", {}, "DeviceVerificationScreen", nullptr},
        {"/device-verification", QVariant(42), "DeviceVerificationScreen", nullptr},
        {"/device-verification", noCoordinator, "DeviceVerificationScreen", nullptr},
        {"/device-verification", QVariant(QStringLiteral("DEVICE1")), "DeviceVerificationEmojiScreen", "deviceId"},
        {"/device-verification", coordinatorExtra, "DeviceVerificationEmojiScreen", "coordinator"},
        {"/security/device-verification", coordinatorExtra, "DeviceVerificationScreen", nullptr},
        {"/security/verify-qr", {}, "DeviceVerificationQrScreen", nullptr},
        {"/security/verify-qr", QVariant(QStringLiteral("DEVICE1")), "DeviceVerificationQrScreen", "deviceId"},
        {"/security/verify-qr", coordinatorExtra, "DeviceVerificationQrScreen", "coordinator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.location) + " -> " + c.screen);
        EXPECT_EQ(screen(QString::fromUtf8(c.location), c.extra), QString::fromUtf8(c.screen));
        const QVariantMap given = parameters(QString::fromUtf8(c.location), c.extra);
        // A row names at most one parameter, so the size check rules out unexpected keys. The two
        // checks after it cover both possible keys in each row: the named one must have its value
        // and the other must be absent or empty.
        EXPECT_EQ(given.size(), c.parameter ? 1 : 0);
        // A null name becomes an empty byte array, so the comparisons below work on text and never
        // touch a null pointer.
        const QByteArray parameter(c.parameter ? c.parameter : "");
        EXPECT_EQ(given.value(QStringLiteral("deviceId")).toString(),
                  parameter == "deviceId" ? QStringLiteral("DEVICE1") : QString());
        // Shared pointers compare by address, so the screen must get the very coordinator passed
        // in. An absent key converts to an empty pointer, which equals nullptr.
        EXPECT_EQ(
            given.value(QStringLiteral("coordinator")).value<std::shared_ptr<tessaly::core::VerificationCoordinator>>(),
            parameter == "coordinator" ? coordinator : nullptr);
    }
}

// Pins the whole parameter map of each location, including constants the route adds by itself.
// "/login" and "/add-account" share one screen and differ only in "addAccount"; the two profile
// routes differ in the same way. A new parameter on any of these routes needs an entry here.
TEST_F(RouteTableTest, FixedParametersOfTheScreens)
{
    // An empty map is a real expectation: "/post/p9/delete" and "/chat/r1/recalled" have an id in
    // the path but hand nothing to their screens.
    const struct {
        const char* location;
        QVariantMap expected;
    } cases[] = {
        {"/login", {{"addAccount", false}}},
        {"/add-account", {{"addAccount", true}}},
        {"/settings/profile", {{"embeddedInSettings", true}, {"standalonePage", true}}},
        {"/profile", {{"embeddedInSettings", false}, {"standalonePage", false}}},
        {"/create-post", {{"isDialog", false}, {"initialFiles", QVariantList()}, {"initialMentions", QVariantList()}}},
        {"/create-post?initialAction=feeling",
         {{"isDialog", false}, {"initialFiles", QVariantList()}, {"initialMentions", QVariantList()}, {"initialAction", "feeling"}}},
        {"/tag-users", {{"initialSelectedUsers", QVariantList()}}},
        {"/post/p9/edit", {{"postId", "p9"}, {"isDialog", false}}},
        {"/post/p9/media", {{"postId", "p9"}, {"initialIndex", 0}}},
        {"/chats/r1/pinned", {{"roomId", "r1"}, {"initialTab", 0}}},
        {"/security/recovery-key-display", {{"flag", false}}},
        {"/contact-detail/%40b%3Ahs", {{"userId", "@b:hs"}}},
        {"/groups/%21g%3Ahs", {{"roomId", "!g:hs"}}},
        {"/post/p9/delete", {}},
        {"/chat/r1/recalled", {}},
        {"/forward-message/%24e1", {{"messageId", "$e1"}}},
        {"/forward-message/%24e1?roomId=%21r%3Ahs", {{"messageId", "$e1"}, {"sourceRoomId", "!r:hs"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(parameters(QString::fromUtf8(c.location)), c.expected);
    }
    // Kept out of the table because the peer name only has to be non-empty; its wording is not
    // fixed here.
    const QVariantMap call = parameters(QStringLiteral("/calls/active"));
    EXPECT_TRUE(call.value(QStringLiteral("isVideo")).toBool());
    EXPECT_FALSE(call.value(QStringLiteral("peerName")).toString().isEmpty());
}

// The extra is the index of the tile to open first. Only a non-negative int counts: 3 gives 3,
// while -2, the string "3" and no extra give 0.
TEST_F(RouteTableTest, TheMediaViewerStartsOnTheTileTheExtraNames)
{
    const struct {
        QVariant extra;
        int index;
    } cases[] = {{QVariant(), 0}, {QVariant(3), 3}, {QVariant(-2), 0}, {QVariant(QStringLiteral("3")), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.toString().toStdString());
        const QVariantMap given = parameters(QStringLiteral("/post/p9/media"), c.extra);
        EXPECT_EQ(given.value(QStringLiteral("postId")).toString(), QStringLiteral("p9"));
        // Compared as a QVariant and not through toInt(), so a missing key fails instead of
        // passing as 0.
        EXPECT_EQ(given.value(QStringLiteral("initialIndex")), QVariant(c.index));
    }
}

// The extra is a map here, and only known keys are taken from it. The stray "answer" must not
// reach the screen as a property.
TEST_F(RouteTableTest, TheTagPageTakesOnlyTheTaggedIdsAndTheGroupFromTheExtra)
{
    const QVariantMap given = parameters(
        QStringLiteral("/tag-users"),
        QVariantMap{{QStringLiteral("initialSelectedUsers"), QStringList{QStringLiteral("@b:hs"), QStringLiteral("@c:hs")}},
                    {QStringLiteral("groupRoomId"), QStringLiteral(" !g:hs ")},
                    {QStringLiteral("answer"), QStringLiteral("stray")}});
    // QVariantMap keeps its keys sorted, so this order is alphabetical and does not depend on how
    // the route fills the map.
    EXPECT_EQ(given.keys(), (QStringList{QStringLiteral("groupRoomId"), QStringLiteral("initialSelectedUsers")}));
    EXPECT_EQ(given.value(QStringLiteral("initialSelectedUsers")).toStringList(),
              (QStringList{QStringLiteral("@b:hs"), QStringLiteral("@c:hs")}));
    // The spaces around the id in the extra are trimmed off.
    EXPECT_EQ(given.value(QStringLiteral("groupRoomId")).toString(), QStringLiteral("!g:hs"));

    const QVariantMap blankGroup =
        parameters(QStringLiteral("/tag-users"), QVariantMap{{QStringLiteral("groupRoomId"), QStringLiteral("  ")}});
    // An id that is blank after trimming counts as no group, so the key is left out rather than
    // passed empty.
    EXPECT_FALSE(blankGroup.contains(QStringLiteral("groupRoomId")));
}

// Covers the two ways a location can end somewhere other than its own screen: a redirect to
// another route, or the error view when no pattern fits.
TEST_F(RouteTableTest, RouteRedirectsEndOnTheirTargetsAndUnknownPathsOnTheErrorView)
{
    // The state describes the target and not the route that was asked for, so the name is that of
    // "/chat"; the redirect route itself has none.
    EXPECT_EQ(resolve(QStringLiteral("/voice-message")).name, QStringLiteral("chat"));
    EXPECT_EQ(screen(QStringLiteral("/voice-message")), QStringLiteral("HomeScreen"));
    EXPECT_EQ(resolve(QStringLiteral("/AI/Customize")).location.text, QStringLiteral("/ai/config"));
    EXPECT_EQ(screen(QStringLiteral("/ai/customize")), QStringLiteral("AIConfigScreen"));

    // Each one comes close to a known route: "/chats" lacks the id, "/chat/a/b" has a third
    // segment that no chat route knows, and "/settings/unknown" shares only its first segment with
    // the settings pages.
    for (const QString& location : {QStringLiteral("/nope?x=1"), QStringLiteral("/chats"), QStringLiteral("/chat/a/b"),
                                    QStringLiteral("/settings/unknown")}) {
        SCOPED_TRACE(location.toStdString());
        const Page built = page(location);
        EXPECT_EQ(built.view, QStringLiteral("RouteErrorPage"));
        // The message repeats the location as it was given, including the query in "/nope?x=1".
        EXPECT_EQ(built.properties.value(QStringLiteral("message")).toString(),
                  QStringLiteral("Page not found: ") + location);
    }
}

} // namespace
