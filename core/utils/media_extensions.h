#pragma once

#include <QString>
#include <QStringList>

namespace tessaly::core {

// What a file's extension says it holds.
enum class MediaExtensionKind { none, image, video, audio };

// The kind named by the extension after the last dot, in any case; none for
// a name without a dot or with an extension of no picture, film or sound.
MediaExtensionKind mediaKindOfName(const QString& fileName);

// A picture or a film by its name, as the room's media lists gather them.
bool namesPictureOrFilm(const QString& fileName);

// The extensions of one kind, in lower case and without the dot, as the file
// pickers filter by them; none for none.
QStringList mediaExtensions(MediaExtensionKind kind);

} // namespace tessaly::core
