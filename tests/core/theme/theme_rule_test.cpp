/*
 * Runs a table of remembered and unremembered choices through applyThemeRule and compares the ids
 * of the light and dark presets that come back.
 */
#include "core/theme/theme_rule.h"
#include "tests/core/theme/preset_by_id.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::preset;

TEST(ThemeRuleTest, SelectedTakesItsBrightnessAndRememberedOrCounterpartTakesTheOther)
{
    struct Case {
        const char* name;
        const char* selected;
        // A null pointer here means no opposite theme was remembered; the loop turns it into an
        // empty optional.
        const char* lastOpposite;
        const char* counterpart;
        const char* light;
        const char* dark;
    };
    const Case cases[] = {
        {"light, no dark remembered", "sky", nullptr, "ocean", "sky", "ocean"},
        {"light, dark remembered", "sky", "midnight", "ocean", "sky", "midnight"},
        {"dark, no light remembered", "ocean", nullptr, "sky", "sky", "ocean"},
        {"dark, light remembered", "ocean", "cream", "sky", "cream", "ocean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto last = c.lastOpposite ? std::optional{preset(c.lastOpposite)} : std::nullopt;
        // With sky selected, midnight remembered and ocean as counterpart, dark must be midnight:
        // the remembered preset beats the counterpart.
        const ThemePair pair = applyThemeRule(preset(c.selected), last, preset(c.counterpart));
        EXPECT_EQ(pair.light.id, QString::fromLatin1(c.light));
        EXPECT_EQ(pair.dark.id, QString::fromLatin1(c.dark));
    }
}

} // namespace
} // namespace tessaly::core
