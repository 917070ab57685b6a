#pragma once

#include "features/profile/models/contact_information.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::profile {

// The own profile's personal contact summary: its item rows and its three
// contact sections, resolved again whenever an input changes.
class ContactSummary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayName MEMBER displayName_ NOTIFY changed)
    Q_PROPERTY(QString userId MEMBER userId_ NOTIFY changed)
    // The screen's last load of the user's contact map.
    Q_PROPERTY(QVariantMap loaded MEMBER loaded_ NOTIFY changed)
    // Each row: key, label, icon, value (empty when not set), placeholder.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // Each section: kind, caption, accent, values, and for none the label of its one row.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)

public:
    explicit ContactSummary(QObject* parent = nullptr);

    QVariantList rows() const;
    QVariantList sections() const;

    static QString placeholder();

Q_SIGNALS:
    void changed();

private:
    ContactRecord record() const;

    QString displayName_;
    QString userId_;
    QVariantMap loaded_;
};

} // namespace tessaly::features::profile
