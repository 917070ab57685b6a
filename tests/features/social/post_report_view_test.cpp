/*
 * Files a report from the report page and follows it to the fake pages backend, the log, the snack
 * bar and the router. The first test holds the backend's reply to look at the page while the
 * report is under way, then releases it and checks that the page closes. The second has the
 * backend refuse and checks that page, choice and button stay for another try.
 */
#include "core/services/app_log_service.h"
#include "core/services/log_entry.h"
#include "tests/features/social/post_pages_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

using ReportPostTest = PostPagesTest;

TEST_F(ReportPostTest, AChosenReasonIsFiledConfirmedAndClosesThePage)
{
    // The log is shared by the whole process, so older entries are removed before one is searched
    // for below.
    core::AppLogService::clear();
    const QString start = location();
    router().push(u"/post/%24post-1/report"_s);
    // Without the hold the report could finish before the sending state is looked at.
    pages_->holdReports = true;
    showPage(u"ReportPostScreen"_s);
    EXPECT_EQ(text(u"appBarTitle"_s), u"Báo cáo bài viết"_s);
    // The order matters beyond looks: reportReason_6 below is the last entry of this list, counted
    // from 0.
    EXPECT_EQ(screenController()->property("reasons").toStringList(),
              (QStringList{u"Nội dung spam hoặc quảng cáo trái phép"_s, u"Nội dung bạo lực hoặc đe dọa"_s,
                           u"Quấy rối hoặc xúc phạm đồng nghiệp"_s, u"Thông tin sai lệch hoặc tin giả"_s,
                           u"Nội dung vi phạm quy tắc doanh nghiệp Orvex"_s,
                           u"Vi phạm bản quyền hoặc bí mật kinh doanh"_s, u"Lý do khác"_s}));
    QQuickItem* send = item(u"reportSend"_s);
    EXPECT_FALSE(send->isEnabled());

    click(item(u"reportReason_6"_s));
    EXPECT_TRUE(item(u"reportReason_6"_s)->property("checked").toBool());
    EXPECT_TRUE(send->isEnabled());
    shoot(u"report_post_page"_s);
    click(send);
    // While it is filed: no second report, a spinner in the button.
    EXPECT_FALSE(send->isEnabled());
    EXPECT_TRUE(isShown(u"reportSending"_s));

    pages_->releaseReports();
    ASSERT_TRUE(awaitSnackBar(u"✅ Đã ghi nhận báo cáo và đồng bộ an toàn với tài khoản của bạn."_s));
    EXPECT_EQ(item(u"page"_s)->property("background").value<QColor>(), QColor(0xFF10B981));
    // The route's %24 has been decoded, so the report carries the id as $post-1.
    EXPECT_EQ(pages_->reports, QStringList{u"$post-1|Lý do khác"_s});
    EXPECT_EQ(location(), start);
    const QList<core::LogEntry> logs = core::AppLogService::logs();
    const auto logged = std::find_if(logs.begin(), logs.end(), [](const core::LogEntry& entry) {
        return entry.tag() == u"MODERATION"_s;
    });
    // Must hold before the iterator is read, as it points past the end when nothing was logged.
    ASSERT_NE(logged, logs.end());
    EXPECT_EQ(logged->level(), core::LogLevel::warn);
    EXPECT_EQ(logged->message(), u"Đã lưu báo cáo Matrix: postId=$post-1, reason=\"Lý do khác\""_s);
}

TEST_F(ReportPostTest, ARefusedReportKeepsThePageTheChoiceAndAnEnabledButton)
{
    router().push(u"/post/%24post-1/report"_s);
    // The refusal's text reappears behind the fixed words of the snack bar.
    pages_->reportRefusal = u"Mất kết nối"_s;
    showPage(u"ReportPostScreen"_s);
    click(item(u"reportReason_2"_s));
    click(item(u"reportSend"_s));

    ASSERT_TRUE(awaitSnackBar(
        u"Không thể gửi báo cáo: Mất kết nối"_s));
    EXPECT_TRUE(item(u"reportSend"_s)->isEnabled());
    EXPECT_FALSE(isShown(u"reportSending"_s));
    EXPECT_EQ(screenController()->property("selectedReason").toString(), u"Quấy rối hoặc xúc phạm đồng nghiệp"_s);
    EXPECT_EQ(location(), u"/post/%24post-1/report"_s);
    EXPECT_TRUE(pages_->reports.isEmpty());
}

} // namespace
} // namespace tessaly::features::social
