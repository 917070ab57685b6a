#include "core/theme/app_text_style.h"
#include "tests/app/app_sources.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Qt Quick reads a font.family as one family name, so "A, B" names a family
// that does not exist and the text falls back to a monochrome font; emoji go
// through the theme's one installed emoji family instead.
TEST(QmlFontFamilyTest, ViewsNameOneFamilyAndDrawEmojiWithTheThemesEmojiFamily)
{
    static const QRegularExpression familyBinding(uR"re((?<![\w.])(?:font\.)?family\s*:\s*"([^"]*)")re"_s);
    QStringList offenders;
    int bindings = 0;
    for (const tessaly::testing::SourceFile& file : tessaly::testing::appSources()) {
        if (!file.path.endsWith(u".qml"_s))
            continue;
        for (auto found = familyBinding.globalMatch(file.text); found.hasNext();) {
            const QString family = found.next().captured(1);
            ++bindings;
            const bool emoji = std::any_of(tessaly::core::emojiFontFamilies().cbegin(),
                                           tessaly::core::emojiFontFamilies().cend(),
                                           [&](const QString& name) { return family.contains(name); });
            if (family.contains(u',') || emoji)
                offenders << file.path + u": \""_s + family + u'"';
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
    EXPECT_GT(bindings, 0) << "the scan reads the views' family bindings";
}

} // namespace
