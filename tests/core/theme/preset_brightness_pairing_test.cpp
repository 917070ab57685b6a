/*
 * Checks the two parts behind switching between light and dark: a fixed pairing that gives a
 * preset its counterpart, and a memory of the last preset used in each brightness. The memory
 * files a preset by the preset's own brightness, even when it is restored from the other
 * brightness's stored id.
 */
#include "core/theme/brightness_preset_memory.h"
#include "core/theme/preset_brightness_pairing.h"
#include "tests/core/theme/preset_by_id.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::preset;

// Pairing is not symmetric. cyberpunk, sakura and royal all lead to lavender, while lavender leads
// back to cyberpunk, so switching twice from sakura does not return to it.
TEST(PresetBrightnessPairingTest, PairsEveryPresetWithTheOtherBrightnessOfTheSameAccent)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"classic_blue", "veska_blue"}, {"veska_blue", "classic_blue"}, {"pure_white", "veska_blue"},
        {"cyberpunk", "lavender"},      {"sakura", "lavender"},         {"royal", "lavender"},
        {"lavender", "cyberpunk"},      {"forest", "mint"},             {"matrix", "mint"},
        {"mint", "forest"},             {"graphite", "forest"},         {"midnight", "cream"},
        {"volcanic", "cream"},          {"cream", "midnight"},          {"sunlight", "midnight"},
        {"sunset", "rose_quartz"},      {"tokyo", "rose_quartz"},       {"rose_quartz", "sunset"},
        {"ocean", "sky"},               {"aurora", "sky"},              {"sky", "ocean"},
    };
    // A preset added to the catalogue without a row here fails at this count.
    ASSERT_EQ(std::size(pairs), size_t(VeskaThemePreset::allPresets().size()));
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(from);
        EXPECT_EQ(PresetBrightnessPairing::counterpartOf(preset(from)).id, QString::fromLatin1(to));
    }
}

TEST(BrightnessPresetMemoryTest, KeepsEachPresetInTheSlotOfItsOwnBrightness)
{
    BrightnessPresetMemory memory;
    memory.remember(preset("forest"));
    memory.remember(preset("mint"));
    // ocean is dark too, so it replaces forest in the dark slot and leaves mint in the light one.
    memory.remember(preset("ocean"));
    EXPECT_EQ(memory.lastDark()->id, QStringLiteral("ocean"));
    EXPECT_EQ(memory.lastLight()->id, QStringLiteral("mint"));
    EXPECT_EQ(memory.lastFor(Brightness::light)->id, QStringLiteral("mint"));
}

TEST(BrightnessPresetMemoryTest, FromStoredIdsSkipsUnknownIdsAndFollowsThePresetsBrightness)
{
    struct Case {
        const char* name;
        std::optional<QString> dark, light;
        std::optional<QString> expectedDark, expectedLight;
    };
    // The dark id is read first. In the fourth case sky is light, so it goes to the light slot,
    // and mint then overwrites it; the dark slot stays empty.
    const Case cases[] = {
        {"both", "forest", "mint", "forest", "mint"},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"light id under the dark key", "sky", std::nullopt, std::nullopt, "sky"},
        {"later entry wins its slot", "sky", "mint", std::nullopt, "mint"},
        {"unknown and empty skipped", "nope", "", std::nullopt, std::nullopt},
    };
    // Reduces a remembered preset to its id and keeps an empty slot empty, so both can be compared
    // with the table.
    const auto id = [](const std::optional<VeskaThemePreset>& p) { return p ? std::optional{p->id} : std::nullopt; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto memory = BrightnessPresetMemory::fromStoredIds(c.dark, c.light);
        EXPECT_EQ(id(memory.lastDark()), c.expectedDark);
        EXPECT_EQ(id(memory.lastLight()), c.expectedLight);
    }
}

} // namespace
} // namespace tessaly::core
