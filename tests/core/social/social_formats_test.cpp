/*
 * Pins down the shapes in which social data is written and read: timestamps, bounded lists, report
 * and action records, room aliases and power levels, published cards and the birthday flag. The
 * functions are called directly, without a server. The bounded lists differ in direction: posts
 * and audit entries take the newest at the front and lose from the back, while read notifications
 * are appended and lose from the front.
 */
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/rooms/matrix_social_room_recipe.h"
#include "core/social/matrix_social_service.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Builds records with consecutive ids in ascending order: posts(3) holds p0, p1 and p2.
Json posts(int count, int first = 0)
{
    Json list = Json::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"id", "p" + std::to_string(i)}});
    return list;
}

TEST(SocialFormatsTest, TimestampTextsAreLocalWithoutZoneAndMicrosecondsOnlyWhenSet)
{
    // Built from a local date and time, so the expected text is the same in whatever zone the test
    // runs. The 5 counts microseconds on top of the 89 milliseconds, giving .089005.
    const QDateTime local(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    EXPECT_EQ(socialTimestampText(local), "2026-03-04T05:06:07.089");
    EXPECT_EQ(socialTimestampText(MicroDateTime(local, 5)), "2026-03-04T05:06:07.089005");
    EXPECT_EQ(socialEpochMillis(QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC)), 1700000000123);
}

TEST(SocialFormatsTest, ListsKeepTheirWindows)
{
    // The list is already full, so the new entry pushes out p39, the last one, and p38 becomes the
    // back.
    const Json saved = upsertWithWindow(posts(40), {{"id", "new"}}, "id", kPostWindow);
    ASSERT_EQ(saved.size(), 40u);
    EXPECT_EQ(saved.front()["id"], "new");
    EXPECT_EQ(saved.back()["id"], "p38") << "the oldest fell out";
    // A known id is replaced and moved to the front instead of being added: p2 comes first with
    // its new text, and the length stays 3.
    const Json again = upsertWithWindow(posts(3), {{"id", "p2"}, {"text", "edited"}}, "id", kPostWindow);
    EXPECT_EQ(again, (Json{{{"id", "p2"}, {"text", "edited"}}, {{"id", "p0"}}, {{"id", "p1"}}}));

    std::vector<std::string> stored;
    for (int i = 0; i < 395; ++i)
        stored.push_back("n" + std::to_string(i));
    std::vector<std::string> marked;
    for (int i = 0; i < 10; ++i)
        marked.push_back("m" + std::to_string(i));
    // 395 stored and 10 newly marked ids make 405, five over the window, so n0 to n4 go from the
    // front.
    const Json read = markedLast(Json(stored), marked, kReadNotificationWindow);
    ASSERT_EQ(read.size(), 400u);
    EXPECT_EQ(read.front(), "n5");
    EXPECT_EQ(read.back(), "m9");
    // Stored entries are cleaned on the way: " a " is trimmed, "" is dropped and 7 becomes "7".
    // Marking "a" again moves it to the end rather than listing it twice.
    EXPECT_EQ(markedLast(Json{" a ", "", 7, "b"}, {"a"}, 400), (Json{"7", "b", "a"}));

    Json log = Json::array();
    for (int i = 0; i < 160; ++i)
        log.push_back({{"id", i}});
    const Json audited = withAuditEntry(log, {{"id", "new"}});
    ASSERT_EQ(audited.size(), kAuditWindow);
    EXPECT_EQ(audited.front()["id"], "new");
    EXPECT_EQ(audited.back()["id"], 148);
}

TEST(SocialFormatsTest, ReportsAndActionsKeepTheirKeyOrderAndASecondSameReportIsNotFiled)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1700000000000);
    // Post id and reason are trimmed when the record is made. The duplicate check below relies on
    // it, because the second report is written without the spaces.
    const Json report = moderationReportRecord(" $post ", " spam ", "@an:s", "An", at);
    std::vector<std::string> keys;
    for (const auto& [key, value] : report.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "type", "post_id", "reason", "reporter_id", "reporter_name",
                                              "status", "created_at"}));
    EXPECT_TRUE(report["id"].get<std::string>().starts_with("rpt_1700000000000_"));
    EXPECT_EQ(report["post_id"], "$post");
    EXPECT_EQ(report["status"], "PENDING");
    // nullopt stands for nothing stored yet; the first report then starts the list.
    const Json once = withModerationReport(std::nullopt, report);
    const Json twice = withModerationReport(once, moderationReportRecord("$post", "spam", "@an:s", "An", at.addSecs(5)));
    EXPECT_EQ(twice["reports"].size(), 1u);
    EXPECT_EQ(withModerationReport(twice, moderationReportRecord("$post", "other", "@an:s", "An", at))["reports"].size(), 2u);

    // The extra details follow the fixed keys, which is why target_id is expected last.
    const Json action = adminActionPayload("takedown", "@admin:s", "Admin", "Gỡ bài", {{"target_id", "$p"}}, at);
    std::vector<std::string> actionKeys;
    for (const auto& [key, value] : action.items())
        actionKeys.push_back(key);
    EXPECT_EQ(actionKeys, (std::vector<std::string>{"id", "action", "actor_id", "actor_name", "summary", "timestamp",
                                                    "target_id"}));
    EXPECT_EQ(action["id"], "adm_1700000000000_" + std::to_string(socialOneAtATimeHash(QStringLiteral("takedown"))));
}

TEST(SocialFormatsTest, TheRecipeNamesAliasesAndLevelsByPartition)
{
    // The "=" and a home server unlike the one passed separately tell the two alias forms apart.
    // The own alias keeps "an=b" and the server from the user id; the legacy alias drops the "="
    // and takes the server given as third argument.
    const QString user = QStringLiteral("@an=b:corp.vn");
    EXPECT_EQ(ownSocialAlias(QStringLiteral("public"), user, QStringLiteral("hs.corp.vn")),
              QStringLiteral("#social_timeline_an=b:corp.vn"));
    EXPECT_EQ(legacySocialAlias(QStringLiteral("public"), user, QStringLiteral("hs.corp.vn")),
              QStringLiteral("#social_timeline_anb:hs.corp.vn"));
    EXPECT_EQ(legacySocialAlias(QStringLiteral("story"), user, QStringLiteral("hs.corp.vn")),
              QStringLiteral("#social_story_anb:hs.corp.vn"));
    // The friends partition has no alias of its own and gives an empty string, so a caller has to
    // check before looking one up.
    EXPECT_EQ(ownSocialAlias(QStringLiteral("friends"), user, QStringLiteral("hs.corp.vn")), QString());
    // An unknown partition name falls back to the public one.
    EXPECT_EQ(socialSpaceIdKey(socialPartition(QStringLiteral("elsewhere"))), "public_room_id");

    const Json story = MatrixSocialService::buildTimelinePowerLevels(true, "@an:s")["events"];
    EXPECT_FALSE(story.contains("app.social.post"));
    EXPECT_EQ(story["app.social.story"], 100);
    // The last argument decides whether an alias is requested. Matrix expects only the local part
    // in room_alias_name, so the "#" and the server are absent from it.
    const Json withoutAlias = socialRoomCreationRequest(QStringLiteral("public"), user, false);
    EXPECT_FALSE(withoutAlias.contains("room_alias_name"));
    EXPECT_EQ(socialRoomCreationRequest(QStringLiteral("public"), user, true)["room_alias_name"], "social_timeline_an=b");
    EXPECT_FALSE(socialRoomCreationRequest(QStringLiteral("root"), user, true).contains("power_level_content_override"));
}

TEST(SocialFormatsTest, CardsAndBirthdaysReadAsTheyShould)
{
    const QJsonObject card{{QStringLiteral("full_name"), QStringLiteral("An")}, {QStringLiteral("updated_at"), QStringLiteral("t1")}};
    // Differs from the card in updated_at alone, which the comparison ignores; otherwise each new
    // timestamp would make the card look changed. An absent earlier card counts as changed, and so
    // does the bio added further down.
    QJsonObject later = card;
    later.insert(QStringLiteral("updated_at"), QStringLiteral("t2"));
    EXPECT_TRUE(MatrixSocialService::isPublishedProfileUnchanged(later, card));
    EXPECT_FALSE(MatrixSocialService::isPublishedProfileUnchanged(std::nullopt, card));
    later.insert(QStringLiteral("bio"), QStringLiteral("Mới"));
    EXPECT_FALSE(MatrixSocialService::isPublishedProfileUnchanged(later, card));

    // Only the boolean true and the exact text "true" hide the birthday; "TRUE" and the number 1
    // leave it visible.
    const std::pair<QJsonValue, bool> hidden[] = {
        {true, true}, {QStringLiteral("true"), true}, {QStringLiteral("TRUE"), false}, {false, false}, {1, false}};
    for (const auto& [value, expected] : hidden)
        EXPECT_EQ(MatrixSocialService::birthdayHiddenIn(QJsonObject{{QStringLiteral("birthday_hidden"), value}}), expected)
            << value.toVariant().toString().toStdString();
}

} // namespace
} // namespace tessaly::core
