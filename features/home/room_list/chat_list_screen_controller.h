#pragma once

#include "core/matrix/matrix_service_state.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::home {

// The narrow conversation list's session: which body it shows, the error
// view's texts, the account button's name and picture, start-up and retry.
class ChatListScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "login", "error", "connecting" or "list".
    Q_PROPERTY(QString body READ body NOTIFY sessionChanged)
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY sessionChanged)
    // The error view offers the sign-in: the session has no client to retry with.
    Q_PROPERTY(bool errorOffersSignIn READ errorOffersSignIn NOTIFY sessionChanged)
    // The account button's dot: amber while the session starts.
    Q_PROPERTY(bool sessionStarting READ sessionStarting NOTIFY sessionChanged)
    Q_PROPERTY(QString accountName READ accountName NOTIFY profileChanged)
    Q_PROPERTY(QString accountAvatarUrl READ accountAvatarUrl NOTIFY profileChanged)
    // Where the start-up failure shows: the nearest snack bar host around it.
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY viewChanged)

public:
    explicit ChatListScreenController(QObject* parent = nullptr);
    ChatListScreenController(platform::ProviderContainer& providers, QObject* parent);

    QString body() const;
    QString errorDetail() const;
    bool errorOffersSignIn() const;
    bool sessionStarting() const;
    QString accountName() const;
    QString accountAvatarUrl() const { return avatarUrl_; }

    // After the first frame: starts an unstarted session, then loads the profile.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void sessionChanged();
    void profileChanged();
    void viewChanged();

private:
    static QCoro::Task<void> initializeMatrix(QPointer<ChatListScreenController> self);
    static QCoro::Task<void> loadProfile(QPointer<ChatListScreenController> self);
    core::MatrixServiceState state() const;

    platform::ProviderContainer* providers_;
    platform::Subscription stateSubscription_;
    platform::Subscription userSubscription_;
    std::optional<QString> displayName_;
    QString avatarUrl_;
    bool hasProfile_ = false;
    QPointer<QQuickItem> view_;
};

} // namespace tessaly::features::home
