#pragma once

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "tests/support/await_task.h"

#include <QFile>
#include <QSignalSpy>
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

// Waits, signal by signal, until the property reads the value.
template <class Read, class Value>
void waitUntil(QObject* sender, const char* signal, Read read, const Value& value)
{
    QSignalSpy spy(sender, signal);
    while (read() != value)
        ASSERT_TRUE(spy.wait(15000)) << "the awaited value never came";
}

} // namespace tessaly::testing
