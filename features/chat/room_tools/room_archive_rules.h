#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace tessaly::features::chat {

// One link found in a message.
struct ArchiveLink {
    QString url;
    QString senderName;
    QDateTime time;
    QString eventId;
};

// What the room archive gathers of the messages the device holds, newest first.
struct RoomArchive {
    std::vector<core::TimelineMessage> media;
    std::vector<core::TimelineMessage> files;
    std::vector<ArchiveLink> links;
    std::vector<core::TimelineMessage> polls;
    std::vector<core::TimelineMessage> tasks;
};

// The cached list and the timeline state's messages (the state's copy of an
// event wins), sorted newest first and sorted into the five collections.
RoomArchive buildRoomArchive(const std::vector<core::TimelineMessage>& cached,
                             const std::vector<core::TimelineMessage>& timeline);

bool archiveIsImageOrVideo(const core::TimelineMessage& message);
// Never a message of the media tab, a voice message or a poll.
bool archiveIsDocumentOrFile(const core::TimelineMessage& message);
// Every http(s) address of the bodies, newest message first, in order of appearance.
std::vector<ArchiveLink> extractArchiveLinks(const std::vector<core::TimelineMessage>& newestFirst);
// The upper-cased extension, at most 4 letters; "FILE" without one.
QString archiveFileBadge(const QString& name);
// The share of the votes in whole percent; 0 without votes.
int archiveVotePercent(int votes, int total);
// Tabs: media 0, files 1, links 2, polls 3, tasks 4.
int clampArchiveTab(int requested);

} // namespace tessaly::features::chat
