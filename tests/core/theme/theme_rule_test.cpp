#include "core/theme/theme_rule.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

const ThemePresetRef oceanLight{QStringLiteral("ocean"), Brightness::light};
const ThemePresetRef oceanDark{QStringLiteral("ocean"), Brightness::dark};
const ThemePresetRef midnight{QStringLiteral("midnight"), Brightness::dark};
const ThemePresetRef sand{QStringLiteral("sand"), Brightness::light};

TEST(ThemeRuleTest, SelectedTakesItsBrightnessAndRememberedOrCounterpartTakesTheOther)
{
    struct Case {
        const char* name;
        ThemePresetRef selected;
        std::optional<ThemePresetRef> lastOpposite;
        ThemePresetRef counterpart;
        ThemePair expected;
    };
    const Case cases[] = {
        {"light, no dark remembered", oceanLight, std::nullopt, oceanDark, {oceanLight, oceanDark}},
        {"light, dark remembered", oceanLight, midnight, oceanDark, {oceanLight, midnight}},
        {"dark, no light remembered", oceanDark, std::nullopt, oceanLight, {oceanLight, oceanDark}},
        {"dark, light remembered", oceanDark, sand, oceanLight, {sand, oceanDark}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ThemePair pair = applyThemeRule(c.selected, c.lastOpposite, c.counterpart);
        EXPECT_EQ(pair.light.id, c.expected.light.id);
        EXPECT_EQ(pair.dark.id, c.expected.dark.id);
        EXPECT_TRUE(pair == c.expected);
    }
}

} // namespace
} // namespace tessaly::core
