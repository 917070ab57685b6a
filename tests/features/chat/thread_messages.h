/*
 * Builds timeline messages for the thread tests, with times given as seconds after one fixed UTC
 * morning. The reply and root builders both go through the plain message builder and then add
 * their thread fields: a reply names its root, while a root carries the counts and latest reply a
 * server would report. Nothing here links the two, so a test must pass the same root id to both.
 */
#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QDateTime>


namespace tessaly::features::chat::thread_fixtures {

// The signed-in user and two colleagues.
inline const QString me = QStringLiteral("@an:x");
inline const QString binh = QStringLiteral("@binh:x");
inline const QString chi = QStringLiteral("@chi:x");

// A fixed morning, so that the tests do not depend on today.
inline QDateTime at(int seconds)
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC).addSecs(seconds);
}

// The sender's name is the part of the user id between the sigil and the first colon, so "@chi:x"
// gives "chi".
inline core::TimelineMessage message(const QString& eventId, const QString& sender, int seconds,
                                     const QString& body = QStringLiteral("chào"))
{
    core::TimelineMessage message;
    message.id = eventId;
    message.eventId = eventId;
    message.senderId = sender;
    message.senderName = sender.mid(1).section(u':', 0, 0);
    message.body = body;
    message.timestamp = at(seconds);
    return message;
}

inline core::TimelineMessage reply(const QString& eventId, const QString& rootId, const QString& sender, int seconds,
                                   const QString& body = QStringLiteral("trả lời"))
{
    core::TimelineMessage reply = message(eventId, sender, seconds, body);
    reply.threadRootId = rootId;
    return reply;
}

// A root with the server's summary of its thread.
inline core::TimelineMessage root(const QString& eventId, const QString& sender, int replyCount,
                                  std::optional<int> latestSeconds = std::nullopt,
                                  std::optional<QString> latestText = std::nullopt, bool latestIsMine = false)
{
    core::TimelineMessage root = message(eventId, sender, 0, QStringLiteral("gốc"));
    root.threadReplyCount = replyCount;
    // Without a latest time the field stays unset, which is how a root with no server summary
    // looks.
    if (latestSeconds)
        root.threadLatestReplyAt = at(*latestSeconds);
    root.threadLatestReply = std::move(latestText);
    root.threadLatestReplyIsMine = latestIsMine;
    return root;
}

} // namespace tessaly::features::chat::thread_fixtures
