/*
 * Holds the inputs of one message text and turns them into spans for QML. Each setter goes through
 * setInput, which stores the value, signals and calls build. That picks the HTML, Markdown or
 * plain route, caches the spans under a key of their inputs, and lays the search highlight over
 * the cached result. Nothing is built until componentComplete has run.
 */
#include "shared/widgets/rich_text/veska_mention_text_state.h"

#include "core/theme/app_typography.h"
#include "core/utils/html_unescape_util.h"
#include "shared/widgets/rich_text/room_participants.h"
#include "shared/widgets/rich_text/search_highlight_span.h"
#include "shared/widgets/rich_text/veska_mention_text.h"
#include "shared/widgets/rich_text/veska_span_builder.h"

namespace tessaly::widgets {
namespace {

// Both limits are inclusive: 900 code units or 14 lines still show in full, 901 or 15 do not.
constexpr qsizetype kCollapseLength = 900;
constexpr qsizetype kCollapseLines = 14;

SpanStyle defaultBodyStyle(const QColor& body)
{
    const core::AppTextStyle base = core::AppTypography::bodyMedium();
    return SpanStyle{.color = body, .weight = base.weight, .size = 14.5, .height = 1.52, .letterSpacing = 0.05,
                     .family = base.family};
}

SpanStyle styleOf(const QFont& font, const QColor& color)
{
    SpanStyle style{.color = color, .weight = font.weight(), .italic = font.italic(), .family = font.family()};
    // A font sized in points reports a pixel size of -1, so its point size is converted at 0.75
    // points per pixel: 12 points give 16.
    style.size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() / 0.75;
    // Other spacing types hold a percentage, not a length, and are left out.
    if (font.letterSpacingType() == QFont::AbsoluteSpacing)
        style.letterSpacing = font.letterSpacing();
    return style;
}

} // namespace

VeskaMentionTextState::VeskaMentionTextState(QObject* parent) : QObject(parent) {}

bool VeskaMentionTextState::shouldCollapse(const QString& body)
{
    // Lines are newlines plus one, so 13 newlines make 14 lines. Wrapping is not counted.
    return body.size() > kCollapseLength || body.count(u'\n') + 1 > kCollapseLines;
}

template <class T>
void VeskaMentionTextState::setInput(T& member, const T& value)
{
    // Setting an equal value does nothing, so repeated QML bindings cost no rebuild and send no
    // signal.
    if (member == value)
        return;
    member = value;
    Q_EMIT inputsChanged();
    Q_EMIT presentationChanged();
    build();
}

void VeskaMentionTextState::setText(const QString& text) { setInput(text_, text); }
void VeskaMentionTextState::setRoomId(const QString& roomId) { setInput(roomId_, roomId); }
void VeskaMentionTextState::setOwnMessage(bool own) { setInput(ownMessage_, own); }
void VeskaMentionTextState::setDark(bool dark) { setInput(dark_, dark); }
void VeskaMentionTextState::setPrimaryColor(const QColor& color) { setInput(primary_, color); }
// Wrapped in an optional because T must be deduced as the same type from the member and the value.
void VeskaMentionTextState::setTextFont(const QFont& font) { setInput(textFont_, std::optional(font)); }
void VeskaMentionTextState::resetTextFont() { setInput(textFont_, std::optional<QFont>()); }
void VeskaMentionTextState::setTextColor(const QColor& color) { setInput(textColor_, color); }
void VeskaMentionTextState::setHighlightQuery(const QString& query) { setInput(highlightQuery_, query); }

QColor VeskaMentionTextState::linkColor() const
{
    return dark_ ? QColor::fromRgba(0xFF93C5FD) : primary_;
}

QColor VeskaMentionTextState::bodyColor() const
{
    return QColor::fromRgba(dark_ ? 0xFFF1F5F9 : 0xFF0F172A);
}

SpanStyle VeskaMentionTextState::style() const
{
    // textColor takes effect only together with a textFont; without one the theme's body colour is
    // used.
    if (!textFont_)
        return defaultBodyStyle(bodyColor());
    return styleOf(*textFont_, textColor_.isValid() ? textColor_ : bodyColor());
}

void VeskaMentionTextState::toggleExpanded()
{
    expanded_ = !expanded_;
    Q_EMIT presentationChanged();
}

void VeskaMentionTextState::componentComplete()
{
    complete_ = true;
    build();
}

void VeskaMentionTextState::build()
{
    // QML sets properties one after another during creation; this holds back a build for each
    // until all are in.
    if (!complete_)
        return;
    const Participants participants = roomParticipants(roomId_);
    const SpanTheme theme{.dark = dark_, .primary = primary_, .link = linkColor()};
    const CacheKey key{text_, roomId_, dark_, style(), theme.link, ownMessage_, qsizetype(participants.size())};
    // Empty text drops the cache, so highlightSearchSpan below gets a null span.
    if (text_.isEmpty()) {
        cacheKey_.reset();
        cached_.reset();
    } else if (!cached_ || cacheKey_ != key) {
        const VeskaSpanBuilder builder(roomId_);
        InlineSpan root;
        root.style = key.style;
        // HTML is tested first, so a body with both tags and Markdown marks takes the HTML route.
        if (VeskaMentionText::isHtml(text_))
            root.children = builder.buildHtmlSpans(theme, bodyColor(), participants, text_);
        else if (VeskaMentionText::hasMarkdownSyntax(text_))
            root.children = builder.buildHtmlSpans(theme, bodyColor(), participants,
                                                   VeskaMentionText::markdownToHtml(text_));
        else
            root.children = builder.buildSpans(theme, bodyColor(), participants,
                                               core::HtmlUnescapeUtil::unescape(text_));
        cached_ = std::make_shared<const InlineSpan>(std::move(root));
        cacheKey_ = key;
    }
    const auto brightness = dark_ ? core::Brightness::dark : core::Brightness::light;
    // The query is not part of the key: a new search reuses the cached spans and redoes only this
    // step.
    const RichText shown(highlightSearchSpan(cached_, highlightQuery_, brightness));
    if (shown == content_)
        return;
    content_ = shown;
    Q_EMIT contentChanged();
}

} // namespace tessaly::widgets
