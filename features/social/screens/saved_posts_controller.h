#pragma once

#include "features/social/models/feed_post_list_model.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The saved posts as the feed's holder reports them, asked again on every
// new feed state.
class SavedPostsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // In the order the holder gave them.
    Q_PROPERTY(tessaly::features::social::FeedPostListModel* posts READ posts CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    explicit SavedPostsController(QObject* parent = nullptr);
    SavedPostsController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    FeedPostListModel* posts() { return &posts_; }
    QString subtitle() const;

Q_SIGNALS:
    void changed();

private:
    void follow();

    platform::ProviderContainer& providers_;
    FeedPostListModel posts_{this};
    platform::Subscription feed_;
};

} // namespace tessaly::features::social
