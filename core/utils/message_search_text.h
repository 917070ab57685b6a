#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tessaly::core {

// One match in a searched text, in UTF-16 code units, end exclusive.
struct SearchTextRange {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const SearchTextRange&) const = default;
};

// Where a message search query matches a text, ignoring case and
// Vietnamese accents (precomposed or decomposed).
class MessageSearchText {
public:
    MessageSearchText() = delete;

    static constexpr qsizetype kSnippetLength = 150;

    // Whole user-perceived characters, in text order, never overlapping;
    // none for a query shorter than two characters.
    static QList<SearchTextRange> ranges(const QString& text, const std::optional<QString>& query);
    // At most 150 characters around the first match, with "…" where cut.
    static QString snippet(const QString& text, const std::optional<QString>& query);
};

} // namespace tessaly::core
