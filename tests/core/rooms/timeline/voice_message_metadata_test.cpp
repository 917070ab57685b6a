/*
 * Checks voice message metadata both ways: the content built for sending, and the waveform,
 * duration and voice marker read from received events, including malformed and out-of-range
 * values. The tests call static functions and share no state.
 */
#include "core/rooms/timeline/voice_message_metadata.h"

#include <gtest/gtest.h>
#include <limits>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

TEST(VoiceMessageMetadataTest, VoiceContentCarriesTheMarkersInOrder)
{
    const Json extra = VoiceMessageMetadata::buildVoiceExtraContent(3500, QStringLiteral("v.ogg"), true,
                                                                    QStringLiteral("audio/ogg"), 1234,
                                                                    QList<double>{0.5, 1.2});
    std::vector<std::string> keys;
    // ordered_json iterates in insertion order, so the comparison below checks the order of the
    // keys as well as their presence.
    for (const auto& [key, value] : extra.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"org.matrix.msc1767.audio", "org.matrix.msc3245.voice",
                                              "org.matrix.msc1767.file", "org.matrix.msc1767.text",
                                              "org.matrix.msc1767.message"}));
    // Samples are scaled by 1024 and capped there: 0.5 becomes 512, while 1.2 would give 1228.8
    // and is written as 1024.
    EXPECT_EQ(extra["org.matrix.msc1767.audio"], (Json{{"duration", 3500}, {"waveform", {512, 1024}}}));
    EXPECT_EQ(extra["org.matrix.msc1767.file"], (Json{{"name", "v.ogg"}, {"mimetype", "audio/ogg"}, {"size", 1234}}));
    EXPECT_EQ(extra["org.matrix.msc1767.text"], "Voice message (00:03)");
    EXPECT_EQ(extra["org.matrix.msc1767.message"], 
              Json::parse(R"j([{"body":"Voice message (00:03)","mimetype":"text/plain"}])j"));
    EXPECT_TRUE(VoiceMessageMetadata::buildVoiceExtraContent(std::nullopt, {}, false, {}, 0, std::nullopt).empty());
}

TEST(VoiceMessageMetadataTest, ReceivedMetadataIsReadLeniently)
{
    // A numeric string counts as a sample, 512 / 1024 = 0.5; one that is not a number is dropped
    // without failing the list.
    EXPECT_EQ(VoiceMessageMetadata::parseWaveform(Json::parse(R"({"org.matrix.msc1767.audio":{"waveform":["512","abc"]}})")),
              QList<double>{0.5});
    // With no audio block the waveform comes from info. The results stay between 0.02 and 1.0, so
    // 0 is raised and 2048 / 1024 = 2 is lowered.
    EXPECT_EQ(VoiceMessageMetadata::parseWaveform(Json::parse(R"({"info":{"waveform":[0,2048]}})")),
              (QList<double>{0.02, 1.0}));
    EXPECT_FALSE(VoiceMessageMetadata::parseWaveform(Json::parse(R"({"info":{"waveform":"x"}})")));
    EXPECT_TRUE(VoiceMessageMetadata::isVoiceMessage(Json::parse(R"({"info":{"org.matrix.msc3245.voice":{}}})")));
    EXPECT_FALSE(VoiceMessageMetadata::isVoiceMessage(Json::parse(R"({"info":"org.matrix.msc3245.voice"})")));
    // The negative duration is passed over for the one in info, whose fraction is cut off, not
    // rounded.
    EXPECT_EQ(VoiceMessageMetadata::parseDurationMs(
                  Json::parse(R"({"org.matrix.msc1767.audio":{"duration":-1},"info":{"duration":2500.7}})")),
              2500);
    EXPECT_EQ(VoiceMessageMetadata::formatDuration(3'725'000), QStringLiteral("62:05"));
}

TEST(VoiceMessageMetadataTest, ADurationNoWholeMillisecondCountCanHoldIsAbsent)
{
    // Converting a double outside the integer's range is undefined in C++, so such values must be
    // turned away before any cast. Zero counts as absent too.
    const struct {
        Json duration;
        std::optional<qint64> expected;
    } cases[] = {
        {Json(1e300), std::nullopt},
        {Json(-1e300), std::nullopt},
        {Json(std::numeric_limits<double>::infinity()), std::nullopt},
        {Json(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {Json(0), std::nullopt},
        {Json(3000.9), 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration.dump());
        EXPECT_EQ(VoiceMessageMetadata::parseDurationMs(Json{{"info", Json{{"duration", c.duration}}}}), c.expected);
    }
}

} // namespace
} // namespace tessaly::core
