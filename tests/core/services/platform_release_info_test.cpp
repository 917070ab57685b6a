/*
 * Checks how a release manifest becomes a PlatformReleaseInfo and which link that info offers for
 * an update. The tests feed JSON text to parseReleaseManifest and compare the parsed numbers,
 * version and display text. The link test fills a PlatformReleaseInfo by hand instead, so it does
 * not depend on parsing.
 */
#include "core/services/platform_release_info.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Wraps one platform entry in the outer object, so {"build_code":130} is parsed as
// {"windows":{"build_code":130}}.
std::optional<PlatformReleaseInfo> manifest(const char* windows)
{
    return parseReleaseManifest(QByteArray(R"({"windows":)") + windows + "}");
}

TEST(PlatformReleaseInfoTest, BuildCodesSizesAndMinimumsFollowTheirFallbacks)
{
    // An empty buildCode means that the whole entry is expected to be refused, and the other
    // expectations are then not looked at.
    struct Case {
        const char* entry;
        std::optional<qint64> buildCode;
        qint64 minSupported;
        std::optional<double> sizeMb;
    };
    // A present value and an unreadable one fall back differently. A build_code of 0 refuses the
    // entry even with build_number 131 beside it, while 1e300 is passed over and 131 is used.
    // Fractions are cut, so 130.9 gives 130, and a minimum of -5 becomes 1. A size_mb of "big"
    // gives no size, although apk_size_mb holds 3.
    const Case cases[] = {
        {R"({"build_number":"131"})", 131, 1, std::nullopt},
        {R"({"build_code":0,"build_number":131})", std::nullopt, 1, std::nullopt},
        {R"({"build_code":130.9,"min_supported_build":-5})", 130, 1, std::nullopt},
        {R"({"build_code":" 130 ","min_supported_build":"130","apk_size_mb":" 48.5"})", 130, 130, 48.5},
        {R"({"build_code":130,"size_mb":"big","apk_size_mb":3})", 130, 1, std::nullopt},
        {R"({"build_code":"x"})", std::nullopt, 1, std::nullopt},
        // Counts are read in 64 bits; anything negative or beyond gives none.
        {R"({"build_code":4294967425,"min_supported_build":4294967425})", 4294967425, 4294967425, std::nullopt},
        {R"({"build_code":"4294967425"})", 4294967425, 1, std::nullopt},
        {R"({"build_code":9223372036854775807})", 9223372036854775807, 1, std::nullopt},
        {R"({"build_code":9223372036854775808})", std::nullopt, 1, std::nullopt},
        {R"({"build_code":1e300})", std::nullopt, 1, std::nullopt},
        {R"({"build_code":9.3e18})", std::nullopt, 1, std::nullopt},
        {R"({"build_code":"99999999999999999999"})", std::nullopt, 1, std::nullopt},
        {R"({"build_code":-130})", std::nullopt, 1, std::nullopt},
        {R"({"build_code":1e300,"build_number":131,"min_supported_build":-1e300})", 131, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto info = manifest(c.entry);
        // Stops the test on a mismatch, since the checks below dereference both optionals.
        ASSERT_EQ(info.has_value(), c.buildCode.has_value());
        if (!info)
            continue;
        EXPECT_EQ(info->buildCode, *c.buildCode);
        EXPECT_EQ(info->minSupportedBuild, c.minSupported);
        EXPECT_EQ(info->sizeMb, c.sizeMb);
        // No case names a version, so this is the fallback text.
        EXPECT_EQ(info->version, QStringLiteral("1.0.1"));
    }
    EXPECT_EQ(manifest(R"({"build_code":130,"store_build_code":1e300})")->storeBuildCode, std::nullopt);
}

TEST(PlatformReleaseInfoTest, OnlyAnObjectBodyWithAWindowsObjectIsRead)
{
    const QByteArray entry = R"({"windows":{"build_code":130,"version":" 1.0.2 "}})";
    EXPECT_TRUE(parseReleaseManifest(entry));
    // A byte order mark and surrounding whitespace are accepted, but the stray letter in the next
    // check is not.
    EXPECT_TRUE(parseReleaseManifest("\xEF\xBB\xBF \n" + entry + "\n"));
    EXPECT_FALSE(parseReleaseManifest("x" + entry));
    EXPECT_FALSE(parseReleaseManifest(R"({"android":{"build_code":130}})"));
    EXPECT_FALSE(parseReleaseManifest(R"({"windows":[1]})"));
    EXPECT_FALSE(parseReleaseManifest("{broken"));
    EXPECT_EQ(parseReleaseManifest(entry)->displayVersion(), QStringLiteral("v1.0.2 (Build #130)"));
    // The version contains placeholder marks of QString::arg, which must reach the display text
    // unchanged instead of being filled with the build number.
    EXPECT_EQ(manifest(R"({"build_code":130,"version":"%2 %1"})")->displayVersion(),
              QStringLiteral("v%2 %1 (Build #130)"));
}

TEST(PlatformReleaseInfoTest, DownloadLinkPrefersInstallerThenPackageThenStoreThenTheBaseUrl)
{
    const QString base = QStringLiteral("https://updates.example/");
    // One object gains its links from the least to the most preferred, so each new field has to
    // win over those already set.
    PlatformReleaseInfo info;
    info.buildCode = 130;
    EXPECT_EQ(info.resolvedDownloadOrStoreUrl(base),
              QStringLiteral("https://updates.example/download/Tessaly-Orvex-Release.apk?v=130"));
    info.storeUrl = QStringLiteral("https://store.example/app");
    EXPECT_EQ(info.resolvedDownloadOrStoreUrl(base), *info.storeUrl);
    info.downloadUrl = QStringLiteral("https://cdn.example/App.APK?x=1&v=7");
    // For a package link the build code replaces an existing v, here 7 by 130, and x is kept. The
    // upper-case extension still counts as a package.
    EXPECT_EQ(info.resolvedDownloadOrStoreUrl(base), QStringLiteral("https://cdn.example/App.APK?x=1&v=130"));
    info.downloadUrl = QStringLiteral("https://cdn.example/setup.exe?x=1");
    // A link to another file type is returned as it stands, without a v parameter.
    EXPECT_EQ(info.resolvedDownloadOrStoreUrl(base), *info.downloadUrl);
    info.installerUrl = QStringLiteral("https://cdn.example/installer.msi");
    EXPECT_EQ(info.resolvedDownloadOrStoreUrl(base), *info.installerUrl);
}

} // namespace
} // namespace tessaly::core
