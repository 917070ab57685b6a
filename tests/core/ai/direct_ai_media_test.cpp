// Images, illustrations and speech of the AI client against the stand-in provider.
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "core/utils/debug_console.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrlQuery>

namespace tessaly::testing {
namespace {

using core::AIConfig;
using core::AIProvider;

// Bytes of the size that begin with the signature.
QByteArray signed_(const QByteArray& signature, qsizetype size)
{
    // The size includes the signature and must not be smaller than it: a PNG of 2,049 bytes is the
    // 8 signature bytes and 2,041 fillers. The result cannot be decoded as a picture, which is
    // enough where only the length and the first bytes are looked at.
    return signature + QByteArray(size - signature.size(), 'x');
}

const QByteArray kPng = "\x89PNG\r\n\x1A\n";

std::string base64(const QByteArray& bytes)
{
    return bytes.toBase64().toStdString();
}

class DirectAIMediaTest : public AiStandInTest {
protected:
    AIConfig openai()
    {
        AIConfig config = provider(AIProvider::openai, QStringLiteral("/v1"), QStringLiteral("sk-user"));
        config.imageModel = QStringLiteral("dall-e-3");
        return config;
    }
    // This initializer runs while the fixture is constructed, before SetUp, so url() must already
    // work once the base class is built.
    EnvironmentScope textToImage{"TESSALY_AI_TEXT_TO_IMAGE_URL", standIn_url("/t2i/").toUtf8()};

    QString standIn_url(const char* path) { return url(QString::fromUtf8(path)); }
};

TEST_F(DirectAIMediaTest, GeneratedImagesMustBeLargeEnoughAndOfAnAcceptedKind)
{
    struct Case {
        const char* name;
        QByteArray image;
        bool taken;
    };
    // An image needs more than 2,048 bytes, so the first two cases sit on either side of the
    // limit. RIFF alone is not enough, as other formats use it too; WEBP must follow at byte 8.
    // The literals hold no zero byte, since a QByteArray made from a literal ends at the first
    // one.
    const Case cases[] = {
        {"PNG of 2,049 bytes", signed_(kPng, 2049), true},
        {"PNG of 2,048 bytes", signed_(kPng, 2048), false},
        {"JPEG", signed_("\xFF\xD8\xFF\xE0", 4000), true},
        {"WEBP", signed_("RIFF\x10\x10\x10\x10WEBPVP8 ", 4000), true},
        {"RIFF without WEBP", signed_("RIFF\x10\x10\x10\x10WAVEfmt ", 4000), false},
        {"GIF", signed_("GIF89a", 4000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().reset();
        standIn().answer({{{"text", base64(c.image)}}});
        EXPECT_EQ(awaitTask(client.generateImage(openai(), QStringLiteral("  một con mèo  "))),
                  c.taken ? std::optional<QByteArray>(c.image) : std::nullopt);
    }
    const StandInRequest request = standIn().requests().value(0);
    EXPECT_EQ(request.path, QStringLiteral("/v1/images/generations"));
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer sk-user"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
    // The prompt is sent with its outer spaces, and the size is 1024x1024 when the caller gives
    // none. The comparison is by text, so the order of the keys counts.
    EXPECT_EQ(request.body.toStdString(),
              R"({"model":"dall-e-3","prompt":"  một con mèo  ","n":1,"size":"1024x1024","response_format":"b64_json"})");
}

TEST_F(DirectAIMediaTest, ARefusedInlineImageFallsBackToItsWebAddress)
{
    const QByteArray picture = signed_(kPng, 5000);
    // One answer carries both forms. The inline GIF is of a refused kind, which must not end the
    // call: the address beside it is tried next, and its PNG is the result.
    standIn().answer({{{"json", {{"data", {{{"b64_json", base64(signed_("GIF89a", 4000))},
                                            {"url", standIn_url("/files/cat.png").toStdString()}}}}}}},
                      {{"bytes", base64(picture)}, {"contentType", "image/png"}}});

    // A model given by the caller replaces the configured "dall-e-3" and is trimmed first. The
    // size is written as width, then height.
    EXPECT_EQ(awaitTask(client.generateImage(openai(), QStringLiteral("mèo"), QStringLiteral(" custom-image "),
                                             512, 768)),
              picture);

    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].json()["model"], "custom-image");
    EXPECT_EQ(requests[0].json()["size"], "512x768");
    EXPECT_EQ(requests[1].method, QByteArray("GET"));
    EXPECT_EQ(requests[1].path, QStringLiteral("/files/cat.png"));
    EXPECT_EQ(requests[1].header("Authorization"), std::nullopt) << "the download carries no key";
}

TEST_F(DirectAIMediaTest, AnImageAddressIsFetchedOnlyFromTheWeb)
{
    // The file exists and holds bytes that would pass the checks for length and kind. If its
    // address were followed, an image would come back, so nullopt shows that the address itself
    // was refused. The data address carries the same bytes for the same reason.
    QFile local(QDir::temp().filePath(QStringLiteral("ai_media_local.png")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(signed_(kPng, 5000));
    local.close();
    const QString refused[] = {
        QUrl::fromLocalFile(local.fileName()).toString(),
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(signed_(kPng, 5000).toBase64()),
        QStringLiteral("qrc:/images/logo.png"),
        QStringLiteral("ftp://127.0.0.1/cat.png"),
        QStringLiteral("/etc/passwd"),
    };
    for (const QString& address : refused) {
        SCOPED_TRACE(address.left(40).toStdString());
        standIn().reset();
        standIn().answer({{{"json", {{"data", {{{"url", address.toStdString()}}}}}}}});
        EXPECT_EQ(awaitTask(client.generateImage(openai(), QStringLiteral("mèo"))), std::nullopt);
        // The single request is the one that asked for the image.
        EXPECT_EQ(standIn().requests().size(), 1) << "nothing is fetched";
    }
    local.remove();
}

TEST_F(DirectAIMediaTest, FailedImageAnswersGiveNoneWithTheirDebugLine)
{
    core::DebugConsoleCapture console;
    // Three ways to fail: an error status, a body that is no JSON and an empty list of images. All
    // end in nullopt, with no exception reaching the caller.
    standIn().answer({{{"status", 500}, {"body", "quá tải"}}, {{"body", "<html>not json</html>"}},
                      {{"json", {{"data", nlohmann::json::array()}}}}});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(awaitTask(client.generateImage(openai(), QStringLiteral("mèo"))), std::nullopt);
    EXPECT_TRUE(console.contains(QStringLiteral("generateImage failed with status 500: quá tải")));
    // Just one of the three answers ends in this line; the error status has its own line with the
    // status and the body.
    EXPECT_EQ(console.lines().filter(QStringLiteral("generateImage exception: ")).size(), 1);
}

TEST_F(DirectAIMediaTest, GatewayModelsGoToTheGatewayWithItsKeyAndCardsAlways)
{
    const QByteArray picture = signed_(kPng, 3000);
    const AIConfig deepseek = provider(AIProvider::deepseek, QStringLiteral("/deepseek/v1"), QStringLiteral("sk-ds"));
    // The name of the model picks the server and the key, even though the configuration is the
    // same: the "ag/" model goes to the gateway with the gateway's key, while "dall-e-3" stays
    // with the configured provider and the user's key.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ag/gemini-3.1-flash-image"), QStringLiteral("/gw/v1/images/generations")},
        {QStringLiteral("dall-e-3"), QStringLiteral("/deepseek/v1/images/generations")},
    };
    for (const auto& [model, path] : cases) {
        standIn().reset();
        standIn().answer({{{"text", base64(picture)}}});
        EXPECT_EQ(awaitTask(client.generateImage(deepseek, QStringLiteral("mèo"), model)), picture);
        const StandInRequest request = standIn().requests().value(0);
        EXPECT_EQ(request.path, path);
        EXPECT_EQ(request.header("Authorization"),
                  path.startsWith(QStringLiteral("/gw")) ? QByteArray("Bearer gw-test-key") : QByteArray("Bearer sk-ds"));
    }
    standIn().reset();
    standIn().answer({{{"text", base64(picture)}}});
    // A card takes no configuration, so both the gateway and the model are fixed.
    EXPECT_EQ(awaitTask(client.generateCardImageBytes(QStringLiteral("thiệp"))), picture);
    EXPECT_EQ(standIn().requests().value(0).path, QStringLiteral("/gw/v1/images/generations"));
    EXPECT_EQ(standIn().requests().value(0).json()["model"], "ag/gemini-3.1-flash-image");
}

TEST_F(DirectAIMediaTest, IllustrationsComeFromThePublicServiceWithTheRewrittenPrompt)
{
    // Fixes the time at 2,000,003 ms. The address below ends in seed=5, what remains after
    // 1,999,998; with a running clock it could not be compared.
    client.clock = [] { return QDateTime::fromMSecsSinceEpoch(1999998 + 5, Qt::UTC); };
    const QByteArray picture = signed_("GIF89a", 3000);
    // The answers follow the order of the steps: the provider's image call fails, the chat
    // rewrites the subject into a prompt, and the public service delivers the picture.
    standIn().answer({{{"status", 500}, {"body", "no images"}},
                      {{"text", " \"A cat/dog\"\nin the sun "}},
                      {{"bytes", base64(picture)}, {"contentType", "image/gif"}}});

    EXPECT_EQ(awaitTask(client.generateIllustrationBytes(openai(), QStringLiteral("   "), 720, 1280)), picture)
        << "the public service's bytes are not checked for a kind";

    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 3);
    // Replaces a blank subject, both in the image call and in the message to be rewritten.
    const QString subject = QStringLiteral("Khoảnh khắc làm việc sáng tạo và hiệu quả tại doanh nghiệp");
    EXPECT_EQ(requests[0].json()["prompt"], subject.toStdString());
    EXPECT_EQ(requests[1].json()["messages"][1]["content"], subject.toStdString());
    EXPECT_EQ(requests[2].method, QByteArray("GET"));
    EXPECT_EQ(requests[2].header("Authorization"), std::nullopt);
    // The rewritten prompt loses its quotes and outer spaces, and its line break becomes a space:
    // "A cat/dog in the sun". A fixed style text is added after it. The slash is encoded as %2F,
    // since a bare one would split the prompt into two path segments.
    EXPECT_EQ(requests[2].path.toStdString(),
              "/t2i/prompt/A%20cat%2Fdog%20in%20the%20sun%2C%20modern%20digital%20illustration%2C%20high%20quality"
              "%2C%20vibrant%20lighting?width=720&height=1280&nologo=true&seed=5");
}

TEST_F(DirectAIMediaTest, WithoutAnyServiceTheIllustrationIsThePoster)
{
    // Covers the fixture's value within this test; an empty address turns the service off.
    EnvironmentScope noService{"TESSALY_AI_TEXT_TO_IMAGE_URL", ""};
    core::DebugConsoleCapture console;
    standIn().answer({{{"status", 500}, {"body", "no images"}}, {{"status", 500}, {"body", "no chat"}}});
    const QImage poster = QImage::fromData(awaitTask(client.generateIllustrationBytes(openai(), QStringLiteral("Họp"))));
    // The poster is drawn in 1024 by 1024 when the caller gives no size, and it can be decoded,
    // unlike the filler pictures of the other tests.
    EXPECT_EQ(poster.size(), QSize(1024, 1024));
    EXPECT_EQ(console.lines().filter(QStringLiteral("Cloud AI Image fallback to Studio Poster: ")).size(), 1);
}

TEST_F(DirectAIMediaTest, SpeechIsTheMp3OfTheTrimmedTextAndShortAnswersAreRefused)
{
    // One byte above the limit: 257 bytes are taken as speech, the 256 of the second answer are
    // refused.
    const QByteArray mp3(257, 'm');
    AIConfig config = openai();
    config.ttsModel = QStringLiteral("tts-1");
    config.ttsVoice = QStringLiteral("nova");
    standIn().answer({{{"bytes", base64(mp3)}, {"contentType", "audio/mpeg"}},
                      {{"bytes", base64(QByteArray(256, 'm'))}}});

    EXPECT_EQ(awaitTask(client.generateSpeech(config, QStringLiteral("  Xin chào  "))), mp3);
    EXPECT_EQ(awaitTask(client.generateSpeech(config, QStringLiteral("Xin chào"))), std::nullopt);
    EXPECT_EQ(awaitTask(client.generateSpeech(config, QStringLiteral("   "))), std::nullopt);

    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 2) << "a blank text sends nothing";
    EXPECT_EQ(requests[0].path, QStringLiteral("/v1/audio/speech"));
    EXPECT_EQ(requests[0].header("Authorization"), QByteArray("Bearer sk-user"));
    // The text is trimmed before it is sent, unlike the prompt of an image.
    EXPECT_EQ(requests[0].body.toStdString(),
              R"({"model":"tts-1","input":"Xin chào","voice":"nova","response_format":"mp3","speed":1.0})");
}

// Seed 0 with "abc" takes palette 3, seed -7 palette 4; a long text is cut.
TEST(StudioPosterTest, ThePaletteFollowsSeedAndLengthAndTheImageIsAPng)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ai_posters"));
    QDir().mkpath(folder);
    struct Case {
        int seed;
        QString text;
        QRgb corner;
        const char* file;
    };
    // The first two rows share the text and differ only in the seed, so their corners show the
    // effect of the seed. The third keeps seed 0 and changes the length to 300, which moves it to
    // another palette.
    const Case cases[] = {
        {0, QStringLiteral("abc"), 0xFF311042, "seed0_abc.png"},
        {-7, QStringLiteral("abc"), 0xFF0F172A, "seed-7_abc.png"},
        {0, QStringLiteral("Nội dung dài của bài đăng. ").repeated(12).left(300), 0xFF1E3A8A, "long_text.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray png = core::DirectAIClient::renderStudioPosterPng(c.seed, c.text);
        ASSERT_TRUE(png.startsWith(kPng));
        QFile file(QDir(folder).filePath(QString::fromUtf8(c.file)));
        // The file is written before the size and colour are checked, so a poster that fails there
        // can still be opened in the ai_posters folder beside the test program.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
        const QImage poster = QImage::fromData(png);
        EXPECT_EQ(poster.size(), QSize(1080, 1080));
        const QColor corner = poster.pixelColor(0, 0);
        const QColor expected = QColor::fromRgba(c.corner);
        // The corner only has to come close to the palette's colour: the differences of the three
        // channels are added up and may reach 6, for example 2 in each.
        EXPECT_LE(std::abs(corner.red() - expected.red()) + std::abs(corner.green() - expected.green())
                      + std::abs(corner.blue() - expected.blue()),
                  6);
    }
}

} // namespace
} // namespace tessaly::testing
