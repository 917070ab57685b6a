#pragma once

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tessaly::testing {

// The short WebM film the media views play.
inline QByteArray fixtureFilm()
{
    QFile file(QStringLiteral(TESSALY_VIDEO_FIXTURE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The room service, not signed in, and an event's bytes in the media cache,
// as a download would have left them.
inline core::MatrixRoomService& roomServiceWithMedia(const QString& eventId, const QByteArray& bytes)
{
    core::MatrixRoomService& rooms = core::MatrixRoomService::instance(core::MatrixService::instance());
    awaitTask(core::LocalMediaCacheService::instance().saveMediaBytes(eventId, bytes));
    return rooms;
}

} // namespace tessaly::testing
