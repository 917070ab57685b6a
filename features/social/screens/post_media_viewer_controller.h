#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The pictures and films of one post as the feed's holder has them, asked
// again on every new feed state, with the page shown and its title.
class PostMediaViewerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY itemsChanged)
    // Rows of "url" (as the post has it), "video" and "picture" (the
    // reference a picture is fetched from).
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    // Kept within the items once there are any.
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    // The page shown, "/" and the number of items: "2/5".
    Q_PROPERTY(QString title READ title NOTIFY currentIndexChanged)

public:
    explicit PostMediaViewerController(QObject* parent = nullptr);
    PostMediaViewerController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QVariantList items() const { return items_; }
    int count() const { return int(items_.size()); }
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    QString title() const;

Q_SIGNALS:
    void itemsChanged();
    void currentIndexChanged();

private:
    void follow();

    platform::ProviderContainer& providers_;
    QString postId_;
    QVariantList items_;
    int currentIndex_ = 0;
    platform::Subscription feed_;
};

} // namespace tessaly::features::social
