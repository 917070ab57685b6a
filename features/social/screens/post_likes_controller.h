#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// Who reacted to one post and with what, read again on every new feed state:
// the post as its opener handed it over or as the feed holds it, and the
// reactors in the order the social service recorded them.
class PostLikesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY changed)
    // The post record the opener handed over; anything else counts as none.
    Q_PROPERTY(QVariant post READ post WRITE setPost NOTIFY changed)
    Q_PROPERTY(int likesCount READ likesCount NOTIFY changed)
    // {userId, name, avatarUrl, reaction, heart}, in the service's order.
    Q_PROPERTY(QVariantList reactors READ reactors NOTIFY changed)
    // Likes the service has not seen the reactions of yet.
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY changed)

public:
    explicit PostLikesController(QObject* parent = nullptr);
    PostLikesController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QVariant post() const { return post_; }
    void setPost(const QVariant& post);
    int likesCount() const { return likesCount_; }
    QVariantList reactors() const { return reactors_; }
    bool showsPlaceholder() const { return likesCount_ > 0 && reactors_.isEmpty(); }

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    platform::ProviderContainer& providers_;
    platform::Subscription feed_;
    QString postId_;
    QVariant post_;
    int likesCount_ = 0;
    QVariantList reactors_;
};

} // namespace tessaly::features::social
