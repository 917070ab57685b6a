/*
 * Checks which in-app notifications are published or dropped, and which caption is drawn from a
 * media message's content. The delivery test gives the process-wide service an open room, a test
 * for muted rooms and an open post, sends it one item per row and compares the returned result
 * with the signals seen. It resets all three at the end, since later tests share the service. The
 * caption test is a plain table from JSON to an optional line of text.
 */
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/media_caption_extractor.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

struct BannerCase {
    const char* what;
    const char* roomId;
    const char* type;
    bool forceShow;
    InAppDelivery delivery;
    // Null unless a row names a post, so most rows can leave it out and the item's postId is then
    // not set.
    const char* postId = nullptr;
};

TEST(InAppNotificationServiceTest, DropsTheOpenRoomsAndMutedRoomsItemsUnlessForcedOrSocialAndTheOpenPostsSocialItems)
{
    // Social items skip the open-room and muted checks but are dropped for the open post. Other
    // types work the other way round: a message that names the open post is still published.
    // Forcing overrides all three checks.
    const BannerCase cases[] = {
        {"another room", "!other:x", "message", false, InAppDelivery::published},
        {"the open room", "!open:x", "message", false, InAppDelivery::roomOpen},
        {"the open room, forced", "!open:x", "system", true, InAppDelivery::published},
        {"a muted room", "!muted:x", "friendRequest", false, InAppDelivery::roomMuted},
        {"a muted room, forced", "!muted:x", "system", true, InAppDelivery::published},
        {"a social item of the open room", "!open:x", "social", false, InAppDelivery::published},
        {"a social item of a muted room", "!muted:x", "social", false, InAppDelivery::published},
        {"a social item of the open post", "!feed:x", "social", false, InAppDelivery::postOpen, "$open"},
        {"a social item of the open post, forced", "!feed:x", "social", true, InAppDelivery::published, "$open"},
        {"a social item of another post", "!feed:x", "social", false, InAppDelivery::published, "$other"},
        {"a message naming the open post", "!other:x", "message", false, InAppDelivery::published, "$open"},
    };
    InAppNotificationService& service = InAppNotificationService::instance();
    service.setActiveRoomId(QStringLiteral("!open:x"));
    service.setMutedRoomTest([](const QString& roomId) { return roomId == QLatin1String("!muted:x"); });
    service.setActivePostId(QStringLiteral("$open"));
    for (const BannerCase& c : cases) {
        int published = 0;
        // Lives for one row only: its destruction cuts the connection, whose lambda refers to this
        // row's counter. Without it, later rows would call lambdas that point at dead counters.
        QObject context;
        QObject::connect(&service, &InAppNotificationService::published, &context,
                         [&](const InAppNotification&) { ++published; });
        InAppNotification item{QStringLiteral("Nội dung"), QStringLiteral("$e"), QString::fromUtf8(c.roomId),
                               QStringLiteral("Lan"), QString::fromUtf8(c.type), c.forceShow};
        if (c.postId)
            item.postId = QString::fromUtf8(c.postId);
        EXPECT_EQ(service.notify(item), c.delivery) << c.what;
        // Read right after notify returns, so the signal must have been emitted by then: once for
        // a published item and not at all for a dropped one.
        EXPECT_EQ(published, c.delivery == InAppDelivery::published ? 1 : 0) << c.what;
    }
    service.setActiveRoomId(std::nullopt);
    service.setMutedRoomTest(nullptr);
    service.clearActivePostId(QStringLiteral("$open"));
}

TEST(MediaCaptionExtractorTest, GivesTheCaptionOnOneLineAndNoneForAFileName)
{
    using Json = nlohmann::ordered_json;
    // 121 characters: 119 letters, a space and a b. The expected caption has 120, the letters and
    // an ellipsis, with no space left between them.
    const QString long121 = QString(119, u'a') + QStringLiteral(" b");
    // Without a filename field, a body that is one word with a known file extension counts as a
    // name, in upper case too. "xem bao-cao.pdf" has a space and "v1.2" has no such extension, so
    // both are captions. With the field, a body equal to it gives none. Line breaks and repeated
    // spaces shrink to one space, and a missing body gives nothing.
    const struct {
        Json content;
        std::optional<QString> caption;
    } cases[] = {
        {{{"body", "IMG_2041.JPG"}}, std::nullopt},
        {{{"body", "IMG_2042.HEIF"}}, std::nullopt},
        {{{"body", "ghi-am.flac"}}, std::nullopt},
        {{{"body", "bao-cao.docx"}}, std::nullopt},
        {{{"body", "xem bao-cao.pdf"}}, QStringLiteral("xem bao-cao.pdf")},
        {{{"body", "v1.2"}}, QStringLiteral("v1.2")},
        {{{"body", "bao-cao.pdf"}, {"filename", "bao-cao.pdf"}}, std::nullopt},
        {{{"body", "Ảnh họp"}}, QStringLiteral("Ảnh họp")},
        {{{"body", " Dòng một \n\n  dòng hai "}, {"filename", "a.jpg"}}, QStringLiteral("Dòng một dòng hai")},
        {{{"body", long121.toStdString()}, {"filename", "a.jpg"}}, QString(119, u'a') + QStringLiteral("…")},
        {{{"filename", "a.jpg"}}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaCaptionExtractor::extract(c.content), c.caption) << c.content.dump();
}

} // namespace
} // namespace tessaly::core
