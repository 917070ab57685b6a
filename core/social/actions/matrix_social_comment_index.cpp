/*
 * Maintains an account-data index that holds the latest saved comments and the ids of deleted
 * ones, both newest first and both capped. Saving and removing each wrap their change in a builder
 * that turns the current content into the new content. applyToAccountData runs that builder on the
 * cached value and hands it on for the queued write, so a builder must give a fitting result when
 * applied twice.
 */
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/debug_console.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kIndexType = "im.veska.social.comments_index";

std::vector<PostComment> indexedComments(const std::optional<Json>& index)
{
    std::vector<PostComment> comments;
    const Json list = index && index->is_object() ? index->value("comments", Json()) : Json();
    if (!list.is_array())
        return comments;
    for (const Json& item : list) {
        if (!item.is_object())
            continue;
        try {
            comments.push_back(PostComment::fromJson(item));
        } catch (const std::exception&) {
            // An entry the index cannot describe is dropped on the next write.
        }
    }
    return comments;
}

// Keeps the stored order and the first of each duplicate; an absent or wrongly shaped index gives
// an empty list.
std::vector<std::string> deletedIds(const std::optional<Json>& index)
{
    std::vector<std::string> ids;
    const Json list = index && index->is_object() ? index->value("deleted_ids", Json()) : Json();
    if (!list.is_array())
        return ids;
    for (const Json& item : list) {
        const std::string id = socialJsonText(item);
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

Json indexContent(const std::vector<PostComment>& comments, std::vector<std::string> deleted)
{
    Json list = Json::array();
    for (const PostComment& comment : comments)
        list.push_back(comment.toJson());
    // Recent deletions stand at the front, so cutting the tail forgets the oldest ones.
    if (deleted.size() > kDeletedCommentWindow)
        deleted.resize(kDeletedCommentWindow);
    return {{"comments", list}, {"deleted_ids", deleted}, {"updated_at", socialTimestampText()}};
}

} // namespace

QCoro::Task<void> MatrixSocialService::saveCommentToAccountData(PostComment comment)
{
    Mutator builder = [comment](const std::optional<Json>& current) {
        // The saved comment leads, so an edit moves it to the front and the cap drops entries from
        // the tail. With a, b, c stored, saving b gives b, a, c.
        std::vector<PostComment> comments{comment};
        for (PostComment& kept : indexedComments(current)) {
            if (kept.id() != comment.id() && comments.size() < kCommentWindow)
                comments.push_back(std::move(kept));
        }
        std::vector<std::string> deleted = deletedIds(current);
        // Saving an id again lifts its deletion; otherwise it would stand in both lists.
        std::erase(deleted, comment.id().toStdString());
        return indexContent(comments, std::move(deleted));
    };
    co_await applyToAccountData(kIndexType, std::move(builder));
}

QCoro::Task<void> MatrixSocialService::removeCommentFromAccountData(QString commentId)
{
    const std::string id = commentId.toStdString();
    Mutator builder = [commentId, id](const std::optional<Json>& current) {
        std::vector<PostComment> comments = indexedComments(current);
        std::erase_if(comments, [&](const PostComment& kept) { return kept.id() == commentId; });
        // The id is recorded even if the index never held the comment. Skipping its older
        // occurrence moves a repeated deletion to the front of the window instead of listing it
        // twice.
        std::vector<std::string> deleted{id};
        for (std::string& other : deletedIds(current)) {
            if (other != id)
                deleted.push_back(std::move(other));
        }
        return indexContent(comments, std::move(deleted));
    };
    co_await applyToAccountData(kIndexType, std::move(builder));
}

QCoro::Task<void> MatrixSocialService::applyToAccountData(std::string type, Mutator builder)
{
    // Later reads see the change at once; the queued write applies the builder again at its turn.
    cacheAccountData(type, builder(_readAccountData(type)));
    // Without an account the change stays in the cache alone.
    if (!currentAccount())
        co_return;
    try {
        co_await _mutateAccountData(type, std::move(builder));
    } catch (const std::exception& error) {
        // The failure ends here: callers are not told, and the cache keeps the change.
        debugConsole(QStringLiteral("account data write of ") + QString::fromStdString(type) + QStringLiteral(" failed: ") +
                     QString::fromUtf8(error.what()));
    }
}

} // namespace tessaly::core
