#pragma once

#include "core/social/records/post_comment.h"
#include "core/social/records/reaction_type.h"
#include "core/veska/post_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace tessaly::core {

// The rules of the feed's own changes, apart from the holder that applies them.

// One less, kept within 0 to 999999; a count that only grows is left as it is.
qint64 decreasedCount(qint64 count);

// "#" and each word of the text after a "#", first occurrence first, each once.
QStringList hashtagsOf(const QString& text);

// The feeling line in front of the text, or the feeling alone.
QString textWithFeeling(const QString& text, const std::optional<QString>& feeling);

// A wall post is public; otherwise "FRIENDS", "PRIVATE" or the public flag decide.
PostVisibility newPostVisibility(bool isPublic, const std::optional<QString>& visibility, bool targetsWall);

// A post is the user's unless the user is known, both author ids differ and the author id is given.
bool postBelongsTo(const PostDto& post, const QString& me);
// A comment without an author counts as the user's.
bool commentBelongsTo(const PostComment& comment, const QString& me);
// The author id the service needs for a post: the Matrix id, else the author id.
QString postAuthorReference(const PostDto& post);

// What reacting does to a post: the new post, whether the reaction goes, and the earlier
// reaction to take back first when only its kind changes.
struct PostReactionChange {
    PostDto post;
    bool isRemove = false;
    bool replacesEarlier = false;
};
PostReactionChange reactedPost(const PostDto& post, ReactionType reaction);

struct CommentReactionChange {
    PostComment comment;
    bool isRemove = false;
    bool replacesEarlier = false;
};
// Counts are keyed by emoji afterwards; keys naming one reaction in several spellings are summed.
CommentReactionChange reactedComment(const PostComment& comment, const QString& me, ReactionType reaction);

// The user's vote for the option: again withdraws it, in a single-choice poll it moves there.
SocialPollData votedPoll(const SocialPollData& poll, const QString& me, qint64 option);
// "going" or "interested", again withdraws it; any other answer changes nothing.
SocialEventData answeredEvent(const SocialEventData& event, const QString& me, const QString& status);

// The direct message that answers a story.
QString storyReplyMessage(const std::optional<QString>& caption, const QString& reply);

// The first post or comment with that id; none when there is none.
std::optional<PostDto> findPost(const QList<PostDto>& posts, const QString& id);
std::optional<PostComment> findComment(const QList<PostComment>& comments, const QString& id);
// Every entry with the id of the given one replaced by it.
QList<PostDto> withPost(QList<PostDto> posts, const PostDto& post);
QList<PostComment> withComment(QList<PostComment> comments, const PostComment& comment);

// What a screen shows of a failed feed action: a social refusal's message as it stands, else the error's text.
QString feedActionErrorText(const std::exception_ptr& error);

} // namespace tessaly::core
