#include "core/theme/veska_theme_preset.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

QStringList ids(const QList<VeskaThemePreset>& presets)
{
    QStringList out;
    for (const auto& p : presets)
        out << p.id;
    return out;
}

TEST(ThemePresetCatalogueTest, HoldsTwentyOnePresetsWithUniqueIdsInDisplayOrder)
{
    const auto& all = VeskaThemePreset::allPresets();
    ASSERT_EQ(all.size(), 21);
    const QStringList order = ids(all);
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), 21);
    EXPECT_EQ(order.first(), QStringLiteral("classic_blue"));
    EXPECT_EQ(order.last(), QStringLiteral("lavender"));
    for (const auto& p : all) {
        SCOPED_TRACE(p.id.toStdString());
        EXPECT_FALSE(p.name.isEmpty());
        EXPECT_FALSE(p.nameVi.isEmpty());
        EXPECT_FALSE(p.emoji.isEmpty());
        ASSERT_GE(p.gradient.size(), 2);
        EXPECT_LE(p.gradient.size(), 3);
        EXPECT_EQ(p.gradient.first(), p.primary);
        for (const QColor& c : {p.primary, p.secondary, p.background, p.surface, p.textPrimary, p.textSecondary,
                                p.border, p.accentSurface})
            EXPECT_EQ(c.alpha(), 255);
    }
}

TEST(ThemePresetCatalogueTest, SplitsByBrightnessInCatalogueOrder)
{
    const auto light = VeskaThemePreset::lightPresets();
    const auto dark = VeskaThemePreset::darkPresets();
    EXPECT_EQ(ids(light), (QStringList{"classic_blue", "pure_white", "cream", "sky", "mint", "rose_quartz", "graphite",
                                       "sunlight", "lavender"}));
    ASSERT_EQ(dark.size(), 12);
    EXPECT_EQ(dark.first().id, QStringLiteral("veska_blue"));
    EXPECT_EQ(dark.last().id, QStringLiteral("tokyo"));
    for (const auto& p : dark)
        EXPECT_EQ(p.textPrimary == QColor(Qt::white), p.id != QLatin1String("matrix")) << p.id.toStdString();
}

TEST(ThemePresetCatalogueTest, FindsAPresetByItsExactId)
{
    const VeskaThemePreset* forest = VeskaThemePreset::getById(QStringLiteral("forest"));
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->primary, QColor::fromRgba(0xFF22C55E));
    EXPECT_EQ(forest->brightness, Brightness::dark);
    EXPECT_EQ(forest->nameVi, QStringLiteral("Xanh rừng"));
    EXPECT_EQ(VeskaThemePreset::getById(QStringLiteral("Forest")), nullptr);
    EXPECT_EQ(VeskaThemePreset::getById(QString()), nullptr);
    EXPECT_EQ(VeskaThemePreset::getById(QStringLiteral("aurora"))->gradient.size(), 3);
}

} // namespace
} // namespace tessaly::core
