/*
 * Opens the create-event and create-survey pages in each listed interface language and compares
 * their labels with the expected words. The language is set while the event page is open, so its
 * texts must change in place; the survey page is then built with the language already set. Each
 * scene is deleted before the next one is shown.
 */
#include "tests/features/social/post_composers_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// Both pages in each interface language; with TESSALY_VIEW_SHOTS set each is saved for a look.
class PostComposerLanguagesTest : public PostComposerSceneTest {};

TEST_F(PostComposerLanguagesTest, ThePagesSpeakTheInterfaceLanguageAndWriteItsTimes)
{
    const struct {
        QString language;
        QString eventTitle;
        QString surveyTitle;
        QString publish;
        QString addOption;
        QString startTime; // empty: not checked
    } languages[] = {
        {u"vi"_s, u"Tạo sự kiện"_s, u"Tạo khảo sát"_s, u"Đăng"_s, u"Thêm lựa chọn (2/8)"_s, u"09:00"_s},
        {u"en"_s, u"Create event"_s, u"Create survey"_s, u"Post"_s, u"Add option (2/8)"_s, u"9:00 AM"_s},
        {u"km"_s, u"បង្កើតព្រឹត្តិការណ៍"_s, u"បង្កើតការស្ទង់មតិ"_s, u"បង្ហោះ"_s, u"បន្ថែមជម្រើស (2/8)"_s, {}},
        {u"zh"_s, u"创建活动"_s, u"创建调查"_s, u"发布"_s, u"添加选项 (2/8)"_s, {}},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language.toStdString());
        ASSERT_NO_FATAL_FAILURE(showPage(u"CreateEventScreen"_s, u"/create-event"_s));
        ASSERT_NO_FATAL_FAILURE(setLanguage(l.language));
        EXPECT_EQ(text(u"appBarTitle"_s), l.eventTitle);
        EXPECT_EQ(text(u"publishLabel"_s), l.publish);
        // Only vi and en state a time: the same start must read 09:00 in one and 9:00 AM in the
        // other.
        if (!l.startTime.isEmpty()) {
            EXPECT_EQ(text(u"momentText"_s, item(u"eventStartTime"_s)), l.startTime);
        }
        shoot(u"create_event_"_s + l.language);
        delete scene_;
        scene_ = nullptr;

        ASSERT_NO_FATAL_FAILURE(showPage(u"CreateSurveyScreen"_s, u"/create-survey"_s));
        EXPECT_EQ(text(u"appBarTitle"_s), l.surveyTitle);
        EXPECT_EQ(text(u"surveyAddOption"_s), l.addOption);
        shoot(u"create_survey_"_s + l.language);
        delete scene_;
        scene_ = nullptr;
    }
    // Puts the language back to vi after the zh round. A page is shown first, because the loop
    // leaves scene_ null.
    ASSERT_NO_FATAL_FAILURE(showPage(u"CreateSurveyScreen"_s, u"/create-survey"_s));
    ASSERT_NO_FATAL_FAILURE(setLanguage(u"vi"_s));
}

} // namespace
} // namespace tessaly::features::social
