/*
 * Feeds the picker from the emoji catalogue: tabs are read on demand, while matches are computed
 * once per change of the search text.
 */
#include "features/chat/message_actions/full_emoji_picker_state.h"

#include "features/chat/message_actions/emoji_catalog.h"

namespace tessaly::features::chat {

FullEmojiPickerState::FullEmojiPickerState(QObject* parent)
    : QObject(parent)
{
}

QStringList FullEmojiPickerState::tabs()
{
    QStringList labels;
    for (const EmojiCategory& category : emojiCategories())
        labels.append(category.label);
    return labels;
}

QStringList FullEmojiPickerState::emojiOf(int tab)
{
    const QList<EmojiCategory>& categories = emojiCategories();
    return tab >= 0 && tab < categories.size() ? categories[tab].emoji : QStringList();
}

void FullEmojiPickerState::setSearchText(const QString& text)
{
    if (searchText_ == text)
        return;
    // All three values are updated before the shared signal, so bindings never read a new text
    // beside old results.
    searchText_ = text;
    query_ = emojiQuery(text);
    results_ = filterEmoji(query_);
    Q_EMIT queryChanged();
}

} // namespace tessaly::features::chat
