/*
 * Shows the theme store over the fixture's preset, mode and appearance settings, then checks that
 * a choice reaches all of them and the store's own colours. Tapping a card and pressing the apply
 * button are separate paths: both set mode and accent, but only the button brings up the dialog.
 * Expected colours, names and counts are taken from the preset catalogues, so the tests follow
 * changes to those lists.
 */
#include "core/theme/accent_color_matcher.h"
#include "tests/features/settings/appearance_scene.h"

namespace tessaly::testing {
namespace {

class ThemeStoreTest : public AppearanceScene {
protected:
    void showStore() { showPage(QStringLiteral("ThemeStoreScreen")); }
    // Reads the QML color property, so it fits only items that have one, such as the bar and the
    // title.
    QColor colourOf(const QString& name) { return item(name)->property("color").value<QColor>(); }
    QObject* dialog() { return popup(QStringLiteral("themeAppliedDialog")); }
};

TEST_F(ThemeStoreTest, ShowsTheDarkPresetsFirstInTheCurrentPresetsColours)
{
    const core::VeskaThemePreset dark = core::VeskaThemePreset::darkPresets().at(1);
    // Set before the page is shown, so the page has to pick up the current preset on its first
    // painting and not through a change.
    awaitTask(presets().setPreset(dark));
    showStore();
    EXPECT_EQ(text(QStringLiteral("themeStoreTitle")), QStringLiteral("Kho giao diện"));
    EXPECT_EQ(text(QStringLiteral("themeStoreApplyLabel")), QStringLiteral("Áp dụng giao diện"));
    EXPECT_EQ(text(QStringLiteral("themeStoreHeadline")), QStringLiteral("Chọn phong cách của bạn"));
    EXPECT_EQ(text(QStringLiteral("themeStoreApplied")), QStringLiteral("Đã áp dụng giao diện: ") + dark.nameVi);
    // A dark preset: the bar in its background with its text colour.
    EXPECT_EQ(colourOf(QStringLiteral("themeStoreBar")), dark.background);
    EXPECT_EQ(colourOf(QStringLiteral("themeStoreTitle")), dark.textPrimary);

    // Both rows carry the same object name, so each is looked up beneath its own section.
    QQuickItem* darkRow = find(QStringLiteral("presetRow"), item(QStringLiteral("darkSection")));
    QQuickItem* lightRow = find(QStringLiteral("presetRow"), item(QStringLiteral("lightSection")));
    ASSERT_TRUE(darkRow && lightRow);
    EXPECT_EQ(darkRow->property("count").toInt(), core::VeskaThemePreset::darkPresets().size());
    EXPECT_EQ(lightRow->property("count").toInt(), core::VeskaThemePreset::lightPresets().size());
    // The rows have different parents, so their positions are compared in scene coordinates, where
    // the smaller y is the higher one.
    EXPECT_LT(darkRow->mapToScene(QPointF()).y(), lightRow->mapToScene(QPointF()).y());
}

TEST_F(ThemeStoreTest, TappingALightCardAppliesItsModeAndAccentAndRepaintsTheStore)
{
    showStore();
    const core::VeskaThemePreset light = core::VeskaThemePreset::lightPresets().at(2);
    click(item(QStringLiteral("themeCard_") + light.id));
    EXPECT_EQ(presets().value().id, light.id);
    EXPECT_EQ(mode().value(), core::ThemeMode::light);
    // The accent is stored as an index and not as a colour, so the preset's primary colour is
    // matched to its closest entry.
    EXPECT_EQ(record().accentColorIndex, core::AccentColorMatcher::closestIndex(light.primary));
    // A light preset: the bar in its primary colour with white text.
    EXPECT_EQ(colourOf(QStringLiteral("themeStoreBar")), light.primary);
    EXPECT_EQ(colourOf(QStringLiteral("themeStoreTitle")), QColor(Qt::white));
    EXPECT_EQ(text(QStringLiteral("themeStoreApplied")), QStringLiteral("Đã áp dụng giao diện: ") + light.nameVi);
    // Tapping a card gives no confirmation dialog; the repainted store and the applied line are
    // the answer.
    EXPECT_FALSE(dialog()->property("visible").toBool());
    // The choice is stored for the next start.
    const platform::PreferencesStore reread(prefs_.path());
    // A second store opened on the same path has to read the file, so these checks do not depend
    // on values the first store keeps in memory.
    EXPECT_EQ(reread.getString(QStringLiteral("theme_preset_id")), light.id);
    EXPECT_EQ(reread.getInt(QStringLiteral("theme_mode")), 1);
}

TEST_F(ThemeStoreTest, ApplyUnderTheSystemModeTakesThePresetsBrightnessAndShowsTheDialog)
{
    const core::VeskaThemePreset dark = core::VeskaThemePreset::darkPresets().at(3);
    awaitTask(presets().setPreset(dark));
    // Set after the preset, so the test starts from the system mode whatever choosing a preset
    // does to the mode.
    awaitTask(mode().setThemeMode(core::ThemeMode::system));
    showStore();
    click(item(QStringLiteral("themeStoreApply")));
    EXPECT_EQ(mode().value(), core::ThemeMode::dark);
    // Applying confirms the preset already chosen: the mode moves from system to dark while the
    // preset stays the same.
    EXPECT_EQ(presets().value().id, dark.id);
    EXPECT_EQ(record().accentColorIndex, core::AccentColorMatcher::closestIndex(dark.primary));
    // A popup's opened turns true only when its enter transition is over, and visible turns false
    // only when its exit transition is over. Waiting for these keeps the clicks and checks clear
    // of the animations.
    ASSERT_TRUE(until([&] { return dialog()->property("opened").toBool(); }));
    QQuickItem* content = contentOf(dialog());
    EXPECT_EQ(text(QStringLiteral("themeAppliedLine"), content), QStringLiteral("Đã áp dụng giao diện"));
    EXPECT_EQ(text(QStringLiteral("themeAppliedName"), content), dark.nameVi);
    click(item(QStringLiteral("themeAppliedDone"), content));
    EXPECT_TRUE(until([&] { return !dialog()->property("visible").toBool(); }));
}

TEST_F(ThemeStoreTest, EveryPresetsNameShowsWholeOnItsCardAlsoWhileItIsTheCurrentOne)
{
    showStore();
    // std::pair deduces const char* for both section names. The two elements thus share one type
    // although the literals differ in length, which the braced list needs.
    for (const auto& [section, catalogue] : {std::pair{"darkSection", core::VeskaThemePreset::darkPresets()},
                                           std::pair{"lightSection", core::VeskaThemePreset::lightPresets()}}) {
        QQuickItem* row = find(QStringLiteral("presetRow"), item(QString::fromLatin1(section)));
        ASSERT_NE(row, nullptr);
        for (qsizetype index = 0; index < catalogue.size(); ++index) {
            const core::VeskaThemePreset& preset = catalogue.at(index);
            // Names the preset in every failure below, which the loop index alone would not do.
            SCOPED_TRACE(preset.id.toStdString());
            // The current card carries the check mark beside its name.
            awaitTask(presets().setPreset(preset));
            // An item view creates delegates only around its visible part. A card further along
            // the row may not exist until the view is moved to it, so this has to come before the
            // lookup.
            QMetaObject::invokeMethod(row, "positionViewAtIndex", Q_ARG(int, int(index)), Q_ARG(int, 2));
            settle();
            QQuickItem* card = find(QStringLiteral("themeCard_") + preset.id, row);
            ASSERT_NE(card, nullptr);
            QQuickItem* check = find(QStringLiteral("themeCardCheck"), card);
            ASSERT_NE(check, nullptr);
            EXPECT_TRUE(check->isVisible());
            QQuickItem* name = find(QStringLiteral("themeCardName"), card);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->property("text").toString(), preset.nameVi);
            // Text reports truncated when it had to elide, which its text property would not show:
            // that still holds the full name.
            EXPECT_FALSE(name->property("truncated").toBool()) << "width " << name->width();
            // Both boxes are mapped into the card's coordinates before they are compared. With a
            // card 140 wide, for example, a name box ending at 150 fails the first check, and one
            // reaching into the check mark fails the second.
            const QRectF nameBox = name->mapRectToItem(card, name->boundingRect());
            EXPECT_LE(nameBox.right(), card->width());
            EXPECT_FALSE(nameBox.intersects(check->mapRectToItem(card, check->boundingRect())));
        }
    }
}

} // namespace
} // namespace tessaly::testing
