/*
 * Pairs the portal's address with the one QML view this platform shows for it, and offers that
 * function through a provider as the default builder.
 */
#include "features/office/logic/office_embed.h"

namespace tessaly::features::office {

OfficeEmbed buildOfficePlatformEmbed(const QUrl& url, bool, const std::optional<QString>& key)
{
    // A missing key becomes an empty string, so both properties are set in either case.
    return {QStringLiteral("qrc:/qt/qml/Tessaly/Office/screens/OfficeDesktopFallbackView.qml"),
            {{QStringLiteral("url"), url.toString()}, {QStringLiteral("viewKey"), key.value_or(QString())}}};
}

const core::Derived<std::shared_ptr<const OfficeEmbedBuilder>> officeEmbedBuilderProvider =
    platform::computed<std::shared_ptr<const OfficeEmbedBuilder>>(
        QStringLiteral("officeEmbedBuilderProvider"),
        [](platform::Ref&) { return std::make_shared<const OfficeEmbedBuilder>(buildOfficePlatformEmbed); });

} // namespace tessaly::features::office
