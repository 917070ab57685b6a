/*
 * Finds newly arrived thread replies, gathers them into a notice and tracks which threads are on
 * screen. incomingReplies compares two successive message lists and asks a callback whether a
 * thread is open; merge folds its result into the current notice, from which the label is made.
 * The registry keeps static maps per account and works on the entries under activeAccountKey, so
 * changing that key changes which threads count as open.
 */
#include "features/chat/thread_state/thread_reply_notice.h"

#include <QSet>
#include <algorithm>

namespace tessaly::features::chat {

using core::TimelineMessage;

std::vector<TimelineMessage> ThreadReplyNotice::incomingReplies(const IsThreadOpen& isOpen, const QString& userId,
                                                                const std::vector<TimelineMessage>& messages,
                                                                const std::vector<TimelineMessage>& previous)
{
    // With nothing shown before there is no newest time to compare against, and all loaded replies
    // would pass as new.
    if (previous.empty())
        return {};
    QSet<QString> shown;
    QDateTime newestShown;
    for (const TimelineMessage& message : previous) {
        shown.insert(message.eventId);
        if (!newestShown.isValid() || message.timestamp > newestShown)
            newestShown = message.timestamp;
    }
    std::vector<TimelineMessage> replies;
    // With the newest shown message at 12:00, an unseen one from 11:59 is dropped, while one from
    // exactly 12:00 goes on to the other checks.
    for (const TimelineMessage& message : messages) {
        // Older than what was shown: history paged in, not news.
        if (shown.contains(message.eventId) || message.timestamp < newestShown)
            continue;
        if (!message.threadRootId || message.threadRootId->isEmpty())
            continue;
        if (message.isMe || message.senderId == userId || message.isRedacted || message.editedEventId)
            continue;
        if (!isOpen(*message.threadRootId))
            replies.push_back(message);
    }
    return replies;
}

std::optional<ThreadReplyNotice> ThreadReplyNotice::merge(const std::optional<ThreadReplyNotice>& current,
                                                          const std::vector<TimelineMessage>& replies)
{
    std::vector<TimelineMessage> merged;
    QHash<QString, size_t> positions;
    const auto add = [&](const TimelineMessage& reply) {
        if (const auto it = positions.constFind(reply.eventId); it != positions.constEnd()) {
            // Replaced in place, so the order holds: a current notice of A, B merged with B2, C
            // gives A, B2, C.
            merged[*it] = reply;
            return;
        }
        positions.insert(reply.eventId, merged.size());
        merged.push_back(reply);
    };
    if (current)
        std::for_each(current->replies_.begin(), current->replies_.end(), add);
    std::for_each(replies.begin(), replies.end(), add);
    // Keeps the list of a notice non-empty, which latest relies on when it takes the front element
    // unchecked.
    if (merged.empty())
        return std::nullopt;
    return ThreadReplyNotice(std::move(merged));
}

const TimelineMessage& ThreadReplyNotice::latest() const
{
    const TimelineMessage* latest = &replies_.front();
    for (const TimelineMessage& reply : replies_)
        if (reply.timestamp > latest->timestamp)
            latest = &reply;
    return *latest;
}

QString ThreadReplyNotice::label() const
{
    // Three replies across two threads give the text with the number 3; three in a single thread
    // give the one naming the sender of the latest.
    QSet<QString> threads;
    for (const TimelineMessage& reply : replies_)
        threads.insert(reply.threadRootId.value_or(QString()));
    // The count is of replies, not of threads.
    if (threads.size() > 1)
        return QString::number(replies_.size()) + QStringLiteral(" phản hồi mới trong luồng");
    return latest().senderName + QStringLiteral(" vừa trả lời trong một luồng");
}

QString OpenThreadRegistry::activeAccountKey;
QHash<QString, QHash<QString, QHash<QString, int>>> OpenThreadRegistry::screens_;
QHash<QString, QHash<QString, QString>> OpenThreadRegistry::panes_;

void OpenThreadRegistry::open(const QString& roomId, const QString& rootId)
{
    // Missing levels are created on the way and a new count starts at zero, so the first view
    // makes it 1.
    ++screens_[activeAccountKey][roomId][rootId];
}

void OpenThreadRegistry::close(const QString& roomId, const QString& rootId)
{
    // Looks up with find at each level, so closing a thread that was never opened creates no empty
    // maps.
    const auto account = screens_.find(activeAccountKey);
    if (account == screens_.end())
        return;
    const auto room = account->find(roomId);
    if (room == account->end())
        return;
    if (const auto thread = room->find(rootId); thread != room->end()) {
        // A thread open in two views goes from 2 to 1 on the first close and is removed on the
        // second.
        if (*thread <= 1)
            room->erase(thread);
        else
            --*thread;
    }
    // The room goes before the account is tested, because removing the last room is what empties
    // the account.
    if (room->isEmpty())
        account->erase(room);
    if (account->isEmpty())
        screens_.erase(account);
}

bool OpenThreadRegistry::isOpen(const QString& roomId, const QString& rootId)
{
    // value returns a default for a missing key, so asking adds nothing to the maps and an unknown
    // thread counts as 0.
    if (screens_.value(activeAccountKey).value(roomId).value(rootId) > 0)
        return true;
    const auto account = panes_.constFind(activeAccountKey);
    if (account == panes_.constEnd())
        return false;
    const auto pane = account->constFind(roomId);
    return pane != account->constEnd() && *pane == rootId;
}

void OpenThreadRegistry::setPaneThread(const QString& roomId, const std::optional<QString>& rootId)
{
    // A room has one pane entry, so a new root replaces the previous one; no root removes the
    // entry.
    if (rootId) {
        panes_[activeAccountKey][roomId] = *rootId;
        return;
    }
    const auto account = panes_.find(activeAccountKey);
    if (account == panes_.end())
        return;
    account->remove(roomId);
    if (account->isEmpty())
        panes_.erase(account);
}

void OpenThreadRegistry::resetAccount(const QString& accountKey)
{
    screens_.remove(accountKey);
    panes_.remove(accountKey);
    // The key is cleared only if it names the account being reset; resetting another account
    // leaves the active one in place.
    if (activeAccountKey == accountKey)
        activeAccountKey.clear();
}

} // namespace tessaly::features::chat
