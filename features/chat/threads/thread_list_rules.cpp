/*
 * Holds the stateless rules that turn thread projections and summaries into list rows and
 * Vietnamese texts. threadListRows() builds, sorts and filters the rows; threadRowMap() then packs
 * each one for QML with a time label that the caller makes with threadListTime().
 * threadListEmpty() words the case where no row is left. The current time and the partial flag
 * come in as arguments, so the results do not depend on a controller.
 */
#include "features/chat/threads/thread_list_rules.h"

#include "core/utils/vietnamese_text.h"

#include <QHash>

#include <algorithm>

namespace tessaly::features::chat {

// An absent membership compares unequal to each of the strings, so it ends in the empty text like
// an unlisted value.
QString threadSenderStatusText(const std::optional<QString>& membership)
{
    if (membership == QStringLiteral("deactivated"))
        return QStringLiteral("Đã khóa");
    if (membership == QStringLiteral("leave"))
        return QStringLiteral("Đã rời phòng");
    if (membership == QStringLiteral("ban"))
        return QStringLiteral("Đã bị chặn");
    return {};
}

std::vector<ThreadInfo> threadListRows(const ThreadProjections& projections, const std::vector<ThreadSummary>& summaries,
                                       const QString& search, ThreadFilter filter)
{
    // Read state by root id. If two summaries name the same root, the later one wins.
    QHash<QString, bool> unread;
    for (const ThreadSummary& summary : summaries)
        unread.insert(summary.rootEventId, summary.readState == ThreadReadState::unread);
    std::vector<ThreadInfo> rows;
    for (const auto& projection : projections) {
        // A projection can exist before anyone has replied; such a root is not a thread to list
        // yet.
        if (projection->replyCount < 1)
            continue;
        // Null while the root message is not known. The row is still listed, with a general sender
        // name and no avatar. The pointer refers into the projection and is used only within this
        // pass of the loop.
        const core::TimelineMessage* root = projection->root ? &*projection->root : nullptr;
        // A thread without a summary counts as read, because the hash lookup then gives false. The
        // activity time falls back from the latest reply to the root's time and then to the epoch,
        // which puts a thread with no known time at the end of the list.
        ThreadInfo row{.rootEventId = projection->rootEventId,
                       .rootPreview = threadMessagePreview(root, true),
                       .rootSenderName = root ? root->senderName : QStringLiteral("Thành viên"),
                       .rootSenderAvatarUrl = root ? root->senderAvatar.value_or(QString()) : QString(),
                       .replyCount = projection->replyCount,
                       .latestActivityAt = projection->latestAt().value_or(
                           root ? root->timestamp : QDateTime::fromMSecsSinceEpoch(0)),
                       .latestPreview = projection->latestPreview(),
                       .isUnread = unread.value(projection->rootEventId),
                       .participated = projection->participated,
                       .senderStatus = threadSenderStatusText(projection->senderMembership)};
        rows.push_back(std::move(row));
    }
    // Newest first. The stable sort keeps threads with equal times in projection order, so they do
    // not swap places between two reads.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ThreadInfo& a, const ThreadInfo& b) { return a.latestActivityAt > b.latestActivityAt; });
    const QString query = search.trimmed();
    // A row has to pass both tests. The search needs a hit in just one of the three texts, and a
    // query of blanks alone counts as no search.
    std::erase_if(rows, [&](const ThreadInfo& row) {
        if (!query.isEmpty() && !core::VietnameseText::matches(row.rootPreview, query) &&
            !core::VietnameseText::matches(row.rootSenderName, query) &&
            !core::VietnameseText::matches(row.latestPreview, query))
            return true;
        return (filter == ThreadFilter::unread && !row.isUnread) ||
               (filter == ThreadFilter::participating && !row.participated);
    });
    return rows;
}

// The keys are the names QML looks up at run time. A renamed key gives undefined in the view
// rather than a build error, so change both sides together.
QVariantMap threadRowMap(const ThreadInfo& row, const QString& timeText)
{
    return {{QStringLiteral("rootEventId"), row.rootEventId},
            {QStringLiteral("rootPreview"), row.rootPreview},
            {QStringLiteral("rootSenderName"), row.rootSenderName},
            {QStringLiteral("rootSenderAvatarUrl"), row.rootSenderAvatarUrl},
            {QStringLiteral("replyCount"), row.replyCount},
            {QStringLiteral("timeText"), timeText},
            {QStringLiteral("latestPreview"), row.latestPreview},
            {QStringLiteral("isUnread"), row.isUnread},
            {QStringLiteral("participated"), row.participated},
            {QStringLiteral("senderStatus"), row.senderStatus}};
}

ThreadListEmpty threadListEmpty(ThreadFilter filter, bool partial)
{
    QString title;
    // The partial titles speak only of the loaded part, since older pages may still hold a match.
    // With unread and partial false, the title states flatly that there are no unread threads.
    if (partial)
        title = filter == ThreadFilter::unread          ? QStringLiteral("Chưa có luồng chưa đọc trong phần đã tải")
                : filter == ThreadFilter::participating ? QStringLiteral("Chưa có luồng bạn tham gia trong phần đã tải")
                                                        : QStringLiteral("Chưa có luồng phù hợp trong phần đã tải");
    else
        title = filter == ThreadFilter::unread          ? QStringLiteral("Không có luồng chưa đọc")
                : filter == ThreadFilter::participating ? QStringLiteral("Bạn chưa tham gia luồng nào")
                                                        : QStringLiteral("Chưa có luồng thảo luận nào");
    // The hint depends on partial alone: load more, or how to start a thread.
    const QString hint = partial ? QStringLiteral("Danh sách mới tải một phần; tải thêm để kiểm tra các luồng cũ hơn.")
                                 : QStringLiteral("Nhấn giữ tin nhắn và chọn \"Trả lời trong luồng\" để bắt đầu");
    return {title, hint};
}

QString threadListTime(const QDateTime& at, const QDateTime& now)
{
    // Whole units are cut, not rounded: 59 s is still "Vừa xong", 60 s gives "1p trước", 3599 s
    // "59p trước", 3600 s "1h trước" and 86399 s "23h trước". A time ahead of now is negative and
    // also reads "Vừa xong", which covers small clock differences.
    const qint64 seconds = at.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("Vừa xong");
    if (seconds < 3600)
        return QString::number(seconds / 60) + QStringLiteral("p trước");
    if (seconds < 86400)
        return QString::number(seconds / 3600) + QStringLiteral("h trước");
    // From 86400 s on the label is the local day and month, without leading zeros or a year.
    const QDate day = at.toLocalTime().date();
    return QString::number(day.day()) + u'/' + QString::number(day.month());
}

} // namespace tessaly::features::chat
