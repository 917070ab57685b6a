// Templates that would outscore every honest colleague: oversized or
// non-finite vectors, and templates that name someone else, whether the
// directory is built from the room or read back from the cache.
#include "tests/core/face/face_template_forgery.h"

#include "core/face/face_tag_entry.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000LL);
const QString kColleague = QStringLiteral("@colleague:x");
const QString kAttacker = QStringLiteral("@attacker:x");

Json templateContent(const FaceVector& vector)
{
    return buildFaceTemplateContent("2026-11-01", kNow.addSecs(-3600), kNow.addDays(30), {vector});
}

FaceDirectoryEvent templateEvent(const QString& id, const QString& sender, Json content)
{
    return {id, kFaceTemplateEventType, sender, kNow.addSecs(-3600), std::move(content), false};
}

struct Forgery {
    const char* name;
    FaceVector vector;
};

std::vector<Forgery> forgeries(const ForgeryScene& scene)
{
    FaceVector notANumber = scene.colleague;
    notANumber[5] = std::numeric_limits<float>::quiet_NaN();
    return {
        {"the colleague's direction at length 10^6", scaledFaceVector(scene.colleague, 1e6)},
        {"a random direction at length 10^6", scaledFaceVector(scene.stranger, 1e6)},
        {"slightly long", scaledFaceVector(scene.colleague, 1.01)},
        {"infinite", FaceVector(128, std::numeric_limits<float>::infinity())},
        {"not a number", notANumber},
    };
}

TEST(FaceForgedTemplate, TheHonestColleagueWinsEveryNoisyFaceOverTheRoomAndTheCache)
{
    const ForgeryScene scene = ForgeryScene::make(7);
    for (const Forgery& forgery : forgeries(scene)) {
        SCOPED_TRACE(forgery.name);
        const std::vector<FaceDirectoryEvent> events{
            templateEvent("$colleague", kColleague, templateContent(scene.colleague)),
            templateEvent("$attacker", kAttacker, templateContent(forgery.vector)),
        };
        const FaceDirectory built = buildFaceDirectory(events, {kColleague, kAttacker}, kNow);
        EXPECT_FALSE(built.contains(kAttacker));
        EXPECT_EQ(scene.winsOf(kColleague, built), int(scene.faces.size()));

        // A cache that holds the forgery, as written before the check existed.
        FaceTagEntry entry;
        FaceDirectory cached = built;
        cached[kAttacker] = {kAttacker, {forgery.vector}, kNow.addSecs(-3600), kNow.addDays(30), "$attacker"};
        entry.setDirectory(cached, kNow);
        const FaceDirectory read = entry.directory();
        EXPECT_FALSE(read.contains(kAttacker));
        EXPECT_EQ(scene.winsOf(kColleague, read), int(scene.faces.size()));
    }
}

TEST(FaceForgedTemplate, TheRecognisersOwnVectorsPass)
{
    // Many directions, each normalised in double and rounded to float as the engine does.
    const ForgeryScene scene = ForgeryScene::make(5);
    for (const FaceVector& face : scene.faces)
        ASSERT_TRUE(decodeFaceTemplate(encodeFaceVector(face).toStdString()));
}

TEST(FaceForgedTemplate, ATemplateIsOnlyItsSendersWhateverItNames)
{
    const ForgeryScene scene = ForgeryScene::make(11);
    // The attacker publishes the colleague's face under the colleague's name.
    Json naming = templateContent(scene.colleague);
    naming["user_id"] = kColleague.toStdString();
    naming["userId"] = kColleague.toStdString();
    const FaceDirectory built =
        buildFaceDirectory({templateEvent("$attacker", kAttacker, naming)}, {kColleague, kAttacker}, kNow);
    EXPECT_FALSE(built.contains(kColleague));
    ASSERT_TRUE(built.contains(kAttacker));
    EXPECT_EQ(built.at(kAttacker).userId, kAttacker);

    // A cached entry filed under one user but of another is nobody's.
    FaceTagEntry entry;
    entry.setDirectory(built, kNow);
    entry.json["directory"][kColleague.toStdString()] = entry.json["directory"][kAttacker.toStdString()];
    const FaceDirectory read = entry.directory();
    EXPECT_FALSE(read.contains(kColleague));
    EXPECT_TRUE(read.contains(kAttacker));
}

} // namespace
} // namespace tessaly::core
