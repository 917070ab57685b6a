#pragma once

#include "shared/widgets/avatar/avatar_image.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// A picture of a story or a post, fetched by the avatar's rule: only the
// homeserver's media (an mxc reference, or a media address of the
// homeserver, with the session's token where it may go). A local path or
// another site's address that came in an event draws nothing, and the view
// shows its fallback. Drawn as a rectangle, filled or fitted.
class SocialPicture : public widgets::AvatarImage {
    Q_OBJECT
    QML_ELEMENT
    // Fills the item and is cut centred; otherwise the whole picture fits in it.
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
    // Rounds the corners whose bits `corners` sets: 1 top left, 2 top right,
    // 4 bottom right, 8 bottom left.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(int corners READ corners WRITE setCorners NOTIFY shapeChanged)
    // Height over width of the loaded picture; 0 before one is loaded.
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY statusChanged)

public:
    explicit SocialPicture(QQuickItem* parent = nullptr) : widgets::AvatarImage(parent) {}

    bool fill() const { return fill_; }
    void setFill(bool fill);
    double radius() const { return radius_; }
    void setRadius(double radius);
    int corners() const { return corners_; }
    void setCorners(int corners);
    double aspectRatio() const;

    static constexpr int kAllCorners = 0xF;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void fillChanged();
    void shapeChanged();

protected:
    double decodeExtent() const override { return std::max(width(), height()); }

private:
    bool fill_ = true;
    double radius_ = 0;
    int corners_ = kAllCorners;
};

} // namespace tessaly::features::social
