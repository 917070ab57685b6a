/*
 * Gathers replies that arrive in threads not open into one notice, and asks for threads to be
 * opened. noteReplies merges new replies into the current notice and restarts its timer; the
 * timer, the user or opening the notice ends it through dismissNotice. Both ways of opening a
 * thread finish in threadRequested, which says whether the root is loaded.
 */
#include "features/chat/room_shell/room_thread_notice.h"

#include "features/chat/room_shell/chat_detail_controller.h"

namespace tessaly::features::chat {

RoomThreadNotice::RoomThreadNotice(ChatDetailController& screen) : screen_(screen)
{
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(kNoticeMs);
    connect(&noticeTimer_, &QTimer::timeout, this, &RoomThreadNotice::dismissNotice);
}

QString RoomThreadNotice::noticeLabel() const
{
    return notice_ ? notice_->label() : QString();
}

void RoomThreadNotice::noteReplies(const std::vector<core::TimelineMessage>& messages,
                                   const std::vector<core::TimelineMessage>& previous, const QString& userId)
{
    const QString room = screen_.roomId();
    const auto replies = ThreadReplyNotice::incomingReplies(
        [room](const QString& root) { return OpenThreadRegistry::isOpen(room, root); }, userId, messages, previous);
    if (replies.empty())
        return;
    notice_ = ThreadReplyNotice::merge(notice_, replies);
    Q_EMIT noticeChanged();
    // Starting a running timer restarts it: a reply 5 seconds into a notice keeps it up for
    // another 8.
    noticeTimer_.start();
}

void RoomThreadNotice::open(const QString& rootEventId)
{
    if (!screen_.messageActionAllowed(rootEventId))
        return;
    Q_EMIT threadRequested(rootEventId, true, QString());
}

void RoomThreadNotice::requestUnloaded(const QString& rootEventId, const QString& focusEventId)
{
    Q_EMIT threadRequested(rootEventId, false, focusEventId);
}

void RoomThreadNotice::openNotice()
{
    if (!notice_)
        return;
    // Both ids are copied first, since dismissNotice resets notice_ and a reference into it would
    // dangle.
    const QString root = notice_->latestRootId().value_or(QString());
    const QString latest = notice_->latest().eventId;
    dismissNotice();
    if (screen_.messageById(root))
        open(root);
    else
        requestUnloaded(root, latest);
}

void RoomThreadNotice::dismissNotice()
{
    noticeTimer_.stop();
    if (!notice_)
        return;
    notice_.reset();
    Q_EMIT noticeChanged();
}

} // namespace tessaly::features::chat
