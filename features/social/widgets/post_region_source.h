#pragma once

#include "core/veska/post_dto.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <optional>

namespace tessaly::features::social {

// A region of one post that reads the post from the feed's holder by id and
// keeps nothing of it but what it draws; told again on every feed state.
class PostRegionSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY postIdChanged)

public:
    PostRegionSource(platform::ProviderContainer& providers, QObject* parent);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);

Q_SIGNALS:
    void postIdChanged();

protected:
    // The post of the state, or none; a subclass announces only what changed.
    virtual void takePost(const std::optional<core::PostDto>& post) = 0;
    // Reads the post again; subclasses call it once they are built.
    void follow();
    platform::ProviderContainer& providers() const { return providers_; }

private:
    platform::ProviderContainer& providers_;
    platform::Subscription feed_;
    QString postId_;
};

} // namespace tessaly::features::social
