#pragma once

#include "features/profile/models/contact_information.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace tessaly::features::profile {

// What the account and server rows are built from.
struct MatrixAccountInputs {
    QString displayName;
    QString userId;
    // The own profile's resolved contact map.
    ContactMap resolved;
    QString defaultHomeserverHost;
    // The current client's device id; empty without one.
    QString deviceId;
    // The user's devices in the client's device key list; 0 when unknown.
    int clientDeviceCount = 0;
    QString languageCode = QStringLiteral("vi");
};

struct MatrixAccountRow {
    QString key;
    QString icon;
    QString label;
    QString value;
    // Only the Matrix id row offers a copy button, and only with an id.
    bool copyable = false;

    bool operator==(const MatrixAccountRow&) const = default;
};

// The technical rows in their fixed order: the always-present ones with
// their fallbacks, every other one only with a value.
QList<MatrixAccountRow> matrixAccountRows(const MatrixAccountInputs& inputs);

// The device count text: the map's count, else the client's when not 0.
QString matrixAccountDeviceCount(const MatrixAccountInputs& inputs);

// The card's and the sheet's own texts in the interface language.
QVariantMap matrixAccountTexts(const QString& languageCode);

} // namespace tessaly::features::profile
