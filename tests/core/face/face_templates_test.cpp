// The template events, the directory built from them and the matching.
#include "core/face/face_templates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// A fixed moment, so that no result depends on the day the tests run.
const QDateTime kNoon = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000LL);

// Hours are offsets from kNoon: at(12) is kNoon itself and at(9) three hours before it, whatever
// the time zone.
QDateTime at(int hour)
{
    return kNoon.addSecs((hour - 12) * 3600);
}

// A unit vector whose similarity to axis(0) is the given value.
FaceVector alike(double similarity, int other = 1)
{
    FaceVector vector(128, 0.0F);
    vector[0] = float(similarity);
    // The rest of the length goes to a second axis to keep the vector at length 1: a similarity of
    // 0.6 leaves 0.8. That axis must not be 0, or it would overwrite the similarity.
    vector[other] = float(std::sqrt(1 - similarity * similarity));
    return vector;
}

FaceVector axis(int index)
{
    FaceVector vector(128, 0.0F);
    vector[index] = 1;
    return vector;
}

// By default the content outlives kNoon by 30 days, so a case has to ask for an expired one.
Json templateContent(const std::vector<FaceVector>& vectors, const QDateTime& expires = at(12).addDays(30))
{
    return buildFaceTemplateContent("2026-11-01", at(9), expires, vectors);
}

// The hour sets the event's timestamp, which decides what is latest. The creation time inside the
// content stays at 9 whatever hour is given.
FaceDirectoryEvent templateEvent(const QString& id, const QString& sender, int hour, Json content,
                                 bool redacted = false)
{
    return {id, kFaceTemplateEventType, sender, at(hour), std::move(content), redacted};
}

FaceDirectoryEvent withdrawal(const QString& id, const QString& sender, int hour, bool redacted = false)
{
    return {id, kFaceWithdrawnEventType, sender, at(hour), buildFaceWithdrawnContent(at(hour)), redacted};
}

TEST(FaceTemplateContent, KeysComeInOrderWithFiveTemplatesAtMost)
{
    std::vector<FaceVector> seven;
    for (int index = 0; index < 7; ++index)
        seven.push_back(axis(index));
    const Json content = buildFaceTemplateContent("2026-11-01", QDateTime::fromMSecsSinceEpoch(1234567),
                                                  QDateTime::fromMSecsSinceEpoch(7654321), seven);
    std::vector<std::string> keys;
    for (auto it = content.begin(); it != content.end(); ++it)
        keys.push_back(it.key());
    // An ordered_json keeps insertion order, so walking through it shows the order in which the
    // keys are written.
    EXPECT_EQ(keys, (std::vector<std::string>{"v", "model", "templates", "consent_version", "created_ts", "expires_ts"}));
    EXPECT_EQ(content["v"], 1);
    EXPECT_EQ(content["model"], "sface_2021dec_int8");
    EXPECT_EQ(content["consent_version"], "2026-11-01");
    EXPECT_EQ(content["created_ts"], 1234567);
    EXPECT_EQ(content["expires_ts"], 7654321);
    ASSERT_EQ(content["templates"].size(), 5U);
    // The fifth template is axis 4, which shows that the first five of the seven are kept and not
    // the last five.
    EXPECT_EQ(decodeFaceVector(content["templates"][4]), axis(4));
}

TEST(FaceTemplateContent, TemplatesAre684CharactersOfLittleEndianFloats)
{
    // Values with many binary digits: the exact comparison below would notice rounding or a detour
    // through decimal text.
    FaceVector odd(128);
    for (int index = 0; index < 128; ++index)
        odd[index] = float(std::sin(index + 1) / 11.3);
    const Json content = templateContent({odd, alike(0.3), axis(127)});
    ASSERT_EQ(content["templates"].size(), 3U);
    // 128 floats of 4 bytes make 512 bytes. Base64 writes each 3 bytes as 4 characters, so 170
    // full groups and a last one of 2 bytes give 171 * 4 = 684.
    for (const Json& text : content["templates"])
        EXPECT_EQ(text.get<std::string>().size(), 684U);
    EXPECT_EQ(decodeFaceVector(content["templates"][0]), odd);
    EXPECT_EQ(decodeFaceVector(content["templates"][1]), alike(0.3));
    // 1.0f is 00 00 80 3f: the last two bytes, 80 3f, close the text padded.
    EXPECT_TRUE(QString::fromStdString(content["templates"][2]).endsWith("AAAAgD8="));
}

TEST(FaceTemplateContent, OnlyStringsOfExactly512BytesDecode)
{
    const QString valid = encodeFaceVector(axis(3));
    // Wrong types come first: a number, null and a list around a valid string. Then wrong sizes:
    // 680 characters hold 510 bytes, and 129 floats are 516. The last has the right length but
    // starts with a character outside the Base64 alphabet.
    for (const Json& value : {Json(42), Json(nullptr), Json::array({valid.toStdString()}),
                              Json(valid.left(680).toStdString()), Json(encodeFaceVector(FaceVector(129)).toStdString()),
                              Json(("!" + valid.mid(1)).toStdString())})
        EXPECT_FALSE(decodeFaceVector(value)) << value.dump().substr(0, 20);
    EXPECT_EQ(decodeFaceVector(valid.toStdString()), axis(3));
}

TEST(FaceDirectoryBuild, TheLatestSurvivingTemplateOfEachJoinedMember)
{
    const QString ann = "@ann:x";
    const QString bob = "@bob:x";
    struct Case {
        const char* name;
        std::vector<FaceDirectoryEvent> events;
        std::set<QString> joined;
        // The event the entry of ann comes from, empty for none.
        QString entryEvent;
    };
    // The variants below change one thing in this content, so a rejected entry can be traced to
    // that one change.
    const Json good = templateContent({axis(0)});
    Json versionTwo = good;
    versionTwo["v"] = 2;
    Json otherModel = good;
    otherModel["model"] = "sface_2021dec";
    Json stringExpiry = good;
    // As a number this would lie after kNoon and be accepted, so the type alone is at fault.
    stringExpiry["expires_ts"] = "1900000000000";
    Json farExpiry = good;
    farExpiry["expires_ts"] = 8'640'000'000'000'001LL;
    Json notAList = good;
    notAList["templates"] = good["templates"][0];
    // Expires at the very moment for which the directory is built, which already counts as
    // expired.
    const Json expired = templateContent({axis(0)}, at(12));
    const Json broken = templateContent({});
    // The latest unredacted template is picked first and judged afterwards. A redacted one makes
    // way for its predecessor, but an expired or invalid one does not: falling back would revive a
    // template its owner has replaced. Timestamps decide, not list order, as the case with "$3"
    // listed first shows.
    const std::vector<Case> cases{
        {"one template", {templateEvent("$1", ann, 10, good)}, {ann}, "$1"},
        {"withdrawn after", {templateEvent("$1", ann, 10, good), withdrawal("$w", ann, 11)}, {ann}, ""},
        {"template after withdrawal",
         {templateEvent("$3", ann, 12, good), withdrawal("$w", ann, 11), templateEvent("$1", ann, 10, good)},
         {ann},
         "$3"},
        {"redacted withdrawal", {templateEvent("$1", ann, 10, good), withdrawal("$w", ann, 11, true)}, {ann}, "$1"},
        {"latest redacted", {templateEvent("$1", ann, 10, good), templateEvent("$2", ann, 11, good, true)}, {ann}, "$1"},
        {"left the room", {templateEvent("$1", ann, 10, good)}, {bob}, ""},
        {"latest expired, no fallback",
         {templateEvent("$1", ann, 10, good), templateEvent("$2", ann, 11, expired)},
         {ann},
         ""},
        {"latest invalid, no fallback",
         {templateEvent("$1", ann, 10, good), templateEvent("$2", ann, 11, broken)},
         {ann},
         ""},
        {"version 2", {templateEvent("$1", ann, 10, versionTwo)}, {ann}, ""},
        {"other model", {templateEvent("$1", ann, 10, otherModel)}, {ann}, ""},
        {"expiry as a string", {templateEvent("$1", ann, 10, stringExpiry)}, {ann}, ""},
        {"expiry beyond dates", {templateEvent("$1", ann, 10, farExpiry)}, {ann}, ""},
        {"templates not a list", {templateEvent("$1", ann, 10, notAList)}, {ann}, ""},
        {"content not an object", {templateEvent("$1", ann, 10, Json::array())}, {ann}, ""},
        {"other types change nothing",
         {templateEvent("$1", ann, 10, good), {"$m", "m.room.message", ann, at(11), Json::object(), false}},
         {ann},
         "$1"},
    };
    for (const Case& c : cases) {
        // Bob's valid template stays whatever happens to ann's.
        std::vector<FaceDirectoryEvent> events = c.events;
        // A bad event of one member must not cost another member the entry.
        events.push_back(templateEvent("$bob", bob, 9, good));
        std::set<QString> joined = c.joined;
        joined.insert(bob);
        const FaceDirectory directory = buildFaceDirectory(events, joined, kNoon);
        EXPECT_TRUE(directory.contains(bob)) << c.name;
        const auto entry = directory.find(ann);
        if (c.entryEvent.isEmpty()) {
            EXPECT_EQ(entry, directory.end()) << c.name;
        } else {
            // Stops here when the entry is missing, since the next line reads through the
            // iterator.
            ASSERT_NE(entry, directory.end()) << c.name;
            EXPECT_EQ(entry->second.eventId, c.entryEvent) << c.name;
        }
    }
}

TEST(FaceDirectoryBuild, EntryHoldsTheDecodableOfTheFirstFiveTemplates)
{
    Json content = templateContent({});
    // Index 1 cannot be decoded, and indexes 5 and 6 lie past the limit of five.
    for (int index = 0; index < 7; ++index)
        content["templates"].push_back(index == 1 ? "not base64" : encodeFaceVector(axis(index)).toStdString());
    const QDateTime expires = at(12).addDays(30);
    const FaceDirectory directory =
        buildFaceDirectory({templateEvent("$1", "@ann:x", 10, content)}, {"@ann:x"}, kNoon);
    ASSERT_TRUE(directory.contains("@ann:x"));
    const FaceDirectoryEntry& entry = directory.at("@ann:x");
    // The list is cut to five before decoding, so the broken one leaves a gap: four vectors
    // remain, and axis 5 does not move up.
    EXPECT_EQ(entry.templates, (std::vector<FaceVector>{axis(0), axis(2), axis(3), axis(4)}));
    // Taken from the event's timestamp at 10, not from the creation time of 9 in the content.
    EXPECT_EQ(entry.published, at(10));
    EXPECT_EQ(entry.expires, expires);
    EXPECT_EQ(entry.userId, "@ann:x");
}

TEST(FaceTemplateRepublish, WhenAMemberFirstPublishedAfterOurLatest)
{
    const Json content = templateContent({axis(0)});
    const QString me = "@me:x";
    struct Case {
        const char* name;
        std::vector<FaceDirectoryEvent> events;
        bool republish;
    };
    // Republishing is due when another member's earliest template is later than our latest. With
    // ours at 10, a first one at 11 says yes. A colleague with templates at 9 and 12 counts as 9,
    // so no; ours at 10 and 12 count as 12, which is after 11, so no again. Without an own
    // template there is nothing to republish.
    const std::vector<Case> cases{
        {"colleague after us", {templateEvent("$1", me, 10, content), templateEvent("$2", "@c:x", 11, content)}, true},
        {"earliest counts",
         {templateEvent("$1", me, 10, content), templateEvent("$2", "@c:x", 9, content),
          templateEvent("$3", "@c:x", 12, content)},
         false},
        {"our latest counts",
         {templateEvent("$1", me, 10, content), templateEvent("$2", "@c:x", 11, content),
          templateEvent("$3", me, 12, content)},
         false},
        {"redacted colleague template",
         {templateEvent("$1", me, 10, content), templateEvent("$2", "@c:x", 11, content, true)},
         false},
        {"withdrawals ignored", {templateEvent("$1", me, 10, content), withdrawal("$2", "@c:x", 11)}, false},
        {"no own template", {templateEvent("$2", "@c:x", 11, content)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shouldRepublishFaceTemplate(c.events, me), c.republish) << c.name;
}

TEST(FaceTemplateConsistency, EveryPairFromPointFour)
{
    // Pairwise 0.55 (a, b), 0.47 (a, c) and 0.39 (b, c): a on axis 0.
    const FaceVector a = axis(0);
    const FaceVector b = alike(0.55);
    FaceVector c(128, 0.0F);
    c[0] = 0.47F;
    // Solves for the similarity to b: 0.47 * 0.55 = 0.2585 comes from axis 0, and the missing
    // 0.1315 divided by b's 0.835 on axis 1 gives about 0.157.
    c[1] = float((0.39 - 0.47 * 0.55) / std::sqrt(1 - 0.55 * 0.55));
    // The remaining length goes to a third axis, where neither a nor b has a part, so both
    // similarities stay as chosen.
    c[2] = float(std::sqrt(1 - double(c[0]) * c[0] - double(c[1]) * c[1]));
    // Both a-b and a-c pass. Only b-c, at 0.39, falls below the limit, so comparing with the first
    // template alone would miss it.
    EXPECT_FALSE(faceTemplatesConsistent({a, b, c}));
    EXPECT_TRUE(faceTemplatesConsistent({a, b}));
    // The limit itself still passes.
    EXPECT_TRUE(faceTemplatesConsistent({a, alike(0.4)}));
    // With fewer than two templates there is no pair that could disagree.
    EXPECT_TRUE(faceTemplatesConsistent({a}));
    EXPECT_TRUE(faceTemplatesConsistent({}));
}

TEST(FaceMatching, BestFromPointFortyFiveWithAMarginOfPointZeroFive)
{
    struct Case {
        std::vector<double> scores;
        // Index of the matched entry, -1 for none.
        int matched;
    };
    // 0.62 against 0.50 leads by 0.12 and wins in either order. 0.62 against 0.59 leads by 0.03,
    // less than the margin, so nobody is named, and a tie at 0.7 fails likewise. A single entry
    // has no rival and needs just the minimum: 0.50 passes, 0.44 does not.
    for (const Case& c : {Case{{0.62, 0.50}, 0}, Case{{0.50, 0.62}, 1}, Case{{0.62, 0.59}, -1}, Case{{0.50}, 0},
                          Case{{0.44}, -1}, Case{{0.60, -0.20}, 0}, Case{{0.7, 0.7}, -1}, Case{{}, -1}}) {
        FaceDirectory directory;
        for (std::size_t index = 0; index < c.scores.size(); ++index) {
            const QString user = QString("@u%1:x").arg(index);
            // A weaker second template never lowers the entry's score.
            directory[user] = {user, {alike(-0.9, 2), alike(c.scores[index])}, at(9), at(20), "$e"};
        }
        const std::optional<FaceMatch> match = bestFaceMatch(axis(0), directory);
        if (c.matched < 0) {
            EXPECT_FALSE(match) << c.scores.size() << " " << (c.scores.empty() ? 0 : c.scores[0]);
        } else {
            ASSERT_TRUE(match) << c.scores[0];
            EXPECT_EQ(match->userId, QString("@u%1:x").arg(c.matched));
            // The vectors hold floats, so the score comes close to the chosen double but need not
            // equal it.
            EXPECT_NEAR(match->score, c.scores[c.matched], 1e-6);
        }
    }
}

TEST(FaceMatching, EntryWithoutTemplatesScoresNothing)
{
    FaceDirectory directory;
    directory["@empty:x"] = {"@empty:x", {}, at(9), at(20), "$e"};
    // An entry without vectors must not be named.
    EXPECT_FALSE(bestFaceMatch(axis(0), directory));
    // Nor may the empty entry count as a rival: 0.46 is barely above the minimum and still has to
    // win beside it.
    directory["@ann:x"] = {"@ann:x", {alike(0.46)}, at(9), at(20), "$f"};
    const std::optional<FaceMatch> match = bestFaceMatch(axis(0), directory);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->userId, "@ann:x");
}

} // namespace
} // namespace tessaly::core
