/*
 * Decides how a story is drawn and in which order authors appear. The media reference is the main
 * input: it gives the kind, the gradient preset and the picture address, and storyRow gathers
 * these into one map for the views. groupStoriesByAuthor works on whole lists and shares only the
 * ownership rule with the rows. The functions keep no state, so each answer depends on the
 * arguments and the constant colour tables.
 */
#include "features/social/models/story_visuals.h"

#include "core/social/matrix_social_service.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

const QString kGradientPrefix = u"gradient:"_s;

// Colours are 0xAARRGGBB. The table needs a full row for each of the kPresetCount presets, since
// rows left out would be zero, which is fully transparent.
constexpr std::array<std::array<QRgb, 3>, StoryVisuals::kPresetCount> kPresets{{
    {0xFF1E3A8A, 0xFF3B82F6, 0xFF8B5CF6},
    {0xFF7C2D12, 0xFFEA580C, 0xFFF43F5E},
    {0xFF064E3B, 0xFF059669, 0xFF0EA5E9},
    {0xFF311042, 0xFF7E22CE, 0xFFEC4899},
    {0xFF0F172A, 0xFF1E293B, 0xFF3B82F6},
    {0xFF881337, 0xFFE11D48, 0xFFF59E0B},
}};
constexpr std::array<QRgb, 3> kAssistantColors{0xFF4C1D95, 0xFF7C3AED, 0xFF2563EB};

QString kindName(StoryKind kind)
{
    // The picture case leaves the switch for the shared return, which also covers a value outside
    // the enumerators.
    switch (kind) {
    case StoryKind::text:
        return u"text"_s;
    case StoryKind::video:
        return u"video"_s;
    case StoryKind::picture:
        break;
    }
    return u"picture"_s;
}

QStringList colorNames(const std::array<QColor, 3>& colors)
{
    QStringList names;
    for (const QColor& color : colors)
        names << color.name(QColor::HexArgb);
    return names;
}

} // namespace

bool StoryVisuals::isGradientStoryUrl(const std::optional<QString>& mediaUrl)
{
    return !mediaUrl || mediaUrl->isEmpty() || mediaUrl->startsWith(kGradientPrefix);
}

StoryKind StoryVisuals::kindOf(const core::StoryItem& story)
{
    // The gradient test comes first because it also takes absent and empty references; the video
    // test then gets one with content.
    if (isGradientStoryUrl(story.mediaUrl))
        return StoryKind::text;
    if (core::MatrixSocialService::isVideoMediaUrl(story.mediaUrl))
        return StoryKind::video;
    return StoryKind::picture;
}

int StoryVisuals::gradientPreset(const std::optional<QString>& mediaUrl)
{
    // An absent reference and an ordinary address both land on preset 0, so gradientColors has
    // colours for stories of other kinds too.
    if (!mediaUrl || !mediaUrl->startsWith(kGradientPrefix))
        return 0;
    bool ok = false;
    // "gradient:8" gives 8 % 6 = 2, "gradient:-8" gives -2 and then 2, and "gradient:x" fails to
    // parse and gives 0.
    const qlonglong number = mediaUrl->mid(kGradientPrefix.size()).toLongLong(&ok);
    // The remainder before the sign: the smallest number has no absolute value.
    return ok ? std::abs(int(number % kPresetCount)) : 0;
}

std::array<QColor, 3> StoryVisuals::gradientColors(const std::optional<QString>& mediaUrl, bool isAiBot)
{
    // gradientPreset returns 0 to 5, so the index fits the table for whatever reference comes in.
    const std::array<QRgb, 3>& rgb = isAiBot ? kAssistantColors : kPresets[gradientPreset(mediaUrl)];
    return {QColor::fromRgba(rgb[0]), QColor::fromRgba(rgb[1]), QColor::fromRgba(rgb[2])};
}

QStringList StoryGradients::colours(int preset)
{
    QStringList names;
    // The number is put back into a reference so that it takes the same parsing and wrapping as a
    // story's own. These names leave out the alpha part, unlike those in colorNames.
    for (const QColor& color : StoryVisuals::gradientColors(kGradientPrefix + QString::number(preset), false))
        names << color.name(QColor::HexRgb);
    return names;
}

bool StoryVisuals::isAiAssistantStory(const core::StoryItem& story)
{
    return story.id == u"ai_chatbot_story" || story.authorName.contains(u"AI"_s);
}

QString StoryVisuals::pictureReference(const std::optional<QString>& mediaUrl)
{
    const QString reference = mediaUrl.value_or(QString()).trimmed();
    // "a.jpg#video.mp4" becomes "a.jpg"; a reference that starts with the marker becomes empty.
    const qsizetype marker = reference.indexOf(u'#');
    return marker < 0 ? reference : reference.left(marker);
}

bool StoryVisuals::isOwn(const core::StoryItem& story, const QString& me)
{
    // An empty user id matches nobody, otherwise stories without an author id would count as own.
    return story.isMe || (!me.isEmpty() && story.authorId == me);
}

std::vector<std::vector<core::StoryItem>> groupStoriesByAuthor(const QList<core::StoryItem>& stories,
                                                               const QString& me)
{
    // keys[i] names groups[i] while the groups are built. The sort below reorders only the groups,
    // so the keys must not be used after it.
    std::vector<QString> keys;
    std::vector<std::vector<core::StoryItem>> groups;
    for (const core::StoryItem& story : stories) {
        // The prefixes keep an author whose id is "an" apart from one without an id whose name is
        // "an".
        const QString key = story.authorId.isEmpty() ? u"name:"_s + story.authorName : u"id:"_s + story.authorId;
        const auto found = std::find(keys.begin(), keys.end(), key);
        if (found == keys.end()) {
            keys.push_back(key);
            groups.push_back({story});
        } else {
            groups[std::size_t(found - keys.begin())].push_back(story);
        }
    }
    // Each group was created with a story, so front() exists. Groups that tie keep the order in
    // which their authors first appeared.
    std::stable_sort(groups.begin(), groups.end(), [&me](const auto& left, const auto& right) {
        const bool leftOwn = StoryVisuals::isOwn(left.front(), me);
        const bool rightOwn = StoryVisuals::isOwn(right.front(), me);
        if (leftOwn != rightOwn)
            return leftOwn;
        return left.front().createdAt.dateTime() > right.front().createdAt.dateTime();
    });
    return groups;
}

QVariantMap storyRow(const core::StoryItem& story, const QString& me)
{
    const StoryKind kind = StoryVisuals::kindOf(story);
    const bool assistant = StoryVisuals::isAiAssistantStory(story);
    // The gradient is filled for each kind, while picture and video are empty unless the kind
    // matches; a text story has both empty.
    return {{u"id"_s, story.id},
            {u"authorId"_s, story.authorId},
            {u"authorName"_s, story.authorName},
            {u"authorAvatar"_s, story.authorAvatar.value_or(QString())},
            {u"caption"_s, story.caption.value_or(QString()).trimmed()},
            {u"kind"_s, kindName(kind)},
            {u"gradient"_s, colorNames(StoryVisuals::gradientColors(story.mediaUrl, assistant))},
            {u"picture"_s, kind == StoryKind::picture ? StoryVisuals::pictureReference(story.mediaUrl) : QString()},
            {u"video"_s, kind == StoryKind::video ? story.mediaUrl.value_or(QString()).trimmed() : QString()},
            {u"createdAt"_s, story.createdAt.dateTime()},
            {u"isMe"_s, story.isMe},
            {u"isOwn"_s, StoryVisuals::isOwn(story, me)},
            {u"isAssistant"_s, assistant},
            {u"isViewed"_s, story.isViewed}};
}

} // namespace tessaly::features::social
