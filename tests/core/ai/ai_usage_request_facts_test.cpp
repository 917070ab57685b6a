// What the usage recording reads of a request's address and body and of a response's usage report.
#include "core/ai/ai_usage_collector.h"
#include "core/ai/ai_usage_recording_client.h"

#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Client = AIUsageRecordingClient;

TEST(AIUsageRequestFactsTest, TheProviderIsNamedByTheHost)
{
    // Sets the gateway host the first case is matched against. The match ignores letter case, so
    // AI.corp.example still reads as "system".
    const testing::EnvironmentScope gateway("TESSALY_AI_GATEWAY_URL", "https://ai.corp.example/v1");
    const testing::EnvironmentScope textToImage("TESSALY_AI_TEXT_TO_IMAGE_URL", "https://image.pollinations.ai");
    // A known name has to sit at the end of the host: eu-generativelanguage.googleapis.com is
    // still "gemini", but openai.com.example is "custom". An /ai-proxy/ path gives "system" on an
    // unrelated host, and even for a relative address with no host.
    const std::pair<const char*, const char*> cases[] = {
        {"https://AI.corp.example/v1/chat/completions", "system"},
        {"https://generativelanguage.googleapis.com/v1beta/models/x:generateContent", "gemini"},
        {"https://eu-generativelanguage.googleapis.com/v1beta/models/x:generateContent", "gemini"},
        {"https://api.openai.com/v1/chat/completions", "openai"},
        {"https://api.anthropic.com/v1/messages", "claude"},
        {"https://API.DeepSeek.com/v1/chat/completions", "deepseek"},
        {"https://image.pollinations.ai/prompt/cat", "pollinations"},
        {"https://intranet.example/ai-proxy/v1/chat/completions", "system"},
        {"/ai-proxy/v1/chat/completions", "system"},
        {"http://localhost:11434/v1/chat/completions", "custom"},
        {"https://openai.com.example/v1", "custom"},
    };
    for (const auto& [url, id] : cases)
        EXPECT_EQ(Client::providerIdForUrl(QUrl(QString::fromUtf8(url))), QLatin1String(id)) << url;
}

TEST(AIUsageRequestFactsTest, TheModelComesFromThePathTheBodyOrTheIllustrationService)
{
    const testing::EnvironmentScope textToImage("TESSALY_AI_TEXT_TO_IMAGE_URL", "https://image.pollinations.ai");
    struct Case {
        const char* url;
        const char* body;
        const char* model;
    };
    // A model named in the path wins over the body, so the second case ignores "other"; the part
    // from the colon and the query are left out. A path that ends in /models names none and falls
    // through to the body. There an empty value is passed over for the next "model" key, even a
    // nested one, which gives "y". The illustration service has no model in its address and
    // reports "flux". With nothing found the result is empty.
    const Case cases[] = {
        {"https://g.example/v1beta/models/gemini-2.5-flash:streamGenerateContent?alt=sse", "", "gemini-2.5-flash"},
        {"https://g.example/v1beta/models/gemini-2.5-flash", R"({"model":"other"})", "gemini-2.5-flash"},
        {"https://x.example/v1/chat/completions", R"({"messages":[],"model" : "x"})", "x"},
        {"https://x.example/v1/chat/completions", R"({"model":"","also":{"model":"y"}})", "y"},
        {"https://x.example/v1/models", R"({"model":"z"})", "z"},
        {"https://image.pollinations.ai/prompt/a%20cat?width=1", "", "flux"},
        {"https://x.example/v1/chat/completions", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Client::modelFromRequest(QUrl(QString::fromUtf8(c.url)), QString::fromUtf8(c.body)),
                  QLatin1String(c.model))
            << c.url << " " << c.body;
    }
}

TEST(AIUsageRequestFactsTest, OnlyBase64RunsOf256OrMoreAreStripped)
{
    const QString longRun(300, u'A');
    // 253 letters plus "+/" make 255 characters, one below the limit, as both signs belong to the
    // base64 alphabet.
    const QString shortRun = QString(253, u'b') + QStringLiteral("+/");
    EXPECT_EQ(Client::stripBinary(QStringLiteral("data:image/png;base64,") + longRun + QStringLiteral("\" rest")),
              QStringLiteral("data:image/png;base64,\" rest"));
    // The space ends a run, so two runs of 255 are not added up to 510 and both stay.
    EXPECT_EQ(Client::stripBinary(shortRun + u' ' + shortRun), shortRun + u' ' + shortRun);
}

TEST(AIUsageRequestFactsTest, UsageIsTheLargestCountOfEachKindReported)
{
    struct Case {
        const char* name;
        const char* body;
        AIUsageNumbers numbers;
    };
    // Counts are compared, not summed, across events: the Anthropic stream reports 1 and then 15
    // output tokens and ends at 15, while its 20 input tokens come from the first event alone.
    // Within one Gemini report the thoughts are added, 3 + 4 = 7. Fractions are cut, so 4.7 gives
    // 4, and a count written as a string gives 0. "data: 17" is valid JSON but no object and is
    // skipped.
    const Case cases[] = {
        {"OpenAI one-shot", R"(  {"usage":{"prompt_tokens":12,"completion_tokens":30}})", {12, 30}},
        {"Anthropic names in one-shot", R"({"usage":{"input_tokens":9,"output_tokens":4.7}})", {9, 4}},
        {"OpenAI stream with [DONE]",
         "data: {\"choices\":[]}\r\n\r\ndata: {\"usage\":{\"prompt_tokens\":5,\"completion_tokens\":6}}\r\n\r\n"
         "data: [DONE]\r\n\r\n",
         {5, 6}},
        {"Anthropic stream",
         "event: message_start\ndata: {\"message\":{\"usage\":{\"input_tokens\":20,\"output_tokens\":1}}}\n\n"
         "event: message_delta\ndata: {\"usage\":{\"output_tokens\":15}}\n\n",
         {20, 15}},
        {"Gemini thoughts count as output",
         R"({"usageMetadata":{"promptTokenCount":8,"candidatesTokenCount":3,"thoughtsTokenCount":4}})", {8, 7}},
        {"a cut first line and text that is no JSON", "ge\":1}}\ndata: {oops\ndata: 17\n", {0, 0}},
        {"a non-number count", R"({"usage":{"prompt_tokens":"12"}})", {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Client::parseUsage(QString::fromUtf8(c.body)), c.numbers) << c.name;
}

TEST(AIUsageRequestFactsTest, ALongStreamKeepsItsNewest64KiBAndCountsItsTextAsItPasses)
{
    AIUsageResponseCollector collector(true);
    collector.add("event: message_start\ndata: {\"message\":{\"usage\":{\"input_tokens\":20}}}\n\n");
    // Each piece is 1,029 bytes, so 70 of them come to 72,030, more than 64 KiB, which pushes the
    // first event out of the kept tail.
    const QByteArray piece = "data: {\"delta\":{\"text\":\"" + QByteArray(1000, 'x') + "\"}}\n\n";
    for (int i = 0; i < 70; ++i)
        collector.add(piece);
    // A value cut between two chunks is not counted.
    collector.add("data: {\"delta\":{\"text\":\"ab");
    collector.add("cd\"}}\n\ndata: {\"usage\":{\"output_tokens\":15}}\n\n");

    // Neither "ab" nor "cd" is in the count. The 70,000 characters also cover pieces that have
    // left the tail.
    EXPECT_EQ(collector.contentChars(), 70 * 1000);
    const QString tail = collector.takeText();
    EXPECT_LE(tail.size(), AIUsageResponseCollector::kKeptBytes);
    EXPECT_EQ(Client::parseUsage(tail), (AIUsageNumbers{0, 15})) << "message_start has left the tail";
}

TEST(AIUsageRequestFactsTest, AnImageBodyIsOnlyCountedAndAnOversizedChunkIsKeptWhole)
{
    // With false the collector counts bytes but keeps none, so the text is empty.
    AIUsageResponseCollector image(false);
    image.add(QByteArray(40000, '\x89'));
    EXPECT_EQ(image.totalBytes(), 40000);
    EXPECT_EQ(image.takeText(), QString());

    AIUsageResponseCollector text(true);
    text.add("{\"content\":\"ab\\\"c\"}");
    // This chunk alone is over the limit. It pushes out the chunk before it but is not cut itself,
    // so 70,000 characters come back; the upper bound checked for the long stream holds only while
    // chunks are smaller than the limit.
    text.add(QByteArray(70000, ' '));
    // The value stands in the body as ab\"c, five characters with the backslash. It was counted on
    // arrival, so losing its chunk does not lower the count.
    EXPECT_EQ(text.contentChars(), 5) << "an escape counts as it is written";
    EXPECT_EQ(text.takeText().size(), 70000);
}

} // namespace
} // namespace tessaly::core
