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

public:
    explicit SocialPicture(QQuickItem* parent = nullptr) : widgets::AvatarImage(parent) {}

    bool fill() const { return fill_; }
    void setFill(bool fill);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void fillChanged();

protected:
    double decodeExtent() const override { return std::max(width(), height()); }

private:
    bool fill_ = true;
};

} // namespace tessaly::features::social
