/*
 * Checks how the translation settings turn into stored text and back, and how the notifier loads
 * and saves them. The notifier takes no store as an argument, so the temporary preferences have to
 * exist before one is built. Building a new notifier stands for a new start of the app.
 */
#include "features/settings/logic/translation_settings_notifier.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::features::settings {
namespace {

// Gives every field a value explicitly, so a field lost in storing or reading shows up wherever
// its default differs.
TranslationConfig customised()
{
    TranslationConfig config;
    config.autoTranslate = false;
    config.showOriginal = false;
    config.translateIncoming = false;
    config.translateOutgoing = true;
    config.primaryLanguage = QStringLiteral("ja");
    config.secondaryLanguage = QStringLiteral("km");
    config.provider = QStringLiteral("deepl");
    return config;
}

TEST(TranslationConfigTest, IsStoredAsCompactJsonWithItsSevenKeysInOrder)
{
    // The adjacent raw literals join into one line without spaces. The comparison is of text and
    // not of parsed JSON, so key order and spacing count too.
    EXPECT_EQ(customised().toStoredText(),
              QStringLiteral(R"({"autoTranslate":false,"showOriginal":false,"translateIncoming":false,)"
                             R"("translateOutgoing":true,"primaryLanguage":"ja","secondaryLanguage":"km",)"
                             R"("provider":"deepl"})"));
    EXPECT_EQ(TranslationConfig::fromStoredText(customised().toStoredText()), customised());
}

// A null or absent key leaves that one field at its default, but a value of the wrong type
// discards the whole record. In {"showOriginal":0,"translateOutgoing":true} the number 0 is not
// taken for false, and the valid translateOutgoing beside it is given up as well.
TEST(TranslationConfigTest, ReadsWhatItCanAndFallsBackToTheDefaultsWhole)
{
    TranslationConfig partial;
    partial.translateOutgoing = true;
    // The code is kept as read, since parsing checks only that a language is a string and not that
    // it is a known one.
    partial.primaryLanguage = QStringLiteral("xx");
    TranslationConfig emptyProvider;
    emptyProvider.provider = QString();
    struct Case {
        const char* name;
        const char* stored;
        TranslationConfig expected;
    };
    const TranslationConfig defaults;
    for (const Case& c : {
             Case{"empty", "", defaults},
             Case{"some keys, an unknown code kept", R"({"translateOutgoing":true,"primaryLanguage":"xx"})", partial},
             Case{"nulls are missing", R"({"autoTranslate":null,"provider":null})", defaults},
             Case{"an empty service kept", R"({"provider":""})", emptyProvider},
             Case{"text for a switch", R"({"autoTranslate":"false","translateOutgoing":true})", defaults},
             Case{"number for a switch", R"({"showOriginal":0,"translateOutgoing":true})", defaults},
             Case{"object for a switch", R"({"translateIncoming":{},"translateOutgoing":true})", defaults},
             Case{"list for a switch", R"({"translateOutgoing":[true]})", defaults},
             Case{"number for a language", R"({"primaryLanguage":1,"translateOutgoing":true})", defaults},
             Case{"switch for a language", R"({"secondaryLanguage":true,"translateOutgoing":true})", defaults},
             Case{"number for the service", R"({"provider":2,"translateOutgoing":true})", defaults},
             Case{"not JSON", "{autoTranslate: false", defaults},
             Case{"a list", R"([{"autoTranslate":false}])", defaults},
             Case{"a bare value", "false", defaults},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TranslationConfig::fromStoredText(QString::fromUtf8(c.stored)), c.expected);
    }
}

TEST(TranslationSettingsNotifierTest, StartsFromTheStoredRecordAndLeavesAnUnreadableOneAsItIs)
{
    testing::TemporaryPreferences prefs;
    // Each check builds its own notifier, because the stored record is picked up when one is
    // constructed.
    EXPECT_EQ(TranslationSettingsNotifier().value(), TranslationConfig{}) << "nothing stored";

    prefs.store().setString(QStringLiteral("veska_translation_config_v2"), customised().toStoredText());
    EXPECT_EQ(TranslationSettingsNotifier().value(), customised());

    // Valid JSON, but with text where a switch belongs, so the record as a whole counts as
    // unreadable.
    const QString garbage = QStringLiteral(R"({"autoTranslate":"yes"})");
    prefs.store().setString(QStringLiteral("veska_translation_config_v2"), garbage);
    EXPECT_EQ(TranslationSettingsNotifier().value(), TranslationConfig{});
    // Falling back to the defaults happens in memory only. Loading must not write them over the
    // stored text.
    EXPECT_EQ(prefs.store().getString(QStringLiteral("veska_translation_config_v2")), garbage);
}

TEST(TranslationSettingsNotifierTest, PublishesAtOnceAndTheNextStartReadsTheChange)
{
    testing::TemporaryPreferences prefs;
    TranslationSettingsNotifier notifier;
    int changes = 0;
    QObject::connect(&notifier, &platform::Observable::changed, [&] { ++changes; });
    testing::awaitTask(notifier.updateConfig(customised()));
    // Replacing the whole configuration is announced once and not once per field, so a listener
    // does not see a half-changed one.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(notifier.value(), customised());

    // Reading the file through a second store shows that the awaited update had reached it. The
    // new notifier below then shows that the written text also loads.
    platform::PreferencesStore reread(prefs.path());
    EXPECT_EQ(reread.getString(QStringLiteral("veska_translation_config_v2")), customised().toStoredText());
    EXPECT_EQ(TranslationSettingsNotifier().value(), customised());
}

} // namespace
} // namespace tessaly::features::settings
