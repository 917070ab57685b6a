#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessaly::plugins {
class FileSelectorPlugin;
}

namespace tessaly::features::chat {

struct PickedPicture {
    QByteArray bytes;
    QString fileName;
};
// One picture chosen in the host's file dialog; none when the user chose
// none. Throws when the file cannot be read.
std::optional<PickedPicture> pickPicture(plugins::FileSelectorPlugin& files, const QString& title);

// A picked picture made a room's avatar: at most 800 × 800, JPEG at the
// pick quality; none when it does not decode.
std::optional<QByteArray> avatarJpeg(const QByteArray& bytes);

} // namespace tessaly::features::chat
