#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// Who may see a post, chosen on its own page: "PUBLIC" when it opens,
// "FRIENDS" or "PRIVATE" by a tap. Nothing is stored; the page answers its
// route with the choice.
class PostPrivacyController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY textsChanged)
    // {value, title, description, icon, tint} in display order.
    Q_PROPERTY(QVariantList choices READ choices NOTIFY textsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString done READ done NOTIFY textsChanged)
    Q_PROPERTY(QString selected READ selected NOTIFY selectedChanged)

public:
    explicit PostPrivacyController(QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantList choices() const;
    QString title() const;
    QString done() const;
    QString selected() const { return selected_; }

    // One of the three values; anything else is ignored.
    Q_INVOKABLE void choose(const QString& value);

Q_SIGNALS:
    void textsChanged();
    void selectedChanged();

private:
    QString languageCode_;
    QString selected_ = QStringLiteral("PUBLIC");
};

} // namespace tessaly::features::social
