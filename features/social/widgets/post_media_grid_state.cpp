/*
 * Works out the few media tiles a post shows and the text that stands for the rest. Each post from
 * the base class goes through takePost, which builds fresh tiles and compares them with those held
 * before it announces anything. The total count is kept apart from the tiles because the overflow
 * text is computed from it on each read.
 */
#include "features/social/widgets/post_media_grid_state.h"

#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/social/actions/social_media_address.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::social {
namespace {

// Typed qsizetype to match QList::size(), since std::min needs both arguments of one type.
constexpr qsizetype kDrawnTiles = 3;

} // namespace

std::vector<PostMediaTile> postMediaTiles(const core::PostDto& post)
{
    std::vector<PostMediaTile> tiles;
    const QStringList& urls = post.mediaUrls();
    for (qsizetype index = 0; index < std::min(urls.size(), kDrawnTiles); ++index) {
        // The type list may be shorter than the address list; an item past its end is passed on
        // with no type rather than read out of range.
        const std::optional<QString> type =
            index < post.mediaTypes().size() ? std::optional(post.mediaTypes().at(index)) : std::nullopt;
        // A local path, "file:", "blob:" or another site's address is never read;
        // an mxc URI loads from our homeserver, never from the server it names.
        const QString mxc = core::socialMediaMxc(urls.at(index)).value_or(QString());
        tiles.push_back({.index = int(index),
                         .mxcUrl = mxc,
                         .pictureUrl = core::MatrixService::instance().mxcToNullableHttpUrl(mxc).value_or(QString()),
                         .isVideo = core::MatrixSocialService::isVideoMediaUrl(urls.at(index), type)});
    }
    return tiles;
}

QString mediaOverflowText(qsizetype count)
{
    // The third tile counts among the hidden ones, hence the 2: four media give "+2", five give
    // "+3", and three give an empty text.
    return count > kDrawnTiles ? QStringLiteral("+") + QString::number(count - 2) : QString();
}

PostMediaGridState::PostMediaGridState(QObject* parent) : PostMediaGridState(*platform::viewProviders(), parent) {}

PostMediaGridState::PostMediaGridState(platform::ProviderContainer& providers, QObject* parent)
    : PostRegionSource(providers, parent)
{
    follow();
}

QVariantList PostMediaGridState::tiles() const
{
    QVariantList list;
    for (const PostMediaTile& tile : tiles_)
        list.append(QVariantMap{{QStringLiteral("index"), tile.index},
                                {QStringLiteral("mxcUrl"), tile.mxcUrl},
                                {QStringLiteral("pictureUrl"), tile.pictureUrl},
                                {QStringLiteral("isVideo"), tile.isVideo}});
    return list;
}

void PostMediaGridState::takePost(const std::optional<core::PostDto>& post)
{
    const int count = post ? int(post->mediaUrls().size()) : 0;
    std::vector<PostMediaTile> tiles = post ? postMediaTiles(*post) : std::vector<PostMediaTile>{};
    // The count has to be compared as well: going from four media to five leaves the three tiles
    // equal, yet the overflow text must change from "+2" to "+3".
    if (count == count_ && tiles == tiles_)
        return;
    count_ = count;
    tiles_ = std::move(tiles);
    Q_EMIT tilesChanged();
}

} // namespace tessaly::features::social
