/*
 * Checks how the bytes of an event stream become lines, and lines become payloads. SseLineSplitter
 * carries an unfinished line or character over from one push() to the next, and finish() hands out
 * what is left, so a reader needs both. ssePayload() then judges each line by itself.
 */
#include "core/ai/sse_lines.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

QStringList linesOf(const QList<QByteArray>& chunks)
{
    SseLineSplitter splitter;
    QStringList lines;
    for (const QByteArray& chunk : chunks)
        lines += splitter.push(chunk);
    return lines + splitter.finish();
}

TEST(SseLineSplitterTest, SplitsAtEveryLineEndAcrossChunks)
{
    struct Case {
        QList<QByteArray> chunks;
        QStringList lines;
    };
    // A lone "\r" ends a line as well, so "a\r\rb" has an empty line in the middle.
    const Case cases[] = {
        {{"data: a\n\ndata: b\n"}, {"data: a", "", "data: b"}},
        // A "\r\n" split between two chunks is one line end.
        {{"data: a\r", "\ndata: b\r\n"}, {"data: a", "data: b"}},
        {{"a\r\rb"}, {"a", "", "b"}},
        // The last line needs no line end.
        {{"data: x", "yz"}, {"data: xyz"}},
        // A character split between chunks.
        {{"data: ch\xC3", "\xA0o\n"}, {QStringLiteral("data: chào")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.chunks), c.lines) << c.chunks.join("|").toStdString();
}

TEST(SseLineSplitterTest, MalformedUtf8FailsTheStream)
{
    SseLineSplitter broken;
    EXPECT_THROW(broken.push("data: \xFF\n"), std::runtime_error);

    SseLineSplitter cutOff;
    // Half a character is no error yet, since the next chunk could complete it; only finish() can
    // tell that it never will.
    EXPECT_EQ(cutOff.push("data: ch\xC3"), QStringList());
    EXPECT_THROW(cutOff.finish(), std::runtime_error);
}

TEST(SsePayloadTest, OnlyDataLinesWithASpaceCarryAPayload)
{
    // The payload is trimmed, and one that is then empty counts as none, as does the end marker
    // [DONE].
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("data: {\"a\":1}  "), QStringLiteral("{\"a\":1}")},
        {QStringLiteral("data:  x"), QStringLiteral("x")},
        {QStringLiteral("data:{\"a\":1}"), std::nullopt},
        {QStringLiteral("data: [DONE]"), std::nullopt},
        {QStringLiteral("data:    "), std::nullopt},
        {QStringLiteral("event: content_block_delta"), std::nullopt},
        {QStringLiteral(": ping"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [line, payload] : cases)
        EXPECT_EQ(ssePayload(line), payload) << line.toStdString();
}

} // namespace
} // namespace tessaly::core
