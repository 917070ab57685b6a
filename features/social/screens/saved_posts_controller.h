#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The saved posts as the feed's holder reports them, asked again on every
// new feed state.
class SavedPostsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Post rows, in the order the holder gave them.
    Q_PROPERTY(QVariantList posts READ posts NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    explicit SavedPostsController(QObject* parent = nullptr);
    SavedPostsController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QVariantList posts() const { return posts_; }
    QString subtitle() const;

Q_SIGNALS:
    void changed();

private:
    void follow();

    platform::ProviderContainer& providers_;
    QVariantList posts_;
    platform::Subscription feed_;
};

} // namespace tessaly::features::social
