/*
 * Checks the functions that compose the hub's text lines, the storage size format and the feedback
 * mail link, without opening a page or a session. Inputs are passed directly or set as environment
 * variables, which are removed again afterwards because they belong to the whole process. The
 * results are compared as complete strings.
 */
#include "features/settings/logic/help_support_controller.h"
#include "features/settings/logic/settings_hub_texts.h"
#include "features/settings/logic/storage_management_controller.h"

#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

using core::MatrixServiceState;
using features::settings::StorageManagementController;

// The version is always 1.0.2, so any difference between two results comes from the build number
// alone.
core::PlatformReleaseInfo release(qint64 build)
{
    core::PlatformReleaseInfo info;
    info.version = QStringLiteral("1.0.2");
    info.buildCode = build;
    return info;
}

class SettingsHubTexts : public ::testing::Test {
protected:
    // The legal name ends the version line, and the public URL supplies the host when a session
    // has no homeserver. Fixing both keeps the expected strings independent of the machine.
    void SetUp() override
    {
        qputenv("TESSALY_COMPANY_LEGAL_NAME_VI", "Công ty Orvex");
        qputenv("TESSALY_PUBLIC_MATRIX_URL", "https://public.example.org");
    }
    void TearDown() override
    {
        qunsetenv("TESSALY_COMPANY_LEGAL_NAME_VI");
        qunsetenv("TESSALY_PUBLIC_MATRIX_URL");
    }
};

TEST_F(SettingsHubTexts, OnlyABuildAboveTheRunningOneIsAnnounced)
{
    const QString plain = QStringLiteral("Phiên bản 1.0.1 (Build #129) • Công ty Orvex");
    EXPECT_EQ(features::settings::hubVersionLine(std::nullopt), plain);
    // An equal build is not newer, even with the higher version 1.0.2, so the result is the same
    // as with no release at all.
    EXPECT_EQ(features::settings::hubVersionLine(release(129)), plain);
    EXPECT_FALSE(features::settings::hubKnowsNewerBuild(release(129)));
    EXPECT_EQ(features::settings::hubVersionLine(release(130)),
              QStringLiteral("Đã có bản mới v1.0.2 (Build #130) • Đang dùng v1.0.1 (#129)"));
    EXPECT_TRUE(features::settings::hubKnowsNewerBuild(release(130)));
}

TEST_F(SettingsHubTexts, TheConnectionLineFollowsTheSessionState)
{
    struct Case {
        MatrixServiceState state;
        std::optional<QString> homeserver;
        QString text;
        quint32 color;
    };
    const Case cases[] = {
        {MatrixServiceState::syncing, QStringLiteral("https://chat.orvex.vn:8448/"),
         QStringLiteral("Đang kết nối: chat.orvex.vn"), 0xFF10B981},
        {MatrixServiceState::loggedIn, std::nullopt, QStringLiteral("Đang kết nối: public.example.org"), 0xFF10B981},
        {MatrixServiceState::error, QStringLiteral("https://chat.orvex.vn"),
         QStringLiteral("Trạng thái: MatrixServiceState.error"), 0xFFEF4444},
        {MatrixServiceState::loggingIn, QStringLiteral("https://chat.orvex.vn"),
         QStringLiteral("Trạng thái: MatrixServiceState.loggingIn"), 0xFFF59E0B},
        {MatrixServiceState::loggedOut, std::nullopt, QStringLiteral("Trạng thái: MatrixServiceState.loggedOut"),
         0xFFF59E0B},
    };
    for (const Case& c : cases) {
        const auto line = features::settings::hubConnectionLine(c.state, c.homeserver);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.color, c.color) << c.text.toStdString();
    }
}

TEST_F(SettingsHubTexts, TheSyncLineNamesAnUnknownServerWithoutAClient)
{
    // Unlike the connection line, this one does not fall back to the public URL, and it prints the
    // homeserver in full, scheme included.
    EXPECT_EQ(features::settings::hubSyncLine(std::nullopt, MatrixServiceState::loggedOut),
              QStringLiteral("Server: Chưa xác định • State: MatrixServiceState.loggedOut"));
    EXPECT_EQ(features::settings::hubSyncLine(QStringLiteral("https://chat.orvex.vn"), MatrixServiceState::syncing),
              QStringLiteral("Server: https://chat.orvex.vn • State: MatrixServiceState.syncing"));
}

TEST(StorageSizeText, MegabytesRoundAtTheirBounds)
{
    // A tenth of a megabyte is 104,857.6 bytes, so 104,857 still reads 0.0 and 104,858 reads 0.1.
    // One byte below 1024 cubed stays in megabytes and rounds up to 1024.0; the next byte switches
    // to gigabytes with two decimals.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0.0 MB"},
        {104'857, "0.0 MB"},
        {104'858, "0.1 MB"},
        {10'000'000, "9.5 MB"},
        {1'073'741'823, "1024.0 MB"},
        {1'073'741'824, "1.00 GB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(StorageManagementController::formatBytes(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(FeedbackMail, SubjectAndBodyArePercentEncodedIntoTheContactAddress)
{
    qputenv("TESSALY_ORGANISATION_CONTACT_EMAIL", "hotro@orvex.vn");
    const QUrl url = features::settings::HelpSupportController::feedbackMailUrl(
        QStringLiteral("Báo cáo sự cố"), QStringLiteral("Lỗi & treo\nkhi gửi ảnh?=1"));
    qunsetenv("TESSALY_ORGANISATION_CONTACT_EMAIL");
    // In the body, "&", "?" and "=" must be encoded, or they would be read as query syntax and cut
    // the text short. The line break becomes %0A, and accented letters are encoded as their UTF-8
    // bytes.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:hotro@orvex.vn?subject=B%C3%A1o%20c%C3%A1o%20s%E1%BB%B1%20c%E1%BB%91"
                             "&body=L%E1%BB%97i%20%26%20treo%0Akhi%20g%E1%BB%ADi%20%E1%BA%A3nh%3F%3D1"));
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("hotro@orvex.vn"));
}

} // namespace
} // namespace tessaly::testing
