#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// Replies that other people just posted into threads of the room on screen.
class ThreadReplyNotice {
public:
    using IsThreadOpen = std::function<bool(const QString& rootId)>;

    // The new thread replies worth a notice: by someone else, not an edit or
    // a redaction, newer than what was shown, in a thread not open on screen.
    // The first state of a room raises none.
    static std::vector<core::TimelineMessage> incomingReplies(const IsThreadOpen& isOpen, const QString& userId,
                                                              const std::vector<core::TimelineMessage>& messages,
                                                              const std::vector<core::TimelineMessage>& previous);
    // One reply per event id, a later copy in the earlier one's place; none when nothing is left.
    static std::optional<ThreadReplyNotice> merge(const std::optional<ThreadReplyNotice>& current,
                                                  const std::vector<core::TimelineMessage>& replies);

    // Never empty.
    const std::vector<core::TimelineMessage>& replies() const { return replies_; }
    // The newest reply, the earlier one among equal times.
    const core::TimelineMessage& latest() const;
    std::optional<QString> latestRootId() const { return latest().threadRootId; }
    QString label() const;

private:
    explicit ThreadReplyNotice(std::vector<core::TimelineMessage> replies) : replies_(std::move(replies)) {}

    std::vector<core::TimelineMessage> replies_;
};

// The threads open on screen now, per signed-in account: in thread views
// (counted, a thread may be open twice) and in each room's right pane.
class OpenThreadRegistry {
public:
    // The account all entries are read and written under.
    static QString activeAccountKey;

    static void open(const QString& roomId, const QString& rootId);
    static void close(const QString& roomId, const QString& rootId);
    static bool isOpen(const QString& roomId, const QString& rootId);
    static void setPaneThread(const QString& roomId, const std::optional<QString>& rootId);
    static void resetAccount(const QString& accountKey);

private:
    // Account → room → root → number of views. Emptied maps are removed.
    static QHash<QString, QHash<QString, QHash<QString, int>>> screens_;
    // Account → room → root shown in the pane.
    static QHash<QString, QHash<QString, QString>> panes_;
};

} // namespace tessaly::features::chat
