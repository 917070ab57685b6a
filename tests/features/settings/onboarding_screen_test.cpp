/*
 * Runs the onboarding screen inside the root view, from the router's first choice to the login
 * page. The fixture clears the cached onboarding flag before the view is built, because that flag
 * decides which page a signed-out user gets. Tests then change the locale, move between slides and
 * press the controls, reading texts partly from the controller's data and partly from the items on
 * each slide. Finishing or skipping stores the flag, after which the router sends the user to
 * login instead.
 */
#include "core/l10n/locale_provider.h"
#include "core/face/face_consent_document.h"
#include "core/services/onboarding_service.h"
#include "features/settings/logic/about_app_controller.h"
#include "features/settings/logic/help_support_controller.h"
#include "features/settings/logic/onboarding_controller.h"
#include "tests/features/auth/login_view_fixture.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

using core::OnboardingService;
using features::settings::AboutAppController;
using features::settings::HelpSupportController;
using features::settings::OnboardingController;

// The root view signed out before onboarding was ever seen, so the router
// opens the onboarding screen.
class OnboardingScreenTest : public LoginViewFixture {
protected:
    void SetUp() override
    {
        // Must come before the base SetUp, which creates the view: a flag cached as seen by an
        // earlier test would take the router past onboarding.
        OnboardingService::instance().reset();
        LoginViewFixture::SetUp();
        settle();
        // A fatal failure here makes the framework skip the test body, so no test runs against the
        // wrong page.
        ASSERT_EQ(location(), QStringLiteral("/onboarding"));
        ASSERT_NE(page(), nullptr);
        ASSERT_EQ(page()->objectName(), QStringLiteral("onboardingScreen"));
    }

    void TearDown() override
    {
        // The opener may refer to a list local to the test, which is gone by now, so it is removed
        // before the view is taken down. The flag is reset last, once no page is left that could
        // read it.
        OnboardingController::setUrlOpenerForTesting({});
        LoginViewFixture::TearDown();
        OnboardingService::instance().reset();
    }

    void setLocale(const QString& code)
    {
        // Waits for the change to end, so the caller can read the new texts straight away.
        awaitTask(providers_.read(core::localeProvider).setLocale(code));
    }

    QObject* slides() const { return item(QStringLiteral("onboardingSlides")); }
    int currentIndex() const { return slides()->property("currentIndex").toInt(); }
    // Jumps to a slide without the main button, so a test can start anywhere and cannot finish
    // onboarding by accident.
    void showSlide(int index) { QQmlProperty::write(slides(), QStringLiteral("currentIndex"), index); }

    // The data behind a slide, as the controller gives it to the view. A missing controller or an
    // index out of range gives an empty map, so a comparison fails instead of the test crashing.
    QVariantMap slide(int index) const
    {
        auto* controller = item<OnboardingController>(QStringLiteral("onboardingController"));
        return controller ? controller->slides().value(index).toMap() : QVariantMap{};
    }

    // The text of a named item on the given slide's page.
    QString slideText(int index, const QString& name) const
    {
        QQuickItem* pageItem = nullptr;
        // The slides share their item names, so the page for the index is fetched first and only
        // its children are searched. A search over the whole view could return another slide's
        // text.
        QMetaObject::invokeMethod(slides(), "itemAt", Q_RETURN_ARG(QQuickItem*, pageItem), Q_ARG(int, index));
        QObject* found = pageItem ? pageItem->findChild<QObject*>(name) : nullptr;
        // Names the item that was not found, which tells a missing item from one with an empty
        // text in the failure output.
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    QStringList chips(int index) const { return slide(index).value(QStringLiteral("chips")).toStringList(); }
    QString mainButton() const { return text(QStringLiteral("onboardingMainButton")); }
};

// One locale with the texts expected for it. The title and the description come from the slides,
// the button, skip and chip texts from the label set, and the two can be in different languages.
struct LanguageCase {
    const char* locale;
    const char* firstTitle;
    const char* secondDescription;
    const char* next;
    const char* getStarted;
    const char* skip;
    const char* chip;
};

// Found by the test framework through the argument's namespace. A failed case is then printed with
// its locale instead of the raw bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* out)
{
    *out << c.locale;
}

class OnboardingLanguageTest : public OnboardingScreenTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(OnboardingLanguageTest, SlidesFollowVietnameseOrEnglishWhileButtonsFollowTheLabelSet)
{
    const LanguageCase& c = GetParam();
    setLocale(QString::fromUtf8(c.locale));

    // The title is taken from the controller's data and the description from the drawn item, so
    // both ends of the path are checked.
    EXPECT_EQ(slide(0).value(QStringLiteral("title")).toString(), QString::fromUtf8(c.firstTitle));
    EXPECT_EQ(slideText(1, QStringLiteral("onboardingDescription")), QString::fromUtf8(c.secondDescription));
    // Kickers are the same in every language.
    EXPECT_EQ(slideText(2, QStringLiteral("onboardingKicker")), QStringLiteral("TRỢ LÝ AI & MẠNG XÃ HỘI"));
    EXPECT_EQ(text(QStringLiteral("onboardingSkipLabel")), QString::fromUtf8(c.skip));
    // Keeps the first two words of the chip, the flag and the language code, and ignores what
    // follows them.
    EXPECT_EQ(text(QStringLiteral("onboardingLanguageChipLabel")).section(u' ', 0, 1), QString::fromUtf8(c.chip));
    EXPECT_EQ(mainButton(), QString::fromUtf8(c.next));

    // The last slide shows the start text. Going back to slide 2 has to restore the continue text,
    // so the label depends on the current index and not on having once reached the end.
    showSlide(3);
    EXPECT_EQ(mainButton(), QString::fromUtf8(c.getStarted));
    showSlide(2);
    EXPECT_EQ(mainButton(), QString::fromUtf8(c.next));
}

// Vietnamese and English are in one language throughout. Chinese and Khmer pair English slides
// with buttons in their own language, which shows that slides have two languages while labels have
// more.
INSTANTIATE_TEST_SUITE_P(
    Locales, OnboardingLanguageTest,
    ::testing::Values(
        LanguageCase{"vi", "Siêu liên lạc & Điều phối Doanh nghiệp",
                     "Mọi tin nhắn, chứng từ vận đơn và tài liệu trao đổi đều được mã hóa bằng giao thức Matrix chuẩn "
                     "quân đội, đảm bảo quyền riêng tư trọn vẹn.",
                     "Tiếp tục", "Bắt đầu ngay", "Bỏ qua", "🇻🇳 VN"},
        LanguageCase{"en", "Enterprise Super Chat & Logistics Dispatch",
                     "All messages, waybills, and sensitive documents are end-to-end encrypted with Matrix Megolm "
                     "protocol.",
                     "Next", "Get Started", "Skip", "🇬🇧 EN"},
        LanguageCase{"zh", "Enterprise Super Chat & Logistics Dispatch",
                     "All messages, waybills, and sensitive documents are end-to-end encrypted with Matrix Megolm "
                     "protocol.",
                     "下一步", "开始使用", "跳过", "🇨🇳 ZH"},
        LanguageCase{"km", "Enterprise Super Chat & Logistics Dispatch",
                     "All messages, waybills, and sensitive documents are end-to-end encrypted with Matrix Megolm "
                     "protocol.",
                     "បន្ទាប់", "ចាប់ផ្តើម", "រំលង", "🇰🇭 KM"}));

TEST_F(OnboardingScreenTest, TheCompanySlideNamesTheOrganisationAndTheContactAddressOfEveryPage)
{
    setLocale(QStringLiteral("vi"));
    EXPECT_EQ(chips(3), (QStringList{QStringLiteral("🌐 orvex.vn"), QStringLiteral("✉️ support@orvex.vn"),
                                     QStringLiteral("📱 Đa nền tảng")}));
    // The help page's mail, the about page and the consent document name the same address.
    const QString address = chips(3).value(1).section(u' ', 1);
    // The chip is an icon, a space and the address, so the section from the second word on is the
    // address alone. In a mail URL the path is the recipient.
    EXPECT_EQ(HelpSupportController::feedbackMailUrl({}, {}).path(), address);
    EXPECT_EQ(AboutAppController().contactEmail(), address);
    EXPECT_TRUE(core::faceConsentDocument().contains(QStringLiteral("Liên hệ về dữ liệu cá nhân: ") + address + u'.'));
    EXPECT_EQ(chips(0), (QStringList{QStringLiteral("⚡ Tốc độ tức thì"), QStringLiteral("📦 Điều phối vận đơn"),
                                     QStringLiteral("👥 Nhóm phòng ban")}));
    setLocale(QStringLiteral("en"));
    // The contact chip is the same in English, while the other chips are translated.
    EXPECT_EQ(chips(3).value(1), QStringLiteral("✉️ support@orvex.vn"));
    EXPECT_EQ(chips(1), (QStringList{QStringLiteral("🔒 End-to-End Encrypted"), QStringLiteral("🛡️ Zero Knowledge"),
                                     QStringLiteral("🔑 Data Sovereignty")}));
}

TEST_F(OnboardingScreenTest, TheMainButtonPagesUntilTheLastSlideThenFinishes)
{
    setLocale(QStringLiteral("vi"));
    // Starting at index 0, three presses lead to 1, 2 and 3, and none of them may leave the page
    // or set the flag. The fourth press, on the last slide, does both.
    for (int expected = 1; expected < 4; ++expected) {
        press(QStringLiteral("onboardingMainButton"));
        EXPECT_EQ(currentIndex(), expected);
        EXPECT_EQ(location(), QStringLiteral("/onboarding"));
    }
    EXPECT_EQ(mainButton(), QStringLiteral("Bắt đầu ngay"));
    EXPECT_FALSE(OnboardingService::instance().cachedHasSeenOnboarding());

    press(QStringLiteral("onboardingMainButton"));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/login")));
    EXPECT_TRUE(OnboardingService::instance().cachedHasSeenOnboarding());
}

// Each parameter is the slide to start from and the name of the control to press there.
class OnboardingFinishTest : public OnboardingScreenTest, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(OnboardingFinishTest, SkippingAndFinishingStoreTheFlagAndOpenLogin)
{
    const auto [fromSlide, control] = GetParam();
    // Setting slide 0 changes nothing, as the screen already starts there.
    showSlide(fromSlide);
    press(QString::fromLatin1(control));

    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
    settle();
    EXPECT_EQ(page()->objectName(), QStringLiteral("loginScreen"));
    // Stored, not only cached: a fresh read finds it.
    OnboardingService::instance().reset();
    // The reset has emptied the cache, so a true result can only come from storage.
    EXPECT_TRUE(awaitTask(OnboardingService::instance().hasSeenOnboarding()));
    // Signed out with the flag set, the router no longer opens onboarding.
    go(QStringLiteral("/feed"));
    EXPECT_EQ(location(), QStringLiteral("/login"));
}

// Skip is tried on the first and the last slide. The main button is listed for slide 3 alone,
// because before that it only moves on by one.
INSTANTIATE_TEST_SUITE_P(Controls, OnboardingFinishTest,
                         ::testing::Values(std::pair{0, "onboardingSkip"}, std::pair{3, "onboardingSkip"},
                                           std::pair{3, "onboardingMainButton"}));

TEST_F(OnboardingScreenTest, ChangingTheLanguageKeepsTheCurrentSlide)
{
    setLocale(QStringLiteral("vi"));
    press(QStringLiteral("onboardingMainButton"));
    press(QStringLiteral("onboardingMainButton"));
    ASSERT_EQ(currentIndex(), 2);

    press(QStringLiteral("onboardingLanguageChip"));
    auto* sheet = item(QStringLiteral("onboardingLanguageSheet"));
    ASSERT_NE(sheet, nullptr);
    // Either property will do, so the check does not depend on whether an opening animation has
    // ended.
    EXPECT_TRUE(sheet->property("opened").toBool() || sheet->property("visible").toBool());
    auto* vietnamese = visualItem(QStringLiteral("languageChoice_vi"));
    auto* english = visualItem(QStringLiteral("languageChoice_en"));
    ASSERT_NE(vietnamese, nullptr);
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(vietnamese->property("current").toBool());
    // Searched within the English row, because the rows use the same name for their labels.
    EXPECT_EQ(visualItem(QStringLiteral("languageChoiceLabel"), english)->property("text").toString(),
              QStringLiteral("🇬🇧 English (International)"));
    EXPECT_EQ(visualItem(QStringLiteral("languageSheetTitle"))->property("text").toString(),
              QStringLiteral("Chọn ngôn ngữ / Select Language"));

    // Invokes the row's click directly, without a pointer event. The provider, the slide text and
    // the button have to follow at once, and the index must stay 2: a rebuild of the slides that
    // went back to 0 would lose the user's place.
    QMetaObject::invokeMethod(english, "clicked");
    EXPECT_EQ(providers_.read(core::localeProvider).value(), QStringLiteral("en"));
    EXPECT_EQ(currentIndex(), 2);
    EXPECT_EQ(slideText(2, QStringLiteral("onboardingDescription")),
              QStringLiteral("Built-in AI for workflows & document summary, paired with an internal social feed "
                             "celebrating Orvex culture."));
    EXPECT_EQ(mainButton(), QStringLiteral("Next"));
}

TEST_F(OnboardingScreenTest, TheWebsiteLinkOpensTheOrganisationsSiteAndAFailureShowsNothing)
{
    QList<QUrl> opened;
    // Records the address and reports failure, so one click tests both the target and the silence
    // after a failed opening.
    OnboardingController::setUrlOpenerForTesting([&](const QUrl& url) {
        opened.append(url);
        return false;
    });
    showSlide(3);
    QQuickItem* pageItem = nullptr;
    QMetaObject::invokeMethod(slides(), "itemAt", Q_RETURN_ARG(QQuickItem*, pageItem), Q_ARG(int, 3));
    ASSERT_NE(pageItem, nullptr);
    auto* link = pageItem->findChild<QObject*>(QStringLiteral("onboardingWebsiteLink"));
    ASSERT_NE(link, nullptr);
    QMetaObject::invokeMethod(link, "clicked");

    // Comparing the whole list also shows that the link was opened exactly once.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://orvex.vn"))}));
    EXPECT_EQ(location(), QStringLiteral("/onboarding"));
    EXPECT_TRUE(snackText().isEmpty());
}

} // namespace
} // namespace tessaly::testing
