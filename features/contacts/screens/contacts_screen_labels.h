#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::contacts {

// The contacts screen's own texts in the interface language: the title,
// the three quick actions and the three tabs.
class ContactsScreenLabels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    // title, addFriend, createGroup, qrCode, tabDirect, tabContacts, tabGroups.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)

public:
    using QObject::QObject;

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantMap texts() const { return texts_; }

    static QVariantMap textsIn(const QString& languageCode);

Q_SIGNALS:
    void changed();

private:
    QString languageCode_;
    QVariantMap texts_ = textsIn(QString());
};

} // namespace tessaly::features::contacts
