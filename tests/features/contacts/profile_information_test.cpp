/*
 * Checks two models as plain values. ProfileInformation::of takes the metadata, whether it is
 * still awaited, the social profile and the name already shown, and merges them into leading rows,
 * trailing rows, contact lists and a loading notice; toVariant adds the headings. The shared group
 * tests cover the choice of rooms by membership and the title shown for a room. Each test builds
 * its own input, so none depends on another having run.
 */
#include "features/contacts/models/profile_information.h"
#include "features/contacts/models/shared_group.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace tessaly::features::contacts {
namespace {

using Metadata = QMap<QString, QString>;

QStringList keysOf(const std::vector<ProfileInformation::Row>& rows)
{
    QStringList keys;
    for (const auto& row : rows)
        keys << row.key;
    return keys;
}

QString valueOf(const ProfileInformation& info, const QString& key)
{
    // Leading rows are searched before trailing ones. A key in neither gives a null QString, which
    // compares equal to "", so a missing row and an empty value look the same to the callers.
    for (const auto* rows : {&info.leadingRows, &info.trailingRows})
        for (const auto& row : *rows)
            if (row.key == key)
                return row.value;
    return {};
}

TEST(ProfileInformationFields, EachFieldComesFromTheMetadataFirstThenTheSocialKeysInOrder)
{
    struct Case {
        const char* what;
        Metadata metadata;
        QJsonObject social;
        const char* key;
        const char* expected;
    };
    // The first case yields "Kế toán" from the metadata although organization is set too; in the
    // second the blank metadata counts as absent, so "Nhân sự" is taken. In the third an empty
    // organization is passed over for department. The birthday is passed on as text, not parsed as
    // a date.
    const std::vector<Case> cases = {
        {"metadata wins, trimmed", {{"department", "  Kế toán "}}, {{"organization", "Nhân sự"}}, "department",
         "Kế toán"},
        {"blank metadata falls back", {{"department", "   "}}, {{"organization", "Nhân sự"}}, "department", "Nhân sự"},
        {"first social key in order", {}, {{"organization", ""}, {"department", "Kho vận"}}, "department", "Kho vận"},
        {"job title from the notes alone", {}, {{"notes", "Trưởng nhóm"}}, "jobTitle", "Trưởng nhóm"},
        {"a number turned into text", {}, {{"employee_code", 4021}}, "employeeCode", "4021"},
        {"the birthday as stored", {{"birthday", "03/09/1990"}}, {}, "birthday", "03/09/1990"},
        {"missing everywhere", {}, {{"bio", "x"}}, "website", ""},
    };
    for (const Case& c : cases) {
        const ProfileInformation info = ProfileInformation::of(c.metadata, false, c.social, QStringLiteral("Lan"));
        EXPECT_EQ(valueOf(info, QString::fromLatin1(c.key)), QString::fromUtf8(c.expected)) << c.what;
    }
}

TEST(ProfileInformationFields, RowsFollowThePanelOrderAndLeaveOutWhatRepeatsTheNameOrTheDepartment)
{
    // companyName and department differ only in letter case, so the company row is left out.
    // fullName stays, as the shown name is just "Lan". QMap iterates by sorted key, with bio
    // first, so the expected order has to come from the model itself.
    const Metadata metadata{{"fullName", "Trần Thị Lan"},  {"employeeCode", "NV-7"}, {"companyName", "phòng KINH DOANH"},
                            {"department", "Phòng Kinh doanh"}, {"jobTitle", "Chuyên viên"}, {"birthday", "1/1"},
                            {"workStatus", "Đang làm việc"}, {"bio", "Thích chạy bộ"},   {"website", "https://x.example"}};
    const ProfileInformation shownElsewhere = ProfileInformation::of(metadata, false, {}, QStringLiteral("Lan"));
    EXPECT_EQ(keysOf(shownElsewhere.leadingRows),
              (QStringList{"fullName", "employeeCode", "department", "jobTitle", "birthday"}));
    EXPECT_EQ(keysOf(shownElsewhere.trailingRows), (QStringList{"workStatus", "bio", "website"}));

    // The full name that is the shown name is not repeated; a company unlike the department shows.
    Metadata other = metadata;
    other.insert(QStringLiteral("companyName"), QStringLiteral("Công ty Minh Phát"));
    const ProfileInformation sameName = ProfileInformation::of(other, false, {}, QStringLiteral("Trần Thị Lan"));
    EXPECT_EQ(keysOf(sameName.leadingRows),
              (QStringList{"employeeCode", "companyName", "department", "jobTitle", "birthday"}));
}

TEST(ProfileInformationFields, APlaceholderBiographyIsNoBiography)
{
    // The first text is a stock sentence treated as if no biography were set, the second only
    // blanks. The keys are checked because valueOf could not tell a missing row from an empty one.
    for (const char* bio : {"Kết nối và chia sẻ giá trị tích cực mỗi ngày", "  "}) {
        const ProfileInformation info =
            ProfileInformation::of({}, false, {{"bio", QString::fromUtf8(bio)}}, QStringLiteral("Lan"));
        EXPECT_FALSE(keysOf(info.trailingRows).contains(QStringLiteral("bio"))) << bio;
    }
}

TEST(ProfileInformationSections, ValuesOfBothSourcesMergeOnceAndTheHeadingCountsFromTwo)
{
    // The same number in both sources is kept once, and a single entry leaves the heading without
    // a count.
    const ProfileInformation single = ProfileInformation::of({{"phone", "0901 234 567"}}, false,
                                                             {{"phone", "0901 234 567"}}, QStringLiteral("Lan"));
    EXPECT_EQ(single.phones, QStringList{QStringLiteral("0901 234 567")});
    EXPECT_EQ(single.toVariant().value(QStringLiteral("phoneHeading")).toString(),
              QStringLiteral("SỐ ĐIỆN THOẠI LIÊN HỆ"));

    // The email text splits at the comma into two spellings that differ only in case; the first is
    // kept, and the social address makes two. For addresses, "12 Lê Lợi" comes from the metadata,
    // the social text splits at the semicolon and adds only "5 Hai Bà Trưng", and location adds
    // "Đà Nẵng", which makes three. Metadata entries come before social ones.
    const ProfileInformation several = ProfileInformation::of(
        {{"email", "lan@x.example, LAN@x.example"}, {"address", "12 Lê Lợi"}}, false,
        {{"email", "lan.tran@y.example"}, {"address", "5 Hai Bà Trưng; 12 Lê Lợi"}, {"location", "Đà Nẵng"}},
        QStringLiteral("Lan"));
    EXPECT_EQ(several.emails, (QStringList{"lan@x.example", "lan.tran@y.example"}));
    EXPECT_EQ(several.addresses, (QStringList{"12 Lê Lợi", "5 Hai Bà Trưng", "Đà Nẵng"}));
    const QVariantMap shown = several.toVariant();
    EXPECT_EQ(shown.value(QStringLiteral("emailHeading")).toString(), QStringLiteral("ĐỊA CHỈ EMAIL (2)"));
    EXPECT_EQ(shown.value(QStringLiteral("addressHeading")).toString(), QStringLiteral("ĐỊA CHỈ / NƠI LÀM VIỆC (3)"));
}

TEST(ProfileInformationSections, TheLoadingNoticeShowsOnlyWhileTheMetadataIsAwaitedAndEmpty)
{
    const QJsonObject social{{"department", "Kho vận"}};
    const ProfileInformation waiting = ProfileInformation::of({}, true, social, QStringLiteral("Lan"));
    EXPECT_TRUE(waiting.loadingNotice);
    // What the social profile already knows shows beside the notice.
    EXPECT_EQ(valueOf(waiting, QStringLiteral("department")), QStringLiteral("Kho vận"));
    // Each of these two changes one input of the waiting case: first the metadata is no longer
    // awaited, then it is awaited but already holds an email. Either is enough to hide the notice.
    EXPECT_FALSE(ProfileInformation::of({}, false, social, QStringLiteral("Lan")).loadingNotice);
    EXPECT_FALSE(ProfileInformation::of({{"email", "a@b.example"}}, true, social, QStringLiteral("Lan")).loadingNotice);
}

TEST(SharedGroups, OnlyGroupsJoinedByBothUsersAreSharedInTheirOrder)
{
    const QString me = QStringLiteral("@me:hs");
    const QString peer = QStringLiteral("@peer:hs");
    // "!b:hs" and "!c:hs" each lack one of the two users. "!d:hs" lists them the other way round,
    // so membership counts and not the position in the list.
    const std::vector<SharedGroup> candidates = {
        {QStringLiteral("!a:hs"), QStringLiteral("Dự án A"), {me, peer}},
        {QStringLiteral("!b:hs"), QStringLiteral("Chỉ mình tôi"), {me}},
        {QStringLiteral("!c:hs"), QStringLiteral("Chỉ người kia"), {peer}},
        {QStringLiteral("!d:hs"), QStringLiteral("Dự án D"), {peer, me}},
    };
    const std::vector<SharedGroup> shared = sharedGroupsFor(candidates, peer, me);
    // Stops the test on a wrong count, before the reads by index below.
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].roomId, QStringLiteral("!a:hs"));
    EXPECT_EQ(shared[1].roomId, QStringLiteral("!d:hs"));
}

TEST(SharedGroups, AnUnusableTitleReadsAsAChatGroup)
{
    // A usable title keeps its text and loses the blanks around it. An empty title, a bare room id
    // and "Empty chat" are all replaced by the same label.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"  Nhóm Marketing  ", "Nhóm Marketing"},
        {"", "Nhóm trò chuyện"},
        {"!room:hs", "Nhóm trò chuyện"},
        {"Empty chat", "Nhóm trò chuyện"},
    };
    for (const auto& [title, expected] : cases)
        EXPECT_EQ((SharedGroup{QStringLiteral("!x:hs"), QString::fromUtf8(title), {}}.safeTitle()),
                  QString::fromUtf8(expected))
            << title;
}

} // namespace
} // namespace tessaly::features::contacts
