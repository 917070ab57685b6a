#pragma once

#include "core/l10n/four_language_text.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <span>

namespace tessaly::core {

// One role of a screen's own label table and its text in the four languages.
struct LocalizedLabel {
    const char* role;
    FourLanguageText text;
};

// A screen's own texts in the interface language, by role, for its views
// to bind to; each screen's subclass hands over its table.
class LocalizedLabels : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)

public:
    LocalizedLabels(std::span<const LocalizedLabel> table, QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantMap texts() const { return texts_; }

    static QVariantMap textsIn(std::span<const LocalizedLabel> table, const QString& languageCode);
    // One role's text; the role itself when the table has none.
    static QString textIn(std::span<const LocalizedLabel> table, const char* role, const QString& languageCode);

Q_SIGNALS:
    void changed();

private:
    std::span<const LocalizedLabel> table_;
    QString languageCode_;
    QVariantMap texts_;
};

} // namespace tessaly::core
