#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaly::features::chat {

// One tab of the full emoji picker; an emoji may stand in several.
struct EmojiCategory {
    QString label;
    QStringList emoji;
};

// The six tabs in their order.
const QList<EmojiCategory>& emojiCategories();

// The search words of an emoji (Vietnamese without accents and English);
// empty for emoji without any.
QString emojiKeywords(const QString& emoji);

// The search text as it is compared: trimmed and in lower case.
QString emojiQuery(const QString& text);

// Each emoji whose text or words contain the query, once, in the order of
// first appearance over the tabs; none for an empty query.
QStringList filterEmoji(const QString& query);

} // namespace tessaly::features::chat
