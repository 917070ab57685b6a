/*
 * Checks that a tap on the language page changes the labels on and beside it at once and stores
 * the chosen code. The scene holds the page together with three labels from other screens, so a
 * label that did not follow the switch would show up. One test covers the start with nothing
 * stored; the other runs once per language, with the expected texts taken from a
 * DisplayLanguageCase.
 */
#include "core/l10n/locale_provider.h"
#include "tests/features/settings/appearance_scene.h"

namespace tessaly::testing {
namespace {

// Beside the language page, labels of other screens read from the same label set.
const QString kOtherScreens = QStringLiteral(
    "Text { objectName: \"hubTitle\"; text: L10n.settings }\n"
    "Text { objectName: \"appearanceTitle\"; text: L10n.appearanceFonts }\n"
    "Text { objectName: \"storeApply\"; text: L10n.applyTheme }");

// A language code and the labels expected once it is chosen. The four language names are written
// in that language, so "vietnamese" is "越南语" in the zh case. The texts are UTF-8 and are read with
// fromUtf8.
struct DisplayLanguageCase {
    const char* code;
    const char* title;
    const char* heading;
    const char* vietnamese;
    const char* english;
    const char* chinese;
    const char* khmer;
    const char* hubTitle;
    const char* appearanceTitle;
    const char* storeApply;
};

// gtest finds this overload through the type's namespace and uses it to print the parameter, so a
// failure names the code and not the raw bytes.
void PrintTo(const DisplayLanguageCase& c, std::ostream* out)
{
    *out << c.code;
}

// The scene is a fixture already, so the parameter comes in through WithParamInterface. The TEST_F
// below shares the class but has no parameter and must not call GetParam().
class LanguageScreenTest : public AppearanceScene, public ::testing::WithParamInterface<DisplayLanguageCase> {
protected:
    // Each tile has a title of the same name, so the search starts from the tile and not from the
    // whole scene.
    QString tileTitle(const char* code)
    {
        return text(QStringLiteral("choiceTitle"), item(QStringLiteral("language_") + QString::fromLatin1(code)));
    }
    bool selected(const char* code)
    {
        QQuickItem* tile = item(QStringLiteral("language_") + QString::fromLatin1(code));
        return shown(find(QStringLiteral("choiceCheck"), tile));
    }
};

TEST_F(LanguageScreenTest, NothingStoredStartsInVietnamese)
{
    showPage(QStringLiteral("LanguageSettingsScreen"));
    EXPECT_TRUE(selected("vi"));
    EXPECT_FALSE(selected("en"));
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Ngôn ngữ"));
    // The subtitle shows the language's own name, here while the page is in Vietnamese.
    EXPECT_EQ(item(QStringLiteral("language_zh"))->property("subtitle").toString(), QStringLiteral("中文"));
    EXPECT_EQ(item(QStringLiteral("language_km"))->property("mark").toString(), QStringLiteral("🇰🇭"));
}

TEST_P(LanguageScreenTest, ATapSwitchesEveryFourLanguageLabelAtOnceAndStoresTheCode)
{
    const DisplayLanguageCase& c = GetParam();
    // From another language, so the tap is what changes it.
    awaitTask(providers_.read(core::localeProvider).setLocale(QString::fromLatin1(c.code == std::string("vi") ? "en" : "vi")));
    showPage(QStringLiteral("LanguageSettingsScreen"), kOtherScreens);
    press(QStringLiteral("language_") + QString::fromLatin1(c.code));
    EXPECT_EQ(providers_.read(core::localeProvider).value(), QString::fromLatin1(c.code));
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QString::fromUtf8(c.title));
    EXPECT_EQ(text(QStringLiteral("languageHeading")), QString::fromUtf8(c.heading));
    EXPECT_EQ(tileTitle("vi"), QString::fromUtf8(c.vietnamese));
    EXPECT_EQ(tileTitle("en"), QString::fromUtf8(c.english));
    EXPECT_EQ(tileTitle("zh"), QString::fromUtf8(c.chinese));
    EXPECT_EQ(tileTitle("km"), QString::fromUtf8(c.khmer));
    EXPECT_EQ(text(QStringLiteral("hubTitle")), QString::fromUtf8(c.hubTitle));
    EXPECT_EQ(text(QStringLiteral("appearanceTitle")), QString::fromUtf8(c.appearanceTitle));
    EXPECT_EQ(text(QStringLiteral("storeApply")), QString::fromUtf8(c.storeApply));
    EXPECT_TRUE(selected(c.code));
    // Opens a new store on the same path, so the check reads what was saved and not the provider's
    // value in memory.
    EXPECT_EQ(platform::PreferencesStore(prefs_.path()).getString(QStringLiteral("app_locale")),
              QString::fromLatin1(c.code));

    // The chosen one again: stored again, nothing else moves.
    press(QStringLiteral("language_") + QString::fromLatin1(c.code));
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QString::fromUtf8(c.title));
    EXPECT_TRUE(selected(c.code));
}

// The last argument names each run by its code. gtest accepts only letters, digits and underscores
// there, and the names must be unique, so a new case needs a code of its own.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageScreenTest,
    ::testing::Values(
        DisplayLanguageCase{"en", "Language", "SELECT APP DISPLAY LANGUAGE", "Vietnamese", "English", "Chinese", "Khmer",
                     "Settings", "Appearance & Fonts", "Apply Theme"},
        DisplayLanguageCase{"zh", "语言", "选择应用显示语言", "越南语", "英语", "中文", "高棉语", "设置", "外观与字体", "应用主题"},
        DisplayLanguageCase{"km", "ភាសា", "ជ្រើសរើសភាសាបង្ហាញក្នុងកម្មវិធី", "ភាសាវៀតណាម", "ភាសាអង់គ្លេស", "ភាសាចិន", "ភាសាខ្មែរ",
                     "ការកំណត់", "រូបរាង និងពុម្ពអក្សរ", "អនុវត្តស្បែក"},
        DisplayLanguageCase{"vi", "Ngôn ngữ", "CHỌN NGÔN NGỮ HIỂN THỊ TRÊN ỨNG DỤNG", "Tiếng Việt", "Tiếng Anh", "Tiếng Trung",
                     "Tiếng Khmer", "Cài đặt", "Giao diện & Font chữ", "Áp dụng giao diện"}),
    [](const auto& info) { return std::string(info.param.code); });

} // namespace
} // namespace tessaly::testing
