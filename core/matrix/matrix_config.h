#pragma once

#include "core/notifications/product_title.h"

#include <QString>
#include <string>
#include <vector>

namespace tessaly::core {

// The client's identity towards homeservers.
struct MatrixConfig {
    QString clientName = productTitle();

    static inline const QString deviceDisplayName = QStringLiteral("Tessaly Windows");
    // "Tessaly Windows · <device id>", or the bare name without an id.
    static QString deviceDisplayNameFor(const QString& deviceId);
};

// State every client keeps loaded for each room.
const std::vector<std::string>& chatImportantStateEvents();

} // namespace tessaly::core
