#pragma once

#include "shared/widgets/rich_text/inline_span.h"
#include "shared/widgets/rich_text/mention_matches.h"
#include "shared/widgets/rich_text/participant_lookup_index.h"
#include "shared/widgets/rich_text/span_theme.h"

#include <QColor>
#include <QString>
#include <memory>
#include <optional>

namespace tessaly::widgets {

// Turns one message body into inline spans: plain text with its links and
// mentions detected, or the supported subset of HTML, tables included.
class VeskaSpanBuilder {
public:
    explicit VeskaSpanBuilder(QString roomId) : roomId_(std::move(roomId)) {}

    InlineSpans buildSpans(const SpanTheme& theme, const QColor& body, const Participants& participants,
                           const QString& text) const;
    // The same with the participants' written-out names drawn once for a whole HTML body.
    InlineSpans buildSpans(const SpanTheme& theme, const QColor& body, const Participants& participants,
                           const std::vector<WrittenName>& names, const QString& text) const;
    InlineSpans buildHtmlSpans(const SpanTheme& theme, const QColor& body, const Participants& participants,
                               const QString& html) const;

    std::optional<Participant> findMember(const QString& candidate, const Participants& participants) const;
    static QString resolveMemberName(const std::optional<Participant>& member, const QString& userId);
    // Shared by every builder of the room until its participant count changes.
    std::shared_ptr<const ParticipantLookupIndex> getOrCreateIndex(const Participants& participants) const;

    static InlineSpan buildMentionPillSpan(const std::optional<QString>& avatarUrl, const SpanTheme& theme,
                                           bool roomWide, const QString& name, const std::optional<QString>& userId);
    static std::optional<QColor> parseHtmlColor(const QString& value, bool dark);
    // Makes `out` end with at least `count` line breaks; nothing at the start.
    static void addLineBreak(InlineSpans& out, int count);

private:
    void parseNonTableHtmlSegment(const SpanTheme& theme, const QColor& body, const Participants& participants,
                                  const std::vector<WrittenName>& names, const QString& segment,
                                  InlineSpans& out) const;
    std::optional<InlineSpan> buildTable(const SpanTheme& theme, const QColor& body,
                                         const Participants& participants, const QString& inner) const;

    QString roomId_;
};

} // namespace tessaly::widgets
