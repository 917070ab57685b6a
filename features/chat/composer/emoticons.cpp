/*
 * Turns typed emoticons into emoji by running the rows of one fixed table over the text, one after
 * the other. The table is built on first use and then shared by reference. Each row works on the
 * output of the rows before it, and the form of its key decides between a plain replacement and a
 * regular expression.
 */
#include "features/chat/composer/emoticons.h"

#include <QRegularExpression>

namespace tessaly::features::chat {

namespace {

// U+FE0F asks for the emoji form of U+2764, which may otherwise be drawn as a plain text sign.
const QString kHeart = QStringLiteral("\u2764\uFE0F");

std::vector<std::pair<QString, QString>> buildTable()
{
    // Matching is case-sensitive, so forms such as ":p" and ":P" need a row each.
    const char* const rows[][2] = {
        {":d", "😀"}, {":D", "😀"},
        {":-)", "😊"}, {":)", "😊"},
        {":-(", "🙁"}, {":(", "🙁"},
        {";-)", "😉"}, {";)", "😉"},
        {":-p", "😛"}, {":p", "😛"}, {":-P", "😛"}, {":P", "😛"},
        {":-o", "😮"}, {":o", "😮"}, {":-O", "😮"}, {":O", "😮"},
        {":-'(", "😢"}, {":'(", "😢"},
        {":-*", "😘"}, {":*", "😘"},
        {"<3", nullptr}, {"(heart)", nullptr},
        {"(y)", "👍"}, {"(Y)", "👍"}, {"(like)", "👍"},
        {"(n)", "👎"}, {"(N)", "👎"},
        {":fire:", "🔥"}, {":clap:", "👏"}, {":ok:", "👌"}, {":100:", "💯"}, {":star:", "⭐"}, {":tada:", "🎉"},
        {":love:", "😍"},
        {":heart:", nullptr},
        {":smile:", "😄"}, {":grin:", "😁"}, {":joy:", "😂"}, {":rofl:", "🤣"}, {":cool:", "😎"},
        {":thinking:", "🤔"}, {":pray:", "🙏"}, {":cry:", "😭"}, {":angry:", "😡"}, {":sunglasses:", "😎"},
        {"8)", "😎"}, {"8-)", "😎"},
        {":poop:", "💩"}, {":wave:", "👋"}, {":party:", "🥳"}, {":muscle:", "💪"}, {":happy:", "😊"},
        {":sad:", "😢"}, {":wow:", "😲"}, {":hug:", "🤗"},
    };
    std::vector<std::pair<QString, QString>> table;
    // A row with a null second cell takes kHeart.
    for (const auto& row : rows)
        table.emplace_back(QString::fromUtf8(row[0]), row[1] ? QString::fromUtf8(row[1]) : kHeart);
    return table;
}

} // namespace

bool isEmoticonShortcode(const QString& form)
{
    // The size check keeps out a lone ":", which both starts and ends with a colon.
    return form.size() > 1 && form.startsWith(u':') && form.endsWith(u':');
}

const std::vector<std::pair<QString, QString>>& emoticonTable()
{
    static const std::vector<std::pair<QString, QString>> table = buildTable();
    return table;
}

QString processAllEmoticons(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString out = text;
    for (const auto& [key, emoji] : emoticonTable()) {
        if (isEmoticonShortcode(key)) {
            out.replace(key, emoji);
            continue;
        }
        // The white space around a match is kept; a space taken by one match
        // cannot start the next.
        const QRegularExpression alone(QStringLiteral("(^|\\s)") + QRegularExpression::escape(key) +
                                       QStringLiteral("($|\\s)"));
        // Both captured ends are put back around the emoji: "hi :) you" becomes "hi 😊 you".
        QString replacement = QStringLiteral("\\1");
        replacement += emoji;
        replacement += QStringLiteral("\\2");
        out.replace(alone, replacement);
    }
    return out;
}

} // namespace tessaly::features::chat
