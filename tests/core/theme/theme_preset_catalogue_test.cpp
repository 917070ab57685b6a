/*
 * Pins the whole preset catalogue: its size, order, colours, split by brightness and lookup by id.
 * General rules are checked on every preset first, then each colour against a table written in
 * catalogue order. Since rows and presets are matched by position, adding, removing or moving a
 * preset means changing the table in the same way, along with the counts and the lists of ids.
 */
#include "core/theme/veska_theme_preset.h"

#include <QSet>
#include <gtest/gtest.h>

#include <array>

namespace tessaly::core {
namespace {

// Keeps the order of the list, so the result can check both membership and sequence.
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
    // Stops here on a wrong count, before the first and last ids are read.
    ASSERT_EQ(all.size(), 21);
    const QStringList order = ids(all);
    // A set drops duplicates, so a repeated id would make it smaller than 21.
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), 21);
    EXPECT_EQ(order.first(), QStringLiteral("classic_blue"));
    EXPECT_EQ(order.last(), QStringLiteral("lavender"));
    for (const auto& p : all) {
        SCOPED_TRACE(p.id.toStdString());
        EXPECT_FALSE(p.name.isEmpty());
        EXPECT_FALSE(p.nameVi.isEmpty());
        EXPECT_FALSE(p.emoji.isEmpty());
        // This has to stop the test, because the first gradient colour is read just below.
        ASSERT_GE(p.gradient.size(), 2);
        EXPECT_LE(p.gradient.size(), 3);
        // A gradient starts with the primary colour, so changing a preset's primary means changing
        // its gradient as well.
        EXPECT_EQ(p.gradient.first(), p.primary);
        // The preset colours are fully opaque; translucent variants are made from them when a
        // theme is built.
        for (const QColor& c : {p.primary, p.secondary, p.background, p.surface, p.textPrimary, p.textSecondary,
                                p.border, p.accentSurface})
            EXPECT_EQ(c.alpha(), 255);
    }
}

// Names the columns of the table below, and its size sets the length of the colour arrays. The
// order has to match the array built from each preset further down, or a failure would name the
// wrong colour.
constexpr std::array<const char*, 7> kColourColumns{"primary",     "secondary",     "background", "surface",
                                                    "textPrimary", "textSecondary", "border"};

// One row of expected values as 0xAARRGGBB numbers, which makes them directly comparable with
// QColor::rgba().
struct PresetColours {
    const char* id;
    std::array<QRgb, kColourColumns.size()> colours; // in the order of kColourColumns
    // Kept apart from the fixed array because its length varies: aurora has three colours and the
    // other presets two.
    QList<QRgb> gradient;
    QRgb accentSurface;
};

TEST(ThemePresetCatalogueTest, EveryPresetHasItsColours)
{
    // The rows follow the catalogue order, with the dark presets in one run from veska_blue to
    // tokyo and the light ones around them.
    const PresetColours expected[] = {
        {"classic_blue", {0xFF0068FF, 0xFF005AE0, 0xFFEBF0F5, 0xFFFFFFFF, 0xFF081C36, 0xFF6B7280, 0xFFE0E4E8},
         {0xFF0068FF, 0xFF005AE0}, 0xFFE8F3FF},
        {"veska_blue", {0xFF006AFD, 0xFF005AE0, 0xFF112117, 0xFF1C2E24, 0xFFFFFFFF, 0xFF9DB8A8, 0xFF3C5345},
         {0xFF006AFD, 0xFF0046B3}, 0xFF272F3A},
        {"cyberpunk", {0xFFBC00FF, 0xFF00F0FF, 0xFF0D0221, 0xFF1C0A4F, 0xFFFFFFFF, 0xFFB388FF, 0xFF4A148C},
         {0xFFBC00FF, 0xFF7A00AD}, 0xFF2D1B69},
        {"forest", {0xFF22C55E, 0xFF15803D, 0xFF06150D, 0xFF0F2D1D, 0xFFFFFFFF, 0xFF86EFAC, 0xFF166534},
         {0xFF22C55E, 0xFF166534}, 0xFF14532D},
        {"midnight", {0xFFFFD700, 0xFFB8860B, 0xFF000000, 0xFF1A1A1A, 0xFFFFFFFF, 0xFFBDBDBD, 0xFF424242},
         {0xFFFFD700, 0xFFDAA520}, 0xFF2D2D00},
        {"sunset", {0xFFFF4E50, 0xFFF9D423, 0xFF1A0A0D, 0xFF321419, 0xFFFFFFFF, 0xFFFFB4AB, 0xFF5D1F1F},
         {0xFFFF4E50, 0xFFFC913A}, 0xFF3D1F1F},
        {"matrix", {0xFF00FF41, 0xFF008F11, 0xFF000000, 0xFF0D0D0D, 0xFF00FF41, 0xFF00AA2D, 0xFF003B00},
         {0xFF00FF41, 0xFF003B00}, 0xFF001A00},
        {"ocean", {0xFF0EA5E9, 0xFF0369A1, 0xFF0C1929, 0xFF1E3A5F, 0xFFFFFFFF, 0xFF7DD3FC, 0xFF075985},
         {0xFF0EA5E9, 0xFF0369A1}, 0xFF0C4A6E},
        {"sakura", {0xFFFF69B4, 0xFFDB7093, 0xFF1A0A14, 0xFF2D1423, 0xFFFFFFFF, 0xFFFFB6C1, 0xFF4A1942},
         {0xFFFF69B4, 0xFFDB7093}, 0xFF3D1F35},
        {"aurora", {0xFF00D9FF, 0xFF00FF87, 0xFF0A0F1C, 0xFF141E30, 0xFFFFFFFF, 0xFF94F3E4, 0xFF1E3A5F},
         {0xFF00D9FF, 0xFF00FF87, 0xFF9D00FF}, 0xFF1A2F4A},
        {"volcanic", {0xFFFF4500, 0xFFFF6B00, 0xFF1A0500, 0xFF2D0A00, 0xFFFFFFFF, 0xFFFFAB91, 0xFF7F1D00},
         {0xFFFF4500, 0xFFFF6B00}, 0xFF4A1500},
        {"royal", {0xFF9333EA, 0xFF7C3AED, 0xFF0F0A1A, 0xFF1F1630, 0xFFFFFFFF, 0xFFC4B5FD, 0xFF581C87},
         {0xFF9333EA, 0xFF7C3AED}, 0xFF2E1065},
        {"tokyo", {0xFFFF0080, 0xFF00FFFF, 0xFF0D0D1A, 0xFF1A1A2E, 0xFFFFFFFF, 0xFFE0E0E0, 0xFF4A0033},
         {0xFFFF0080, 0xFF00FFFF}, 0xFF2D1A3D},
        {"pure_white", {0xFF006AFD, 0xFF0050C8, 0xFFFFFFFF, 0xFFF5F5F5, 0xFF1E293B, 0xFF64748B, 0xFFE2E8F0},
         {0xFF006AFD, 0xFF0050C8}, 0xFFE5EFFF},
        {"cream", {0xFFD97706, 0xFFB45309, 0xFFFFFBEB, 0xFFFEF3C7, 0xFF78350F, 0xFF92400E, 0xFFFDE68A},
         {0xFFD97706, 0xFFB45309}, 0xFFFEF3C7},
        {"sky", {0xFF0891B2, 0xFF0E7490, 0xFFECFEFF, 0xFFCFFAFE, 0xFF164E63, 0xFF0E7490, 0xFFA5F3FC},
         {0xFF0891B2, 0xFF0E7490}, 0xFFCFFAFE},
        {"mint", {0xFF059669, 0xFF047857, 0xFFECFDF5, 0xFFD1FAE5, 0xFF065F46, 0xFF047857, 0xFFA7F3D0},
         {0xFF059669, 0xFF047857}, 0xFFD1FAE5},
        {"rose_quartz", {0xFFDB2777, 0xFFBE185D, 0xFFFFF1F5, 0xFFFFFFFF, 0xFF831843, 0xFFA1607F, 0xFFFBCFE8},
         {0xFFDB2777, 0xFFBE185D}, 0xFFFCE7F3},
        {"graphite", {0xFF475569, 0xFF334155, 0xFFF1F5F9, 0xFFFFFFFF, 0xFF0F172A, 0xFF64748B, 0xFFCBD5E1},
         {0xFF475569, 0xFF334155}, 0xFFE2E8F0},
        {"sunlight", {0xFFD97706, 0xFFB45309, 0xFFFFFBEB, 0xFFFFFFFF, 0xFF78350F, 0xFF92702A, 0xFFFDE68A},
         {0xFFD97706, 0xFFB45309}, 0xFFFEF3C7},
        {"lavender", {0xFF7C3AED, 0xFF6D28D9, 0xFFFAF5FF, 0xFFFFFFFF, 0xFF4C1D95, 0xFF7E6BA8, 0xFFE9D5FF},
         {0xFF7C3AED, 0xFF6D28D9}, 0xFFF3E8FF},
    };
    const auto& all = VeskaThemePreset::allPresets();
    // Both sides are indexed by the same number below, so a different length must end the test
    // first.
    ASSERT_EQ(all.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const VeskaThemePreset& p = all[i];
        const PresetColours& e = expected[i];
        SCOPED_TRACE(e.id);
        // Checked before the colours, so a moved preset shows up as a wrong id and not merely as a
        // set of wrong colours.
        EXPECT_EQ(p.id, QLatin1String(e.id));
        // Collected in the order of kColourColumns, so position 3 is the surface in the preset, in
        // the table row and in the failure message.
        const std::array<QColor, kColourColumns.size()> colours{
            p.primary, p.secondary, p.background, p.surface, p.textPrimary, p.textSecondary, p.border};
        for (std::size_t k = 0; k < colours.size(); ++k)
            EXPECT_EQ(colours[k].rgba(), e.colours[k]) << kColourColumns[k];
        // Converted to plain numbers so that the two lists compare in length, order and value at
        // once.
        QList<QRgb> gradient;
        for (const QColor& c : p.gradient)
            gradient << c.rgba();
        EXPECT_EQ(gradient, e.gradient);
        EXPECT_EQ(p.accentSurface.rgba(), e.accentSurface);
    }
}

TEST(ThemePresetCatalogueTest, SplitsByBrightnessInCatalogueOrder)
{
    const auto light = VeskaThemePreset::lightPresets();
    const auto dark = VeskaThemePreset::darkPresets();
    // classic_blue opens the catalogue and the other eight light presets come after the dark ones,
    // so this list is gathered from both ends while keeping their order.
    EXPECT_EQ(ids(light), (QStringList{"classic_blue", "pure_white", "cream", "sky", "mint", "rose_quartz", "graphite",
                                       "sunlight", "lavender"}));
    // Together with the nine light presets this accounts for all 21.
    ASSERT_EQ(dark.size(), 12);
    EXPECT_EQ(dark.first().id, QStringLiteral("veska_blue"));
    EXPECT_EQ(dark.last().id, QStringLiteral("tokyo"));
    // matrix is the one dark preset whose main text is not white; its text is the same green as
    // its primary. Comparing the two conditions also fails if matrix turns white.
    for (const auto& p : dark)
        EXPECT_EQ(p.textPrimary == QColor(Qt::white), p.id != QLatin1String("matrix")) << p.id.toStdString();
}

// The lookup gives a pointer to the preset, or null when no id matches. Matching is
// case-sensitive, so "Forest" finds nothing although "forest" exists.
TEST(ThemePresetCatalogueTest, FindsAPresetByItsExactId)
{
    const VeskaThemePreset* forest = VeskaThemePreset::getById(QStringLiteral("forest"));
    // Ends the test on a failed lookup, since the pointer is dereferenced in the following checks.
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
