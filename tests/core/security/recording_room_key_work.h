/*
 * Stands in for the room service in key restore tests: calls are counted or their ids collected in
 * public fields, which a test reads afterwards. A test can also set the hook and the timeline
 * beforehand to steer what the restore sees.
 */
#pragma once

#include "core/security/room_key_work.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::testing {

// The room service as a key restore sees it: notes what the restore asks of it.
class RecordingRoomKeyWork : public core::RoomKeyWork {
public:
    QCoro::Task<void> beginAutomaticKeyRestore() override
    {
        ++begins;
        // Runs after the count is raised and before the task completes, so a test can step in just
        // as the restore begins.
        if (onBegin)
            onBegin();
        co_return;
    }
    void finishAutomaticKeyRestore() override { ++finishes; }
    QCoro::Task<void> loadAutomaticRoomKeysFromBackup(QString, std::function<QCoro::Task<void>()> loader) override
    {
        // The loader really runs, and an exception from it reaches the caller.
        co_await loader();
    }
    void refreshTimeline(const QString& roomId) override { refreshed << roomId; }
    void refreshAllTimelines() override { ++allRefreshed; }
    void reloadActiveTimelinesAfterKeyRestore() override { ++reloaded; }
    void invalidateDecryptedBodyCache(const QStringList& eventIds) override { invalidated << eventIds; }
    std::optional<std::vector<platform::matrix::StoredEvent>> timelineFor(const QString&) const override
    {
        // The same answer for every room; empty until a test sets it.
        return timeline;
    }

    std::function<void()> onBegin;
    int begins = 0;
    int finishes = 0;
    int allRefreshed = 0;
    int reloaded = 0;
    QStringList refreshed;
    QStringList invalidated;
    std::optional<std::vector<platform::matrix::StoredEvent>> timeline;
};

} // namespace tessaly::testing
