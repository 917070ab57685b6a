/*
 * Keeps a user's templates as one JSON list in the preferences. An add loads the whole list,
 * changes it and writes it back under the same key.
 */
#include "features/chat/message_actions/quick_template_store.h"

#include "features/chat/message_actions/hidden_message_store.h"
#include "platform/storage/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tessaly::features::chat {

QString QuickTemplateStore::key(const QString& userId)
{
    return QStringLiteral("veska_quick_templates_") + HiddenMessageStore::keySafe(userId.isEmpty() ? QStringLiteral("anon") : userId);
}

QStringList QuickTemplateStore::load(const QString& userId)
{
    const std::optional<QString> stored = platform::PreferencesStore::instance().getString(key(userId));
    QStringList texts;
    if (!stored)
        return texts;
    // Text that does not parse gives a null document, whose array is empty, so a broken entry
    // loads as no templates.
    for (const QJsonValue& value : QJsonDocument::fromJson(stored->toUtf8()).array())
        if (value.isString() && !value.toString().trimmed().isEmpty())
            texts << value.toString();
    return texts;
}

bool QuickTemplateStore::add(const QString& userId, const QString& text)
{
    const QString kept = text.trimmed();
    // The comparison uses the trimmed text, so " ok " is a duplicate of a stored "ok".
    QStringList texts = load(userId);
    if (kept.isEmpty() || texts.contains(kept))
        return false;
    texts << kept;
    // The newest stands last, so with 50 kept a 51st pushes out index 0.
    while (texts.size() > kMaxKept)
        texts.removeFirst();
    platform::PreferencesStore::instance().setString(
        key(userId), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact)));
    return true;
}

} // namespace tessaly::features::chat
