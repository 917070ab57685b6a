#include "core/providers/admin_providers.h"
#include "features/profile/editors/own_profile_edit_form.h"
#include "features/profile/editors/wall_contact_edit_form.h"
#include "platform/state/provider_container.h"
#include "platform/state/view_providers.h"
#include "tests/features/profile/fake_profile_writer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;

// The editors' forms over a recording writer, with the views' providers so
// that the own profile's revision can be read.
class ProfileEditFormTest : public ::testing::Test {
protected:
    ProfileEditFormTest() { platform::setViewProviders(&providers_); }
    ~ProfileEditFormTest() override { platform::setViewProviders(nullptr); }

    int revision() { return providers_.read(core::ownProfileRevisionProvider).value(); }
    static void fill(ContactEditForm& form, const QString& display, const QString& full, const QString& code = {},
                     const QString& department = {})
    {
        form.setProperty("displayName", display);
        form.setProperty("fullName", full);
        form.setProperty("employeeCode", code);
        form.setProperty("department", department);
    }

    platform::ProviderContainer providers_;
    FakeWriterScope fake_;
    FakeProfileWriter& writer_ = *fake_.writer;
};

TEST_F(ProfileEditFormTest, ACorporateNameInTheFullNameSplitsOnlyWhileCodeAndDepartmentAreBlank)
{
    struct Case {
        const char* typed;
        const char* code;
        const char* department;
        const char* full;
        const char* codeAfter;
        const char* departmentAfter;
    };
    const Case cases[] = {
        {"NGUYỄN VĂN A - NV1234 - Phòng CNTT", "", "", "NGUYỄN VĂN A", "NV1234", "Phòng CNTT"},
        {"A - B", "", "", "A", "B", ""},
        {"NGUYỄN VĂN A - NV1234 - Phòng CNTT", "NV9", "", "NGUYỄN VĂN A - NV1234 - Phòng CNTT", "NV9", ""},
        {"A - NV1 - Phòng", "", "Kế toán", "A - NV1 - Phòng", "", "Kế toán"},
        {"Nguyễn Văn A", "", "", "Nguyễn Văn A", "", ""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.typed);
        OwnProfileEditForm form;
        fill(form, {}, {}, QString::fromUtf8(entry.code), QString::fromUtf8(entry.department));
        form.editFullName(QString::fromUtf8(entry.typed));
        EXPECT_EQ(form.property("fullName").toString(), QString::fromUtf8(entry.full));
        EXPECT_EQ(form.property("employeeCode").toString(), QString::fromUtf8(entry.codeAfter));
        EXPECT_EQ(form.property("department").toString(), QString::fromUtf8(entry.departmentAfter));
    }
}

TEST_F(ProfileEditFormTest, TypingACorporateNameKeyByKeySplitsAtTheSecondPieceAndThenNoLonger)
{
    OwnProfileEditForm form;
    QString typed;
    for (const QChar key : u"A - B - C"_s) {
        typed = form.property("fullName").toString() + key;
        form.editFullName(typed);
    }
    EXPECT_EQ(form.property("fullName").toString(), u"A - C"_s);
    EXPECT_EQ(form.property("employeeCode").toString(), u"B"_s);
}

TEST_F(ProfileEditFormTest, TheQuickChoicesPutTheCorporateOrTheFullNameIntoTheDisplayName)
{
    struct Case {
        const char* full;
        const char* code;
        const char* department;
        bool corporate;
        const char* display;
    };
    const Case cases[] = {
        {"A", "", "Kế toán", true, "A - Kế toán"},
        {"A", "NV1", "Phòng", true, "A - NV1 - Phòng"},
        {"", "NV1", "Phòng", true, "giữ"},
        {"  Trần B  ", "NV1", "", false, "Trần B"},
        {"   ", "NV1", "", false, "giữ"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.full) + (entry.corporate ? " corporate" : " full"));
        OwnProfileEditForm form;
        fill(form, u"giữ"_s, QString::fromUtf8(entry.full), QString::fromUtf8(entry.code),
             QString::fromUtf8(entry.department));
        if (entry.corporate)
            form.useCorporateName();
        else
            form.useFullName();
        EXPECT_EQ(form.property("displayName").toString(), QString::fromUtf8(entry.display));
    }
}

TEST_F(ProfileEditFormTest, TheWallEditorsButtonAndFullNameFollowTheirOwnRules)
{
    WallContactEditForm form;
    fill(form, u"giữ"_s, {}, u"NV1"_s, u"Phòng"_s);
    form.useCorporateName();
    EXPECT_EQ(form.property("displayName").toString(), u"giữ"_s) << "no full name, no corporate name";
    form.editFullName(u"A"_s);
    EXPECT_EQ(form.property("displayName").toString(), u"giữ"_s) << "a display name is kept";
    form.useCorporateName();
    EXPECT_EQ(form.property("displayName").toString(), u"A - NV1 - Phòng"_s);

    form.setProperty("displayName", u"  "_s);
    form.editFullName(u"  Bình - NV2  "_s);
    EXPECT_EQ(form.property("displayName").toString(), u"Bình - NV2"_s) << "a blank display name follows";
    EXPECT_EQ(form.property("employeeCode").toString(), u"NV1"_s) << "the wall editor never splits";
}

TEST_F(ProfileEditFormTest, TheEditDialogSavesItsNamesInOrderAndTheBioOnlyWhenGiven)
{
    struct Case {
        const char* display;
        const char* full;
        const char* code;
        const char* department;
        const char* bio;
        const char* savedName;
        const char* savedFull;
        QStringList steps;
    };
    const QStringList withBio{u"displayName"_s, u"contactProfile"_s, u"bio"_s, u"metadata"_s};
    const QStringList withoutBio{u"displayName"_s, u"contactProfile"_s, u"metadata"_s};
    const Case cases[] = {
        {"", "A", "NV1", "Phòng", "Kỹ sư", "A - NV1 - Phòng", "A", withBio},
        {"B", "", "", "", "  ", "B", "B", withoutBio},
        {" C ", " Cường ", "", "", "", "C", "Cường", withoutBio},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.savedName);
        writer_ = FakeProfileWriter();
        const int before = revision();
        OwnProfileEditForm form;
        fill(form, QString::fromUtf8(entry.display), QString::fromUtf8(entry.full), QString::fromUtf8(entry.code),
             QString::fromUtf8(entry.department));
        form.setProperty("jobTitle", u" Trưởng phòng "_s);
        form.setProperty("bio", QString::fromUtf8(entry.bio));
        QSignalSpy saved(&form, &ContactEditForm::saved);
        form.submit();
        ASSERT_EQ(saved.size(), 1);
        EXPECT_EQ(saved.first().first().toString(), QString::fromUtf8(entry.savedName));
        EXPECT_EQ(writer_.steps, entry.steps);
        EXPECT_EQ(writer_.displayName, QString::fromUtf8(entry.savedName));
        EXPECT_EQ(writer_.fields.displayName, QString::fromUtf8(entry.savedName));
        EXPECT_EQ(writer_.fields.fullName, QString::fromUtf8(entry.savedFull));
        EXPECT_EQ(writer_.fields.jobTitle, u"Trưởng phòng"_s);
        EXPECT_EQ(writer_.fields.notes, u"Trưởng phòng"_s);
        const QString bio = QString::fromUtf8(entry.bio).trimmed();
        EXPECT_EQ(writer_.profileBio, std::optional<QString>(bio)) << "an empty bio clears the stored one";
        EXPECT_EQ(writer_.record.value(u"bio"_s).toString(), bio);
        EXPECT_EQ(writer_.record.value(u"displayname"_s).toString(), QString::fromUtf8(entry.savedName));
        EXPECT_EQ(writer_.record.value(u"full_name"_s).toString(), QString::fromUtf8(entry.savedFull));
        EXPECT_EQ(writer_.record.value(u"job_title"_s).toString(), u"Trưởng phòng"_s);
        EXPECT_EQ(writer_.record.value(u"notes"_s).toString(), u"Trưởng phòng"_s);
        EXPECT_EQ(writer_.record.value(u"organization"_s).toString(), QString::fromUtf8(entry.department));
        EXPECT_EQ(writer_.record.size(), 14);
        EXPECT_EQ(revision(), before + 1);
        EXPECT_FALSE(form.saving());
    }
}

TEST_F(ProfileEditFormTest, TheWallEditorSavesWithoutTouchingTheBio)
{
    struct Case {
        const char* display;
        const char* full;
        const char* savedName;
        const char* savedFull;
    };
    const Case cases[] = {{"", "A", "A", "A"}, {"B", "", "B", "B"}, {" D ", " Dũng ", "D", "Dũng"}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.savedName);
        writer_ = FakeProfileWriter();
        WallContactEditForm form;
        fill(form, QString::fromUtf8(entry.display), QString::fromUtf8(entry.full), u"NV1"_s, u"Phòng"_s);
        form.setProperty("birthday", u" 31-02-99 "_s);
        form.phones()->setRowText(0, u"0901 234 567"_s);
        form.phones()->addRow();
        form.phones()->setRowText(1, u"+84 912 345 678"_s);
        QSignalSpy saved(&form, &ContactEditForm::saved);
        form.submit();
        ASSERT_EQ(saved.size(), 1);
        EXPECT_EQ(writer_.steps, (QStringList{u"displayName"_s, u"contactProfile"_s, u"metadata"_s}));
        EXPECT_EQ(writer_.displayName, QString::fromUtf8(entry.savedName));
        EXPECT_EQ(writer_.fields.fullName, QString::fromUtf8(entry.savedFull));
        EXPECT_EQ(writer_.profileBio, std::nullopt) << "the stored bio stays";
        EXPECT_FALSE(writer_.record.contains(u"bio"_s));
        EXPECT_EQ(writer_.record.size(), 13);
        EXPECT_EQ(writer_.fields.birthday, u"31-02-99"_s) << "no format check";
        EXPECT_EQ(writer_.fields.phone, form.phones()->joinedValue());
        EXPECT_EQ(writer_.record.value(u"phone"_s).toString(), form.phones()->joinedValue());
    }
}

TEST_F(ProfileEditFormTest, WithoutAnyNameNothingIsWritten)
{
    OwnProfileEditForm own;
    fill(own, u"  "_s, u" "_s);
    QSignalSpy missing(&own, &OwnProfileEditForm::namesMissing);
    own.submit();
    EXPECT_EQ(missing.size(), 1);
    WallContactEditForm wall;
    fill(wall, {}, u"  "_s);
    QSignalSpy saved(&wall, &ContactEditForm::saved);
    QSignalSpy failed(&wall, &ContactEditForm::saveFailed);
    wall.submit();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(writer_.steps.isEmpty());
    EXPECT_FALSE(wall.saving());
}

TEST_F(ProfileEditFormTest, AFailedStepStopsTheSaveAndReportsItsTextButAFailedBioIsIgnored)
{
    struct Case {
        const char* failAt;
        QStringList steps;
        bool saved;
    };
    const Case cases[] = {
        {"displayName", {u"displayName"_s}, false},
        {"contactProfile", {u"displayName"_s, u"contactProfile"_s}, false},
        {"bio", {u"displayName"_s, u"contactProfile"_s, u"bio"_s, u"metadata"_s}, true},
        {"metadata", {u"displayName"_s, u"contactProfile"_s, u"bio"_s, u"metadata"_s}, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.failAt);
        writer_ = FakeProfileWriter();
        writer_.failAt = QString::fromLatin1(entry.failAt);
        const int before = revision();
        OwnProfileEditForm form;
        fill(form, u"An"_s, {});
        form.setProperty("bio", u"Kỹ sư"_s);
        QSignalSpy saved(&form, &ContactEditForm::saved);
        QSignalSpy failed(&form, &ContactEditForm::saveFailed);
        form.submit();
        EXPECT_EQ(writer_.steps, entry.steps);
        EXPECT_EQ(saved.size(), entry.saved ? 1 : 0);
        EXPECT_EQ(revision(), before + (entry.saved ? 1 : 0));
        EXPECT_FALSE(form.saving());
        if (!entry.saved) {
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed.first().first().toString(),
                      u"refused at "_s + QString::fromLatin1(entry.failAt));
        }
    }
}

TEST_F(ProfileEditFormTest, TheCompletionFillsOnlyTheFieldsStillBlank)
{
    writer_.fetched = {{u"displayName"_s, u"Server Name"_s}, {u"fullName"_s, u"Server Full"_s},
                       {u"employeeCode"_s, u"NV7"_s},        {u"companyName"_s, u"Cty"_s},
                       {u"notes"_s, u"Ghi chú"_s},          {u"birthday"_s, u"01/02/1990"_s},
                       {u"bio"_s, u"Bio máy chủ"_s},        {u"phone"_s, u"0901234567"_s},
                       {u"email"_s, u"an@cty.vn"_s}};
    OwnProfileEditForm form;
    form.startFor(u"Typed"_s, {}, {});
    form.setProperty("companyName", u"  "_s);
    form.setProperty("website", u"https://typed.vn"_s);
    form.emails()->setRowText(0, u"typed@cty.vn"_s);
    ASSERT_TRUE(form.loading());
    form.complete();
    EXPECT_FALSE(form.loading());
    EXPECT_EQ(writer_.steps, QStringList{u"fetch"_s});
    const std::pair<const char*, QString> expected[] = {
        {"displayName", u"Typed"_s},  {"fullName", u"Typed"_s},   {"employeeCode", u"NV7"_s},
        {"companyName", u"Cty"_s},    {"jobTitle", u"Ghi chú"_s}, {"birthday", u"01/02/1990"_s},
        {"website", u"https://typed.vn"_s}, {"bio", u"Bio máy chủ"_s},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(form.property(name).toString(), value) << name;
    EXPECT_EQ(form.phones()->rows(), QStringList{u"0901234567"_s});
    EXPECT_EQ(form.emails()->rows(), QStringList{u"typed@cty.vn"_s});
}

TEST_F(ProfileEditFormTest, TheBirthdayIsPickedBetween1940AndTodayAndWrittenDayFirst)
{
    const QDate today = QDate::currentDate();
    const QDate tomorrow = today.addDays(1);
    struct Case {
        QDate day;
        QString written;
    };
    const Case cases[] = {
        {QDate(1990, 3, 5), u"05/03/1990"_s},
        {QDate(1940, 1, 1), u"01/01/1940"_s},
        {QDate(1939, 12, 31), u"giữ"_s},
        {today, today.toString(u"dd/MM/yyyy"_s)},
        {tomorrow, u"giữ"_s},
    };
    OwnProfileEditForm form;
    EXPECT_EQ(form.property("birthdayStartDay").toString(), u"1995-01-01"_s);
    EXPECT_EQ(form.property("birthdayFirstDay").toString(), u"1940-01-01"_s);
    EXPECT_EQ(form.property("birthdayLastDay").toString(), today.toString(Qt::ISODate));
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.day.toString(Qt::ISODate).toStdString());
        form.setProperty("birthday", u"giữ"_s);
        form.pickBirthday(entry.day.year(), entry.day.month(), entry.day.day());
        EXPECT_EQ(form.property("birthday").toString(), entry.written);
    }
}

} // namespace
} // namespace tessaly::features::profile
