/*
 * Reads and writes device lists as JSON text in the preferences. The current key holds one of two
 * shapes: save() writes a bare array of known ids there, which replaces any pending list, while
 * savePending() writes an object with "known" and "pending". load() accepts both shapes and adds
 * the legacy lists. adoptOlderEntry() has to run before either writer, because it does nothing
 * once the current key exists.
 */
#include "core/security/known_devices_store.h"

#include "core/matrix/matrix_secure_store_keys.h"
#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tessaly::core::known_devices {
namespace {

constexpr qsizetype maxPending = 128;

QString currentKey(const QString& userId)
{
    return QStringLiteral("veska_known_devices") + matrix_secure_keys::userKey(userId);
}

QString olderKey(const QString& userId)
{
    return QStringLiteral("veska_known_devices") + matrix_secure_keys::userSuffix(userId);
}

QStringList legacyKeys(const QString& userId)
{
    return {QStringLiteral("known_devices_") + userId, QStringLiteral("alerted_devices_") + userId};
}

platform::PreferencesStore& prefs()
{
    return platform::PreferencesStore::instance();
}

QStringList textsOf(const QJsonArray& items, qsizetype limit)
{
    QStringList texts;
    for (const QJsonValue& item : items) {
        // The limit counts the texts kept, not the items read. A limit of -1 never equals a size,
        // so it takes them all.
        if (texts.size() == limit)
            break;
        // A number such as 7 is read as "7"; an item that yields no text is dropped.
        const QString text = item.isString() ? item.toString() : item.toVariant().toString();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

std::optional<QJsonDocument> documentAt(const QString& key)
{
    const std::optional<QString> text = prefs().getString(key);
    if (!text)
        return std::nullopt;
    // Text that is not valid JSON gives a null document, neither array nor object, which load()
    // treats as unreadable.
    return QJsonDocument::fromJson(text->toUtf8());
}

QJsonArray sortedArray(const QSet<QString>& ids)
{
    // A set has no fixed order, so sorting makes equal sets give equal text.
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    return QJsonArray::fromStringList(sorted);
}

void write(const QStringList& keys, const QJsonDocument& value)
{
    const QString text = QString::fromUtf8(value.toJson(QJsonDocument::Compact));
    for (const QString& key : keys)
        prefs().setString(key, text);
    if (!prefs().sync())
        debugConsole(QStringLiteral("⚠️ Known devices not saved: the preferences file cannot be written"));
}

QJsonArray pendingOf(const QJsonDocument& document, const QString& owner)
{
    // A missing or wrongly typed level gives an empty value, so the chain ends in an empty array
    // instead of failing.
    return document.object().value(QStringLiteral("pending")).toObject().value(owner).toArray();
}

bool holdsPendingOf(const QJsonDocument& document, const QString& owner)
{
    // Tells an owner with an empty pending list, which counts as held, from an owner with none.
    return document.isObject() && document.object().value(QStringLiteral("pending")).toObject().value(owner).isArray();
}

} // namespace

std::optional<QSet<QString>> load(const QString& userId)
{
    // Preferences that were not read must not pass for an account without known devices.
    if (!prefs().wasRead())
        return std::nullopt;
    QSet<QString> ids;
    for (const QString& key : QStringList{currentKey(userId)} + legacyKeys(userId)) {
        // An absent key is simply skipped, so a user with no lists gets an empty set. Only a key
        // that is present but unreadable makes the whole result nothing.
        if (!prefs().contains(key))
            continue;
        const std::optional<QJsonDocument> document = documentAt(key);
        QStringList texts;
        if (document && document->isArray())
            texts = textsOf(document->array(), -1);
        else if (document && document->isObject())
            texts = textsOf(document->object().value(QStringLiteral("known")).toArray(), -1);
        else
            return std::nullopt;
        // Lists are joined: {A, B} under the current key and {B, C} under a legacy one give {A, B,
        // C}.
        ids.unite(QSet<QString>(texts.begin(), texts.end()));
    }
    return ids;
}

void save(const QString& userId, const QSet<QString>& ids)
{
    write(QStringList{currentKey(userId)} + legacyKeys(userId), QJsonDocument(sortedArray(ids)));
}

QStringList loadPending(const QString& userId, const QString& owner)
{
    const std::optional<QJsonDocument> document = documentAt(currentKey(userId));
    if (!document || !holdsPendingOf(*document, owner))
        return {};
    return textsOf(pendingOf(*document, owner), maxPending);
}

void savePending(const QString& userId, const QString& owner, const QSet<QString>& known, QStringList pending)
{
    // Cuts from the end: of 130 pending ids the last two are dropped.
    if (pending.size() > maxPending)
        pending.resize(maxPending);
    const QJsonObject value{{QStringLiteral("known"), sortedArray(known)},
                            {QStringLiteral("pending"), QJsonObject{{owner, QJsonArray::fromStringList(pending)}}}};
    write({currentKey(userId)}, QJsonDocument(value));
}

void adoptOlderEntry(const QString& userId, const QString& owner)
{
    const QString older = olderKey(userId);
    const QString current = currentKey(userId);
    // An entry already under the current key is never overwritten by the older one.
    if (older == current || prefs().contains(current))
        return;
    const std::optional<QJsonDocument> document = documentAt(older);
    if (!document || !holdsPendingOf(*document, owner))
        return;
    // Written under the new key before the old one is removed, so a stop in between still leaves
    // the entry under one of them.
    write({current}, *document);
    prefs().remove(older);
    prefs().sync();
}

} // namespace tessaly::core::known_devices
