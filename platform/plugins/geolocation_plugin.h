#pragma once

#include "platform/plugins/plugin.h"

#include <optional>

namespace tessaly::plugins {

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    double accuracyMeters = 0;
};

class GeolocationPlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("geolocation"); }
    QString key() const override { return registrationKey(); }
    // Absent when no position source answers.
    virtual std::optional<GeoPosition> currentPosition() = 0;
};

} // namespace tessaly::plugins
