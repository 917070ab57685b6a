/*
 * Opens the directory, page creation and story studio sheets in four interface languages, compares
 * one label of each sheet with its translation and saves pictures through shoot. SetUp first gives
 * the gateway colleagues, a page and a group, so that the sheets have something to list. The test
 * then replaces the fixture's scene with a host that can read and set the L10n locale. Each pass
 * of the loop switches the language before opening the sheets one after another, and deletes one
 * sheet before it opens the next.
 */
#include "tests/features/social/feed_sheets_fixture.h"

namespace tessaly::features::social {
namespace {

// The three sheets in each interface language, filled as a person sees them;
// with TESSALY_VIEW_SHOTS set each is saved for a look.
class FeedSheetsLanguagesTest : public FeedSheetsTest {
protected:
    FeedSheetsLanguagesTest() : FeedSheetsTest({720, 1000}) {}

    void SetUp() override
    {
        FeedSheetsTest::SetUp();
        // The third colleague has no display name, so the lists also hold a profile known by its
        // id alone.
        gateway_.colleagues = {profile("@an:hs.test", QStringLiteral("Nguyễn Văn An")),
                               profile("@binh:hs.test", QStringLiteral("Trần Thị Bình")), profile("@chi:hs.test")};
        core::SocialPageSummary page;
        page.roomId = QStringLiteral("!hr:hs.test");
        page.name = QStringLiteral("Thông báo Nhân sự");
        page.memberCount = 42;
        page.isJoined = false;
        page.config.category = QStringLiteral("ANNOUNCEMENT");
        gateway_.pages = {page};
        gateway_.groups = {{.roomId = QStringLiteral("!g:hs.test"), .name = QStringLiteral("Dự án Orvex AI"), .memberCount = 8}};
    }
    // The label set changes once the choice is stored.
    void setLanguage(const char* code)
    {
        QMetaObject::invokeMethod(scene_, "setLanguage", Q_ARG(QVariant, QString::fromLatin1(code)));
        // The host's language property is bound to L10n.languageCode, so the wait ends when the
        // locale is in force, not when the call returns. Labels read before that could still be in
        // the previous language.
        ASSERT_TRUE(until([&] { return scene_->property("language").toString() == QString::fromLatin1(code); })) << code;
    }
};

TEST_F(FeedSheetsLanguagesTest, EachSheetSpeaksTheInterfaceLanguage)
{
    // The scene's host lets the test switch the app's language.
    delete scene_;
    // Cleared with the delete, so that nothing reads the old scene before show() sets the new one.
    scene_ = nullptr;
    show(QStringLiteral("SnackBarHost { objectName: \"host\"\n readonly property string language: L10n.languageCode\n"
                        " function setLanguage(code) { L10n.setLocale(code) }\n"
                        " Item { objectName: \"feed\"; anchors.fill: parent } }"));
    const struct {
        const char* language;
        const char* directoryTitle;
        const char* pageCreate;
        const char* studioPublish;
    } languages[] = {
        {"vi", "Khám phá Đồng nghiệp, Trang & Tường nhóm", "Tạo Trang ngay", "Chia sẻ lên Tin 24h"},
        {"km", "ស្វែងរកសហការី ទំព័រ និងជញ្ជាំងក្រុម", "បង្កើតទំព័រឥឡូវ", "ចែករំលែកទៅរឿង 24 ម៉ោង"},
        {"zh", "发现同事、主页与群组墙", "立即创建主页", "分享到24小时快拍"},
        {"en", "Discover Colleagues, Pages & Group Walls", "Create page now", "Share to 24h Story"},
    };
    for (const auto& l : languages) {
        setLanguage(l.language);
        // Keeps the pictures of one language from overwriting another's: feed_directory_vi, then
        // feed_directory_km.
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(l.language);
        openSheet(QStringLiteral("FeedDirectorySheet"));
        EXPECT_EQ(text(QStringLiteral("directoryTitle")), QString::fromUtf8(l.directoryTitle)) << l.language;
        shoot(QStringLiteral("feed_directory") + suffix);
        press(QStringLiteral("directoryTab1"));
        shoot(QStringLiteral("feed_directory_pages") + suffix);
        delete sheet_.data();

        openSheet(QStringLiteral("CreateSocialPageSheet"));
        EXPECT_EQ(text(QStringLiteral("pageCreate")), QString::fromUtf8(l.pageCreate)) << l.language;
        type(QStringLiteral("pageName"), QStringLiteral("CLB Chạy bộ Orvex"));
        // The member is chosen through the sheet's controller instead of a click on a row. The id
        // has to be one of the colleagues from SetUp.
        QMetaObject::invokeMethod(controller("createSocialPageController"), "setMemberSelected",
                                  Q_ARG(QString, QStringLiteral("@an:hs.test")), Q_ARG(bool, true));
        settle();
        shoot(QStringLiteral("create_page") + suffix);
        delete sheet_.data();

        openSheet(QStringLiteral("StoryStudioSheet"));
        EXPECT_EQ(text(QStringLiteral("studioPublish")), QString::fromUtf8(l.studioPublish)) << l.language;
        shoot(QStringLiteral("story_studio") + suffix);
        press(QStringLiteral("studioTextMode"));
        click(item(QStringLiteral("studioSwatch3")));
        type(QStringLiteral("studioCaption"), QStringLiteral("Chúc cả nhà một tuần làm việc thật hiệu quả! 🚀"));
        shoot(QStringLiteral("story_studio_text") + suffix);
        delete sheet_.data();
    }
}

} // namespace
} // namespace tessaly::features::social
