#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::profile {

struct CoverPreset {
    QString label;
    QString url;
};

// The organisation's cover photos, all under one configured base address
// (TESSALY_COVER_PHOTOS_URL): six presets to choose from and the photo a
// wall without a cover shows. Each asks for a 1200 px wide rendition. Without
// a configured address a wall without a cover draws the local gradient only.
struct CoverPhotoSettings {
    QString base;
    bool configured = false;

    static CoverPhotoSettings deployed();
    std::vector<CoverPreset> presets() const;
    QString defaultPhotoUrl() const;
};

// The settings above for the wall's views.
class CoverPhotos : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each: label, url; in the sheet's order.
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(QString defaultPhotoUrl READ defaultPhotoUrl CONSTANT)

public:
    using QObject::QObject;

    QVariantList presets() const;
    QString defaultPhotoUrl() const { return CoverPhotoSettings::deployed().defaultPhotoUrl(); }
};

} // namespace tessaly::features::profile
