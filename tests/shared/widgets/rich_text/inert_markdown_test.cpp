/*
 * Checks that InertMarkdown::of rewrites an answer so that no picture is loaded from it while its
 * text stays readable. Each case is rewritten, built into a QTextDocument by Drawn, and searched
 * for image fragments.
 */
#include "shared/widgets/rich_text/inert_markdown.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace tessaly::widgets {
namespace {

// The document Qt Quick's Markdown text builds, and whether it names a picture to load.
struct Drawn {
    explicit Drawn(const QString& markdown) { document.setMarkdown(markdown); }
    bool loadsAnImage() const
    {
        // Looks at the built document and not the source, so inline and reference-style pictures
        // are found alike.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (fragment.fragment().charFormat().isImageFormat())
                    return true;
        return false;
    }
    QTextDocument document;
};

TEST(InertMarkdownTest, AnAnswerNamesNoPictureToLoadAndKeepsItsText)
{
    // A Markdown picture leaves its alt text, a raw img tag shows as typed, and code keeps its
    // characters unchanged.
    const struct {
        const char* markdown;
        const char* shown;
    } cases[] = {
        {"Xem ![logo](http://127.0.0.1:9/x.png) nhé", "logo"},
        {"![sơ đồ][r]\n\n[r]: http://127.0.0.1:9/x.png", "sơ đồ"},
        {"Ảnh <img src=\"http://127.0.0.1:9/x.png\"> đây", "<img src=\"http://127.0.0.1:9/x.png\">"},
        {"**Đậm** và `a<b> ![x](y)`", "a<b> ![x](y)"},
        {"```\n<img src=\"http://127.0.0.1:9/x.png\">\n```", "<img src=\"http://127.0.0.1:9/x.png\">"},
    };
    for (const auto& c : cases) {
        const Drawn drawn(InertMarkdown::of(QString::fromUtf8(c.markdown)));
        EXPECT_FALSE(drawn.loadsAnImage()) << c.markdown;
        EXPECT_TRUE(drawn.document.toPlainText().contains(QString::fromUtf8(c.shown)))
            << c.markdown << " -> " << drawn.document.toPlainText().toStdString();
    }
    // The first case without the rewrite must be found to load a picture; otherwise the checks
    // above would prove nothing.
    EXPECT_TRUE(Drawn(QString::fromUtf8(cases[0].markdown)).loadsAnImage()) << "the answer as it came names one";
    // Markdown without pictures must give the same text with and without the rewrite.
    EXPECT_EQ(Drawn(InertMarkdown::of(QStringLiteral("# Tiêu đề\n- một"))).document.toPlainText(),
              Drawn(QStringLiteral("# Tiêu đề\n- một")).document.toPlainText());
}

} // namespace
} // namespace tessaly::widgets
