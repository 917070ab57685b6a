/*
 * Gives QML readable and writable translation settings without storing them here. The getters go
 * through config() and the setters through change(), so the notifier's record is the one source. A
 * single signal covers every property that can vary, so one changed setting makes QML bindings
 * read the others again too.
 */
#pragma once

#include "features/settings/models/translation_config.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::settings {

// A forward declaration is enough for the pointer below and spares files that include this header
// the notifier's own header.
class TranslationSettingsNotifier;

// The translation page over the device's one translation record: every
// control writes a copy of the current record with its one field changed.
class TranslationSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool autoTranslate READ autoTranslate WRITE setAutoTranslate NOTIFY changed)
    Q_PROPERTY(bool showOriginal READ showOriginal WRITE setShowOriginal NOTIFY changed)
    Q_PROPERTY(bool translateIncoming READ translateIncoming WRITE setTranslateIncoming NOTIFY changed)
    Q_PROPERTY(bool translateOutgoing READ translateOutgoing WRITE setTranslateOutgoing NOTIFY changed)
    Q_PROPERTY(QString primaryLanguage READ primaryLanguage WRITE setPrimaryLanguage NOTIFY changed)
    Q_PROPERTY(QString secondaryLanguage READ secondaryLanguage WRITE setSecondaryLanguage NOTIFY changed)
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY changed)
    // Each {code, vietnameseName, nativeName, flag}, in the offered order.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    // The chips' languages; a stored code none matches shows Vietnamese
    // (primary) or English (secondary).
    Q_PROPERTY(QVariantMap primaryChip READ primaryChip NOTIFY changed)
    Q_PROPERTY(QVariantMap secondaryChip READ secondaryChip NOTIFY changed)

public:
    explicit TranslationSettingsController(QObject* parent = nullptr);

    // Each getter copies the whole record and returns one field of it. Nothing is cached, so there
    // is no second value to keep in step with the notifier.
    bool autoTranslate() const { return config().autoTranslate; }
    bool showOriginal() const { return config().showOriginal; }
    bool translateIncoming() const { return config().translateIncoming; }
    bool translateOutgoing() const { return config().translateOutgoing; }
    QString primaryLanguage() const { return config().primaryLanguage; }
    QString secondaryLanguage() const { return config().secondaryLanguage; }
    QString provider() const { return config().provider; }
    // The setters emit nothing themselves; a binding updates when the provider reports the new
    // record.
    void setAutoTranslate(bool on);
    void setShowOriginal(bool on);
    void setTranslateIncoming(bool on);
    void setTranslateOutgoing(bool on);
    void setPrimaryLanguage(const QString& code);
    void setSecondaryLanguage(const QString& code);
    void setProvider(const QString& provider);

    // Exposed as CONSTANT, so QML does not expect the list or its order to vary during the
    // controller's life.
    QVariantList languages() const;
    QVariantMap primaryChip() const;
    QVariantMap secondaryChip() const;

Q_SIGNALS:
    void changed();

private:
    // Returns a copy, which change() can edit without touching the notifier's record before the
    // update is made.
    TranslationConfig config() const;
    // Defined in the .cpp file, where its callers are; a call from another file would find no
    // definition to instantiate. T is deduced from both arguments and must agree, so a string
    // literal for a QString field does not compile.
    template <class T>
    void change(T TranslationConfig::*field, T value);

    // Null when there were no view providers at construction; config() and change() both test for
    // that.
    TranslationSettingsNotifier* notifier_ = nullptr;
    // Its callback captures this. Being the last member, it is destroyed first, while the others
    // still exist.
    platform::Subscription subscription_;
};

} // namespace tessaly::features::settings
