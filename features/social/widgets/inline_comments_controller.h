#pragma once

#include "core/social/records/post_comment.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The newest comment of one post and the number of all of them, as the
// preview under its card in a list shows them; read again only when the
// post's comments or its count change.
class InlineCommentsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY postIdChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    Q_PROPERTY(bool hasComments READ hasComments NOTIFY changed)
    // Empty for a single comment.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)

public:
    explicit InlineCommentsController(QObject* parent = nullptr);
    InlineCommentsController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    bool hasComments() const { return hasComments_; }
    QString countText() const { return countText_; }
    QString name() const { return name_; }
    QString avatarUrl() const { return avatarUrl_; }
    QString timeText() const { return timeText_; }
    QString preview() const { return preview_; }

Q_SIGNALS:
    void postIdChanged();
    void changed();

private:
    void follow(bool force);

    platform::ProviderContainer& providers_;
    platform::Subscription feed_;
    QString postId_;
    QString languageCode_ = QStringLiteral("vi");
    // What the last read saw, so another post's change reads nothing.
    std::optional<QList<core::PostComment>> seenComments_;
    qint64 seenCount_ = -1;
    bool hasComments_ = false;
    QString countText_;
    QString name_;
    QString avatarUrl_;
    QString timeText_;
    QString preview_;
};

} // namespace tessaly::features::social
