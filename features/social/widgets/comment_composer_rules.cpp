/*
 * Works out texts, cursors, the send key and the upload name from the arguments alone, so nothing
 * here holds state.
 */
#include "features/social/widgets/comment_composer_rules.h"

namespace tessaly::features::social::comment_composer {

using namespace Qt::StringLiterals;

QStringList quickEmojis()
{
    return {u"👍"_s, u"❤️"_s, u"🥰"_s, u"😆"_s, u"😮"_s, u"😢"_s, u"😡"_s,
            u"🙏"_s, u"🔥"_s, u"🎉"_s, u"👏"_s, u"💯"_s, u"✨"_s, u"💪"_s};
}

TextEdit insertText(const QString& text, int selectionStart, int selectionEnd, const QString& inserted)
{
    // A negative end means there is no selection to replace, so the text is appended.
    if (selectionStart < 0 || selectionEnd < 0)
        return {.text = text + inserted, .cursor = int(text.size() + inserted.size())};
    // Ends may come reversed or past the text. In "hello", selection 4 to 1 and "X" give from 1,
    // to 4, "hXo" and cursor 2.
    const int from = std::min({selectionStart, selectionEnd, int(text.size())});
    const int to = std::min(std::max(selectionStart, selectionEnd), int(text.size()));
    return {.text = text.left(from) + inserted + text.mid(to), .cursor = int(from + inserted.size())};
}

TextEdit appendMentionSign(const QString& text)
{
    const QString appended = text.isEmpty() || text.endsWith(u' ') ? u"@"_s : u" @"_s;
    return {.text = text + appended, .cursor = int(text.size() + appended.size())};
}

bool isSendKey(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !modifiers.testFlag(Qt::ShiftModifier);
}

QString uploadNameFor(const QString& fileName, qint64 nowMs)
{
    // Trimming comes first, so a name of spaces also gets the generated one.
    const QString name = fileName.trimmed();
    if (name.isEmpty() || name.startsWith(u"blob:"_s))
        return u"comment_"_s + QString::number(nowMs) + u".png"_s;
    return name;
}

} // namespace tessaly::features::social::comment_composer
