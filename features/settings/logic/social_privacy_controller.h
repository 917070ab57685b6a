#pragma once

#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace tessaly::features::settings {

// The social network's privacy defaults of the user's social preferences
// account data, and the new-post alerts that the notification settings share.
class SocialPrivacyController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postVisibility READ postVisibility NOTIFY changed)
    Q_PROPERTY(QString commentScope READ commentScope NOTIFY changed)
    Q_PROPERTY(QString tagScope READ tagScope NOTIFY changed)
    Q_PROPERTY(bool reviewTags READ reviewTags NOTIFY changed)
    Q_PROPERTY(bool notifyNewPosts READ notifyNewPosts NOTIFY changed)

public:
    explicit SocialPrivacyController(QObject* parent = nullptr);
    ~SocialPrivacyController() override;

    QString postVisibility() const { return postVisibility_; }
    QString commentScope() const { return commentScope_; }
    QString tagScope() const { return tagScope_; }
    bool reviewTags() const { return reviewTags_; }
    bool notifyNewPosts() const { return notifyNewPosts_; }

    // One of the three pickers' keys; a code equal to the current one writes nothing.
    Q_INVOKABLE void choose(const QString& key, const QString& code);
    Q_INVOKABLE void setReviewTags(bool on);
    // Writes the social preference, the notification settings and the push rules.
    Q_INVOKABLE void setNotifyNewPosts(bool on);

Q_SIGNALS:
    void changed();

private:
    QString* fieldFor(const QString& key);
    QCoro::Task<void> syncNotificationSettingsFromStorage();
    static QCoro::Task<void> storeNewPostAlerts(bool on);

    QString postVisibility_;
    QString commentScope_;
    QString tagScope_;
    bool reviewTags_ = true;
    bool notifyNewPosts_ = true;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tessaly::features::settings
