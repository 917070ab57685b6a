/*
 * Drives the page that composes a survey, from the empty form to the published post. The fixture
 * opens the page, and its helpers read the option rows by their numbered item names. Some tests
 * click and type like a user, others call the composer object directly where a button is hidden or
 * a value is not on offer. The backend keeps the publications for comparison and can hold or
 * refuse them, which shows the page while publishing and after a failure.
 */
#include "tests/features/social/post_composers_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class SurveyComposerViewTest : public PostComposerSceneTest {
protected:
    // A fatal failure in the base SetUp returns from that method alone, so it has to be asked for
    // here before the page is opened on a broken scene.
    void SetUp() override
    {
        PostComposerSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(showPage(u"CreateSurveyScreen"_s, u"/create-survey"_s));
    }
    QString field(int row) { return u"surveyOptionField_"_s + QString::number(row); }
    QQuickItem* remove(int row) { return find(u"surveyOptionRemove_"_s + QString::number(row), view_.window().contentItem()); }
    // Counts up from row 0 until a field is not found. Rows must therefore be numbered without
    // gaps; a missing number would hide the rows after it from this helper and from those that
    // loop up to it.
    int rows()
    {
        int count = 0;
        while (find(field(count), view_.window().contentItem()))
            ++count;
        return count;
    }
    QStringList texts()
    {
        QStringList all;
        for (int row = 0; row < rows(); ++row)
            all << text(field(row));
        return all;
    }
    QStringList hints()
    {
        QStringList all;
        for (int row = 0; row < rows(); ++row)
            all << item(field(row))->property("placeholderText").toString();
        return all;
    }
    // Asks whether a button is visible, not whether it exists, since a hidden one may still be in
    // the scene.
    bool anyRemoveShown()
    {
        for (int row = 0; row < rows(); ++row) {
            if (isShown(u"surveyOptionRemove_"_s + QString::number(row)))
                return true;
        }
        return false;
    }
};

TEST_F(SurveyComposerViewTest, ANewPageHasTwoEmptyOptionsNoRemoveButtonsAndThreeDays)
{
    EXPECT_EQ(text(u"appBarTitle"_s), u"Tạo khảo sát"_s);
    expectRailPage(u"CreateSurveyScreen"_s);
    EXPECT_EQ(item(u"surveyQuestionField"_s)->property("placeholderText").toString(),
              u"Nhập nội dung câu hỏi muốn lấy ý kiến đồng nghiệp..."_s);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(texts(), QStringList({QString(), QString()}));
    // The hints count from 1, while the item names count from 0.
    EXPECT_EQ(hints(), QStringList({u"Lựa chọn 1"_s, u"Lựa chọn 2"_s}));
    EXPECT_FALSE(anyRemoveShown());
    EXPECT_EQ(text(u"surveyAddOption"_s), u"Thêm lựa chọn (2/8)"_s);
    EXPECT_EQ(item(u"surveyDuration"_s)->property("displayText").toString(), u"3 ngày"_s);
    EXPECT_EQ(composer()->property("durations").toList(), QVariantList({1, 3, 7, 14, 30}));
}

TEST_F(SurveyComposerViewTest, OptionRowsRunFromTwoToEightAndRemovingOneRenumbersTheRest)
{
    type(field(0), u"Lẩu"_s);
    type(field(1), u"Nướng"_s);
    click(item(u"surveyAddOption"_s));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(text(u"surveyAddOption"_s), u"Thêm lựa chọn (3/8)"_s);
    // The third row brings a remove button to the first two rows as well, as removing any one of
    // them still leaves two.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(isShown(u"surveyOptionRemove_"_s + QString::number(row))) << row;
    type(field(2), u"Chay"_s);
    shoot(u"create_survey_page"_s);

    // The first row goes: the others move up with their texts and hints.
    click(remove(0));
    // Lẩu was in row 0, so row 1 becomes row 0 with its text, and the hints are numbered from 1
    // again.
    EXPECT_EQ(texts(), QStringList({u"Nướng"_s, u"Chay"_s}));
    EXPECT_EQ(hints(), QStringList({u"Lựa chọn 1"_s, u"Lựa chọn 2"_s}));
    EXPECT_FALSE(anyRemoveShown());
    // With two rows there is no button to click, so the composer is called directly: it has to
    // keep the minimum itself and not rely on the hidden button.
    QMetaObject::invokeMethod(composer(), "removeOption", Q_ARG(int, 0));
    settle();
    EXPECT_EQ(rows(), 2) << "never fewer than two";

    // Starts from the two rows left above, so six clicks lead to the maximum of eight.
    for (int count = 3; count <= 8; ++count) {
        click(item(u"surveyAddOption"_s));
        EXPECT_EQ(rows(), count);
    }
    EXPECT_FALSE(isShown(u"surveyAddOption"_s));
    // The add button is hidden at eight rows, so this again tests the composer's own limit.
    QMetaObject::invokeMethod(composer(), "addOption");
    settle();
    EXPECT_EQ(rows(), 8) << "never more than eight";
    // Adding rows must leave the texts already typed where they are.
    EXPECT_EQ(texts().mid(0, 2), QStringList({u"Nướng"_s, u"Chay"_s}));
    // Row 7 is the last of eight; once it goes, there is room again and the add button returns.
    click(remove(7));
    EXPECT_TRUE(isShown(u"surveyAddOption"_s));
    EXPECT_EQ(text(u"surveyAddOption"_s), u"Thêm lựa chọn (7/8)"_s);
}

// One filled form and what must come of it: body is the whole text of the post, recorded the
// options as the poll keeps them, trimmed and without blank ones.
struct SurveyCase {
    const char* name;
    QString question;
    QStringList options;
    int days;
    QString body;
    QStringList recorded;
};

TEST_F(SurveyComposerViewTest, TheBodyAndThePollRecordAreThoseOfTheForm)
{
    const SurveyCase cases[] = {
        {"two options, three days",
         u" Món chính tiệc cuối năm? "_s,
         {u"Lẩu"_s, u" Nướng "_s},
         3,
         u"📊 Mở khảo sát ý kiến\n\n📊 [KHẢO SÁT Ý KIẾN] Món chính tiệc cuối năm?\n\nCác phương án bình chọn:\n"
         "  1. 🔘 Lẩu\n  2. 🔘 Nướng\n\n⏱️ Thời hạn: 3 ngày\n"
         "💡 Bình luận số thứ tự hoặc phương án bên dưới để biểu quyết!\n\n#KhaoSat #BieuQuyet #Tessaly"_s,
         {u"Lẩu"_s, u"Nướng"_s}},
        {"an empty option between filled ones, fourteen days",
         u"Giờ họp giao ban?"_s,
         {u"8:00"_s, u"   "_s, u"9:30"_s},
         14,
         u"📊 Mở khảo sát ý kiến\n\n📊 [KHẢO SÁT Ý KIẾN] Giờ họp giao ban?\n\nCác phương án bình chọn:\n"
         "  1. 🔘 8:00\n  2. 🔘 9:30\n\n⏱️ Thời hạn: 14 ngày\n"
         "💡 Bình luận số thứ tự hoặc phương án bên dưới để biểu quyết!\n\n#KhaoSat #BieuQuyet #Tessaly"_s,
         {u"8:00"_s, u"9:30"_s}},
    };
    for (const SurveyCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Emptied for each case, so that the publication of the case before cannot pass for this
        // one.
        backend_->publications.clear();
        // Rows are added but not removed here. Cases listed by growing option count, two and then
        // three, leave no row with text from an earlier case, whether or not the form was cleared
        // in between.
        while (rows() < row.options.size())
            click(item(u"surveyAddOption"_s));
        type(u"surveyQuestionField"_s, row.question);
        for (int i = 0; i < row.options.size(); ++i)
            type(field(i), row.options.at(i));
        // Set on the composer instead of chosen in the box; the check below shows that the box
        // follows the composer.
        composer()->setProperty("durationDays", row.days);
        settle();
        EXPECT_EQ(item(u"surveyDuration"_s)->property("displayText").toString(), QString::number(row.days) + u" ngày"_s);
        QMetaObject::invokeMethod(composer(), "publish");
        ASSERT_TRUE(awaitPublished());
        const core::PostPublication& post = published();
        // Options are trimmed and blank ones dropped before they are numbered: 8:00, a blank and
        // 9:30 are listed as 1 and 2, not as 1 and 3.
        EXPECT_EQ(post.content, row.body);
        EXPECT_EQ(post.feeling, u"📊 Mở khảo sát ý kiến"_s);
        // The body ends with three tags, but the tag list of the post holds just these two.
        EXPECT_EQ(post.hashtags, QStringList({u"#KhaoSat"_s, u"#BieuQuyet"_s}));
        EXPECT_FALSE(post.location.has_value());
        EXPECT_FALSE(post.eventData.has_value());
        EXPECT_EQ(post.visibility, core::PostVisibility::PUBLIC);
        ASSERT_TRUE(post.pollData.has_value());
        // The poll must hold the trimmed question and the same options as the body, in the same
        // order, since the body invites readers to vote by number.
        EXPECT_EQ(*post.pollData,
                  core::SocialPollData({.question = row.question.trimmed(), .options = row.recorded, .allowMultiple = false}));
        ASSERT_FALSE(feed().state().posts.isEmpty());
        // The new post stands at the front of the feed with its poll attached, not just in what
        // the backend received.
        EXPECT_EQ(feed().state().posts.front().pollData(), post.pollData);
        EXPECT_EQ(snackBar(), u"✅ Đã đăng khảo sát lên Bảng tin thành công!"_s);
        EXPECT_EQ(item(u"page"_s)->property("background").value<QColor>(), QColor(0xFF10B981));
        hideSnackBar();
    }
    EXPECT_EQ(router().stack().size(), 1) << "the page popped itself";
}

TEST_F(SurveyComposerViewTest, AMissingQuestionIsNamedBeforeTooFewOptions)
{
    struct Refusal {
        QString question;
        QStringList options;
        QString message;
    };
    // The first form lacks both the question and the options, and the question is the one that is
    // named. In the second, an option of spaces does not count, which leaves one of the two
    // needed.
    const Refusal refusals[] = {
        {u"   "_s, {QString(), QString()}, u"Vui lòng nhập câu hỏi khảo sát"_s},
        {u"Ăn gì?"_s, {u"Phở"_s, u"  "_s}, u"Cần ít nhất 2 lựa chọn cho khảo sát"_s},
        {u"Ăn gì?"_s, {QString(), QString()}, u"Cần ít nhất 2 lựa chọn cho khảo sát"_s},
    };
    for (const Refusal& refusal : refusals) {
        type(u"surveyQuestionField"_s, refusal.question);
        type(field(0), refusal.options.at(0));
        type(field(1), refusal.options.at(1));
        click(item(u"surveyPublish"_s));
        EXPECT_EQ(snackBar(), refusal.message);
        // Put away so that the next case reads its own message and not the one before.
        hideSnackBar();
    }
    // The form is checked before the backend is called, so none of the three clicks may get that
    // far.
    EXPECT_EQ(publishCalls(), 0);
}

TEST_F(SurveyComposerViewTest, OnlyTheOfferedDurationsAreTaken)
{
    // 5 is not among 1, 3, 7, 14 and 30. The value is ignored, not rounded to a neighbour, and the
    // default of 3 stays.
    composer()->setProperty("durationDays", 5);
    EXPECT_EQ(composer()->property("durationDays").toInt(), 3);
    composer()->setProperty("durationDays", 30);
    settle();
    EXPECT_EQ(item(u"surveyDuration"_s)->property("displayText").toString(), u"30 ngày"_s);
    // 30 is the fifth duration offered, at index 4.
    EXPECT_EQ(item(u"surveyDuration"_s)->property("currentIndex").toInt(), 4);
}

TEST_F(SurveyComposerViewTest, WhilePublishingASpinnerStandsInForTheButtonAndAFailureKeepsTheForm)
{
    // Both are set before the click: holding keeps the call open long enough to look at the
    // spinner, and the refusal is the answer it gets once released.
    backend_->held = {u"publishPost"_s};
    backend_->refusals.insert(u"publishPost"_s, u"Quyền đăng bài đã bị thu hồi."_s);
    type(u"surveyQuestionField"_s, u"Đi đâu?"_s);
    type(field(0), u"Biển"_s);
    type(field(1), u"Núi"_s);
    click(item(u"surveyPublish"_s));
    ASSERT_NO_FATAL_FAILURE(expectHeldPublishShowsSpinner(u"surveyPublish"_s));

    backend_->release();
    ASSERT_TRUE(awaitSnackBar(u"Lỗi tạo khảo sát: "
                              "Quyền đăng bài đã bị thu hồi."_s));
    // After the failure the button is back in place of the spinner and the typed form is
    // untouched, so publishing can be tried again without typing.
    EXPECT_TRUE(item(u"surveyPublish"_s)->isEnabled());
    EXPECT_FALSE(isShown(u"publishSpinner"_s));
    EXPECT_EQ(text(u"surveyQuestionField"_s), u"Đi đâu?"_s);
    EXPECT_EQ(texts(), QStringList({u"Biển"_s, u"Núi"_s}));
    // Two entries mean the survey page still lies on top of the one below it; after a success the
    // stack is down to one.
    EXPECT_EQ(router().stack().size(), 2) << "the page stays";
}

} // namespace
} // namespace tessaly::features::social
