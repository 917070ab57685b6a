/*
 * Checks how loosely shaped JSON about users becomes the fields the program shows and stores. The
 * ProfileGathering tests parse a literal, feed it to a gathering and read its public fields back,
 * while the UserMetadataMap tests merge records by user id and look them up again. The other tests
 * call static functions of MatrixSocialService. Its settings are shared by the whole process, so
 * the administrator test puts the saved domain settings back and empties the administrator lists
 * before it ends.
 */
#include "core/social/matrix_social_service.h"
#include "core/rooms/people/admin/profile_gathering.h"
#include "core/rooms/people/admin/user_metadata_map.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Text that is not a JSON object, such as a literal with a missing brace, gives an empty object
// and no error. A mistyped literal therefore shows up only as missing values in the expectations.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The nested-profile test needs both flags: with cacheToSocial off, top-level entries stay out of
// socialProfile, and with recordUnknown on, unrecognised ones land in extraServerFields.
constexpr ProfileGathering::Flags kServerAnswer{.cacheToSocial = false, .recordUnknown = true};

// The pointer to member lets one table check different QString fields. List fields such as emails
// have another type, so they have tests of their own.
struct FieldCase {
    const char* map;
    QString ProfileGathering::*field;
    const char* expected;
};

TEST(ProfileGatheringTest, EachFieldTakesItsFirstUsableAlias)
{
    // The order of keys inside a literal decides nothing, because QJsonObject keeps its keys
    // sorted; the winner comes from the alias order in extract. In the first row displayName beats
    // display_name and its " An " is trimmed. An empty avatar_url is passed over for avatarUrl, a
    // user id does not count as a full name, and the number 42 is read as "42".
    const FieldCase cases[] = {
        {R"({"display_name":"Ba","displayName":" An "})", &ProfileGathering::displayName, "An"},
        {R"({"avatarUrl":"mxc://s/b","avatar_url":""})", &ProfileGathering::avatarUrl, "mxc://s/b"},
        {R"({"full_name":"@an:server.vn","fullname":"Nguyễn An"})", &ProfileGathering::fullName, "Nguyễn An"},
        {R"({"name":"@an:server.vn"})", &ProfileGathering::fullName, ""},
        {R"({"staff_id":42,"nickname":"nick"})", &ProfileGathering::employeeCode, "42"},
        {R"({"company":"Cty B","Company_Name":"Cty A"})", &ProfileGathering::company, "Cty A"},
        {R"({"unit":"U","Dept_Name":"Kế toán"})", &ProfileGathering::department, "Kế toán"},
        {R"({"notes":"ghi chú","role":"Trưởng nhóm"})", &ProfileGathering::jobTitle, "Trưởng nhóm"},
        {R"({"position":"Kỹ sư","notes":"ghi chú"})", &ProfileGathering::notes, "ghi chú"},
        {R"({"dob":"1990-02-01"})", &ProfileGathering::birthday, "1990-02-01"},
        {R"({"description":"mô tả","about":"giới thiệu"})", &ProfileGathering::bio, "giới thiệu"},
        {R"({"m.tz":"Asia/Ho_Chi_Minh"})", &ProfileGathering::timezone, "Asia/Ho_Chi_Minh"},
        {R"({"m.urls":[{"url":"https://a.vn"},"https://b.vn"]})", &ProfileGathering::website, "https://a.vn, https://b.vn"},
        {R"({"url":"https://c.vn","m.urls":["https://b.vn"]})", &ProfileGathering::website, "https://c.vn"},
    };
    for (const FieldCase& c : cases) {
        // Each row needs a fresh gathering, since a value already taken from one row would win
        // over that of the next.
        ProfileGathering gathering;
        gathering.extract(parse(c.map), kServerAnswer);
        EXPECT_EQ(gathering.*c.field, QString::fromUtf8(c.expected)) << c.map;
    }
}

TEST(ProfileGatheringTest, AnEarlierSourceKeepsItsValuesAndTheListsCollectFromAll)
{
    ProfileGathering gathering;
    gathering.extract(parse(R"({"displayname":"An","email":"an@a.vn","phones":[{"value":"0901"}]})"), kServerAnswer);
    // The second source comes too late for the name but still adds to the lists. Emails may be
    // plain strings or objects with an address. The medium is compared without regard to case,
    // "msisdn" counts as a phone, "fax" is ignored and the blank "tel" address is dropped.
    gathering.extract(parse(R"({"displayname":"Bình","emails":["an@a.vn",{"address":"b@a.vn"}],
                                "threepids":[{"medium":"EMAIL","address":"t@a.vn"},{"medium":"msisdn","address":"84902"},
                                             {"medium":"fax","address":"x"},{"medium":"tel","address":" "}]})"),
                      kServerAnswer);
    EXPECT_EQ(gathering.displayName, QStringLiteral("An"));
    // The address named by both sources appears twice: gathering appends and does not remove
    // duplicates.
    EXPECT_EQ(gathering.emails, (QStringList{"an@a.vn", "an@a.vn", "b@a.vn", "t@a.vn"}));
    EXPECT_EQ(gathering.phones, (QStringList{"0901", "84902"}));
}

TEST(ProfileGatheringTest, NestedProfilesReachTheSocialCacheAndUnknownTopLevelEntriesBecomeExtraLines)
{
    ProfileGathering gathering;
    // Only quota and plan should give extra lines. The empty object, empty list, null and blank
    // text carry nothing to show, displayname is a known field, and shoe_size is unknown but sits
    // inside the nested profile.
    gathering.extract(parse(R"({"displayname":"An","quota":5,"flags":{},"tags":[],"plan":{"tier":"gold"},"gone":null,
                                "note_blank":"  ","im.veska.profile":{"job_title":"Kỹ sư","shoe_size":40}})"),
                      kServerAnswer);
    EXPECT_EQ(gathering.jobTitle, QStringLiteral("Kỹ sư"));
    // The lines follow the sorted keys, so plan precedes quota although the literal has them the
    // other way round. An object is written as compact JSON.
    EXPECT_EQ(gathering.extraServerFields, (QStringList{"plan: {\"tier\":\"gold\"}", "quota: 5"}));
    // The nested profile is cached even though cacheToSocial is false; that flag holds back only
    // the top level.
    EXPECT_EQ(gathering.socialProfile.value(QStringLiteral("job_title")).toString(), QStringLiteral("Kỹ sư"));
    EXPECT_FALSE(gathering.socialProfile.contains(QStringLiteral("displayname")))
        << "the top level of a server answer is not cached";
}

TEST(ProfileGatheringTest, TheAdministrationAnswerGivesRoleTypeStatusAndExternalIds)
{
    struct Case {
        const char* answer;
        const char* role;
        const char* userType;
        const char* status;
    };
    // Flags may come as booleans or as 0 and 1. A deactivated account that is also locked shows as
    // deactivated, and the text "null" means no user type, just as a real null does.
    const Case cases[] = {
        {R"({"admin":true,"user_type":"bot"})", "Quản trị viên Máy chủ (Synapse Admin)", "bot", "Đang hoạt động"},
        {R"({"admin":1,"user_type":"null","locked":1})", "Quản trị viên Máy chủ (Synapse Admin)", "", "Đang tạm khóa"},
        {R"({"admin":false,"deactivated":true,"locked":true})", "Thành viên", "", "Đã vô hiệu hóa"},
        {R"({"admin":0,"user_type":null})", "Thành viên", "", "Đang hoạt động"},
    };
    for (const Case& c : cases) {
        ProfileGathering gathering;
        gathering.readAdminAnswer(parse(c.answer));
        EXPECT_EQ(gathering.serverRole, QString::fromUtf8(c.role)) << c.answer;
        EXPECT_EQ(gathering.userType, QString::fromUtf8(c.userType)) << c.answer;
        EXPECT_EQ(gathering.accountStatus, QString::fromUtf8(c.status)) << c.answer;
    }
    ProfileGathering gathering;
    // The three entries cover an id trimmed and prefixed by its provider, an id without a provider
    // that stands alone, and an empty id that gives no line.
    gathering.readAdminAnswer(parse(R"({"external_ids":[{"auth_provider":"oidc","external_id":" e1 "},
                                                        {"auth_provider":"","external_id":"e2"},{"external_id":""}]})"));
    EXPECT_EQ(gathering.externalIds, (QStringList{"oidc: e1", "e2"}));
}

TEST(ProfileGatheringTest, CreationTimeInSecondsOrMillisecondsShowsTheSameLocalMinute)
{
    // Built in local time, so the expected text holds in whatever time zone the test runs. The 30
    // seconds show that the minute is cut and not rounded up.
    const QDateTime local(QDate(2024, 3, 5), QTime(9, 7, 30));
    const qint64 ms = local.toMSecsSinceEpoch();
    EXPECT_EQ(formatAccountCreatedAt(QJsonValue(static_cast<double>(ms))), QStringLiteral("05/03/2024 09:07"));
    // The argument carries no unit, so only its size can tell: this moment is about 1.7e12 in
    // milliseconds and 1.7e9 in seconds.
    EXPECT_EQ(formatAccountCreatedAt(QJsonValue(static_cast<double>(ms / 1000))), QStringLiteral("05/03/2024 09:07"));
    // Past what a date holds, the cast would overflow.
    for (const QJsonValue& none : {QJsonValue(0), QJsonValue(-5), QJsonValue(QStringLiteral("1700000000")), QJsonValue(),
                                   QJsonValue(1e300), QJsonValue(9.3e18), QJsonValue(-1e300)})
        EXPECT_EQ(formatAccountCreatedAt(none), QString());
}

TEST(UserMetadataMapTest, ALaterRecordKeepsTheFieldsItDoesNotName)
{
    UserMetadataMap map;
    // The id is trimmed before it is used as the key, so this record and the next one belong to
    // the same user.
    map.mergeSingleRecord(QStringLiteral(" @an:s "), parse(R"({"job_title":"Kỹ sư","phone":"0901"})"));
    map.mergeSingleRecord(QStringLiteral("@an:s"), parse(R"({"phone":" 0902 ","emails":["a@s.vn"]})"));
    map.mergeSingleRecord(QStringLiteral("  "), parse(R"({"phone":"1"})"));
    // Only @binh:s adds a record here: the value of @chi:s is a string and the empty key names no
    // user. With @an:s that makes the two records counted below.
    map.mergeRecordMap(parse(R"({"@binh:s":{"displayname":"Bình"},"@chi:s":"not a record","":{"x":"y"}})"));
    const QJsonObject an = map.record(QStringLiteral("@an:s")).value_or(QJsonObject());
    EXPECT_EQ(an.value(QStringLiteral("job_title")).toString(), QStringLiteral("Kỹ sư"));
    EXPECT_EQ(an.value(QStringLiteral("phone")).toString(), QStringLiteral("0902"));
    // The first record had no email; this one comes from the emails list of the second.
    EXPECT_EQ(an.value(QStringLiteral("email")).toString(), QStringLiteral("a@s.vn"));
    EXPECT_EQ(map.records().keys().size(), 2);
    EXPECT_TRUE(map.record(QStringLiteral("@binh:s")));
}

TEST(UserMetadataMapTest, EverySignedInUserHasAPreferenceKeyOfTheirOwn)
{
    // Replacing characters by "_" would give these two the same key.
    EXPECT_NE(UserMetadataMap::preferenceKeyFor(QStringLiteral("@an.b:s")),
              UserMetadataMap::preferenceKeyFor(QStringLiteral("@an_b:s")));
    // Ids that differ only in case need separate keys too, so lower-casing an id before building
    // its key would break this.
    EXPECT_NE(UserMetadataMap::preferenceKeyFor(QStringLiteral("@an:s")),
              UserMetadataMap::preferenceKeyFor(QStringLiteral("@An:s")));
}

TEST(AdminIdentityTest, OnlyTheLocalpartsAndIdsTheDeploymentNamesAreAdministrators)
{
    // Nobody is signed in: the configured homeserver domain is the own one.
    const SocialNetworkSettings saved = MatrixSocialService::settings();
    SocialNetworkSettings onCorp = saved;
    onCorp.defaultHomeserverDomain = QStringLiteral("corp.vn");
    MatrixSocialService::setSettings(onCorp);
    // The first list holds localparts, the second full user ids. A localpart matches without
    // regard to case, so @ITAdmin:corp.vn is accepted, but only as a whole, so @itadmin2 is not. A
    // full id includes its server, which keeps @chief:other.vn out.
    MatrixSocialService::setAdminSettings({{QStringLiteral("itadmin")}, {QStringLiteral("@chief:corp.vn")}});
    struct Case {
        const char* userId;
        bool admin;
    };
    const Case cases[] = {
        {"@ITAdmin:corp.vn", true},  {"@chief:corp.vn", true},        {" @chief:corp.vn ", true},
        {"@admin_an:corp.vn", false}, {"@admin.an:corp.vn", false}, {"@chief:other.vn", false},
        {"@itadmin2:corp.vn", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatrixSocialService::isRootAdminEmployee(QString::fromUtf8(c.userId)), c.admin) << c.userId;
    // The lists are emptied while corp.vn is still the own domain. After the domain is restored,
    // the refusal below could come from the domain and would prove nothing about the lists.
    MatrixSocialService::setAdminSettings({});
    EXPECT_FALSE(MatrixSocialService::isRootAdminEmployee(QStringLiteral("@itadmin:corp.vn")));
    MatrixSocialService::setSettings(saved);
}

TEST(SocialProfileFieldsTest, NormalisingKeepsCanonicalKeysTwinsAndMergedContacts)
{
    // The user id in full_name is passed over for the name "An". This bio text counts as no bio at
    // all and is dropped along with the blank and null entries.
    const QJsonObject normalized = MatrixSocialService::normalizeExtendedProfileFields(
        parse(R"({"Dept_Name":"Kế toán","full_name":"@an:s","name":"An","bio":"Kết nối và chia sẻ giá trị tích cực mỗi ngày",
                  "emails":["A@s.vn","a@s.vn"],"phone":"0901234567; +84 901 234 567","blank":"  ","gone":null})"));
    // One Dept_Name fills both department and organization, and the full name is likewise stored
    // under two spellings, so code reading either key finds the same value.
    EXPECT_EQ(normalized.value(QStringLiteral("department")).toString(), QStringLiteral("Kế toán"));
    EXPECT_EQ(normalized.value(QStringLiteral("organization")).toString(), QStringLiteral("Kế toán"));
    EXPECT_EQ(normalized.value(QStringLiteral("fullName")).toString(), QStringLiteral("An"));
    EXPECT_EQ(normalized.value(QStringLiteral("full_name")).toString(), QStringLiteral("An"));
    // The two addresses differ only in case and count as one; the first spelling is kept.
    EXPECT_EQ(normalized.value(QStringLiteral("email")).toString(), QStringLiteral("A@s.vn"));
    EXPECT_EQ(normalized.value(QStringLiteral("phone")).toString(), QStringLiteral("0901234567"));
    // The phone text is split at the semicolon. 0901234567 and +84 901 234 567 are the same number
    // once the leading 0 is matched with +84, so one entry remains.
    EXPECT_EQ(normalized.value(QStringLiteral("phones")).toArray().size(), 1);
    for (const char* dropped : {"bio", "blank", "gone"})
        EXPECT_FALSE(normalized.contains(QLatin1String(dropped))) << dropped;
}

TEST(SocialProfileFieldsTest, EmployeeDisplayNamesSplitIntoNameCodeAndDepartment)
{
    using Parts = EmployeeDisplayParts;
    // The first part is the name and the second the code; whatever follows stays together, so a
    // department may itself contain " - ".
    EXPECT_EQ(MatrixSocialService::parseEmployeeDisplayParts(QStringLiteral("An - NV042 - Kế toán - Hà Nội")),
              (Parts{"An", "NV042", "Kế toán - Hà Nội"}));
    EXPECT_EQ(MatrixSocialService::parseEmployeeDisplayParts(QStringLiteral("An-NV042")), (Parts{"An", "NV042", ""}));
    EXPECT_EQ(MatrixSocialService::parseEmployeeDisplayParts(QStringLiteral("Nguyễn An")), (Parts{"Nguyễn An", "", ""}));
    // When the display name is just the user id given as second argument, the localpart serves as
    // the name.
    EXPECT_EQ(MatrixSocialService::parseEmployeeDisplayParts(QStringLiteral("@an:s"), QStringLiteral("@an:s")),
              (Parts{"an", "", ""}));
}

} // namespace
} // namespace tessaly::core
