#include "core/notifications/in_app_notification_service.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

struct BannerCase {
    const char* what;
    const char* roomId;
    const char* type;
    bool forceShow;
    bool shown;
};

TEST(InAppNotificationServiceTest, DropsTheOpenRoomsAndMutedRoomsItemsUnlessForcedOrSocial)
{
    const BannerCase cases[] = {
        {"another room", "!other:x", "message", false, true},
        {"the open room", "!open:x", "message", false, false},
        {"the open room, forced", "!open:x", "system", true, true},
        {"a muted room", "!muted:x", "friendRequest", false, false},
        {"a muted room, forced", "!muted:x", "system", true, true},
        {"a social item of the open room", "!open:x", "social", false, true},
        {"a social item of a muted room", "!muted:x", "social", false, true},
    };
    InAppNotificationService& service = InAppNotificationService::instance();
    service.setActiveRoomId(QStringLiteral("!open:x"));
    service.setMutedRoomTest([](const QString& roomId) { return roomId == QLatin1String("!muted:x"); });
    for (const BannerCase& c : cases) {
        int published = 0;
        QObject context;
        QObject::connect(&service, &InAppNotificationService::published, &context,
                         [&](const InAppNotification&) { ++published; });
        InAppNotification item{QStringLiteral("Nội dung"), QStringLiteral("$e"), QString::fromUtf8(c.roomId),
                               QStringLiteral("Lan"), QString::fromUtf8(c.type), c.forceShow};
        service.notify(item);
        EXPECT_EQ(published, c.shown ? 1 : 0) << c.what;
    }
    service.setActiveRoomId(std::nullopt);
    service.setMutedRoomTest(nullptr);
}

} // namespace
} // namespace tessaly::core
