#pragma once

#include "features/chat/thread_state/thread_summary.h"
#include "features/chat/thread_state/thread_summary_provider.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace tessaly::features::chat {

enum class ThreadFilter { all, participating, unread };

// One row of the thread list.
struct ThreadInfo {
    QString rootEventId;
    QString rootPreview;
    QString rootSenderName;
    QString rootSenderAvatarUrl;
    int replyCount = 0;
    QDateTime latestActivityAt;
    QString latestPreview;
    bool isUnread = false;
    bool participated = false;
    // "Đã khóa", "Đã rời phòng", "Đã bị chặn" or "".
    QString senderStatus;
};

// The badge of a root sender's membership ("deactivated", "leave", "ban"), "" otherwise.
QString threadSenderStatusText(const std::optional<QString>& membership);

// The threads with replies, unread from the summaries, newest activity
// first, then searched (accents folded) and filtered.
std::vector<ThreadInfo> threadListRows(const ThreadProjections& projections, const std::vector<ThreadSummary>& summaries,
                                       const QString& search, ThreadFilter filter);

// A row of a thread list as its view reads it: rootEventId, rootPreview,
// rootSenderName, rootSenderAvatarUrl, replyCount, timeText, latestPreview,
// isUnread, participated and senderStatus.
QVariantMap threadRowMap(const ThreadInfo& row, const QString& timeText);

// The empty list's title and hint. Partial: more can be loaded, a search is
// on, or a filter other than all while pages came.
struct ThreadListEmpty {
    QString title;
    QString hint;
};
ThreadListEmpty threadListEmpty(ThreadFilter filter, bool partial);

// "Vừa xong", "5p trước", "3h trước", else "5/3".
QString threadListTime(const QDateTime& at, const QDateTime& now);

} // namespace tessaly::features::chat
