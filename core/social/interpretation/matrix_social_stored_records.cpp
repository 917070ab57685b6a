/*
 * Reads the posts and comments kept in the user's account data and turns them into typed objects.
 * An entry that cannot be parsed is dropped by itself, so the rest of the list still loads, and a
 * value that is not an array gives an empty result. Posts pass through the configured phrase
 * rewrites, while comments are filtered against the list of deleted ids.
 */
#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/matrix_social_service.h"

#include "core/utils/debug_console.h"


namespace tessaly::core {
namespace {

// The member pointer picks which flag of a row must be set for the row to apply. Rows run in
// order, each on the result of the one before: with "a" to "b" and then "b" to "c", the text "a"
// ends as "c".
QString rewritten(QString text, bool LegacyPhraseRewrite::*field)
{
    for (const LegacyPhraseRewrite& row : MatrixSocialService::settings().legacyPhraseRewrites) {
        if (row.*field)
            text.replace(row.oldPhrase, row.newPhrase, Qt::CaseSensitive);
    }
    return text;
}

} // namespace

// Works on a copy, so the rewrites show in what is returned while the stored records stay as they
// were.
PostDto MatrixSocialService::withLegacyPhraseRewrites(const PostDto& post)
{
    if (MatrixSocialService::settings().legacyPhraseRewrites.isEmpty())
        return post;
    QStringList hashtags;
    for (const QString& tag : post.hashtags())
        hashtags << rewritten(tag, &LegacyPhraseRewrite::inHashtags);
    const PostAuthorDto& a = post.author();
    std::optional<QString> name = a.displayName();
    // An absent name stays absent instead of becoming an empty one.
    if (name)
        name = rewritten(*name, &LegacyPhraseRewrite::inAuthorName);
    PostAuthorDto author({.id = a.id(), .matrixId = a.matrixId(), .displayName = name, .avatarUrl = a.avatarUrl(),
                          .isVerified = a.isVerified()});
    return post.copyWith({.author = std::move(author),
                          .content = rewritten(post.content(), &LegacyPhraseRewrite::inContent),
                          .hashtags = std::move(hashtags)});
}

std::vector<PostDto> MatrixSocialService::postsFromRawList(const ModelJson& raw)
{
    std::vector<PostDto> posts;
    if (!raw.is_array())
        return posts;
    for (const ModelJson& item : raw) {
        if (!item.is_object())
            continue;
        // The try block sits inside the loop so that one malformed post costs only itself.
        try {
            posts.push_back(withLegacyPhraseRewrites(PostDto::fromJson(item)));
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Ignored malformed social post in Account Data: ")
                         + QString::fromUtf8(error.what()));
        }
    }
    return posts;
}

std::vector<PostDto> MatrixSocialService::loadPersonalPostsFromAccountData()
{
    return postsFromRawList(socialAccountValue("im.veska.social.my_posts", "posts"));
}

QSet<QString> MatrixSocialService::loadDeletedCommentIdsFromAccountData()
{
    QSet<QString> ids;
    const ModelJson deleted = socialAccountValue("im.veska.social.comments_index", "deleted_ids");
    if (!deleted.is_array())
        return ids;
    // An id that is not a string is kept as its JSON text, so the number 42 is held as "42".
    for (const ModelJson& id : deleted)
        ids.insert(id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString::fromStdString(id.dump()));
    return ids;
}

std::vector<PostComment> MatrixSocialService::loadCommentsFromAccountData()
{
    std::vector<PostComment> comments;
    const ModelJson list = socialAccountValue("im.veska.social.comments_index", "comments");
    if (!list.is_array())
        return comments;
    // Read once before the loop, since each call goes through the account data again.
    const QSet<QString> deleted = loadDeletedCommentIdsFromAccountData();
    for (const ModelJson& item : list) {
        if (!item.is_object())
            continue;
        try {
            PostComment comment = PostComment::fromJson(item);
            if (!deleted.contains(comment.id()))
                comments.push_back(std::move(comment));
        } catch (const std::exception&) {
            // A comment the index cannot describe is not shown.
        }
    }
    return comments;
}

} // namespace tessaly::core
