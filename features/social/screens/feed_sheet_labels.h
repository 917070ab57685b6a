#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The texts of the feed's sheets (directory, page creation, story studio)
// in the interface language, by role.
class FeedSheetLabels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)

public:
    using QObject::QObject;

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantMap texts() const { return texts_; }

    static QVariantMap textsIn(const QString& languageCode);
    // One role's text; the role itself when the table has none.
    static QString text(const char* role, const QString& languageCode);

Q_SIGNALS:
    void changed();

private:
    QString languageCode_;
    QVariantMap texts_ = textsIn(QString());
};

} // namespace tessaly::features::social
