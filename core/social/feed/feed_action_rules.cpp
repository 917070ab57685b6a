/*
 * Works out what the feed shows after a user's action: reactions, poll votes, event answers,
 * visibility, and the text of posts and story replies. The functions do no input or output and
 * leave their arguments unchanged; a changed post, comment, poll or event comes back as a copy. A
 * caller can find an item with findPost or findComment, pass it through the matching rule, and put
 * the result back with withPost or withComment. Reaction counts are first merged by emoji, so
 * differently stored keys for one reaction count together.
 */
#include "core/social/feed/feed_action_rules.h"

#include "core/social/records/social_errors.h"
#include "core/utils/error_type_name.h"

#include <QRegularExpression>

#include <algorithm>

namespace tessaly::core {
namespace {

// Upper bound that decreasedCount applies; raising a count does not use it.
constexpr qint64 kMaxCount = 999999;

// The emoji a stored key names when it names a reaction; the key itself otherwise.
QString emojiKey(const QString& key)
{
    const std::optional<ReactionType> type = tryResolveReaction(key);
    return type ? reactionEmoji(*type) : key;
}

// Keys that resolve to the same emoji are added up in the place of the first. Two keys for 👍 with
// counts 2 and 3 become one entry of 5; a key that names no reaction keeps its own entry.
PostComment::ReactionCounts countsByEmoji(const PostComment::ReactionCounts& counts)
{
    PostComment::ReactionCounts merged;
    for (const auto& [key, count] : counts) {
        const QString emoji = emojiKey(key);
        auto same = std::find_if(merged.begin(), merged.end(), [&](const auto& entry) { return entry.first == emoji; });
        if (same == merged.end())
            merged.append({emoji, count});
        else
            same->second += count;
    }
    return merged;
}

// An entry of one or less goes; a missing one stays missing.
void lowerCount(PostComment::ReactionCounts& counts, const QString& emoji)
{
    auto entry = std::find_if(counts.begin(), counts.end(), [&](const auto& item) { return item.first == emoji; });
    if (entry == counts.end())
        return;
    if (entry->second <= 1)
        counts.erase(entry);
    else
        entry->second -= 1;
}

void raiseCount(PostComment::ReactionCounts& counts, const QString& emoji)
{
    auto entry = std::find_if(counts.begin(), counts.end(), [&](const auto& item) { return item.first == emoji; });
    if (entry == counts.end())
        counts.append({emoji, 1});
    else
        entry->second += 1;
}

// Removes every entry the user has before adding one, so each user ends with at most one reaction.
// Without an emoji it only removes.
void setUserReaction(PostComment::ReactionsByUsers& byUsers, const QString& userId, const std::optional<QString>& emoji)
{
    byUsers.erase(std::remove_if(byUsers.begin(), byUsers.end(), [&](const auto& item) { return item.first == userId; }),
                  byUsers.end());
    if (emoji)
        byUsers.append({userId, *emoji});
}

// Moves the user into `into` unless he is there already, in which case he leaves it.
void toggleAnswer(QStringList& into, QStringList& other, const QString& me)
{
    // Leaving does not touch the other list. Joining removes the user there, so nobody newly added
    // stands in both.
    if (into.contains(me)) {
        into.removeAll(me);
        return;
    }
    into.append(me);
    other.removeAll(me);
}

} // namespace

qint64 decreasedCount(qint64 count)
{
    // The result stays between 0 and kMaxCount: 5 gives 4, 0 stays 0, and 2,000,000 gives 999,999.
    return std::clamp<qint64>(count - 1, 0, kMaxCount);
}

QStringList hashtagsOf(const QString& text)
{
    // Takes letters and digits of any script plus the underscore, so "#Tết_2 #vui, #vui!" gives
    // "#Tết_2" and "#vui". The pattern is static so that it is compiled once.
    static const QRegularExpression pattern(QStringLiteral("#([\\p{L}\\p{N}_]+)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QStringList tags;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        const QString tag = QStringLiteral("#") + it.next().captured(1);
        // Keeps the first occurrence and the order of the text. The comparison is case-sensitive,
        // so "#Vui" and "#vui" are two tags.
        if (!tags.contains(tag))
            tags.append(tag);
    }
    return tags;
}

// The feeling goes first, then a blank line, then the trimmed text. If either is empty the other
// stands alone, without the blank line.
QString textWithFeeling(const QString& text, const std::optional<QString>& feeling)
{
    const QString trimmed = text.trimmed();
    if (!feeling || feeling->isEmpty())
        return trimmed;
    return trimmed.isEmpty() ? *feeling : *feeling + QStringLiteral("\n\n") + trimmed;
}

PostVisibility newPostVisibility(bool isPublic, const std::optional<QString>& visibility, bool targetsWall)
{
    // The order decides: a post on a wall is public whatever else was chosen, and a named
    // visibility outranks isPublic. With "FRIENDS" and isPublic true the result is CLOSE_FRIENDS.
    if (targetsWall)
        return PostVisibility::PUBLIC;
    if (visibility == QStringLiteral("FRIENDS"))
        return PostVisibility::CLOSE_FRIENDS;
    if (visibility == QStringLiteral("PRIVATE"))
        return PostVisibility::ONLY_ME;
    // An absent or unknown visibility ends here, since an empty optional equals neither text.
    return isPublic ? PostVisibility::PUBLIC : PostVisibility::ONLY_ME;
}

// Either of the author's two IDs may match. When the user or the author's ID is unknown, the post
// counts as the user's own.
bool postBelongsTo(const PostDto& post, const QString& me)
{
    const PostAuthorDto& author = post.author();
    return me.isEmpty() || author.id() == me || author.matrixId() == me || author.id().isEmpty();
}

bool commentBelongsTo(const PostComment& comment, const QString& me)
{
    return comment.authorId().isEmpty() || comment.authorId() == me;
}

QString postAuthorReference(const PostDto& post)
{
    // The Matrix ID is preferred, with the plain ID as the fallback; the result is empty if both
    // are.
    return post.author().matrixId().isEmpty() ? post.author().id() : post.author().matrixId();
}

// Choosing the current reaction again takes it back; another one replaces it. With 10 likes, a
// first reaction gives 11, switching keeps 10, and repeating the current one gives 9. The first
// flag returned marks a removal, the second a replacement.
PostReactionChange reactedPost(const PostDto& post, ReactionType reaction)
{
    // Both conditions are needed: a reaction left on a post that is not liked must not turn a new
    // like into a removal.
    const bool same = post.isLiked() && tryResolveReaction(post.userReaction()) == reaction;
    if (same) {
        PostDto::Changes taken;
        taken.isLiked = false;
        taken.clearUserReaction = true;
        taken.likesCount = decreasedCount(post.likesCount());
        return {post.copyWith(taken), true, false};
    }
    PostDto::Changes given;
    given.isLiked = true;
    given.userReaction = reactionCode(reaction);
    given.likesCount = post.isLiked() ? post.likesCount() : post.likesCount() + 1;
    return {post.copyWith(given), false, post.isLiked()};
}

// Keeps four views of the same fact in step: the like total, the count per emoji, the reaction per
// user and the list of likers. A change to one branch must cover them all.
CommentReactionChange reactedComment(const PostComment& comment, const QString& me, ReactionType reaction)
{
    const QString emoji = reactionEmoji(reaction);
    const bool isRemove = comment.userReaction() == reaction;
    // Merged before any count is changed, because lowerCount and raiseCount look entries up by
    // emoji and would miss a key stored in another form.
    PostComment::ReactionCounts counts = countsByEmoji(comment.reactions());
    PostComment::ReactionsByUsers byUsers;
    for (const auto& [userId, key] : comment.reactionsByUsers())
        byUsers.append({userId, emojiKey(key)});
    QStringList likedBy = comment.likedByUsers();

    PostComment::Changes changes;
    if (isRemove) {
        likedBy.removeAll(me);
        setUserReaction(byUsers, me, std::nullopt);
        lowerCount(counts, emoji);
        changes.likesCount = decreasedCount(comment.likesCount());
        changes.isLiked = false;
        changes.clearUserReaction = true;
    } else {
        // Only a first reaction raises the total and adds the user to the likers. Switching from 👍
        // (1) to ❤️ (2) drops the 👍 entry and makes ❤️ 3, with the total unchanged.
        if (!comment.userReaction()) {
            if (!likedBy.contains(me))
                likedBy.append(me);
            changes.likesCount = comment.likesCount() + 1;
        } else {
            lowerCount(counts, reactionEmoji(*comment.userReaction()));
        }
        setUserReaction(byUsers, me, emoji);
        raiseCount(counts, emoji);
        changes.isLiked = true;
        changes.userReaction = reaction;
    }
    changes.reactions = counts;
    changes.reactionsByUsers = byUsers;
    changes.likedByUsers = likedBy;
    return {comment.copyWith(changes), isRemove, !isRemove && comment.userReaction().has_value()};
}

// Choosing a voted option again withdraws the vote. In a single-choice poll with the user on
// option 0, choosing 2 empties the user from 0 and adds them to 2; with several answers allowed,
// both stay.
SocialPollData votedPoll(const SocialPollData& poll, const QString& me, qint64 option)
{
    VotesByOption votes = poll.votesByOption();
    const QStringList* chosen = votes.find(option);
    // The voters are copied before votes is changed, so the pointer from find is not used after a
    // later set.
    QStringList voters = chosen ? *chosen : QStringList();
    if (voters.contains(me)) {
        voters.removeAll(me);
    } else {
        if (!poll.allowMultiple()) {
            // Walks the original poll's entries while writing to the copy, so the set calls do not
            // disturb the iteration.
            for (const auto& [index, others] : poll.votesByOption().entries()) {
                QStringList left = others;
                left.removeAll(me);
                votes.set(index, left);
            }
        }
        voters.removeAll(me);
        voters.append(me);
    }
    // Must follow the loop, which has just written the chosen option's entry without the user.
    votes.set(option, voters);
    return poll.copyWith(votes);
}

SocialEventData answeredEvent(const SocialEventData& event, const QString& me, const QString& status)
{
    QStringList going = event.goingUserIds();
    QStringList interested = event.interestedUserIds();
    // Repeating an answer withdraws it, and the other answer moves the user across. Any other
    // status leaves both lists as they were.
    if (status == QStringLiteral("going"))
        toggleAnswer(going, interested, me);
    else if (status == QStringLiteral("interested"))
        toggleAnswer(interested, going, me);
    return event.copyWith(going, interested);
}

QString storyReplyMessage(const std::optional<QString>& caption, const QString& reply)
{
    QString message = QStringLiteral("📸 Đã phản hồi Tin 24h của bạn");
    // A caption of spaces alone counts as none, so no empty quotation marks appear before the
    // colon.
    const QString quoted = caption.value_or(QString()).trimmed();
    if (!quoted.isEmpty())
        message += QStringLiteral(" \"") + quoted + u'"';
    return message + QStringLiteral(":\n") + reply.trimmed();
}

std::optional<PostDto> findPost(const QList<PostDto>& posts, const QString& id)
{
    for (const PostDto& post : posts) {
        if (post.id() == id)
            return post;
    }
    return std::nullopt;
}

std::optional<PostComment> findComment(const QList<PostComment>& comments, const QString& id)
{
    for (const PostComment& comment : comments) {
        if (comment.id() == id)
            return comment;
    }
    return std::nullopt;
}

// Replaces each entry with the same ID in place, so the order stays. An unknown ID changes
// nothing: the post is not added.
QList<PostDto> withPost(QList<PostDto> posts, const PostDto& post)
{
    for (PostDto& entry : posts) {
        if (entry.id() == post.id())
            entry = post;
    }
    return posts;
}

QList<PostComment> withComment(QList<PostComment> comments, const PostComment& comment)
{
    for (PostComment& entry : comments) {
        if (entry.id() == comment.id())
            entry = comment;
    }
    return comments;
}

// Must get a real exception, since rethrowing a null pointer is undefined. A social refusal
// already carries text written for the user and is shown as it is; everything else goes through
// errorText.
QString feedActionErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SocialDeletionException& refusal) {
        return refusal.message();
    } catch (...) {
        return errorText(error);
    }
}

} // namespace tessaly::core
