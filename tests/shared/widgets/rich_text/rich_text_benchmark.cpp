// Renders a 2,000-character Markdown message to spans, the way the message
// text does for a body it has not seen: probe, convert, parse and detect.
#include "shared/widgets/rich_text/veska_mention_text.h"
#include "shared/widgets/rich_text/veska_span_builder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessaly::widgets;

// The paragraph mixes a heading, emphasis, code, lists, a quote, links and mentions, so one body
// exercises many kinds of detection.
QString markdownMessage()
{
    const QString paragraph = QStringLiteral(
        "## Kế hoạch tuần\n"
        "Chào @Kilo Echo và @all, đây là **bản tóm tắt** cho *tuần này* với `mã_nguồn` và ~~việc cũ~~.\n"
        "- Xem [tài liệu](https://docs.example.org/plan) trước thứ Hai\n"
        "- Gửi mail cho kilo@example.org hoặc ghé www.example.com/lich\n"
        "> Nhớ hỏi @NV1023 về ngân sách, và báo @Alpha Beta nhé.\n");
    QString body;
    // Whole paragraphs are added until the length is reached, then the surplus is cut off. The
    // body is thus exactly 2000 UTF-16 units and may end in the middle of a construct.
    while (body.size() < 2000)
        body += paragraph;
    return body.left(2000);
}

Participants roomMembers()
{
    Participants members;
    // The codes run from NV1000 to NV1049, so NV1023 in the message belongs to user23.
    for (int i = 0; i < 50; ++i)
        members.push_back({.userId = QStringLiteral("@user%1:example.org").arg(i),
                           .displayName = QStringLiteral("Thành viên số %1 NV%2").arg(i).arg(1000 + i)});
    members.push_back({.userId = QStringLiteral("@kilo:example.org"), .displayName = QStringLiteral("Kilo Echo")});
    members.push_back({.userId = QStringLiteral("@alpha:example.org"), .displayName = QStringLiteral("Alpha Beta")});
    return members;
}

void markdownToSpans(benchmark::State& state)
{
    // The inputs are made before the loop so that their cost is not measured.
    const QString body = markdownMessage();
    const Participants members = roomMembers();
    const SpanTheme theme{.dark = false, .primary = QColor(0xFF0068FF), .link = QColor(0xFF0068FF)};
    const QColor bodyColor(0xFF0F172A);
    std::size_t spans = 0;
    for (auto _ : state) {
        const VeskaSpanBuilder builder(QStringLiteral("!bench:example.org"));
        if (!VeskaMentionText::isHtml(body) && VeskaMentionText::hasMarkdownSyntax(body))
            spans = builder.buildHtmlSpans(theme, bodyColor, members, VeskaMentionText::markdownToHtml(body)).size();
        // Keeps the compiler from dropping work whose result is otherwise unused.
        benchmark::DoNotOptimize(spans);
    }
    // A count of zero would reveal that the body failed the probe and nothing was converted.
    state.counters["spans"] = double(spans);
    state.counters["chars"] = double(body.size());
}
BENCHMARK(markdownToSpans)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
