/*
 * Checks employee names, contact details and administration records without a server. Composing
 * and splitting a display name are two halves of one format, "name - code - department", so a
 * change of separator or order has to satisfy both tables. The record helpers take the time as an
 * argument, which keeps ids and timestamps predictable, and they return a new list or object that
 * the next call can build on. The contact test works on the shared service instance and therefore
 * resets it around its cases.
 */
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/matrix_social_service.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

TEST(SocialEmployeeNames, ComposedNamesJoinTheGivenPartsAndUseOnlyTheNameOfAComposedOne)
{
    struct Case {
        const char* department;
        const char* code;
        const char* fullName;
        const char* composed;
    };
    // Blank parts vanish together with their separator, and a blank name gives "" even when code
    // and department are set. From a name that is already composed only the leading part is used:
    // "An - NV042 - Kế toán" with NV7 and Kinh doanh gives "An - NV7 - Kinh doanh", so repeated
    // saves do not pile up suffixes.
    const Case cases[] = {
        {"Kế toán", "NV042", "Nguyễn An", "Nguyễn An - NV042 - Kế toán"},
        {"", "", " Nguyễn An ", "Nguyễn An"},
        {"Kế toán", "", "An", "An - Kế toán"},
        {"", "NV042", "An", "An - NV042"},
        {"Kế toán", "NV042", "   ", ""},
        {"Kinh doanh", "NV7", "An - NV042 - Kế toán", "An - NV7 - Kinh doanh"},
        {" Kế toán ", " NV042 ", "An", "An - NV042 - Kế toán"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatrixSocialService::composeEmployeeDisplayName(QString::fromUtf8(c.department), QString::fromUtf8(c.code),
                                                                  QString::fromUtf8(c.fullName)),
                  QString::fromUtf8(c.composed))
            << c.fullName;
}

TEST(SocialEmployeeNames, DisplayNamesSplitBackIntoTheirParts)
{
    using Parts = EmployeeDisplayParts;
    // The first part is the name, the second the code, and the rest stays together as the
    // department, so "Kế toán - Hà Nội" is not split further. The dash needs no spaces around it,
    // and an empty part is skipped: "An - - NV042" still yields the code NV042. A null and an
    // absent name both give three empty parts.
    const std::vector<std::pair<std::optional<QString>, Parts>> cases = {
        {QStringLiteral("An - NV042 - Kế toán - Hà Nội"), Parts{"An", "NV042", "Kế toán - Hà Nội"}},
        {QStringLiteral("An - NV042 - Kế toán"), Parts{"An", "NV042", "Kế toán"}},
        {QStringLiteral("An-NV042"), Parts{"An", "NV042", ""}},
        {QStringLiteral("An - - NV042"), Parts{"An", "NV042", ""}},
        {QStringLiteral(" Nguyễn An "), Parts{"Nguyễn An", "", ""}},
        {QString(), Parts{"", "", ""}},
        {std::nullopt, Parts{"", "", ""}},
    };
    for (const auto& [name, parts] : cases)
        EXPECT_EQ(MatrixSocialService::parseEmployeeDisplayParts(name), parts) << name.value_or("none").toStdString();
    // A name that is just the Matrix id given as second argument is reduced to its localpart:
    // "@an:s" becomes "an".
    EXPECT_EQ(MatrixSocialService::parseEmployeeDisplayParts(QStringLiteral("@an:s"), QStringLiteral("@an:s")).name,
              QStringLiteral("an"));
}

TEST(SocialEmployeeInfo, MissingFieldsFallBackToTheirTwinsAndToTheDisplayNamesParts)
{
    struct Case {
        const char* profile;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // A field of its own beats the part read from the display name: NV9 and Kho win over NV042 and
    // Kế toán. Notes stand in for a missing job title and location for a missing address, but when
    // job_title and notes are both present each keeps its own value. Without a display name the
    // localpart "binh.tran" is shown.
    const std::vector<Case> cases = {
        {R"({"displayname":"An - NV042 - Kế toán"})",
         {{"fullName", "An"}, {"employeeCode", "NV042"}, {"department", "Kế toán"}, {"jobTitle", ""}, {"address", ""}}},
        {R"({"displayname":"An - NV042 - Kế toán","full_name":"Nguyễn Văn An","employee_code":"NV9","department":"Kho"})",
         {{"fullName", "Nguyễn Văn An"}, {"employeeCode", "NV9"}, {"department", "Kho"}}},
        {R"({"displayname":"An","notes":"Trưởng nhóm","location":"Hà Nội"})",
         {{"jobTitle", "Trưởng nhóm"}, {"notes", "Trưởng nhóm"}, {"address", "Hà Nội"}}},
        {R"({"displayname":"An","job_title":"Kỹ sư","notes":"Ca đêm","work_status":" Đang họp "})",
         {{"jobTitle", "Kỹ sư"}, {"notes", "Ca đêm"}, {"workStatus", "Đang họp"}}},
        {R"({"full_name":"Bình"})", {{"displayName", "binh.tran"}, {"fullName", "Bình"}, {"employeeCode", ""}}},
    };
    auto& social = MatrixSocialService::instance();
    const QString user = QStringLiteral("@binh.tran:corp.vn");
    for (const Case& c : cases) {
        // The cases share one user id, so without the reset a field cached by one case could show
        // up in the next.
        social.resetForNewAccount();
        social.cacheExternalUserProfile(user, QJsonDocument::fromJson(QByteArray(c.profile)).object());
        const Json info = social.getUserContactAndEmployeeInfo(user);
        EXPECT_EQ(info.size(), 14u) << c.profile;
        // The default "?" makes a missing key fail even where the expected value is "".
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(info.value(key, "?"), value) << c.profile << " " << key;
    }
    // Leaves no cached profile behind for other tests that use the same instance.
    social.resetForNewAccount();
}

TEST(SocialAdminRecords, ActionIdsCarryTheTimeAndTheOneAtATimeHashOfTheActionName)
{
    // Reference values of Jenkins' one-at-a-time hash, cut to 30 bits.
    EXPECT_EQ(socialOneAtATimeHash(QStringLiteral("a")), 0xca2e9442u & 0x3fffffffu);
    // The mask changes this value: 0x519e91f5 becomes 0x119e91f5, so a hash returned at its full
    // 32 bits would fail here.
    EXPECT_EQ(socialOneAtATimeHash(QStringLiteral("The quick brown fox jumps over the lazy dog")), 0x519e91f5u & 0x3fffffffu);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1700000000123);
    // The id is built from milliseconds and the hash in decimal, so the same action name in the
    // same millisecond gives the same id.
    EXPECT_EQ(adminActionId("takedown", at),
              "adm_1700000000123_" + std::to_string(socialOneAtATimeHash(QStringLiteral("takedown"))));
    EXPECT_EQ(adminActionPayload("takedown", "@a:s", "A", "x", Json::object(), at)["id"], adminActionId("takedown", at));
}

TEST(SocialAdminRecords, TheAuditLogKeepsTheNewest150ObjectRecords)
{
    // The text and the number are not objects; they must neither survive nor use up places in the
    // window.
    Json log = Json::array({"text", 7});
    for (int i = 0; i < 160; ++i)
        log.push_back({{"id", i}});
    // The new entry goes to the front and the cut is made at the back: "new" plus ids 0 to 148
    // make 150, and 149 to 159 fall out.
    const Json audited = withAuditEntry(log, {{"id", "new"}});
    ASSERT_EQ(audited.size(), 150u);
    EXPECT_EQ(audited[0]["id"], "new");
    EXPECT_EQ(audited[1]["id"], 0) << "entries that are no records are dropped";
    EXPECT_EQ(audited.back()["id"], 148);
}

TEST(SocialAdminRecords, TheReportListKeepsOneReportPerPostAndReasonAndTheNewestHundred)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1700000000000);
    Json stored = {{"reports", Json::array({"junk"})}};
    // Each report is put in front of the earlier ones, so after 100 rounds $p99 is first and $p0
    // sits at index 99.
    for (int i = 0; i < 100; ++i)
        stored = withModerationReport(stored, moderationReportRecord("$p" + std::to_string(i), "spam", "@a:s", "A", at));
    ASSERT_EQ(stored["reports"].size(), 100u);
    EXPECT_EQ(stored["reports"][0]["post_id"], "$p99");
    EXPECT_EQ(stored["reports"][99]["post_id"], "$p0") << "the junk entry went";

    const Json more = withModerationReport(stored, moderationReportRecord("$new", "spam", "@a:s", "A", at));
    EXPECT_EQ(more["reports"].size(), 100u);
    EXPECT_EQ(more["reports"][0]["post_id"], "$new");
    EXPECT_EQ(more["reports"][99]["post_id"], "$p1") << "the oldest dropped";

    // A repeated pair of post and reason leaves the list untouched, including the position and
    // creation time of the first report, yet updated_at still moves on by the nine seconds.
    const Json again = withModerationReport(more, moderationReportRecord("$p50", "spam", "@a:s", "A", at.addSecs(9)));
    EXPECT_EQ(again["reports"], more["reports"]) << "the same post and reason again";
    EXPECT_EQ(again["updated_at"], socialTimestampText(at.addSecs(9)));
    // The reason is part of the key, so the same post with another reason is a new report and goes
    // to the front.
    const Json otherReason = withModerationReport(more, moderationReportRecord("$p50", "lừa đảo", "@a:s", "A", at));
    EXPECT_EQ(otherReason["reports"][0]["reason"], "lừa đảo");
}

} // namespace
} // namespace tessaly::core
