#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tessaly::features::profile {

// What the about rows are built from.
struct WallAboutFacts {
    // The corporate identity.
    QVariantMap identity;
    QString displayName;
    QString workStatus;
    QString presenceLabel;
    QString matrixServer;
    bool ownWall = false;
};

// The detail rows, each {label, value, kind}: kind "info", or "phone",
// "email" and "address" for one value of those lists. The about tab's
// rows end with the server, the encryption and the presence; the wide
// posts tab's card has no encryption row and shows the presence before the
// server.
QVariantList wallAboutRows(const WallAboutFacts& facts, bool card);

// The AI overview box of the about tab, one item per line.
QString wallAboutOverview(const WallAboutFacts& facts, int postCount, int sharedGroupCount);

// The AI overview paragraph of the wide posts tab.
QString wallOverviewParagraph(const WallAboutFacts& facts, int postCount, int sharedGroupCount);

} // namespace tessaly::features::profile
