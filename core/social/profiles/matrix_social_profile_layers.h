#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// The profile layers the joined rooms hold for a user, in the client's room order: the directory and the
// administrators' configuration of the organisation's feed room, the cards the user published of himself,
// and the card of his own wall.
QList<QJsonObject> roomProfileLayers(platform::matrix::MatrixClient& client, const QString& userId);

} // namespace tessaly::core
