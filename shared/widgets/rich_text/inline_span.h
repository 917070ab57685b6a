#pragma once

#include "shared/widgets/rich_text/mention_pill.h"
#include "shared/widgets/rich_text/rich_table.h"

#include <QColor>
#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tessaly::widgets {

enum class TextDecoration { none, underline, lineThrough, underlineLineThrough };

// A text style; unset members inherit from the enclosing span.
struct SpanStyle {
    std::optional<QColor> color;
    std::optional<QColor> background;
    std::optional<int> weight;
    std::optional<bool> italic;
    std::optional<double> size;
    // A multiple of the size.
    std::optional<double> height;
    std::optional<double> letterSpacing;
    std::optional<QString> family;
    std::optional<TextDecoration> decoration;
    std::optional<QColor> decorationColor;

    // This style with every member that `over` sets taken from it.
    SpanStyle merged(const SpanStyle& over) const;
    bool operator==(const SpanStyle&) const = default;
};

// What a tap on a span does. Kept as data so the view decides how to act.
struct TapAction {
    // openPermalink: a Matrix permalink to a room or event, handled in the app.
    enum class Kind { openLink, openPermalink, showUserProfile };
    Kind kind = Kind::openLink;
    // The address for the links, the user id for showUserProfile.
    QString target;
    bool operator==(const TapAction&) const = default;
};

enum class MouseCursor { basic, click };

using EmbeddedView = std::variant<MentionPill, RichTable>;

// A text span (text, style, tap action, children) or, when `embed` is set, a
// view laid out inside the line and vertically centred on it.
struct InlineSpan {
    std::optional<QString> text;
    std::optional<SpanStyle> style;
    std::optional<TapAction> onTap;
    MouseCursor cursor = MouseCursor::basic;
    std::vector<InlineSpan> children;
    std::shared_ptr<const EmbeddedView> embed;

    bool isEmbedded() const { return embed != nullptr; }
    // The text as the search sees it: each embedded view is one U+FFFC.
    QString plainText() const;

    static InlineSpan textSpan(QString text, std::optional<SpanStyle> style = std::nullopt);
    static InlineSpan embedded(EmbeddedView view);

private:
    void appendPlainText(QString& out) const;
};

using InlineSpans = std::vector<InlineSpan>;

} // namespace tessaly::widgets
