/*
 * Checks which timeline messages belong in a room's gallery and how the repository answers with no
 * room service behind it. The first test feeds a table of messages to the static isMediaMessage,
 * so it builds no repository. The second builds one over a null service and expects the answers of
 * an empty gallery.
 */
#include "features/chat/media_viewer/room_media_repository.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

// The shared id "$e" does no harm because the predicate judges one message at a time. An omitted
// type or file name stays nullopt, which is not the same as an empty string.
TimelineMessage message(MessageType type, std::optional<QString> mime = std::nullopt,
                        std::optional<QString> fileName = std::nullopt, const QString& body = QString())
{
    TimelineMessage m;
    m.eventId = QStringLiteral("$e");
    m.type = type;
    m.mimetype = std::move(mime);
    m.filename = std::move(fileName);
    m.body = body;
    return m;
}

TEST(RoomMediaRepositoryTest, OnlyImagesAndVideosBelongInTheGallery)
{
    TimelineMessage redacted = message(MessageType::image);
    redacted.isRedacted = true;
    // A file with a video type passes further down the table, so the refusal expected here can
    // come from the voice flag alone.
    TimelineMessage voice = message(MessageType::file, QStringLiteral("video/mp4"));
    voice.isVoiceMessage = true;
    TimelineMessage withPoll = message(MessageType::file, QStringLiteral("image/png"));
    withPoll.poll = core::MatrixPoll();
    // The message type decides first: an image needs no mimetype, and a notice fails in spite of
    // one. A file goes by its mimetype, compared without regard to case, or by the extension of
    // its name. The body stands in for a missing file name, so "a.pdf" with the body "a.png" is
    // refused.
    const struct {
        const char* name;
        TimelineMessage message;
        bool media;
    } cases[] = {
        {"image", message(MessageType::image), true},
        {"video", message(MessageType::video), true},
        {"redacted image", redacted, false},
        {"voice with a video type", voice, false},
        {"audio", message(MessageType::audio, QStringLiteral("video/webm")), false},
        {"poll data", withPoll, false},
        {"poll", message(MessageType::poll), false},
        {"text named like an image", message(MessageType::text, {}, {}, QStringLiteral("a.png")), false},
        {"notice", message(MessageType::notice, QStringLiteral("image/png")), false},
        {"emote", message(MessageType::emote, QStringLiteral("image/png")), false},
        {"location", message(MessageType::location, QStringLiteral("image/png")), false},
        {"file with an image type", message(MessageType::file, QStringLiteral("IMAGE/JPEG")), true},
        {"file with a video type", message(MessageType::file, QStringLiteral("video/quicktime")), true},
        {"file named .MP4 without a type", message(MessageType::file, {}, QStringLiteral("CLIP.MP4")), true},
        {"file whose body is the name", message(MessageType::file, {}, {}, QStringLiteral("scan.heic")), true},
        {"the name wins over the body", message(MessageType::file, {}, QStringLiteral("a.pdf"), QStringLiteral("a.png")),
         false},
        {"pdf", message(MessageType::file, QStringLiteral("application/pdf"), QStringLiteral("a.pdf")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoomMediaRepository::isMediaMessage(c.message), c.media) << c.name;
}

TEST(RoomMediaRepositoryTest, WithoutARoomServiceItStaysEmptyAndNeverLoads)
{
    RoomMediaRepository repository(QStringLiteral("!r:x"), nullptr);
    EXPECT_TRUE(repository.mediaMessages().empty());
    EXPECT_FALSE(repository.hasMore());
    EXPECT_EQ(repository.indexOfEvent(QStringLiteral("$unknown")), -1);
    int changes = 0;
    // The count is read right after the call, so it covers signals emitted during the call itself.
    QObject::connect(&repository, &RoomMediaRepository::changed, [&] { ++changes; });
    repository.checkAndLoadMoreIfNeeded(0);
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace tessaly::features::chat
