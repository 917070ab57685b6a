#pragma once

#include "core/social/feed/feed_state.h"
#include "core/social/records/social_timeline_data.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace tessaly::core {

// How a timeline sync and the optimistic items of the state make one feed. Pure: the caller gives the
// time and what the account says.
namespace feed_merge {

// Posts whose id starts with neither "$" nor "post_" are dropped; of two copies of one post (same id, or
// same author, trimmed text and group within 30 whole seconds) the confirmed, the one with a picture of
// its author, or the one with more likes or comments wins. First appearance order is kept.
QList<PostDto> deduplicatePosts(const QList<PostDto>& posts);

// Whether a post of the state outlives a sync that did not return it: for 45 s, or always when it is
// the user's own public post outside a group; never when the sync found it deleted.
bool keepsPost(const PostDto& post, const QString& me, const QDateTime& now, const MatrixSocialTimelineData& result);
// Whether a comment of the state is offered to the merge: an unconfirmed one until matched, a confirmed
// one for 90 s after its creation or edit; never a deleted one.
bool keepsComment(const PostComment& comment, const QDateTime& now, const QSet<QString>& deletedCommentIds,
                  const MatrixSocialTimelineData& result);

struct Merged {
    QList<PostDto> posts; // newest first, each comment count that of its list
    QHash<QString, QList<PostComment>> commentsByPost; // each list oldest first
};
Merged mergeTimeline(const FeedState& current, const MatrixSocialTimelineData& result, const QString& me,
                     const QDateTime& now, const QSet<QString>& deletedCommentIds);

// The synced stories, each marked viewed when the state already had it viewed: the rooms do not
// record what the user watched, so a sync must not make a watched story new again.
QList<StoryItem> keepViewedMarks(const QList<StoryItem>& current, QList<StoryItem> synced);

// Newest creation time first; equal times keep their order.
void sortNewestFirst(QList<PostDto>& posts);

} // namespace feed_merge
} // namespace tessaly::core
