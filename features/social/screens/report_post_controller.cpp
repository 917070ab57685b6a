/*
 * Files a moderation report for one post with a reason picked from a fixed list. submit() marks
 * the controller busy and starts the coroutine file(), which waits for the feed's backend. Success
 * leads to a confirmation and the filed() signal, and failure to an error message and a released
 * busy flag. The coroutine may finish after the controller is gone, so everything after the wait
 * goes through a guarded pointer.
 */
#include "features/social/screens/report_post_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "features/social/screens/post_pages_labels.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QPointer>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

ReportPostController::ReportPostController(QObject* parent)
    : ReportPostController(*platform::viewProviders(), parent)
{
}

ReportPostController::ReportPostController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
}

QStringList ReportPostController::reasons()
{
    // These texts are both shown and sent, so they stay the same whatever languageCode_ says;
    // rewording one changes what later reports contain.
    return {u"Nội dung spam hoặc quảng cáo trái phép"_s,   u"Nội dung bạo lực hoặc đe dọa"_s,
            u"Quấy rối hoặc xúc phạm đồng nghiệp"_s,        u"Thông tin sai lệch hoặc tin giả"_s,
            u"Nội dung vi phạm quy tắc doanh nghiệp Orvex"_s, u"Vi phạm bản quyền hoặc bí mật kinh doanh"_s,
            u"Lý do khác"_s};
}

void ReportPostController::setSelectedReason(const QString& reason)
{
    // An empty string is not in the list, so a choice can be replaced but not cleared.
    if (reason == selectedReason_ || !reasons().contains(reason))
        return;
    selectedReason_ = reason;
    Q_EMIT changed();
}

void ReportPostController::submit()
{
    if (!canSubmit())
        return;
    // Set before the coroutine starts, so a second tap finds canSubmit() false.
    submitting_ = true;
    Q_EMIT changed();
    core::spawn(file(postId_, selectedReason_));
}

// Takes both strings by value: the coroutine frame keeps its own copies while the members may
// change or vanish during the wait.
QCoro::Task<void> ReportPostController::file(QString postId, QString reason)
{
    QPointer<ReportPostController> self(this);
    core::FeedNotifier& feed = providers().read(core::feedProvider);
    try {
        co_await feed.backend().submitModerationReport(postId, reason);
        core::AppLogService::warn(u"Đã lưu báo cáo Matrix: postId="_s + postId + u", reason=\""_s + reason + u'"',
                                  u"MODERATION"_s);
        if (self) {
            // The confirmation comes before filed(), because that signal closes the page. The busy
            // flag stays set here, so a filed report cannot be submitted again from this
            // controller.
            self->showFiled();
            Q_EMIT self->filed();
        }
    } catch (...) {
        if (self) {
            self->showSnackBar(PostPagesLabels::text("reportFailed", self->languageCode_)
                                   + widgets::shownError(std::current_exception()),
                               Tone::error);
            self->submitting_ = false;
            Q_EMIT self->changed();
        }
    }
}

// Shown where the page's host keeps it after the page has closed.
void ReportPostController::showFiled() const
{
    if (auto* messenger = widgets::SnackBarMessenger::nearest(view()))
        messenger->showSnackBar({.message = PostPagesLabels::text("reportDone", languageCode_),
                                 .background = QColor(0xFF10B981),
                                 .duration = std::chrono::seconds(3)});
}

} // namespace tessaly::features::social
