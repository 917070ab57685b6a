#pragma once

#include "shared/widgets/rich_text/inline_span.h"

#include <QString>

namespace tessaly::testing {

// A span list written out so a test can compare it at a glance: text as it
// stands, a link as <target|text> (<app:target|text> when it stays in the
// app, <user:id|text> when it opens a profile), a pill as
// [label] (with its user id after a "=" when it has one), a table as [table].
inline QString spanText(const widgets::InlineSpans& spans);

inline QString spanText(const widgets::InlineSpan& span)
{
    using widgets::TapAction;
    if (const auto* pill = span.embed ? std::get_if<widgets::MentionPill>(span.embed.get()) : nullptr)
        return QStringLiteral("[%1%2]").arg(pill->label, pill->userId ? u'=' + *pill->userId : QString());
    if (span.embed)
        return QStringLiteral("[table]");
    QString own = span.text.value_or(QString());
    if (span.onTap) {
        const QString marker = span.onTap->kind == TapAction::Kind::showUserProfile ? QStringLiteral("user:")
                               : span.onTap->kind == TapAction::Kind::openPermalink ? QStringLiteral("app:")
                                                                                    : QString();
        own = QStringLiteral("<%1%2|%3>").arg(marker, span.onTap->target, own);
    }
    return own + spanText(span.children);
}

inline QString spanText(const widgets::InlineSpans& spans)
{
    QString out;
    for (const widgets::InlineSpan& span : spans)
        out += spanText(span);
    return out;
}

} // namespace tessaly::testing
