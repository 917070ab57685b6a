#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::features::social {

// The length of a video file of this machine as the media layer reads it;
// none for a file it cannot play.
QCoro::Task<std::optional<qint64>> readVideoDurationMs(QString path);

} // namespace tessaly::features::social
