/*
 * Checks the functions that turn the own profile's raw values into names, chips, texts and routes,
 * without a scene, a session or an event loop. Most tests are tables of input and expected output,
 * with the input or case name added to the failure message. recordOf() builds the input for the
 * chip rules, and chipTexts() flattens the result to strings that compare as one list.
 */
#include "features/profile/screens/own_profile_view.h"

#include <gtest/gtest.h>

namespace tessaly::features::profile {
namespace {

// Appends the entries in the order given. Keys are plain ASCII and values UTF-8, so Vietnamese
// text survives the conversion.
ContactRecord recordOf(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    ContactRecord record;
    for (const auto& [key, value] : entries)
        record.append(QString::fromLatin1(key), QString::fromUtf8(value));
    return record;
}

// Joins key and text as "key=text", so a right text under the wrong key fails too, as when notes
// appear as the job title.
QStringList chipTexts(const ContactRecord& record)
{
    QStringList texts;
    for (const OwnProfileChip& chip : ownProfileChips(record))
        texts << chip.key + u'=' + chip.text;
    return texts;
}

TEST(OwnProfileDerivedValues, TheFallbackNameIsTheLocalpartTheBareIdOrNguoiDung)
{
    // The localpart is cut out just for ids that start with "@"; "an:cty.vn" lacks it and is
    // returned whole. A missing colon does no harm: "@an" gives "an".
    const std::pair<const char*, const char*> cases[] = {
        {"@an.nguyen:cty.vn", "an.nguyen"},
        {"@an", "an"},
        {"an:cty.vn", "an:cty.vn"},
        {"", "Người dùng"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(ownProfileFallbackName(QString::fromUtf8(id)), QString::fromUtf8(name)) << id;
}

TEST(OwnProfileDerivedValues, OnlyNonBlankExtendedValuesReplaceTheServicesAndTheyAreTrimmed)
{
    const ContactMap service{{QStringLiteral("companyName"), QStringLiteral("Công ty Mạng")},
                             {QStringLiteral("jobTitle"), QStringLiteral("Kế toán")},
                             {QStringLiteral("phone"), QStringLiteral("0901")}};
    // Covers each kind of value: padded, blank, null, and a key the service does not have. The
    // first replaces the service's value after trimming, the next two leave it alone and the last
    // is added.
    const ContactMap extended{{QStringLiteral("companyName"), QStringLiteral("  Công ty Máy chủ ")},
                              {QStringLiteral("jobTitle"), QStringLiteral("   ")},
                              {QStringLiteral("phone"), QString()},
                              {QStringLiteral("serverRole"), QStringLiteral("Thành viên")}};
    const ContactMap expected{{QStringLiteral("companyName"), QStringLiteral("Công ty Máy chủ")},
                              {QStringLiteral("jobTitle"), QStringLiteral("Kế toán")},
                              {QStringLiteral("phone"), QStringLiteral("0901")},
                              {QStringLiteral("serverRole"), QStringLiteral("Thành viên")}};
    EXPECT_EQ(overlayNonBlank(service, extended), expected);
}

TEST(OwnProfileDerivedValues, TheChipsFollowTheirRulesAndTheOnlineChipIsAlwaysLast)
{
    // Pairs a record with its complete chip list, so an extra chip fails a case just as a missing
    // one does.
    struct Case {
        const char* name;
        ContactRecord record;
        QStringList chips;
    };
    // An empty job title counts as missing, so the notes move into its place under the key
    // jobTitle. A company is dropped when it equals the department, and stays when there is no
    // department to compare with.
    const Case cases[] = {
        {"all four",
         recordOf({{"employeeCode", "NV7"}, {"companyName", "Tessa"}, {"department", "Kế toán"}, {"jobTitle", "Trưởng phòng"}}),
         {"employeeCode=NV7", "companyName=Tessa", "department=Kế toán", "jobTitle=Trưởng phòng", "online=Trực tuyến"}},
        {"company equal to the department",
         recordOf({{"companyName", "Kế toán"}, {"department", "Kế toán"}}),
         {"department=Kế toán", "online=Trực tuyến"}},
        {"notes instead of an empty job title",
         recordOf({{"jobTitle", ""}, {"notes", "Kiêm thủ quỹ"}}),
         {"jobTitle=Kiêm thủ quỹ", "online=Trực tuyến"}},
        {"job title before the notes",
         recordOf({{"jobTitle", "Kỹ sư"}, {"notes", "Kiêm thủ quỹ"}}),
         {"jobTitle=Kỹ sư", "online=Trực tuyến"}},
        {"company without a department", recordOf({{"companyName", "Tessa"}}), {"companyName=Tessa", "online=Trực tuyến"}},
        {"nothing known", recordOf({}), {"online=Trực tuyến"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chipTexts(c.record), c.chips) << c.name;
}

TEST(OwnProfileDerivedValues, TheLogoutQuestionNamesTheAccountWhenThereIsOne)
{
    EXPECT_EQ(ownProfileLogoutQuestion(QStringLiteral("@an:cty.vn")),
              QStringLiteral("Bạn có chắc chắn muốn đăng xuất khỏi tài khoản @an:cty.vn?\n\n"
                             "Khóa mã hóa và dữ liệu của bạn sẽ được lưu giữ an toàn."));
    // A null id gives a wholly different question, without the sentence about stored keys and
    // data.
    EXPECT_EQ(ownProfileLogoutQuestion(QString()),
              QStringLiteral("Bạn có chắc chắn muốn đăng xuất khỏi phiên làm việc hiện tại?"));
}

TEST(OwnProfileDerivedValues, TheWallRouteKeepsTheIdInOnePathSegment)
{
    // Unencoded, "/" would split the segment, "?" would start a query and "#" a fragment, and the
    // route would lose the rest of the id.
    EXPECT_EQ(ownWallRoute(QStringLiteral("@an/b?c#d:cty.vn")), QStringLiteral("/user/%40an%2Fb%3Fc%23d%3Acty.vn"));
}

TEST(OwnProfileDerivedValues, TheLabelsExistInTheFourLanguages)
{
    const std::pair<const char*, const char*> titles[] = {
        {"vi", "Cá nhân"}, {"en", "Profile"}, {"km", "ផ្ទាល់ខ្លួន"}, {"zh", "个人中心"}};
    for (const auto& [code, title] : titles) {
        const QVariantMap texts = ownProfileTexts(QString::fromLatin1(code));
        EXPECT_EQ(texts.value(QStringLiteral("title")).toString(), QString::fromUtf8(title)) << code;
        // The count is the same in the four languages, so a label added to or dropped from one of
        // them fails here.
        EXPECT_EQ(texts.size(), 9) << code;
    }
    EXPECT_EQ(ownProfileTexts(QStringLiteral("zh")).value(QStringLiteral("dialogCancel")).toString(), QStringLiteral("取消"));
}

} // namespace
} // namespace tessaly::features::profile
