#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace tessaly::features::chat {

// Typed emoticons and shortcodes with their emoji, in the order they are applied.
const std::vector<std::pair<QString, QString>>& emoticonTable();

// ":fire:" rather than ":)": a shortcode is replaced as soon as it is closed.
bool isEmoticonShortcode(const QString& form);

// Shortcodes (":fire:") are replaced anywhere; other emoticons only where
// they stand alone between white space or the ends of the text.
QString processAllEmoticons(const QString& text);

} // namespace tessaly::features::chat
