/*
 * Checks the synthesized notification tones byte by byte, as WAV data and as base64 data URLs. The
 * header fields are compared with values worked out from the sample count, and the second sample
 * serves as a fingerprint that tells the tones apart.
 */
#include "core/notifications/notification_tones.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// The samples follow a 44-byte header, two bytes each, so index 1 is read at offset 46.
qint16 sampleAt(const QByteArray& wav, int index) { return qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * index); }

TEST(NotificationTonesTest, EachPresetIsItsOwnToneInA22kMonoWav)
{
    struct Case {
        NotificationSoundPreset preset;
        int samples;
        qint16 second;
    };
    // At 22,050 samples a second, 3,087 samples last 0.14 s and 7,056 last 0.32 s. 1,544 is 0.07
    // s, or 1,543.5 samples, rounded up.
    const Case cases[] = {
        {NotificationSoundPreset::waterDrop, 3'087, 10'857},
        {NotificationSoundPreset::subtlePop, 1'544, 4'121},
        {NotificationSoundPreset::systemDefault, 2'646, 6'941},
        {NotificationSoundPreset::enterpriseTone, 6'174, 4'478},
        {NotificationSoundPreset::veskaChime, 7'056, 3'995},
    };
    for (const Case& c : cases) {
        const QByteArray wav = NotificationSoundSynth::generateWavBytes(c.preset);
        SCOPED_TRACE(notification_sound_preset::idOf(c.preset).toStdString());
        // The size is asserted first, because the reads below use fixed offsets into the data.
        ASSERT_EQ(wav.size(), 44 + 2 * c.samples);
        EXPECT_EQ(wav.left(4), "RIFF");
        // The RIFF length leaves out the first 8 bytes: for 3,087 samples it is 6,210 in a file of
        // 6,218 bytes.
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(36 + 2 * c.samples));
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 16), 16U);
        EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 20), 1U);
        EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1U);
        // One channel of 16-bit samples takes 2 bytes a frame, so the byte rate that follows is
        // 22,050 * 2 = 44,100.
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 22'050U);
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 28), 44'100U);
        EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 32), 2U);
        EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 34), 16U);
        EXPECT_EQ(wav.mid(36, 4), "data");
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(2 * c.samples));
        EXPECT_EQ(sampleAt(wav, 0), 0);
        EXPECT_EQ(sampleAt(wav, 1), c.second);
        // The lowest 16-bit value must not occur, which keeps the range symmetric, from -32,767 to
        // 32,767.
        for (int i = 0; i < c.samples; ++i)
            ASSERT_NE(sampleAt(wav, i), -32'768) << i;
    }
    EXPECT_EQ(NotificationToneWaveforms::forPresetId(QStringLiteral("water_drop")).size(), 6'218);
}

TEST(NotificationTonesTest, TheDataUrlIsCachedAndTheFallbackPresetsShareTheDefaultTone)
{
    const QString url = NotificationSoundSynth::getWavDataUrl(NotificationSoundPreset::waterDrop);
    ASSERT_TRUE(url.startsWith(QLatin1String("data:audio/wav;base64,")));
    // The prefix is 22 characters long; what follows must decode to the same WAV bytes.
    EXPECT_EQ(QByteArray::fromBase64(url.mid(22).toLatin1()),
              NotificationSoundSynth::generateWavBytes(NotificationSoundPreset::waterDrop));
    EXPECT_EQ(NotificationSoundSynth::getWavDataUrl(NotificationSoundPreset::waterDrop), url);
    // A custom file has no synthesized tone of its own and gets the default one.
    EXPECT_EQ(NotificationSoundSynth::getWavDataUrl(NotificationSoundPreset::customFile),
              NotificationSoundSynth::getWavDataUrl(NotificationSoundPreset::systemDefault));
    EXPECT_NE(NotificationSoundSynth::getWavDataUrl(NotificationSoundPreset::veskaChime), url);
}

} // namespace
} // namespace tessaly::core
