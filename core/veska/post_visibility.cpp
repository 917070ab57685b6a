/*
 * Translates post visibility between the enum, its JSON names and the texts of the Matrix event
 * format through two fixed tables searched from the front. Text that is missing or matches nothing
 * reads as PUBLIC, the widest value.
 */
#include "core/veska/post_visibility.h"

#include <array>
#include <utility>

namespace tessaly::core {

namespace {

// Keep PUBLIC first: postVisibilityName returns the front name for a value outside the table.
constexpr std::array<std::pair<PostVisibility, const char16_t*>, 5> names{{
    {PostVisibility::PUBLIC, u"PUBLIC"},
    {PostVisibility::FOLLOWERS, u"FOLLOWERS"},
    {PostVisibility::PRIVATE, u"PRIVATE"},
    {PostVisibility::CLOSE_FRIENDS, u"CLOSE_FRIENDS"},
    {PostVisibility::ONLY_ME, u"ONLY_ME"},
}};

// Checked in this order.
constexpr std::array<std::pair<const char16_t*, PostVisibility>, 7> matrixTexts{{
    {u"public", PostVisibility::PUBLIC},
    {u"friends_only", PostVisibility::CLOSE_FRIENDS},
    {u"close_friends", PostVisibility::CLOSE_FRIENDS},
    {u"followers", PostVisibility::FOLLOWERS},
    {u"direct", PostVisibility::ONLY_ME},
    {u"only_me", PostVisibility::ONLY_ME},
    {u"private", PostVisibility::PRIVATE},
}};

} // namespace

QString postVisibilityName(PostVisibility visibility)
{
    for (const auto& [value, name] : names) {
        if (value == visibility)
            return QString::fromUtf16(name);
    }
    return QString::fromUtf16(names.front().second);
}

PostVisibility postVisibilityFromJson(const QString& text)
{
    for (const auto& [value, name] : names) {
        if (text == QStringView(name))
            return value;
    }
    return PostVisibility::PUBLIC;
}

PostVisibility postVisibilityFromPureMatrix(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return PostVisibility::PUBLIC;
    // Case and outer spaces are ignored here, unlike in the JSON reader: " Friends_Only " becomes
    // "friends_only" and gives CLOSE_FRIENDS.
    const QString normalized = text->trimmed().toLower();
    for (const auto& [matrixText, value] : matrixTexts) {
        if (normalized == QStringView(matrixText))
            return value;
    }
    // Passes on the raw text, so an unknown word such as "team" ends as PUBLIC.
    return postVisibilityFromJson(*text);
}

} // namespace tessaly::core
