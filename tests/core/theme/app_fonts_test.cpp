/*
 * Checks that the bundled fonts' licences reach the licence registry completely, in page order and
 * with a single file read each. Registration only has to happen before a read; the registry then
 * hands entries to a callback until it returns false. The expected text is loaded straight from
 * the Qt resources, so the check does not disturb the read counts it later examines.
 */
#include "core/theme/app_fonts.h"

#include "platform/ui/asset_bundle.h"
#include "platform/ui/license_registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <vector>

namespace tessaly::core {
namespace {

using platform::LicenseEntry;
using platform::LicenseRegistry;

// The folder is the family without its spaces, as in "Be Vietnam Pro" and "BeVietnamPro".
struct Font {
    QString family;
    QString folder;
};

// In the order the licence page lists them.
const Font fonts[] = {
    {QStringLiteral("Inter"), QStringLiteral("Inter")},
    {QStringLiteral("Roboto"), QStringLiteral("Roboto")},
    {QStringLiteral("Be Vietnam Pro"), QStringLiteral("BeVietnamPro")},
    {QStringLiteral("Nunito"), QStringLiteral("Nunito")},
    {QStringLiteral("Open Sans"), QStringLiteral("OpenSans")},
};

QString assetPath(const Font& font)
{
    return QStringLiteral("assets/fonts/") + font.folder + QStringLiteral("/OFL.txt");
}

// Straight from the resources, bypassing the bundle and its read count.
QString resourceText(const QString& path)
{
    QFile file(QStringLiteral(":/") + path);
    // A missing resource gives an empty string, which the caller must rule out before comparing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

std::vector<LicenseEntry> readAll()
{
    std::vector<LicenseEntry> entries;
    LicenseRegistry::read([&](const LicenseEntry& entry) {
        entries.push_back(entry);
        return true;
    });
    return entries;
}

TEST(AppFontsTest, LicenseAssetPathDropsSpacesFromFolder)
{
    for (const Font& font : fonts)
        EXPECT_EQ(AppFonts::licenseAssetPath(font.family), assetPath(font)) << font.family.toStdString();
}

TEST(AppFontsTest, RegistryListsEachFontOnceInOrderAndReadsEachFileOnce)
{
    AppFonts::registerLicenses();
    // Registering twice must still give five entries, not ten.
    AppFonts::registerLicenses();

    // The second pass must return the same entries without touching the files, or the counts
    // checked at the end would be 2.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const std::vector<LicenseEntry> entries = readAll();
        // Stops the test on a wrong count, since the loop indexes the font table by entry
        // position.
        ASSERT_EQ(entries.size(), std::size(fonts));
        for (size_t i = 0; i < entries.size(); ++i) {
            const Font& font = fonts[i];
            SCOPED_TRACE(font.family.toStdString());
            EXPECT_EQ(entries[i].packages, QStringList{font.family});

            const QStringList& paragraphs = entries[i].paragraphs;
            ASSERT_FALSE(paragraphs.isEmpty());
            EXPECT_TRUE(paragraphs.first().startsWith(QStringLiteral("Copyright")));
            EXPECT_TRUE(paragraphs.first().contains(font.family));
            for (const QString& paragraph : paragraphs)
                EXPECT_FALSE(paragraph.contains(u'\n'));
            const QString text = resourceText(assetPath(font));
            ASSERT_FALSE(text.isEmpty());
            // Each paragraph is one line of the file, blank lines included. With the non-empty
            // last paragraph checked next, this means the file ends in exactly one newline.
            EXPECT_EQ(paragraphs.join(u'\n') + u'\n', text);
            EXPECT_FALSE(paragraphs.last().isEmpty());
        }
    }

    for (const Font& font : fonts)
        EXPECT_EQ(platform::AssetBundle::readCount(assetPath(font)), 1) << font.family.toStdString();
}

TEST(AppFontsTest, ReaderThatStopsGetsOneEntry)
{
    AppFonts::registerLicenses();

    QStringList seen;
    LicenseRegistry::read([&](const LicenseEntry& entry) {
        seen << entry.packages;
        // Returning false after the first entry ends the read, so the later fonts are not
        // delivered.
        return false;
    });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Inter")});
}

TEST(AssetBundleTest, MissingAssetRaises)
{
    EXPECT_THROW(platform::AssetBundle::loadString(QStringLiteral("assets/fonts/Missing/OFL.txt")),
                 std::runtime_error);
}

} // namespace
} // namespace tessaly::core
