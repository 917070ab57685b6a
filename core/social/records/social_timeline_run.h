#pragma once

#include "core/social/records/post_comment.h"
#include "core/social/records/social_timeline_data.h"
#include "core/veska/model_json.h"
#include "core/veska/post_parts.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_changes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tessaly::core {

// One confirmed event of a room as the timeline sync reads it: decrypted when it came encrypted.
struct SocialRoomEvent {
    platform::matrix::StoredEvent event;
    bool encrypted = false;
    bool redacted = false;
};

// What one timeline sync gathers over all its rooms; dropped when the run ends.
struct SocialTimelineRun {
    QString userId;
    QDateTime now;

    // Ids that must not show, each with the author whose items it hides; an empty author hides anyone's.
    QHash<QString, QString> deletedIds;
    void deleteId(const QString& id, const QString& author = QString());
    // Whether an item of that sender under its own id or event id was removed.
    bool isDeleted(const QString& itemId, const QString& eventId, const QString& sender) const;

    MatrixSocialTimelineData result;

    // Reactions by target id, counted once per user.
    QHash<QString, PostComment::ReactionCounts> reactionCounts;
    QHash<QString, PostComment::ReactionsByUsers> reactionsByUser;
    QHash<QString, QString> ownReaction;
    struct PollVote {
        QString voter;
        qint64 option = 0;
        QDateTime at;
    };
    // Vote reactions by post, newest first; which of them count is up to the poll.
    QHash<QString, QList<PollVote>> pollVotes;
    struct Answers {
        QStringList going;
        QStringList interested;
    };
    QHash<QString, Answers> answers;

    // Who sent each post, comment or story event seen so far, so a copy is honoured only from the same sender.
    QHash<QString, QString> itemSenders;
    // The sender of a stored event of another room; none when the store does not hold it.
    std::function<std::optional<QString>(const QString& roomId, const QString& eventId)> storedSender;
    // The room whose stored events hold the event; none when no room's do. Asked once per event and run.
    std::function<std::optional<QString>(const QString& eventId)> storedRoom;
    std::optional<QString> roomHolding(const QString& eventId);
    QHash<QString, std::optional<QString>> roomsHolding;

    // The users whose profiles this run started fetching.
    QSet<QString> profileFetches;
    // What the caches said of each author, asked once per run: asking looks through every room.
    QHash<QString, std::optional<QString>> cachedNames;
    QHash<QString, std::optional<QString>> cachedAvatars;

    // The posts by id and by author, text and group, for finding copies without a pass over all.
    QHash<QString, qsizetype> postIndexById;
    QMultiHash<QString, qsizetype> postIndexByText;
    // The same for the comments of each post: keys begin with the post id.
    QHash<QString, qsizetype> commentIndexById;
    QMultiHash<QString, qsizetype> commentIndexByText;
    // Builds the comment indices again, after comments left their lists.
    void reindexComments();

    struct PendingProfileLike {
        ModelJson payload;
        bool liked = true;
        QString roomId;
        QDateTime at;
    };
    // By liker: the newest like or unlike of the user's own profile.
    QHash<QString, PendingProfileLike> pendingProfileLikes;
};

// One room of a run: its events and what its interpretation leaves for the assembly of its posts and stories.
struct SocialRoomScan {
    SocialRoomScan(const platform::matrix::Room& r, std::vector<SocialRoomEvent> list, bool social)
        : room(r), events(std::move(list)), socialRoom(social)
    {
        for (const SocialRoomEvent& entry : events)
            byId.insert(QString::fromStdString(entry.event.eventId), &entry);
    }
    // byId points into events.
    SocialRoomScan(const SocialRoomScan&) = delete;
    SocialRoomScan& operator=(const SocialRoomScan&) = delete;

    const platform::matrix::Room& room;
    std::vector<SocialRoomEvent> events; // newest first
    bool socialRoom = false;
    bool legacyFeed = false;

    QHash<QString, const SocialRoomEvent*> byId;
    // Post, comment and story events whose sender may not send them here: left out with all that points at them.
    QSet<QString> refusedIds;
    QHash<QString, QString> postAliases; // event id of a post -> its post id
    QSet<QString> postIds;
    QSet<QString> commentEventIds;
    QHash<QString, QString> commentRoots; // comment event id -> post id
    struct PostEdit {
        QDateTime at;
        ModelJson payload;
    };
    QHash<QString, PostEdit> postEdits;
    struct CommentEdit {
        QString content;
        QDateTime at;
    };
    QHash<QString, CommentEdit> commentEdits;

    QString alias(const QString& id) const { return postAliases.value(id, id); }
    const SocialRoomEvent* find(const QString& id) const { return byId.value(id, nullptr); }
    // The event an id names here: by its event id, else the post whose copy carries it as its post id.
    const SocialRoomEvent* findItem(const QString& id) const
    {
        if (const SocialRoomEvent* here = find(id))
            return here;
        for (auto it = postAliases.constBegin(); it != postAliases.constEnd(); ++it) {
            if (it.value() == id)
                return find(it.key());
        }
        return nullptr;
    }
};

} // namespace tessaly::core
