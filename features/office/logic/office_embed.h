#pragma once

#include "core/providers/session_providers.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::office {

// A view that shows the portal: its QML address and the properties it is made with.
struct OfficeEmbed {
    QString view;
    QVariantMap properties;
};

using OfficeEmbedBuilder = std::function<OfficeEmbed(const QUrl& url, bool embedded, const std::optional<QString>& key)>;

// This desktop has no embedded web view: the portal's address with a button
// that opens it in the browser, whatever the embedded flag.
OfficeEmbed buildOfficePlatformEmbed(const QUrl& url, bool embedded, const std::optional<QString>& key);

extern const core::Derived<std::shared_ptr<const OfficeEmbedBuilder>> officeEmbedBuilderProvider;

} // namespace tessaly::features::office
