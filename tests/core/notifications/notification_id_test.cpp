/*
 * Pins down two mappings: from a source string to a notification id, and from the sound settings
 * to an alert channel. Both must give the same result on each call, as the ids name things that
 * are looked up again later.
 */
#include "core/notifications/notification_alert_channel.h"
#include "core/notifications/notification_id.h"

#include "platform/crypto/sha256.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(NotificationIdTest, IsTheDigestsFirstFourBytesFoldedIntoTheEventRange)
{
    for (const QString& source : {QStringLiteral("$event:hs"), QStringLiteral("Tiếng Việt"), QString()}) {
        const QByteArray digest = platform::crypto::sha256(source.toUtf8());
        // The bytes are read as big-endian and unsigned, so the id does not depend on the
        // machine's byte order and the remainder cannot be negative.
        const quint32 n = qFromBigEndian<quint32>(digest.constData());
        const int id = NotificationId::forSource(source);
        // The remainder lies in 0 to 999,999,999, and adding 1,000,000,000 gives a range that
        // still fits a signed 32-bit int. The empty string is hashed like any other source.
        EXPECT_EQ(id, int(n % 1'000'000'000U) + 1'000'000'000) << source.toStdString();
        EXPECT_GE(id, 1'000'000'000);
        EXPECT_LE(id, 1'999'999'999);
        EXPECT_EQ(NotificationId::forSource(source), id);
    }
    // Known value: SHA-256("abc") begins ba 78 16 bf.
    EXPECT_EQ(NotificationId::forSource(QStringLiteral("abc")), int(0xba7816bfU % 1'000'000'000U) + 1'000'000'000);
    // The summary id lies below the event range, so no event can replace the summary.
    EXPECT_LT(NotificationId::kBackgroundSummaryId, 1'000'000'000);
}

TEST(NotificationAlertChannelTest, NamesTheChannelBySoundVibrationAndPreset)
{
    struct Case {
        bool sound;
        bool vibration;
        NotificationSoundPreset preset;
        const char* id;
        const char16_t* name;
        std::optional<QString> resource;
    };
    // With sound off the preset has no influence on the channel. A custom file shares the system
    // default's channel and has no bundled resource, so both give an id with system_default in it.
    // Vibration is part of the id in each case.
    const Case cases[] = {
        {true, true, NotificationSoundPreset::waterDrop, "veska_msg_v3_water_drop_vib", u"Tin nhắn – Giọt nước (Water Drop)",
         QStringLiteral("veska_water_drop")},
        {true, false, NotificationSoundPreset::subtlePop, "veska_msg_v3_subtle_pop_novib",
         u"Tin nhắn – Nhẹ nhàng (Subtle Pop) – không rung", QStringLiteral("veska_subtle_pop")},
        {true, true, NotificationSoundPreset::customFile, "veska_msg_v3_system_default_vib", u"Tin nhắn – âm hệ thống",
         std::nullopt},
        {true, false, NotificationSoundPreset::systemDefault, "veska_msg_v3_system_default_novib",
         u"Tin nhắn – âm hệ thống – không rung", std::nullopt},
        {false, true, NotificationSoundPreset::veskaChime, "veska_msg_v3_nosound_vib", u"Tin nhắn – chỉ rung", std::nullopt},
        {false, false, NotificationSoundPreset::veskaChime, "veska_msg_v3_nosound_novib", u"Tin nhắn – im lặng",
         std::nullopt},
    };
    for (const Case& c : cases) {
        const NotificationAlertChannel channel = NotificationAlertChannel::forSettings(c.sound, c.vibration, c.preset);
        EXPECT_EQ(channel.channelId, QLatin1String(c.id));
        EXPECT_EQ(channel.channelName, QString::fromUtf16(c.name));
        EXPECT_EQ(channel.soundResource, c.resource) << c.id;
        EXPECT_EQ(channel.playSound, c.sound);
        EXPECT_EQ(channel.enableVibration, c.vibration);
    }
    // The two shortcuts must yield the ids that forSettings yields for the same choices: silent
    // matches sound and vibration both off, fcmDefault matches the system sound with vibration.
    EXPECT_EQ(NotificationAlertChannel::silent().channelId, QLatin1String("veska_msg_v3_nosound_novib"));
    EXPECT_EQ(NotificationAlertChannel::fcmDefault().channelId, QLatin1String("veska_msg_v3_system_default_vib"));
}

} // namespace
} // namespace tessaly::core
