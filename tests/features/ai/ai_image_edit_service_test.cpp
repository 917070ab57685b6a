// Image edits and captions as the stand-in provider receives and answers them.
#include "features/ai/editor/ai_image_caption.h"
#include "features/ai/editor/ai_image_edit_service.h"

#include "core/ai/ai_usage_recording_client.h"
#include "core/ai/ai_usage_service.h"
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/ai/form_parts.h"

namespace tessaly::features::ai {
namespace {

using core::AIFeature;
using testing::awaitTask;
using testing::formParts;
using testing::FormPart;
using testing::StandInRequest;

const QString kUser = QStringLiteral("@an:hs1.example");
// The bytes include values above 0x7f, a line break and a line starting with two dashes, so a form
// writer that re-encoded the photo as text or mistook its content for a multipart delimiter would
// change what arrives.
const QByteArray kJpeg = QByteArray("\xff\xd8\xff\xe0 a small jpeg \r\n--not a boundary\xff\xd9", 36);

class AIImageEditServiceTest : public testing::AiStandInSuite {
protected:
    void SetUp() override
    {
        AiStandInSuite::SetUp();
        // Raises the limit to the ceiling the tests wait for anyway, so a slow machine does not
        // turn an ordinary answer into a timeout. The timeout test sets its own short limit
        // instead.
        service.requestTimeout = testing::kAwaitCeiling;
    }

    AIImageEditTarget target(AIImageEditVendor vendor, const QString& path)
    {
        return {vendor, QStringLiteral("sk-edit"), url(path), QStringLiteral("nhãn")};
    }

    // Returns the message the user would see, or an empty string if the edit succeeded, so an
    // unexpected success fails the caller's comparison. Other exception types pass through and
    // fail the test.
    QString editFailure(const AIImageEditTarget& t)
    {
        try {
            awaitTask(service.edit(kJpeg, {}, QStringLiteral("đổi nền"), t));
            return {};
        } catch (const AIImageEditException& error) {
            return error.message();
        }
    }

    QList<core::AIUsageEvent> events() { return awaitTask(usage.load(kUser)); }

    // Declaration order matters: the recording client inside service keeps a plain pointer to
    // usage, so usage has to be built before it and destroyed after it. The temporary preferences
    // enclose both for the same reason.
    testing::TemporaryPreferences preferences;
    core::AIUsageService usage;
    AIImageEditService service{std::make_shared<core::AIUsageRecordingClient>(
        std::make_shared<core::NetworkAiHttpClient>(), &usage, [] { return std::optional<QString>(kUser); })};
};

TEST_F(AIImageEditServiceTest, OpenAIGetsTheFormAndTheJpegAsItIs)
{
    // The edited image travels as base64 text; the service has to decode it to get back "edited".
    standIn().answer({{{"text", QByteArray("edited").toBase64().toStdString()}}});
    // A blank model name selects the vendor's default, seen below as the model field. The
    // configured address ends in a chat path and a slash, and both must give way to
    // /v1/images/edits.
    const QByteArray image = awaitTask(service.edit(kJpeg, QStringLiteral("  "), QStringLiteral("đổi nền"),
                                                    target(AIImageEditVendor::openai, "/v1/chat/completions/")));
    EXPECT_EQ(image, QByteArray("edited"));

    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, QStringLiteral("/v1/images/edits"));
    EXPECT_EQ(requests[0].header("Authorization"), QByteArray("Bearer sk-edit"));
    const QList<FormPart> parts = formParts(requests[0]);
    const std::vector<std::pair<QByteArray, QByteArray>> fields = {
        {"model", "gpt-image-2.5-flare"}, {"prompt", "đổi nền"}, {"n", "1"}, {"size", "auto"}, {"quality", "medium"}};
    // Stops here on a wrong count, because the loop and last() below index into the parts. The
    // extra one is the image, sent after the text fields.
    ASSERT_EQ(parts.size(), qsizetype(fields.size() + 1));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(parts[i].headers, "Content-Disposition: form-data; name=\"" + fields[i].first + "\"");
        EXPECT_EQ(parts[i].content, fields[i].second);
    }
    EXPECT_EQ(parts.last().headers, QByteArray("Content-Disposition: form-data; name=\"image\"; filename=\"image.jpg\"\r\n"
                                               "Content-Type: application/octet-stream"));
    // Byte-for-byte equality shows that the photo was neither re-encoded nor cut at its own line
    // break and dashes.
    EXPECT_EQ(parts.last().content, kJpeg);

    const QList<core::AIUsageEvent> recorded = events();
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded[0].feature, AIFeature::imageEdit);
}

TEST_F(AIImageEditServiceTest, GeminiGetsTheJsonInput)
{
    standIn().answer({{{"text", QByteArray("gemini picture").toBase64().toStdString()}}});
    // The model name is sent trimmed, and the trailing slash of the base address must not lead to
    // a double slash before "interactions".
    const QByteArray image = awaitTask(service.edit(kJpeg, QStringLiteral(" gemini-3-pro-image "),
                                                    QStringLiteral("thêm nắng"),
                                                    target(AIImageEditVendor::gemini, "/v1beta/")));
    EXPECT_EQ(image, QByteArray("gemini picture"));

    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, QStringLiteral("/v1beta/interactions"));
    EXPECT_EQ(requests[0].header("x-goog-api-key"), QByteArray("sk-edit"));
    // The key goes only into the x-goog-api-key header; a bearer header beside it would be the
    // OpenAI form.
    EXPECT_EQ(requests[0].header("Authorization"), std::nullopt);
    // ordered_json keeps the keys as written, where plain json would sort them. nlohmann reads a
    // braced list of pairs that start with strings as an object and other lists as an array, so
    // input becomes an array of two objects: the prompt, then the photo.
    const nlohmann::ordered_json expected = {
        {"model", "gemini-3-pro-image"},
        {"input",
         {{{"type", "text"}, {"text", "thêm nắng"}},
          {{"type", "image"}, {"mime_type", "image/jpeg"}, {"data", kJpeg.toBase64().toStdString()}}}}};
    EXPECT_EQ(requests[0].json(), expected);
    EXPECT_EQ(events().value(0).feature, AIFeature::imageEdit);
}

TEST_F(AIImageEditServiceTest, FailuresBecomeTheUsersText)
{
    // The answers are used up in order, one per request: a refusal, a success with an empty image
    // list, and one that stalls. json::array() is spelled out because a bare {} would become null.
    standIn().answer({{{"status", 401}, {"json", {{"error", {{"message", "Invalid key"}}}}}},
                      {{"json", {{"data", nlohmann::json::array()}}}},
                      {{"stall", "head"}}});
    EXPECT_EQ(editFailure(target(AIImageEditVendor::openai, "/v1")), QStringLiteral("OpenAI (401): Invalid key"));
    EXPECT_EQ(editFailure(target(AIImageEditVendor::openai, "/v1")), QStringLiteral("OpenAI không trả về ảnh."));
    // The stalled request outlives this test, so it goes through a client that records into nothing here.
    AIImageEditService unrecorded{std::make_shared<core::NetworkAiHttpClient>()};
    // Short enough to keep the test quick; the stalled answer never completes, so it is this limit
    // that ends the request.
    unrecorded.requestTimeout = std::chrono::milliseconds(200);
    try {
        awaitTask(unrecorded.edit(kJpeg, {}, QStringLiteral("đổi nền"), target(AIImageEditVendor::gemini, "/v1beta")));
        FAIL() << "a stalled answer gave an image";
    } catch (const AIImageEditException& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Máy chủ AI phản hồi quá lâu nên yêu cầu đã bị hủy. Vui lòng thử lại sau."));
    }
}

class AIImageCaptionRequestTest : public testing::AiStandInTest {};

TEST_F(AIImageCaptionRequestTest, SendsThePromptWithThePhotoAndReadsBothLines)
{
    // Two answers are queued: a labelled one for the first call and a blank one for the second,
    // which has to fail rather than give an empty caption.
    standIn().answer({{{"text", "**Chú thích:** Cả nhóm\n- Mô tả thay thế: Năm người cười"}}, {{"text", "   "}}});
    const core::AIConfig config = provider(core::AIProvider::openai, QStringLiteral("/v1"));
    const AIImageCaption caption = awaitTask(AIImageCaption::generate(client, config, kJpeg));
    EXPECT_EQ(caption.caption, QStringLiteral("Cả nhóm"));
    EXPECT_EQ(caption.altText, QStringLiteral("Năm người cười"));

    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    const std::string sent = requests[0].body.toStdString();
    EXPECT_NE(sent.find(kJpeg.toBase64().toStdString()), std::string::npos);
    EXPECT_NE(sent.find("Hãy xem ảnh và trả lời đúng 2 dòng"), std::string::npos);

    try {
        awaitTask(AIImageCaption::generate(client, config, kJpeg));
        FAIL() << "an empty answer gave a caption";
    } catch (const AIImageEditException& error) {
        // Only the beginning is compared, so further advice may follow this sentence.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("AI không trả về nội dung."))) << error.what();
    }
}

} // namespace
} // namespace tessaly::features::ai
