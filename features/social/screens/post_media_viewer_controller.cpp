/*
 * Turns the media of one post in the feed into rows for a paged viewer and tracks which page is
 * shown. A changed post id and every new feed state both lead to follow(), which looks the post
 * up, rebuilds the rows and signals only when they differ. The page index and the title depend on
 * those rows, so a new set of rows also refreshes them.
 */
#include "features/social/screens/post_media_viewer_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/social/matrix_social_service.h"
#include "features/social/models/story_visuals.h"
#include "platform/state/view_providers.h"

#include <algorithm>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

PostMediaViewerController::PostMediaViewerController(QObject* parent)
    : PostMediaViewerController(*platform::viewProviders(), parent)
{
}

PostMediaViewerController::PostMediaViewerController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    // Does not read the feed yet: the rows stay empty until a post id arrives or the feed changes.
    feed_ = providers.listen(core::feedProvider, [this](auto&) { follow(); });
}

void PostMediaViewerController::setPostId(const QString& postId)
{
    if (postId_ == postId)
        return;
    postId_ = postId;
    follow();
}

void PostMediaViewerController::setCurrentIndex(int index)
{
    // Before the rows exist only the lower bound applies, so a start page set early survives until
    // follow() can check it. With 3 rows, 7 becomes 2 and -1 becomes 0.
    index = std::max(0, items_.isEmpty() ? index : std::min(index, int(items_.size()) - 1));
    if (currentIndex_ == index)
        return;
    currentIndex_ = index;
    Q_EMIT currentIndexChanged();
}

QString PostMediaViewerController::title() const
{
    return QString::number(currentIndex_ + 1) + u'/' + QString::number(items_.size());
}

void PostMediaViewerController::follow()
{
    QVariantList items;
    const core::FeedState& state = providers_.read(core::feedProvider).state();
    const auto post = std::find_if(state.posts.begin(), state.posts.end(),
                                   [this](const core::PostDto& candidate) { return candidate.id() == postId_; });
    if (post != state.posts.end()) {
        const QStringList& types = post->mediaTypes();
        for (qsizetype i = 0; i < post->mediaUrls().size(); ++i) {
            const QString& url = post->mediaUrls().at(i);
            // The type list may be shorter than the URL list; a URL without a partner is judged
            // with no type.
            const std::optional<QString> type = i < types.size() ? std::optional(types.at(i)) : std::nullopt;
            const bool video = core::MatrixSocialService::isVideoMediaUrl(url, type);
            items << QVariantMap{{u"url"_s, url},
                                  {u"video"_s, video},
                                  {u"picture"_s, video ? QString() : StoryVisuals::pictureReference(url)}};
        }
    }
    // Another state of the feed with the same media keeps the pages and their players.
    if (items == items_)
        return;
    items_ = std::move(items);
    Q_EMIT itemsChanged();
    if (!items_.isEmpty() && currentIndex_ >= items_.size())
        currentIndex_ = int(items_.size()) - 1;
    // Sent even when the index stayed the same, because title() also contains the row count.
    Q_EMIT currentIndexChanged();
}

} // namespace tessaly::features::social
