#pragma once

#include "features/social/widgets/post_region_source.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// One drawn tile of a post's media: where it is in the post, the mxc URI it
// names and that URI's download address at the homeserver (both empty for an
// address that is never fetched), and whether it plays.
struct PostMediaTile {
    int index = 0;
    QString mxcUrl;
    QString pictureUrl;
    bool isVideo = false;
    bool operator==(const PostMediaTile&) const = default;
};

// The first three media of a post, as the grid draws them.
std::vector<PostMediaTile> postMediaTiles(const core::PostDto& post);
// "+" and the items past the second, on the third tile of four or more.
QString mediaOverflowText(qsizetype count);

// What PostMediaGrid draws of the post the holder has under its id.
class PostMediaGridState : public PostRegionSource {
    Q_OBJECT
    QML_ELEMENT
    // The post's media count; only the first three are drawn.
    Q_PROPERTY(int count READ count NOTIFY tilesChanged)
    // Maps of index, mxcUrl, pictureUrl and isVideo.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)
    Q_PROPERTY(QString overflowText READ overflowText NOTIFY tilesChanged)

public:
    explicit PostMediaGridState(QObject* parent = nullptr);
    PostMediaGridState(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int count() const { return count_; }
    QVariantList tiles() const;
    QString overflowText() const { return mediaOverflowText(count_); }

Q_SIGNALS:
    void tilesChanged();

protected:
    void takePost(const std::optional<core::PostDto>& post) override;

private:
    int count_ = 0;
    std::vector<PostMediaTile> tiles_;
};

} // namespace tessaly::features::social
