/*
 * Checks the slide data without any view, above all how a title becomes markup. A title is
 * escaped, and its highlight is coloured only where the title contains it. The company name comes
 * from the environment, so the fixture removes those variables after each test.
 */
#include "features/settings/logic/onboarding_slides.h"

#include <gtest/gtest.h>

namespace tessaly::features::settings {
namespace {

class OnboardingSlidesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The environment belongs to the whole process, so names left set would appear in the
        // slides of later tests.
        qunsetenv("TESSALY_COMPANY_LEGAL_NAME_EN");
        qunsetenv("TESSALY_COMPANY_LEGAL_NAME_VI");
    }
};

TEST_F(OnboardingSlidesTest, OnlyATitleContainingItsHighlightShowsItInTheAccentColour)
{
    const auto english = onboardingSlides(QStringLiteral("en"));
    ASSERT_EQ(english.size(), 4u);
    EXPECT_EQ(english[1].titleMarkup(),
              QStringLiteral("Military-grade <font color=\"#10B981\">Matrix E2EE</font> Security"));
    // No highlight is found in this title, so it is only escaped: the ampersand becomes an entity
    // and no font tag is added.
    EXPECT_EQ(english[0].titleMarkup(), QStringLiteral("Enterprise Super Chat &amp; Logistics Dispatch"));
    EXPECT_EQ(english[2].titleMarkup(), QStringLiteral("Smart AI Assistant &amp; Company Feed"));

    const auto vietnamese = onboardingSlides(QStringLiteral("vi"));
    EXPECT_EQ(vietnamese[1].titleMarkup(), QStringLiteral("Bảo mật Tuyệt đối &amp; Mã hóa Đầu cuối"));
}

TEST_F(OnboardingSlidesTest, TheCompanyTitleIsTheConfiguredLegalNameEscapedAsMarkup)
{
    qputenv("TESSALY_COMPANY_LEGAL_NAME_EN", "<b>Orvex</b> & Sons");
    qputenv("TESSALY_COMPANY_LEGAL_NAME_VI", "Tổng công ty Kho vận");
    // A language other than Vietnamese gets the English slides and the English name. The title
    // keeps its raw characters; only the markup escapes the tags and still colours the highlighted
    // word between them.
    const auto english = onboardingSlides(QStringLiteral("fr"));
    EXPECT_EQ(english[3].title, QStringLiteral("<b>Orvex</b> & Sons"));
    EXPECT_EQ(english[3].titleMarkup(),
              QStringLiteral("&lt;b&gt;<font color=\"#10B981\">Orvex</font>&lt;/b&gt; &amp; Sons"));
    const auto vietnamese = onboardingSlides(QStringLiteral("vi"));
    EXPECT_EQ(vietnamese[3].title, QStringLiteral("Tổng công ty Kho vận"));
    EXPECT_EQ(vietnamese[3].titleMarkup(), QStringLiteral("Tổng công ty Kho vận"));
}

} // namespace
} // namespace tessaly::features::settings
