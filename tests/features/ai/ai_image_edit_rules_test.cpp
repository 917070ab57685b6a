/*
 * Pins the rules that turn an AI configuration into image-edit targets and the provider answers
 * into image bytes, captions or error texts. The target tests build configurations with backup and
 * mainEntry, run them through AIImageEditTarget::fromConfig and compare the flattened list from
 * describe. The response tests feed a status and a body to the OpenAI or Gemini parser, which
 * either returns decoded bytes or throws an AIImageEditException carrying the text to show. The
 * caption tests read free-form model answers into a caption and an alternative text. Each table
 * row stands alone, so a new rule can be covered by adding a row.
 */
#include "features/ai/editor/ai_image_caption.h"
#include "features/ai/editor/ai_image_edit_target.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using core::AIConfig;
using core::AIProvider;
using core::AIProviderBackup;

// The literals hold Vietnamese text, so they go through fromUtf8; the name given here later
// becomes the first part of the target's label.
AIProviderBackup backup(const char* name, AIProvider provider, const char* key, const char* baseUrl, bool enabled)
{
    AIProviderBackup b;
    b.name = QString::fromUtf8(name);
    b.provider = provider;
    b.apiKey = QString::fromUtf8(key);
    b.baseUrl = QString::fromUtf8(baseUrl);
    b.isEnabled = enabled;
    return b;
}

AIConfig mainEntry(AIProvider provider, const char* key, const char* baseUrl, QList<AIProviderBackup> backups = {})
{
    AIConfig config;
    config.provider = provider;
    config.apiKey = QString::fromUtf8(key);
    config.baseUrl = QString::fromUtf8(baseUrl);
    config.backups = std::move(backups);
    return config;
}

// Flattens the targets to one "vendor|key|url|label" line each, so a single string comparison
// checks count, order and fields together. An empty list gives "", which is how the rows below
// state that no target is offered.
std::string describe(const QList<AIImageEditTarget>& targets)
{
    std::string out;
    for (const AIImageEditTarget& t : targets)
        out += (t.vendor == AIImageEditVendor::openai ? "openai|" : "gemini|") + t.apiKey.toStdString() + "|" +
               t.baseUrl.toStdString() + "|" + t.label.toStdString() + "\n";
    return out;
}

TEST(AIImageEditTargetTest, OnlyKeyedOpenAIAndGeminiEntriesInOrder)
{
    struct Case {
        const char* name;
        AIConfig config;
        std::string expected;
    };
    // Taken from the same function that supplies the defaults, so a changed default address does
    // not break the rows for blank base URLs.
    const std::string geminiBase = core::defaultBaseUrl(AIProvider::gemini).toStdString();
    const std::string openaiBase = core::defaultBaseUrl(AIProvider::openai).toStdString();
    // Keys are compared after trimming and per vendor, and the first entry wins: " sk-1 " and
    // "sk-1" give one target with the main entry's address, although the backup has another URL.
    // "sk-2" under OpenAI and again under Gemini gives two targets. A whitespace-only key drops
    // the entry, while a whitespace-only base URL is replaced by the vendor's default.
    const std::vector<Case> cases = {
        {"the gateway alone", mainEntry(AIProvider::system, "gw", ""), ""},
        {"the same OpenAI key twice",
         mainEntry(AIProvider::openai, " sk-1 ", " https://a.example/v1 ",
                   {backup("Dự phòng", AIProvider::openai, "sk-1", "https://b.example/v1", true)}),
         "openai|sk-1|https://a.example/v1|OpenAI (ChatGPT) (cấu hình chính)\n"},
        {"disabled and enabled Gemini backups",
         mainEntry(AIProvider::system, "", "",
                   {backup("Tắt", AIProvider::gemini, "g-1", "https://g.example", false),
                    backup("Bật", AIProvider::gemini, "g-2", "  ", true)}),
         "gemini|g-2|" + geminiBase + "|Bật (dự phòng)\n"},
        {"other kinds and empty keys are skipped",
         mainEntry(AIProvider::custom, "c-1", "https://ollama.example/v1",
                   {backup("Claude", AIProvider::claude, "k", "", true),
                    backup("DeepSeek", AIProvider::deepseek, "k", "", true),
                    backup("Trống", AIProvider::openai, "   ", "", true),
                    backup("OpenAI", AIProvider::openai, "sk-2", "", true),
                    backup("Gemini", AIProvider::gemini, "sk-2", "", true)}),
         "openai|sk-2|" + openaiBase + "|OpenAI (dự phòng)\ngemini|sk-2|" + geminiBase + "|Gemini (dự phòng)\n"},
        {"only a disabled OpenAI backup beside the gateway",
         mainEntry(AIProvider::system, "gw", "", {backup("OpenAI", AIProvider::openai, "sk-3", "", false)}), ""},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since every row fails at the same line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(AIImageEditTarget::fromConfig(c.config)), c.expected);
    }
}

TEST(AIImageEditTargetTest, EqualityIgnoresTheLabel)
{
    const AIImageEditTarget a{AIImageEditVendor::openai, QStringLiteral("k"), QStringLiteral("https://x"),
                              QStringLiteral("một")};
    AIImageEditTarget b = a;
    b.label = QStringLiteral("hai");
    EXPECT_EQ(a, b);
    // The base URL does count for equality, unlike in fromConfig, where a repeated key is dropped
    // even if its URL differs.
    b.baseUrl = QStringLiteral("https://y");
    EXPECT_NE(a, b);
    // Outer spaces go first and then every trailing slash, so a path can be appended with exactly
    // one slash.
    EXPECT_EQ(trimmedBaseUrl(QStringLiteral("  https://x/v1/// ")), QStringLiteral("https://x/v1"));
}

// One provider answer and its outcome. Exactly one of image and error is set in a row; the null
// one tells the test which way the parser must not go.
struct ParseCase {
    const char* name;
    bool gemini;
    int status;
    const char* body;
    const char* image; // the decoded bytes, or none when an error is expected
    const char* error;
};

TEST(AIImageEditResponseTest, ImagesAndErrorTexts)
{
    // Only status 200 counts as success, so a 201 with a valid image still becomes an error. An
    // error text prefers error.message from the body and otherwise quotes the body itself. In the
    // Gemini text-only row the string "x" among the steps is skipped, and the texts " Không thể "
    // and "sửa " are joined by a space and trimmed only at the ends, which leaves two spaces in
    // the middle.
    const std::vector<ParseCase> cases = {
        {"OpenAI image", false, 200, R"({"data":[{"b64_json":"UE5H"}]})", "PNG", nullptr},
        {"OpenAI 201 is no success", false, 201, R"({"data":[{"b64_json":"UE5H"}]})", nullptr,
         R"(OpenAI (201): {"data":[{"b64_json":"UE5H"}]})"},
        {"OpenAI address instead of data", false, 200, R"({"data":[{"url":"https://x/a.png"}]})", nullptr,
         "OpenAI không trả về ảnh."},
        {"OpenAI empty list", false, 200, R"({"data":[]})", nullptr, "OpenAI không trả về ảnh."},
        {"OpenAI not JSON", false, 200, "<html>", nullptr, "OpenAI không trả về ảnh."},
        {"OpenAI error message", false, 401, R"({"error":{"message":"Invalid key"}})", nullptr,
         "OpenAI (401): Invalid key"},
        {"Gemini image in the second step", true, 200,
         R"({"steps":[{"content":[{"type":"text","text":"Đây"}]},{"content":[{"type":"image","data":"SlBH"}]}]})",
         "JPG", nullptr},
        {"Gemini text only", true, 200,
         R"({"steps":[{"content":[{"type":"text","text":" Không thể "}]},"x",{"content":[{"type":"text","text":"sửa "}]}]})",
         nullptr, "Gemini không trả về ảnh: Không thể  sửa"},
        {"Gemini nothing", true, 200, R"({"steps":[]})", nullptr, "Gemini không trả về ảnh."},
        {"Gemini plain error body", true, 503, "Service Unavailable", nullptr, "Gemini (503): Service Unavailable"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body(c.body);
        try {
            const QByteArray image =
                c.gemini ? parseGeminiImageResponse(c.status, body) : parseOpenAIImageResponse(c.status, body);
            // Reaching this line in a row that expects an error means the parser accepted a bad
            // answer; the assertion also keeps the null pointer out of the comparison below.
            ASSERT_NE(c.image, nullptr) << "no error";
            EXPECT_EQ(image, QByteArray(c.image));
        } catch (const AIImageEditException& error) {
            ASSERT_NE(c.error, nullptr) << error.message().toStdString();
            EXPECT_EQ(error.message(), QString::fromUtf8(c.error));
            // what() must carry the same text in UTF-8, so code that only knows std::exception
            // reports it unchanged.
            EXPECT_EQ(QString::fromUtf8(error.what()), error.message());
        }
    }
}

TEST(AIImageCaptionTest, LabelledLinesAndTheWholeAnswer)
{
    struct Case {
        const char* answer;
        const char* caption;
        const char* altText;
    };
    // Labels match in any case, behind Markdown marks such as "**", "- " or "##", and lines may
    // end in \n, \r\n or a lone \r. The value starts after the first colon, so "10:00" survives,
    // and a repeated label overwrites the earlier value. Without any label the whole trimmed
    // answer is the caption, but one alt text line is enough to switch that fallback off and leave
    // the caption empty.
    const std::vector<Case> cases = {
        {"**Chú thích:** Buổi sáng ở văn phòng\n- Mô tả thay thế: Hai người bên bàn làm việc",
         "Buổi sáng ở văn phòng", "Hai người bên bàn làm việc"},
        {"Caption\r\nAlt text: Một chú mèo\rCHÚ THÍCH: Mèo con", "Mèo con", "Một chú mèo"},
        {"  Chỉ một câu trả lời tự do.  ", "Chỉ một câu trả lời tự do.", ""},
        {"## Mô tả thay thế: Bầu trời xanh", "", "Bầu trời xanh"},
        {"Chú thích: Họp lúc 10:00 sáng", "Họp lúc 10:00 sáng", ""},
        {"Chú thích: cũ\nChú thích: mới", "mới", ""},
    };
    for (const Case& c : cases) {
        const AIImageCaption parsed = AIImageCaption::parse(QString::fromUtf8(c.answer));
        EXPECT_EQ(parsed.caption, QString::fromUtf8(c.caption)) << c.answer;
        EXPECT_EQ(parsed.altText, QString::fromUtf8(c.altText)) << c.answer;
    }
}

} // namespace
} // namespace tessaly::features::ai
