#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// A view's own texts by role, in the language its host binds (the label
// set's): labels.<role> in QML.
class LanguageLabels : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    Q_PROPERTY(QVariantMap labels READ labels NOTIFY changed)

public:
    using Table = QVariantMap (*)(const QString& languageCode);

    explicit LanguageLabels(Table table, QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    const QVariantMap& labels() const { return labels_; }
    QString text(const char* role) const { return labels_.value(QString::fromLatin1(role)).toString(); }

Q_SIGNALS:
    void changed();

private:
    Table table_;
    QString languageCode_;
    QVariantMap labels_;
};

} // namespace tessaly::features::home
