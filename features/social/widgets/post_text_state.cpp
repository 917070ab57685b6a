/*
 * Builds the styled paragraph for a post's text from the text itself, the colours and the users
 * the post tags. The text and colours come in through setters, the tagged users through takePost,
 * and a real change in one of them runs rebuild, which splits the text into tokens and makes a
 * span of each. A tap on a mention comes back through userIdForTap, which uses the same tagged
 * users and directory.
 */
#include "features/social/widgets/post_text_state.h"

#include "core/theme/app_typography.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/rich_text/span_theme.h"

#include <QFont>

namespace tessaly::features::social {
namespace {

constexpr QRgb kLightBody = 0xFF1C1E21;
constexpr QRgb kDarkBody = 0xFFFFFFFF;

} // namespace

PostTextState::PostTextState(QObject* parent)
    : PostTextState(*platform::viewProviders(), MentionDirectory::social(), parent)
{
}

PostTextState::PostTextState(platform::ProviderContainer& providers, MentionDirectory directory, QObject* parent)
    : PostRegionSource(providers, parent), directory_(std::move(directory))
{
    // Must wait until this constructor: the call ends in takePost and rebuild, which need
    // directory_ and the other members to be built.
    follow();
}

void PostTextState::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    rebuild();
}

void PostTextState::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    rebuild();
}

void PostTextState::setPrimaryColor(const QColor& color)
{
    if (color == primary_)
        return;
    primary_ = color;
    rebuild();
}

void PostTextState::takePost(const std::optional<core::PostDto>& post)
{
    const QStringList tagged = post ? post->mentions() : QStringList();
    // Unchanged tags are skipped only once there is content; the first call, often with no post
    // and no tags, still has to go through.
    if (tagged == taggedUserIds_ && !content_.isEmpty())
        return;
    taggedUserIds_ = tagged;
    rebuild();
}

QString PostTextState::userIdForTap(const QString& target) const
{
    // A full id comes back as it is. A target that is still a name is searched again, so a user
    // who has become known since the build can now be found.
    return resolveMentionedUserId(target, taggedUserIds_, directory_).value_or(QString()).trimmed();
}

void PostTextState::rebuild()
{
    using widgets::InlineSpan;
    // The app's body font: the document's default one spaces words far apart.
    const core::AppTextStyle base = core::AppTypography::bodyMedium();
    const widgets::SpanStyle body{.color = dark_ ? widgets::withOpacity(kDarkBody, 0.92) : QColor::fromRgba(kLightBody),
                                  .weight = base.weight,
                                  .size = 14.5,
                                  .height = 1.45,
                                  .family = base.family};
    const widgets::SpanStyle highlight{.color = primary_, .weight = QFont::Bold};
    // The body style sits on the root alone; plain pieces carry none of their own, and highlighted
    // ones set just colour and weight.
    InlineSpan root = InlineSpan::textSpan({}, body);
    for (const PostTextToken& token : postTextTokens(text_, taggedUserIds_, directory_)) {
        if (token.kind == PostTextToken::Kind::plain) {
            root.children.push_back(InlineSpan::textSpan(token.text));
            continue;
        }
        InlineSpan span = InlineSpan::textSpan(token.text, highlight);
        if (token.kind == PostTextToken::Kind::mention) {
            // Unresolved, the tap looks the mention up again.
            span.onTap = widgets::TapAction{.kind = widgets::TapAction::Kind::showUserProfile,
                                            .target = token.userId.value_or(token.text)};
            span.cursor = widgets::MouseCursor::click;
        }
        root.children.push_back(std::move(span));
    }
    // A fresh const tree replaces the old one on each rebuild; no tree is edited after it has been
    // handed out.
    content_ = widgets::RichText(std::make_shared<const InlineSpan>(std::move(root)));
    Q_EMIT contentChanged();
}

} // namespace tessaly::features::social
