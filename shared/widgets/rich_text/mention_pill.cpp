/*
 * Turns a mention's raw data into a value that holds what is needed to draw it: a cleaned label,
 * the choice of leading icon and three colours. The builder settles flags and text first and calls
 * the colour step last, because that step reads the room-wide flag from the pill itself.
 */
#include "shared/widgets/rich_text/mention_pill.h"

#include <QRegularExpression>

namespace tessaly::widgets {
namespace {

void paint(MentionPill& pill, const SpanTheme& theme)
{
    // Room-wide colours ignore the theme's primary colour; only an ordinary pill on a light theme
    // uses it.
    if (pill.roomWide && theme.dark) {
        pill.background = withOpacity(0xFFF59E0B, 0.28);
        pill.border = withOpacity(0xFFF59E0B, 0.60);
        pill.foreground = rgb(0xFFFDE68A);
    } else if (pill.roomWide) {
        pill.background = withOpacity(0xFFF59E0B, 0.16);
        pill.border = rgb(0xFFFBBF24);
        pill.foreground = rgb(0xFFB45309);
    } else if (theme.dark) {
        pill.background = withOpacity(0xFF3B82F6, 0.28);
        pill.border = withOpacity(0xFF3B82F6, 0.40);
        pill.foreground = rgb(0xFF93C5FD);
    } else {
        pill.background = withOpacity(theme.primary.rgba(), 0.12);
        pill.border = rgb(0xFF93C5FD);
        pill.foreground = theme.primary;
    }
}

} // namespace

MentionPill buildMentionPill(const std::optional<QString>& avatarUrl, const SpanTheme& theme, bool roomWide,
                             const QString& name, const std::optional<QString>& userId)
{
    static const QRegularExpression leadingAts(QStringLiteral("^@+"));
    MentionPill pill;
    pill.roomWide = roomWide;
    pill.userId = userId;
    // "@@Lan" gives "Lan", while "@" leaves nothing and takes a fallback label.
    pill.label = QString(name).remove(leadingAts).trimmed();
    if (pill.label.isEmpty())
        pill.label = roomWide ? QStringLiteral("all") : QStringLiteral("Thành viên");
    const bool hasAvatar = avatarUrl && !avatarUrl->isEmpty();
    if (hasAvatar)
        pill.avatarUrl = avatarUrl;
    // Room-wide outranks the avatar here, though avatarUrl stays filled in.
    pill.leading = roomWide ? MentionPill::Leading::megaphone
                            : (hasAvatar ? MentionPill::Leading::avatar : MentionPill::Leading::atSign);
    paint(pill, theme);
    return pill;
}

} // namespace tessaly::widgets
