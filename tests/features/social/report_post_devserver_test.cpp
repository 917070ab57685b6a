/*
 * Drives the QML report screen against the devserver and checks what ends up in the reporter's
 * account data. A test opens the screen, picks a reason, sends and waits for the snack bar, and
 * only then reads the stored reports back through matrix-nio. The second test cuts the relay after
 * the screen is open, so the failure and the retry go through the same screen.
 */
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"

#include <QTest>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// The report page over our session on the devserver, signed in through a relay
// the test cuts; matrix-nio reads the account as another device of ours.
class ReportPostDevserverTest : public chat::QmlSceneFixtureOver<core::SocialRelayTest> {
protected:
    // The tests never create a post under this id; it only has to come back unchanged as post_id.
    static inline const QString kPost = u"$reported-post:devserver"_s;

    ReportPostDevserverTest() : chat::QmlSceneFixtureOver<core::SocialRelayTest>({900, 900}) {}

    void openReport()
    {
        show(u"import Tessaly.Social\nSnackBarHost { anchors.fill: parent\n"
             " ReportPostScreen { anchors.fill: parent; postId: \"%1\" } }"_s.arg(kPost));
    }
    // Compares the start alone, because the failure text carries a reason after its prefix. The
    // scene is settled before each look, and false means the ceiling ran out.
    bool snackBarStarts(const QString& prefix)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return scene_->property("message").toString().startsWith(prefix);
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    QString snackBar() const { return scene_->property("message").toString(); }
    // The reports the server keeps in our account, read by matrix-nio on its own device.
    Json serverReports() const
    {
        const testing::ProcessResult read =
            nio(ownLocalpart(), QString::fromLatin1(kPassword),
                {u"request"_s, u"GET"_s, u"user/{user_id}/account_data/im.veska.social.moderation_reports"_s});
        if (read.exitCode != 0) {
            // Nothing stored yet, or the read itself went wrong.
            EXPECT_TRUE(read.standardError.contains("answered 404")) << read.standardError.toStdString();
            // An EXPECT does not leave the function, so the caller gets an empty list even after
            // an unexpected error, which is then already recorded as a failure.
            return Json::array();
        }
        return Json::parse(read.standardOutput.toStdString(), nullptr, false).value("reports", Json::array());
    }
};

TEST_F(ReportPostDevserverTest, AFiledReportIsInTheReportersAccountWithItsReason)
{
    openReport();
    click(item(u"reportReason_1"_s));
    click(item(u"reportSend"_s));
    ASSERT_TRUE(snackBarStarts(u"✅ Đã ghi nhận báo cáo"_s)) << snackBar().toStdString();

    const Json reports = serverReports();
    // Must stop the test on a wrong size, since the lines below index the first report without a
    // check.
    ASSERT_EQ(reports.size(), 1u) << reports.dump();
    EXPECT_EQ(reports[0].value("post_id", ""), kPost.toStdString());
    EXPECT_EQ(QString::fromStdString(reports[0].value("reason", "")), u"Nội dung bạo lực hoặc đe dọa"_s);
    EXPECT_EQ(reports[0].value("reporter_id", ""), ownId());
    EXPECT_EQ(reports[0].value("status", ""), "PENDING");
}

TEST_F(ReportPostDevserverTest, AReportWhileTheServerIsUnreachableFailsAndCanBeSentAgain)
{
    openReport();
    click(item(u"reportReason_0"_s));
    relay_->setCut(true);
    click(item(u"reportSend"_s));
    ASSERT_TRUE(snackBarStarts(u"Không thể gửi báo cáo: "_s)) << snackBar().toStdString();
    EXPECT_GT(snackBar().size(), u"Không thể gửi báo cáo: "_s.size());
    EXPECT_TRUE(item(u"reportSend"_s)->isEnabled());
    // Read while the relay is still cut. A read that fails with anything but a 404 is flagged in
    // serverReports(), so an empty list cannot quietly stem from a broken connection.
    EXPECT_TRUE(serverReports().empty());

    relay_->setCut(false);
    // No reason is picked again: the retry has to send the one chosen before the cut.
    click(item(u"reportSend"_s));
    ASSERT_TRUE(snackBarStarts(u"✅ Đã ghi nhận báo cáo"_s)) << snackBar().toStdString();
    const Json reports = serverReports();
    ASSERT_EQ(reports.size(), 1u) << reports.dump();
    EXPECT_EQ(QString::fromStdString(reports[0].value("reason", "")), u"Nội dung spam hoặc quảng cáo trái phép"_s);
}

} // namespace
} // namespace tessaly::features::social
