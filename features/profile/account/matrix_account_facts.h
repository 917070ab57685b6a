#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::profile {

// The own account's technical rows over the profile's inputs and the
// current client, built again whenever an input changes.
class MatrixAccountFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayName MEMBER displayName_ NOTIFY changed)
    Q_PROPERTY(QString userId MEMBER userId_ NOTIFY changed)
    // The screen's last load of the user's contact map.
    Q_PROPERTY(QVariantMap loaded MEMBER loaded_ NOTIFY changed)
    Q_PROPERTY(QString languageCode MEMBER languageCode_ NOTIFY changed)
    // Each row: key, icon, label, value, copyable.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)

public:
    explicit MatrixAccountFacts(QObject* parent = nullptr);

    QVariantList rows() const;
    QVariantMap texts() const;

    Q_INVOKABLE void copyUserId(QQuickItem* context) const;

Q_SIGNALS:
    void changed();

private:
    QString displayName_;
    QString userId_;
    QVariantMap loaded_;
    QString languageCode_ = QStringLiteral("vi");
};

} // namespace tessaly::features::profile
