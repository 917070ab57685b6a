/*
 * Saves profile data through the social service on a devserver, then reads it back from the server
 * and through the service's own getters. Each save is awaited to its end, so the checks that
 * follow compare finished writes. One contact card is followed into the display name, the profile
 * account data and the user metadata; single-field saves are then checked for trimming and for
 * merging with what is already stored. The last test cuts the relay between client and server and
 * expects the save to throw.
 */
#include "tests/core/social/social_devserver_fixture.h"

namespace tessaly::core {
namespace {

using SocialEmployeeProfileTest = SocialDevserverTest;

TEST_F(SocialEmployeeProfileTest, TheContactProfileGoesToTheNameTheSocialProfileTheMetadataAndTheRecord)
{
    // Stored first, so that the card save below, which passes no bio, has an earlier value to
    // preserve.
    awaitTask(social().saveUserBio(QStringLiteral("Thích đọc sách")));
    // The spaces around the address show that it is trimmed on saving. Fields not named here keep
    // their defaults, which gives the empty website and the notes fallback below their input.
    const ContactProfileFields fields{.address = QStringLiteral(" 1 Tràng Tiền "),
                                      .birthday = QStringLiteral("1990-05-01"),
                                      .companyName = QStringLiteral("Công ty A"),
                                      .department = QStringLiteral("Kế toán"),
                                      .email = QStringLiteral("an@a.vn"),
                                      .employeeCode = QStringLiteral("NV042"),
                                      .fullName = QStringLiteral("Nguyễn An"),
                                      .jobTitle = QStringLiteral("Kế toán trưởng"),
                                      .phone = QStringLiteral("0901234567")};
    awaitTask(social().saveMyExtendedContactProfile(fields));

    EXPECT_EQ(nioAsMe({"request", "GET", "profile/{user_id}/displayname"})["displayname"], "Nguyễn An - NV042 - Kế toán");
    const Json profile = serverAccountData("im.veska.social.profile");
    EXPECT_EQ(profile["full_name"], "Nguyễn An");
    EXPECT_EQ(profile["employeeCode"], "NV042");
    EXPECT_EQ(profile["address"], "1 Tràng Tiền");
    EXPECT_EQ(profile["website"], "") << "empty values are written too";
    EXPECT_EQ(profile["bio"], "Thích đọc sách") << "no bio given: the stored one stays";
    const Json metadata = serverAccountData("im.veska.user_metadata");
    const Json entry = metadata["users"][ownId()];
    EXPECT_EQ(entry["displayname"], "Nguyễn An - NV042 - Kế toán");
    EXPECT_EQ(entry["organization"], "Kế toán");
    EXPECT_TRUE(entry["updated_at"].is_number_integer());
    EXPECT_EQ(metadata["updated_by"], ownId());
    EXPECT_TRUE(metadata["updated_at"].is_number_integer());

    const Json info = social().getUserContactAndEmployeeInfo(QString::fromStdString(ownId()));
    // Comparing vectors checks the order of the keys as well as their presence. An unset field has
    // to read as "", since a null value would fail the string check.
    std::vector<std::string> keys;
    for (const auto& [key, value] : info.items()) {
        keys.push_back(key);
        EXPECT_TRUE(value.is_string()) << key;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"fullName", "displayName", "employeeCode", "companyName", "department",
                                              "jobTitle", "birthday", "email", "phone", "address", "notes", "website",
                                              "bio", "workStatus"}));
    EXPECT_EQ(info["employeeCode"], "NV042");
    EXPECT_EQ(info["jobTitle"], "Kế toán trưởng");
    EXPECT_EQ(info["notes"], "Kế toán trưởng") << "no notes: the job title";
    EXPECT_EQ(info["workStatus"], "");

    // An empty bio is a bio.
    awaitTask(social().saveMyExtendedContactProfile(fields, QString()));
    EXPECT_EQ(serverAccountData("im.veska.social.profile")["bio"], "");
}

TEST_F(SocialEmployeeProfileTest, SingleFieldSavesKeepTheirValueAsTheirRuleSays)
{
    struct Case {
        // Holds a callable and not a started task, so the same cases can run a second time after
        // the logout.
        std::function<QCoro::Task<void>()> save;
        const char* field;
        const char* stored;
    };
    // Only the work status is trimmed: "  Đang họp  " becomes "Đang họp", while " Xin chào " and
    // the cover address keep their spaces.
    const std::vector<Case> cases = {
        {[] { return social().saveWorkStatus(QStringLiteral("  Đang họp  ")); }, "work_status", "Đang họp"},
        {[] { return social().saveCoverUrl(QStringLiteral(" mxc://localhost/cover ")); }, "cover_url", " mxc://localhost/cover "},
        {[] { return social().saveUserBio(QStringLiteral(" Xin chào ")); }, "bio", " Xin chào "},
    };
    for (const Case& c : cases) {
        awaitTask(c.save());
        EXPECT_EQ(serverAccountData("im.veska.social.profile")[c.field], c.stored) << c.field;
    }
    EXPECT_EQ(social().getWorkStatus(QString::fromStdString(ownId())), QStringLiteral("Đang họp"));
    EXPECT_EQ(serverAccountData("im.veska.social.profile")["work_status"], "Đang họp") << "later saves keep earlier fields";

    // Logging out comes last because the checks above need a signed-in session.
    awaitTask(session().logout());
    for (const Case& c : cases)
        EXPECT_ANY_THROW(awaitTask(c.save())) << "signed out, nothing is saved: " << c.field;
}

using SocialEmployeeProfileRelayTest = SocialRelayTest;

TEST_F(SocialEmployeeProfileRelayTest, ASingleFieldSaveThatNeverReachedTheServerFailsTowardTheCaller)
{
    relay_->setCut(true);
    EXPECT_ANY_THROW(awaitTask(social().saveWorkStatus(QStringLiteral("Nghỉ phép"))));
    relay_->setCut(false);
    // Asks the server through nio, so the answer does not depend on what the client holds locally.
    // Searching the raw output also works when no profile was stored.
    const testing::ProcessResult stored = nio(ownLocalpart(), QString::fromLatin1(kPassword),
                                              {"request", "GET", "user/{user_id}/account_data/im.veska.social.profile"});
    EXPECT_FALSE(stored.standardOutput.contains("Nghỉ phép"));
}

} // namespace
} // namespace tessaly::core
