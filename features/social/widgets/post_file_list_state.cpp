/*
 * Turns the attached files of the followed post into finished text rows. The base class hands the
 * post to takePost, which keeps its files and calls rebuild; rebuild runs postFileRow over each
 * one and emits rowsChanged. The files are kept beside the rows so that a change of language can
 * make the texts again without reading the post.
 */
#include "features/social/widgets/post_file_list_state.h"

#include "features/social/utils/social_file_utils.h"
#include "features/social/widgets/post_region_labels.h"
#include "platform/state/view_providers.h"

#include <QColor>

namespace tessaly::features::social {

PostFileRow postFileRow(const core::SocialFileAttachment& file, const QString& languageCode)
{
    // A name of only spaces counts as none: the badge is then worked out from the url, and the
    // title falls back to the localized label.
    const QString name = file.name().trimmed();
    const FileBadgeStyle badge =
        SocialFileUtils::extensionBadgeStyle(name.isEmpty() ? file.url() : name, file.mimeType());
    QStringList parts{PostRegionLabels::text("filePrefix", languageCode) + badge.label};
    // An empty size text is left out, so the joined subtitle has two parts instead of an empty one
    // between two dots.
    if (const QString size = SocialFileUtils::formatBytes(file.sizeBytes()); !size.isEmpty())
        parts << size;
    parts << PostRegionLabels::text("tapToOpen", languageCode);
    return {.title = name.isEmpty() ? PostRegionLabels::text("attachedDocument", languageCode) : name,
            .subtitle = parts.join(QStringLiteral(" • ")),
            .badgeColor = badge.color,
            .badgeLabel = badge.label,
            .badgeIcon = badge.icon,
            .url = file.url()};
}

PostFileListState::PostFileListState(QObject* parent) : PostFileListState(*platform::viewProviders(), parent) {}

PostFileListState::PostFileListState(platform::ProviderContainer& providers, QObject* parent)
    : PostRegionSource(providers, parent)
{
    follow();
}

void PostFileListState::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    rebuild();
}

QVariantList PostFileListState::rows() const
{
    QVariantList list;
    // The colour is a packed number with alpha in its top byte; fromRgba keeps that alpha, which
    // the plain QColor constructor would drop.
    for (const PostFileRow& row : rows_)
        list.append(QVariantMap{{QStringLiteral("title"), row.title},
                                {QStringLiteral("subtitle"), row.subtitle},
                                {QStringLiteral("badgeColor"), QColor::fromRgba(row.badgeColor)},
                                {QStringLiteral("badgeLabel"), row.badgeLabel},
                                {QStringLiteral("badgeIcon"), row.badgeIcon},
                                {QStringLiteral("url"), row.url}});
    return list;
}

void PostFileListState::takePost(const std::optional<core::PostDto>& post)
{
    QList<core::SocialFileAttachment> files = post ? post->fileAttachments() : QList<core::SocialFileAttachment>{};
    // Feed states that leave the files alone stop here, so QML doesn't get a new list. With no
    // post and nothing held, both sides are empty and no signal goes out.
    if (files == files_ && rows_.size() == std::size_t(files_.size()))
        return;
    files_ = std::move(files);
    rebuild();
}

void PostFileListState::rebuild()
{
    rows_.clear();
    for (const core::SocialFileAttachment& file : files_)
        rows_.push_back(postFileRow(file, languageCode_));
    Q_EMIT rowsChanged();
}

} // namespace tessaly::features::social
