#pragma once

#include "shared/widgets/rich_text/span_theme.h"

#include <QColor>
#include <QString>
#include <optional>

namespace tessaly::widgets {

// A mention shown as a rounded pill inside the text.
struct MentionPill {
    enum class Leading { megaphone, avatar, atSign };

    QString label;
    std::optional<QString> userId;
    std::optional<QString> avatarUrl;
    bool roomWide = false;
    Leading leading = Leading::atSign;
    QColor background;
    QColor border;
    // Label and icon.
    QColor foreground;

    // Only a pill naming one user opens anything.
    bool tappable() const { return !roomWide && userId && !userId->isEmpty(); }
    bool operator==(const MentionPill&) const = default;
};

MentionPill buildMentionPill(const std::optional<QString>& avatarUrl, const SpanTheme& theme, bool roomWide,
                             const QString& name, const std::optional<QString>& userId);

} // namespace tessaly::widgets
