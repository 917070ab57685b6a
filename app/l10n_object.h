#pragma once

#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QJSEngine;
class QQmlEngine;

namespace tessaly::core {
class L10n;
class LocaleNotifier;
} // namespace tessaly::core

namespace tessaly::app {

// The label set the views read, in the app's language. L10n.<label> is a
// label's text; a label with arguments is its pattern, filled in QML with
// arg(): L10n.newInvites.arg(count). Bindings follow a change of language.
class L10nObject : public QQmlPropertyMap {
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
    // The language of the labels shown, for views that keep texts of their own.
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY languageChanged)

public:
    explicit L10nObject(core::LocaleNotifier& locale, QObject* parent = nullptr);
    ~L10nObject() override;

    static L10nObject* create(QQmlEngine* engine, QJSEngine*);
    // The label set shown to the views of the object's QML engine; null for
    // an object outside an engine, or before a view there has read L10n.
    static const core::L10n* of(const QObject* viewObject);

    const core::L10n& labels() const { return *labels_; }
    QString languageCode() const;
    // The user's language choice: applies at once; a failure to store it is only logged.
    Q_INVOKABLE void setLocale(const QString& languageCode);

Q_SIGNALS:
    void languageChanged();

protected:
    // The labels are read-only for views.
    QVariant updateValue(const QString& key, const QVariant& input) override;

private:
    // Loads the labels again only when the language shown changes.
    void follow();

    core::LocaleNotifier& locale_;
    std::unique_ptr<core::L10n> labels_;
};

} // namespace tessaly::app
