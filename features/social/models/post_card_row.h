#pragma once

#include "core/veska/post_dto.h"

#include <QDateTime>
#include <QVariantMap>

namespace tessaly::features::social {

// What the small post card draws of a post: its author, its age, its text,
// its first picture (videos and documents are not drawn) and its counts.
QVariantMap postCardRow(const core::PostDto& post, const QDateTime& now = QDateTime::currentDateTime());

} // namespace tessaly::features::social
