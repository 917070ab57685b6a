/*
 * Fills a QML property map with the texts of one label set, keyed by the enumerator names of Label
 * and Pattern, and refills it when the resolved language changes. create() records the object
 * under its engine, so that C++ code holding a view object finds the same labels through of().
 */
#include "app/l10n_object.h"

#include "app/app_root.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/locale_provider.h"
#include "platform/state/provider_container.h"

#include <QHash>
#include <QMetaEnum>
#include <QQmlEngine>

namespace tessaly::app {
namespace {

QHash<const QQmlEngine*, L10nObject*>& objectsByEngine()
{
    static QHash<const QQmlEngine*, L10nObject*> objects;
    return objects;
}

template <class Key, class Text>
void addTexts(QVariantHash& values, Text text)
{
    const QMetaEnum keys = QMetaEnum::fromType<Key>();
    for (int i = 0; i < keys.keyCount(); ++i)
        values.insert(QString::fromLatin1(keys.key(i)), text(Key(keys.value(i))));
}

} // namespace

L10nObject::L10nObject(core::LocaleNotifier& locale, QObject* parent) : QQmlPropertyMap(this, parent), locale_(locale)
{
    connect(&locale_, &platform::Observable::changed, this, &L10nObject::follow);
    follow();
}

// The entry is found by value, as the object does not keep its engine; left behind, it would give
// of() a dangling pointer.
L10nObject::~L10nObject() { objectsByEngine().removeIf([this](auto it) { return it.value() == this; }); }

L10nObject* L10nObject::create(QQmlEngine* engine, QJSEngine*)
{
    Q_ASSERT_X(AppRoot::instance(), "L10nObject", "the app installs its root before loading views");
    auto* object = new L10nObject(AppRoot::instance()->providers().read(core::localeProvider));
    objectsByEngine().insert(engine, object);
    return object;
}

const core::L10n* L10nObject::of(const QObject* viewObject)
{
    const L10nObject* object = objectsByEngine().value(qmlEngine(viewObject));
    return object ? &object->labels() : nullptr;
}

QString L10nObject::languageCode() const { return labels_->languageCode(); }

// The map stores what this returns for a write from QML, so giving back the present value drops
// the write.
QVariant L10nObject::updateValue(const QString& key, const QVariant&) { return value(key); }

void L10nObject::follow()
{
    const QString language = core::resolveL10nLanguage(locale_.value());
    // labels_ is null on the constructor's call, so the first load goes through.
    if (labels_ && labels_->languageCode() == language)
        return;
    // Replaced before the map is filled, so that a binding updated by insert() already finds the
    // new set in labels().
    labels_ = core::lookupL10n(language);
    QVariantHash values;
    addTexts<core::l10n::Label>(values, [this](core::l10n::Label label) { return labels_->text(label); });
    addTexts<core::l10n::Pattern>(values, [this](core::l10n::Pattern pattern) { return labels_->pattern(pattern); });
    insert(values);
    Q_EMIT languageChanged();
}

} // namespace tessaly::app
