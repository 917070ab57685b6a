/*
 * Keeps the fixed list of feelings and turns it into rows of named values that QML can read.
 */
#include "features/social/widgets/feeling_options.h"

#include <QVariantMap>

namespace tessaly::features::social {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<FeelingOption>& feelingOptions()
{
    // Stored in the post as they stand, whatever the interface language.
    static const QList<FeelingOption> options{
        {QStringLiteral("😊"), QStringLiteral("Đang cảm thấy vui vẻ")},
        {QStringLiteral("🥳"), QStringLiteral("Đang hào hứng")},
        {QStringLiteral("☕"), QStringLiteral("Đang thư giãn")},
        {QStringLiteral("✈️"), QStringLiteral("Đang đi công tác")},
        {QStringLiteral("💼"), QStringLiteral("Đang làm việc hăng say")},
        {QStringLiteral("💪"), QStringLiteral("Đang tràn đầy năng lượng")},
        {QStringLiteral("🎯"), QStringLiteral("Đang tập trung")},
    };
    return options;
}

QVariantList FeelingPickerController::options() const
{
    QVariantList rows;
    for (const FeelingOption& option : feelingOptions()) {
        // The joined text is handed over ready-made, for example "🎯 Đang tập trung", so QML need
        // not repeat the joining rule.
        rows << QVariantMap{{QStringLiteral("emoji"), option.emoji},
                            {QStringLiteral("label"), option.label},
                            {QStringLiteral("text"), option.text()}};
    }
    return rows;
}

} // namespace tessaly::features::social
