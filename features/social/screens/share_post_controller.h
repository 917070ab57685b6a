#pragma once

#include "core/veska/post_dto.h"
#include "features/social/providers/share_rooms.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QColor>
#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tessaly::core {
class FeedNotifier;
}

namespace tessaly::features::social {

// The share sheet of one post over the feed's state holder: to the user's own
// wall with a note, as a message to one of the first chat rooms, or as its
// link, its text or an announcement on the clipboard. The share count rises
// only once a share or a send went through. Failures show in the sheet
// (`view`), which stays open; what a closing sheet says goes to `closedView`.
class SharePostController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY changed)
    Q_PROPERTY(QString languageCode MEMBER languageCode_ NOTIFY inputsChanged)
    // An item that outlives the sheet; the sheet's own view when none.
    Q_PROPERTY(QQuickItem* closedView READ closedView WRITE setClosedView NOTIFY inputsChanged)
    // The fill of the link's snack bar.
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor_ NOTIFY inputsChanged)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString ownName READ ownName NOTIFY changed)
    Q_PROPERTY(QString ownAvatarUrl READ ownAvatarUrl NOTIFY changed)
    // {roomId, name, avatarUrl} of the first kMaxRooms rooms, in the room list's order.
    Q_PROPERTY(QVariantList rooms READ rooms NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(bool sharing READ sharing NOTIFY changed)

public:
    static constexpr int kMaxRooms = 15;

    explicit SharePostController(QObject* parent = nullptr);
    SharePostController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QQuickItem* closedView() const { return closedView_; }
    void setClosedView(QQuickItem* view);
    bool found() const { return post().has_value(); }
    QString ownName() const { return ownName_; }
    QString ownAvatarUrl() const { return ownAvatarUrl_; }
    QVariantList rooms() const;
    QString link() const;
    bool sharing() const { return sharing_; }

    // The note is trimmed; without one the post names its author.
    Q_INVOKABLE void shareToFeed(const QString& note);
    Q_INVOKABLE void sendToRoom(const QString& roomId);
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void copyContent();
    // Closes the sheet first.
    Q_INVOKABLE void shareExternal();

Q_SIGNALS:
    void changed();
    void inputsChanged();
    void closeRequested();

private:
    std::optional<core::PostDto> post() const;
    core::FeedNotifier& feed() const;
    void follow();
    QString label(const char* role) const;
    // A closing sheet's message, then the close.
    void closeSaying(const QString& text, const QColor& background = {});
    void sayInSheet(const QString& text) const;
    QCoro::Task<void> runShareToFeed(QString note);
    QCoro::Task<void> runSendToRoom(ShareRoom room);

    QString postId_;
    QString languageCode_;
    QPointer<QQuickItem> closedView_;
    QColor primaryColor_;
    QString ownName_;
    QString ownAvatarUrl_;
    std::vector<ShareRoom> rooms_;
    bool sharing_ = false;
    platform::Subscription feedSubscription_;
};

} // namespace tessaly::features::social
