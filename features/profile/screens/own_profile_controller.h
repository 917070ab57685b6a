#pragma once

#include "features/profile/screens/own_profile_source.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::features::profile {

// The own profile hub's state: the profile loaded from the session, the
// accounts vault as fallback, the values derived from it, and the logout.
// It loads when it starts, when the session signs in, when the user id
// changes and whenever the own profile was saved again; a load that ends
// after the view is gone changes nothing.
class OwnProfileController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY languageChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY changed)
    // Empty while loading without a profile name.
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The last load's contact map, for the cards that resolve it.
    Q_PROPERTY(QVariantMap loaded READ loaded NOTIFY changed)
    // Each chip: key, icon, text, colour.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString logoutQuestion READ logoutQuestion NOTIFY changed)
    Q_PROPERTY(QString wallRoute READ wallRoute NOTIFY changed)
    Q_PROPERTY(bool loggingOut READ loggingOut NOTIFY loggingOutChanged)

public:
    explicit OwnProfileController(QObject* parent = nullptr);
    ~OwnProfileController() override;

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantMap texts() const;
    QString userId() const;
    QString displayName() const;
    QString avatarUrl() const;
    bool loading() const { return loading_; }
    QVariantMap loaded() const;
    QVariantList chips() const;
    QString logoutQuestion() const;
    QString wallRoute() const;
    bool loggingOut() const { return loggingOut_; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void copyUserId(QQuickItem* context) const;
    // loggedOut follows once the session signed out, logoutFailed with its text otherwise.
    Q_INVOKABLE void logout();

    // Null restores the Matrix source.
    static void setSourceFactoryForTesting(OwnProfileSourceFactory factory);

Q_SIGNALS:
    void changed();
    void languageChanged();
    void loggingOutChanged();
    void loggedOut();
    void logoutFailed(const QString& message);

private:
    struct Loaded;
    static QCoro::Task<void> runLoad(QPointer<OwnProfileController> self, std::shared_ptr<OwnProfileSource> source);
    void apply(const Loaded& loaded);
    void follow();

    std::shared_ptr<OwnProfileSource> source_;
    QString languageCode_ = QStringLiteral("vi");
    std::optional<OwnProfileRecord> profile_;
    QString avatarUrl_;
    ContactMap loaded_;
    bool loading_ = true;
    bool loggingOut_ = false;
    std::vector<platform::Subscription> subscriptions_;
};

} // namespace tessaly::features::profile
