/*
 * Builds the cover photo addresses from one base taken from the environment, with a built-in base
 * when none is set. deployed() yields the settings and the other methods append file names and the
 * rendition query to them. The settings are not cached: each call reads the variable again.
 */
#include "features/profile/wall/actions/cover_photos.h"

#include <QVariantMap>

namespace tessaly::features::profile {
namespace {

const QString kRendition = QStringLiteral("?w=1200&fit=crop&auto=format&q=80");

} // namespace

// Blank text counts as not configured. The flag is taken before the built-in base is filled in,
// since afterwards the two cases look alike.
CoverPhotoSettings CoverPhotoSettings::deployed()
{
    QString base = qEnvironmentVariable("TESSALY_COVER_PHOTOS_URL").trimmed();
    const bool configured = !base.isEmpty();
    if (!configured)
        base = QStringLiteral("https://images.orvex.example/covers");
    // The paths appended later begin with a slash, so a base ending in "covers//" is cut to
    // "covers" to avoid doubled slashes.
    while (base.endsWith(u'/'))
        base.chop(1);
    return {base, configured};
}

std::vector<CoverPreset> CoverPhotoSettings::presets() const
{
    const QString labels[] = {QStringLiteral("Không gian Orvex Hiện đại"), QStringLiteral("Bình minh Công nghệ"),
                              QStringLiteral("Hệ sinh thái Số"),           QStringLiteral("Kiến trúc Tối giản"),
                              QStringLiteral("Vũ trụ Tương lai"),          QStringLiteral("Gradient Sắc màu")};
    std::vector<CoverPreset> presets;
    // File names count from 1 and labels from 0: i = 0 pairs the first label with preset-1.jpg, i
    // = 5 the last with preset-6.jpg. The bound must match the number of labels.
    for (int i = 0; i < 6; ++i)
        presets.push_back({labels[i], base + QStringLiteral("/preset-%1.jpg").arg(i + 1) + kRendition});
    return presets;
}

QString CoverPhotoSettings::defaultPhotoUrl() const
{
    // The presets fall back to the built-in base, but this photo does not: without a configured
    // address the result is empty.
    return configured ? base + QStringLiteral("/default.jpg") + kRendition : QString();
}

QVariantList CoverPhotos::presets() const
{
    QVariantList list;
    for (const CoverPreset& preset : CoverPhotoSettings::deployed().presets())
        list.append(QVariantMap{{QStringLiteral("label"), preset.label}, {QStringLiteral("url"), preset.url}});
    return list;
}

} // namespace tessaly::features::profile
