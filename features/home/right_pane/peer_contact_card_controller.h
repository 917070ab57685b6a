#pragma once

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// The contact facts of a direct chat's peer: each field from the peer's
// extended profile, else from the first alias of the social profile that
// holds a value.
struct PeerContact {
    // Label and value, in the card's order, the empty ones left out.
    QList<std::pair<QString, QString>> upperRows;
    QStringList phones;
    QStringList emails;
    QStringList addresses;
    QList<std::pair<QString, QString>> lowerRows;
};
PeerContact peerContact(const QMap<QString, QString>& profile, const QJsonObject& social, const QString& displayName);

// The contact card of a direct chat's peer, loaded from the peer's extended
// profile; only the newest load for the peer shown is kept.
class PeerContactCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString peerUserId READ peerUserId WRITE setPeerUserId NOTIFY peerUserIdChanged)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Maps of label and value.
    Q_PROPERTY(QVariantList upperRows READ upperRows NOTIFY changed)
    Q_PROPERTY(QStringList phones READ phones NOTIFY changed)
    Q_PROPERTY(QStringList emails READ emails NOTIFY changed)
    Q_PROPERTY(QStringList addresses READ addresses NOTIFY changed)
    Q_PROPERTY(QVariantList lowerRows READ lowerRows NOTIFY changed)

public:
    explicit PeerContactCardController(QObject* parent = nullptr);

    QString peerUserId() const { return peerUserId_; }
    void setPeerUserId(const QString& userId);
    QString displayName() const { return displayName_; }
    void setDisplayName(const QString& name);
    bool loading() const { return loading_; }
    QVariantList upperRows() const;
    QStringList phones() const { return contact().phones; }
    QStringList emails() const { return contact().emails; }
    QStringList addresses() const { return contact().addresses; }
    QVariantList lowerRows() const;

Q_SIGNALS:
    void peerUserIdChanged();
    void changed();

private:
    PeerContact contact() const;
    void load();

    QString peerUserId_;
    QString displayName_;
    QMap<QString, QString> profile_;
    bool loading_ = true;
    int generation_ = 0;
};

} // namespace tessaly::features::home
