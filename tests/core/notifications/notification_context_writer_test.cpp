#include "core/notifications/notification_context_writer.h"

#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <optional>

namespace tessaly::core {
namespace {

using tessaly::testing::awaitTask;

const QString lastPurgeKey = QStringLiteral("veska_notification_context_last_purge_ms");
constexpr qint64 hourMs = 60LL * 60 * 1000;

TEST(NotificationContextWriterTest, PurgesAtMostOncePerDay)
{
    struct Case {
        const char* name;
        // Relative to the time the case starts; absent: never purged.
        std::optional<qint64> lastPurgeAgoMs;
        bool due;
    };
    const Case cases[] = {
        {"never purged", std::nullopt, true},
        {"an hour ago", hourMs, false},
        {"a minute short of a day", 24 * hourMs - 60'000, false},
        {"exactly a day ago", 24 * hourMs, true},
        {"two days ago", 48 * hourMs, true},
        {"in the future (clock set back)", -hourMs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tessaly::testing::TemporaryPreferences prefs;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        std::optional<qint64> stored;
        if (c.lastPurgeAgoMs) {
            stored = before - *c.lastPurgeAgoMs;
            prefs.store().setInt(lastPurgeKey, *stored);
        }

        awaitTask(NotificationContextWriter::instance().purgeIfDue());
        const qint64 after = QDateTime::currentMSecsSinceEpoch();

        const std::optional<qint64> now = prefs.store().getInt(lastPurgeKey);
        ASSERT_TRUE(now.has_value());
        if (c.due) {
            EXPECT_GE(*now, before);
            EXPECT_LE(*now, after);
        } else {
            EXPECT_EQ(now, stored);
        }
    }
}

} // namespace
} // namespace tessaly::core
