/*
 * Checks how the contact records are put together from a loaded map, a service map and the display
 * name, with no screen or server involved. Each test fills a ContactSources, resolves it for the
 * user's own record, for the wall, or for both, and compares single keys of the result. The two
 * resolvers share their splitting, picking and merging rules but differ in key names and in what
 * an unknown department reads as. Most tests walk a table of cases whose input is put in the
 * trace, so a failure names the case it came from.
 */
#include "core/utils/contact_field_values.h"
#include "features/profile/models/contact_information.h"

#include <gtest/gtest.h>

namespace tessaly::features::profile {
namespace {

TEST(ContactRecordsTest, TheOwnRecordHoldsItsTwentySixKeysInOrderAndTheWallItsSeventeen)
{
    // Compared as an ordered list, so moving a key fails just like dropping one. The order is not
    // alphabetical, which means the record has to keep the order in which its keys were put in.
    // Empty sources still give every key.
    const QStringList own{"fullName",     "employeeCode", "companyName", "department",   "jobTitle",
                          "birthday",     "notes",        "bio",         "workStatus",   "website",
                          "email",        "phone",        "address",     "homeserver",   "serverRole",
                          "userType",     "accountStatus", "externalIds", "createdAt",   "timezone",
                          "devicesCount", "devicesSummary", "crossSigningVerified", "presence", "lastActive",
                          "extraServerFields"};
    // The wall names the same facts differently, cleanName for fullName and empCode for
    // employeeCode, and carries the department twice: once for display and once raw.
    const QStringList wall{"cleanName", "empCode", "companyName", "department", "rawDepartment", "jobTitle",
                           "birthday",  "notes",   "website",     "email",      "phone",         "address",
                           "serverRole", "createdAt", "devicesCount", "externalIds", "extraServerFields"};
    EXPECT_EQ(resolveOwnContactRecord({}, QString(), QString()).keys(), own);
    EXPECT_EQ(resolveCorporateIdentity({}, QString()).keys(), wall);
}

TEST(ContactRecordsTest, DisplayNamesSplitIntoNameCodeAndDepartmentWhenNothingIsStored)
{
    struct Case {
        const char* displayName;
        const char* name;
        const char* code;
        const char* department;
    };
    // The first piece is the name, the second the code, and whatever follows is joined again as
    // the department, so "A - NV1 - Phòng - CNTT" keeps "Phòng - CNTT" whole. Blank pieces are
    // dropped before the parts are dealt out: in "A - - B" the B moves up to be the code. A hyphen
    // splits without spaces around it too, as "Lê-Văn" shows.
    const Case cases[] = {
        {"Nguyễn Văn A", "Nguyễn Văn A", "", ""},
        {"A - NV1 - Phòng - CNTT", "A", "NV1", "Phòng - CNTT"},
        {"A - - B", "A", "B", ""},
        {"Lê-Văn", "Lê", "Văn", ""},
        {"  A - NV1  ", "A", "NV1", ""},
        // A raw id gives no parts; the name falls back to the display name itself.
        {"@nv:server", "@nv:server", "", ""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.displayName);
        const QString displayName = QString::fromUtf8(entry.displayName);
        const ContactRecord wall = resolveCorporateIdentity({}, displayName);
        EXPECT_EQ(wall.value("cleanName"), QString::fromUtf8(entry.name));
        EXPECT_EQ(wall.value("empCode"), QString::fromUtf8(entry.code));
        EXPECT_EQ(wall.value("rawDepartment"), QString::fromUtf8(entry.department));
        // Only the display copy gets the "not updated" text; rawDepartment stays empty, so a
        // caller can still tell that nothing is known.
        EXPECT_EQ(wall.value("department"), *entry.department ? QString::fromUtf8(entry.department)
                                                              : QStringLiteral("Chưa cập nhật"));
        // The own record's department matches the wall's raw one, so it is empty and not the
        // placeholder text when the name has no third part.
        const ContactRecord own = resolveOwnContactRecord({}, displayName, QString());
        EXPECT_EQ(own.value("fullName"), wall.value("cleanName"));
        EXPECT_EQ(own.value("employeeCode"), wall.value("empCode"));
        EXPECT_EQ(own.value("department"), wall.value("rawDepartment"));
    }
}

TEST(ContactRecordsTest, PickPrefersTheLoadedThenTheServiceValueThenTheFallbackAllTrimmed)
{
    struct Case {
        const char* loaded;
        const char* service;
        const char* fallback;
        const char* picked;
    };
    // A value of only spaces counts as missing, which is why "   " gives way to the service's "
    // Service ". The winner is trimmed whichever source it came from, the fallback included.
    const Case cases[] = {
        {" Loaded ", "Service", "Fallback", "Loaded"},
        {"   ", " Service ", "Fallback", "Service"},
        {"", "  ", " Fallback ", "Fallback"},
        {"", "", "", ""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.picked);
        ContactSources sources;
        sources.loaded.insert(QStringLiteral("website"), QString::fromUtf8(entry.loaded));
        sources.service.insert(QStringLiteral("website"), QString::fromUtf8(entry.service));
        EXPECT_EQ(pick(sources, QStringLiteral("website"), QString::fromUtf8(entry.fallback)),
                  QString::fromUtf8(entry.picked));
    }
}

TEST(ContactRecordsTest, StoredValuesOutrankTheDisplayNameAndTheJobTitleAndNotesStandInForEachOther)
{
    struct Case {
        const char* jobTitle;
        const char* notes;
        const char* resolvedJobTitle;
        const char* resolvedNotes;
    };
    // A missing job title is filled from the notes and missing notes from the job title, so one
    // stored value shows up in both. With both stored, as in the last case, neither touches the
    // other.
    const Case cases[] = {
        {"Kỹ sư", "", "Kỹ sư", "Kỹ sư"},
        {"", "Trưởng nhóm", "Trưởng nhóm", "Trưởng nhóm"},
        {"Kỹ sư", "Ghi chú", "Kỹ sư", "Ghi chú"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.resolvedJobTitle);
        ContactSources sources;
        // The stored code NV9 competes with NV1 from the display name and must win. No department
        // is stored, so that one still comes from the display name: the sources are ranked for
        // each key, not for the record as a whole.
        sources.service = {{QStringLiteral("jobTitle"), QString::fromUtf8(entry.jobTitle)},
                           {QStringLiteral("notes"), QString::fromUtf8(entry.notes)},
                           {QStringLiteral("employeeCode"), QStringLiteral("NV9")}};
        sources.loaded = {{QStringLiteral("fullName"), QStringLiteral("Trần Thị B")}};
        // Both resolvers go through the same checks here because they use the same keys for these
        // two values; the keys that differ are checked on the wall record below.
        for (const ContactRecord& record : {resolveOwnContactRecord(sources, QStringLiteral("A - NV1 - Phòng"), {}),
                                            resolveCorporateIdentity(sources, QStringLiteral("A - NV1 - Phòng"))}) {
            EXPECT_EQ(record.value("jobTitle"), QString::fromUtf8(entry.resolvedJobTitle));
            EXPECT_EQ(record.value("notes"), QString::fromUtf8(entry.resolvedNotes));
        }
        const ContactRecord wall = resolveCorporateIdentity(sources, QStringLiteral("A - NV1 - Phòng"));
        EXPECT_EQ(wall.value("cleanName"), QStringLiteral("Trần Thị B"));
        EXPECT_EQ(wall.value("empCode"), QStringLiteral("NV9"));
        EXPECT_EQ(wall.value("department"), QStringLiteral("Phòng"));
    }
}

TEST(ContactRecordsTest, PhonesEmailsAndAddressesMergeFromBothMapsWithoutRepeats)
{
    struct Case {
        const char* key;
        const char* loaded;
        const char* service;
        const char* merged;
    };
    // Values are split, compared in a normalised form and joined again, with the loaded ones first
    // and the first spelling kept. "+84 901 234 567" equals "0901 234 567" once spaces are ignored
    // and 84 is read as the leading 0. Text without digits, such as "máy lẻ", stays as an entry of
    // its own. Emails and addresses are compared without regard to case.
    const Case cases[] = {
        {"phone", "0901 234 567", "+84 901 234 567", "0901 234 567"},
        {"phone", "0901234567, 0901234567", "", "0901234567"},
        {"phone", "0901234567", "0912 345 678 | máy lẻ", "0901234567, 0912 345 678, máy lẻ"},
        // Nine digits keep their 0: no repeat of the same number with 84.
        {"phone", "090123456", "8490123456", "090123456, 8490123456"},
        {"email", "An@Cty.vn", "an@cty.vn; binh@cty.vn", "An@Cty.vn, binh@cty.vn"},
        {"address", "12/5 Đường A, Quận 1; 34 Đường B", "34 đường b\n56 Đường C",
         "12/5 Đường A, Quận 1; 34 Đường B; 56 Đường C"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.loaded);
        const QString key = QString::fromLatin1(entry.key);
        ContactSources sources;
        sources.loaded.insert(key, QString::fromUtf8(entry.loaded));
        sources.service.insert(key, QString::fromUtf8(entry.service));
        EXPECT_EQ(resolveOwnContactRecord(sources, {}, {}).value(key), QString::fromUtf8(entry.merged));
        EXPECT_EQ(resolveCorporateIdentity(sources, {}).value(key), QString::fromUtf8(entry.merged));
    }
    // A comma belongs to an address, so only the semicolon splits here: two entries come out, not
    // three.
    EXPECT_EQ(core::ContactFieldValues::parseMultiAddresses(QStringLiteral("12/5 Đường A, Quận 1; 34 Đường B")),
              (QStringList{QStringLiteral("12/5 Đường A, Quận 1"), QStringLiteral("34 Đường B")}));
}

TEST(ContactRecordsTest, TheOwnRecordFallsBackForServerBioAndWorkStatus)
{
    // The homeserver is taken from the loaded map, then from the host part of the user id, then
    // from the default host. This first call has neither of the first two, so the default shows.
    ContactSources sources;
    sources.defaultHomeserverHost = QStringLiteral("matrix.default.vn");
    ContactRecord record = resolveOwnContactRecord(sources, QStringLiteral("An"), QString());
    EXPECT_EQ(record.value("homeserver"), QStringLiteral("matrix.default.vn"));
    EXPECT_EQ(record.value("accountStatus"), QStringLiteral("Đang hoạt động"));
    EXPECT_EQ(record.value("fullName"), QStringLiteral("An"));
    EXPECT_EQ(resolveOwnContactRecord(sources, {}, QStringLiteral("@an:hs.cty.vn")).value("homeserver"),
              QStringLiteral("hs.cty.vn"));

    // The loaded statusMsg feeds workStatus and outranks the service's work status, which is set
    // below to a different text so the two can be told apart.
    sources.loaded = {{QStringLiteral("homeserver"), QStringLiteral("loaded.vn")},
                      {QStringLiteral("accountStatus"), QStringLiteral("Đã khóa")},
                      {QStringLiteral("statusMsg"), QStringLiteral("Đang họp")}};
    sources.serviceBio = QStringLiteral("Kết nối và chia sẻ giá trị tích cực mỗi ngày!");
    sources.serviceWorkStatus = QStringLiteral("Nghỉ phép");
    record = resolveOwnContactRecord(sources, {}, QStringLiteral("@an:hs.cty.vn"));
    EXPECT_EQ(record.value("homeserver"), QStringLiteral("loaded.vn"));
    EXPECT_EQ(record.value("accountStatus"), QStringLiteral("Đã khóa"));
    EXPECT_EQ(record.value("bio"), QString()) << "the default sentence is a placeholder";
    EXPECT_EQ(record.value("workStatus"), QStringLiteral("Đang họp"));

    // With statusMsg gone the service's status comes through. The bio is now the user's own text,
    // so it is kept, only trimmed.
    sources.loaded.remove(QStringLiteral("statusMsg"));
    sources.serviceBio = QStringLiteral(" Thích chạy bộ ");
    record = resolveOwnContactRecord(sources, {}, QStringLiteral("@an:hs.cty.vn"));
    EXPECT_EQ(record.value("bio"), QStringLiteral("Thích chạy bộ"));
    EXPECT_EQ(record.value("workStatus"), QStringLiteral("Nghỉ phép"));
}

} // namespace
} // namespace tessaly::features::profile
