/*
 * Fills in the event page, publishes through a backend the test can hold or refuse, and compares
 * what was sent with what the form showed. SetUp opens the page above another one, so the router's
 * stack is 2 while it is open and 1 after it has closed itself. The expected dates rest on a clock
 * that stands at 15/1/2027, with tomorrow from 09:00 to 11:00 as the form's default. Success and
 * failure are read from the snack bar, the feed and the stack together.
 */
#include "features/social/screens/event_composer_controller.h"
#include "tests/features/social/post_composers_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class EventComposerViewTest : public PostComposerSceneTest {
protected:
    void SetUp() override
    {
        PostComposerSceneTest::SetUp();
        // A failed ASSERT in the base leaves only the base's function, so this one has to stop by
        // itself before it uses a scene that may not exist.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(showPage(u"CreateEventScreen"_s, u"/create-event"_s));
    }
    QString startDate() { return text(u"momentText"_s, item(u"eventStartDate"_s)); }
    QString endDate() { return text(u"momentText"_s, item(u"eventEndDate"_s)); }
    QString startTime() { return text(u"momentText"_s, item(u"eventStartTime"_s)); }
    QString endTime() { return text(u"momentText"_s, item(u"eventEndTime"_s)); }
    QObject* dayPicker() { return popup(u"composerDayPicker"_s); }
    // The key is an ISO date such as 2027-01-15. The cell is looked up in the month the picker
    // shows, so page to that month first.
    QQuickItem* day(const QString& key) { return find(u"composerDay_"_s + key, contentOf(dayPicker())); }
    // Opens the box's picker, chooses the day and confirms.
    void pickDay(const QString& box, const QString& key)
    {
        click(item(box));
        ASSERT_TRUE(dayPicker()->property("opened").toBool() || dayPicker()->property("visible").toBool());
        QQuickItem* cell = day(key);
        // An ASSERT here returns from pickDay alone; callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        ASSERT_NE(cell, nullptr) << key.toStdString();
        click(cell);
        click(item(u"dayPickerConfirm"_s, contentOf(dayPicker())));
    }
};

// One filled form and what must come out of it; title, place and details are what is typed, the
// rest is expected.
struct EventCase {
    const char* name;
    QString title;
    QString place;
    QString details;
    QString body;
    // Empty when no place was typed, while the event record and the body then name the default
    // place.
    std::optional<QString> location;  // of the post
    QString recordLocation;
    // Empty when no details were typed; the body then leaves out its details line.
    std::optional<QString> description;
};

TEST_F(EventComposerViewTest, TheBodyAndTheEventRecordAreThoseOfTheForm)
{
    // Tomorrow is 16/1/2027; the day after 09:00 to 11:00 unless picked otherwise.
    const EventCase cases[] = {
        {"title only",
         u"Họp toàn công ty"_s,
         {},
         {},
         u"📅 Tổ chức sự kiện\n\n📅 [SỰ KIỆN NỘI BỘ] Họp toàn công ty\n\n⏰ Thời gian: 16/1/2027 lúc 09:00 -> 16/1/2027 lúc 11:00\n"
         "📍 Địa điểm: Văn phòng công ty\n\n\n#Event #NoiBo #Tessaly"_s,
         std::nullopt,
         u"Văn phòng công ty"_s,
         std::nullopt},
        {"place and details, trimmed",
         u"  Team building Vũng Tàu "_s,
         u" Bãi Sau  "_s,
         u"\n Xe đón lúc 6h \n"_s,
         u"📅 Tổ chức sự kiện\n\n📅 [SỰ KIỆN NỘI BỘ] Team building Vũng Tàu\n\n⏰ Thời gian: 16/1/2027 lúc 09:00 -> 16/1/2027 lúc 11:00\n"
         "📍 Địa điểm: Bãi Sau\n\n📝 Chi tiết: Xe đón lúc 6h\n\n#Event #NoiBo #Tessaly"_s,
         u"Bãi Sau"_s,
         u"Bãi Sau"_s,
         u"Xe đón lúc 6h"_s},
    };
    for (const EventCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Drops the previous row's publication, so that the wait below cannot be met by it.
        backend_->publications.clear();
        type(u"eventTitleField"_s, row.title);
        type(u"eventPlaceField"_s, row.place);
        type(u"eventDetailsField"_s, row.details);
        QMetaObject::invokeMethod(composer(), "publish");
        ASSERT_TRUE(awaitPublished());
        const core::PostPublication& post = published();
        EXPECT_EQ(post.content, row.body);
        EXPECT_EQ(post.feeling, u"📅 Tổ chức sự kiện"_s);
        // The body ends with three tags but the list carries two: #Tessaly appears in the text
        // alone.
        EXPECT_EQ(post.hashtags, QStringList({u"#Event"_s, u"#NoiBo"_s}));
        EXPECT_EQ(post.location, row.location);
        EXPECT_EQ(post.visibility, core::PostVisibility::PUBLIC);
        EXPECT_FALSE(post.targetGroupRoomId.has_value());
        EXPECT_FALSE(post.pollData.has_value());
        ASSERT_TRUE(post.eventData.has_value());
        // The record holds the start day in ISO form beside the readable time span, and the title
        // as trimmed.
        EXPECT_EQ(*post.eventData, core::SocialEventData({.title = row.title.trimmed(),
                                                          .dateIso = u"2027-01-16"_s,
                                                          .timeText = u"16/1/2027 lúc 09:00 -> 16/1/2027 lúc 11:00"_s,
                                                          .location = row.recordLocation,
                                                          .description = row.description}));
        // The feed shows it first with its event, as the card reads it.
        ASSERT_FALSE(feed().state().posts.isEmpty());
        EXPECT_EQ(feed().state().posts.front().eventData(), post.eventData);
        EXPECT_EQ(snackBar(), u"✅ Đã tạo sự kiện \""_s + row.title.trimmed() + u"\" trên Bảng tin!"_s);
        // Clears the message before the next row publishes.
        hideSnackBar();
    }
}

TEST_F(EventComposerViewTest, APublishedEventClosesThePageWithTheGreenMessage)
{
    EXPECT_EQ(text(u"appBarTitle"_s), u"Tạo sự kiện"_s);
    EXPECT_EQ(text(u"eventBannerText"_s), u"Sự kiện công ty & Team building"_s);
    // This page and the one beneath it; the second count below shows that publishing removed just
    // this one.
    ASSERT_EQ(router().stack().size(), 2);
    expectRailPage(u"CreateEventScreen"_s);
    type(u"eventTitleField"_s, u"Tất niên"_s);
    shoot(u"create_event_page"_s);
    click(item(u"eventPublish"_s));
    ASSERT_TRUE(awaitSnackBar(u"✅ Đã tạo sự kiện \"Tất niên\" trên Bảng tin!"_s));
    EXPECT_EQ(item(u"page"_s)->property("background").value<QColor>(), QColor(0xFF10B981));
    EXPECT_EQ(router().stack().size(), 1) << "the page popped itself";
}

TEST_F(EventComposerViewTest, ABlankTitleIsRefusedAndNothingIsPublished)
{
    // An empty title and one of spaces alone must be refused alike.
    for (const QString& title : {QString(), u"   "_s}) {
        type(u"eventTitleField"_s, title);
        click(item(u"eventPublish"_s));
        EXPECT_EQ(snackBar(), u"Vui lòng nhập tên sự kiện"_s);
        // Without this the second title could pass on the first one's message.
        hideSnackBar();
    }
    EXPECT_EQ(publishCalls(), 0);
    // A refusal must not leave the form in its submitting state.
    EXPECT_FALSE(composer()->property("submitting").toBool());
}

TEST_F(EventComposerViewTest, TheDaysRunFromTodayTo365DaysAheadAndALaterStartTakesTheEndAlong)
{
    EXPECT_EQ(startDate(), u"16/1/2027"_s);
    EXPECT_EQ(endDate(), u"16/1/2027"_s);
    EXPECT_EQ(startTime(), u"09:00"_s);
    EXPECT_EQ(endTime(), u"11:00"_s);

    click(item(u"eventStartDate"_s));
    // Today is the first day offered, although the form starts on tomorrow.
    QQuickItem* today = day(u"2027-01-15"_s);
    QQuickItem* yesterday = day(u"2027-01-14"_s);
    ASSERT_TRUE(today && yesterday);
    shoot(u"create_event_day_picker"_s);
    EXPECT_TRUE(today->property("offered").toBool());
    EXPECT_FALSE(yesterday->property("offered").toBool());
    // Twelve steps from January 2027 lead to January 2028, the month where the range ends.
    for (int month = 0; month < 12; ++month)
        click(item(u"dayPickerNext"_s, contentOf(dayPicker())));
    EXPECT_EQ(text(u"dayPickerMonth"_s, contentOf(dayPicker())), u"Tháng 1 / 2028"_s);
    // 2027 has 365 days, so 365 days after 15/1/2027 is 15/1/2028, the last day offered.
    EXPECT_TRUE(day(u"2028-01-15"_s)->property("offered").toBool());
    EXPECT_FALSE(day(u"2028-01-16"_s)->property("offered").toBool());
    // A day not offered cannot be chosen; cancelling keeps the day.
    click(day(u"2028-01-16"_s));
    // The picker opened on the form's start day, and a click on a day outside the range leaves
    // that choice in place.
    EXPECT_EQ(dayPicker()->property("chosenDay").toString(), u"2027-01-16"_s);
    click(item(u"dayPickerCancel"_s, contentOf(dayPicker())));
    EXPECT_EQ(startDate(), u"16/1/2027"_s);

    // A later start moves the end with it; an earlier end is taken as it is.
    ASSERT_NO_FATAL_FAILURE(pickDay(u"eventStartDate"_s, u"2027-01-20"_s));
    EXPECT_EQ(startDate(), u"20/1/2027"_s);
    EXPECT_EQ(endDate(), u"20/1/2027"_s);
    // The end goes two days before the start and the start does not follow; only a change of the
    // start adjusts the other box.
    ASSERT_NO_FATAL_FAILURE(pickDay(u"eventEndDate"_s, u"2027-01-18"_s));
    EXPECT_EQ(endDate(), u"18/1/2027"_s);
    EXPECT_EQ(startDate(), u"20/1/2027"_s);
    ASSERT_NO_FATAL_FAILURE(pickDay(u"eventStartDate"_s, u"2027-01-17"_s));
    EXPECT_EQ(endDate(), u"18/1/2027"_s) << "an end after the start stays";

    // Days outside the range are refused by the page too.
    auto* controller = qobject_cast<EventComposerController*>(composer());
    ASSERT_NE(controller, nullptr);
    // The first argument picks the box: true for the start, false for the end. These calls go
    // around the picker, each one day outside the range, so the controller has to check the limits
    // itself.
    controller->pickDate(true, 2027, 1, 14);
    controller->pickDate(false, 2028, 1, 16);
    EXPECT_EQ(startDate(), u"17/1/2027"_s);
    EXPECT_EQ(endDate(), u"18/1/2027"_s);
    // The last day of the range is still accepted.
    controller->pickDate(false, 2028, 1, 15);
    EXPECT_EQ(endDate(), u"15/1/2028"_s);
}

TEST_F(EventComposerViewTest, AnEndTimeBeforeTheStartOnTheSameDayIsPublishedAsPicked)
{
    click(item(u"eventStartTime"_s));
    QObject* picker = popup(u"composerTimePicker"_s);
    // Each wheel's index is its value, so 14 and 30 give 14:30, and 8 and 5 give 08:05 with
    // leading zeros.
    item(u"timePickerHours"_s, contentOf(picker))->setProperty("currentIndex", 14);
    item(u"timePickerMinutes"_s, contentOf(picker))->setProperty("currentIndex", 30);
    click(item(u"timePickerConfirm"_s, contentOf(picker)));
    EXPECT_EQ(startTime(), u"14:30"_s);
    click(item(u"eventEndTime"_s));
    // The same picker object serves both boxes, so it has to load the end's own hour, 11, and not
    // keep the 14 just chosen.
    EXPECT_EQ(item(u"timePickerHours"_s, contentOf(picker))->property("currentIndex").toInt(), 11);
    item(u"timePickerHours"_s, contentOf(picker))->setProperty("currentIndex", 8);
    item(u"timePickerMinutes"_s, contentOf(picker))->setProperty("currentIndex", 5);
    click(item(u"timePickerConfirm"_s, contentOf(picker)));
    EXPECT_EQ(endTime(), u"08:05"_s);
    // Cancelled: nothing changes.
    click(item(u"eventEndTime"_s));
    item(u"timePickerHours"_s, contentOf(picker))->setProperty("currentIndex", 20);
    click(item(u"timePickerCancel"_s, contentOf(picker)));
    EXPECT_EQ(endTime(), u"08:05"_s);

    type(u"eventTitleField"_s, u"Giao ban"_s);
    QMetaObject::invokeMethod(composer(), "publish");
    ASSERT_TRUE(awaitPublished());
    ASSERT_TRUE(published().eventData.has_value());
    // The end stays on the start's day, earlier than the start, and is neither moved nor refused.
    EXPECT_EQ(published().eventData->timeText(), u"16/1/2027 lúc 14:30 -> 16/1/2027 lúc 08:05"_s);
}

TEST_F(EventComposerViewTest, WhilePublishingASpinnerStandsInForTheButtonAndAFailureKeepsTheForm)
{
    // Held and refused together: the call waits first, so the spinner can be checked, and fails
    // once it is released.
    backend_->held = {u"publishPost"_s};
    backend_->refusals.insert(u"publishPost"_s, u"Máy chủ chưa xác nhận bài viết."_s);
    type(u"eventTitleField"_s, u"Hội thao"_s);
    type(u"eventPlaceField"_s, u"Sân A"_s);
    click(item(u"eventPublish"_s));
    ASSERT_NO_FATAL_FAILURE(expectHeldPublishShowsSpinner(u"eventPublish"_s));

    backend_->release();
    ASSERT_TRUE(awaitSnackBar(u"Lỗi tạo sự kiện: "
                              "Máy chủ chưa xác nhận bài viết."_s));
    EXPECT_TRUE(isShown(u"publishLabel"_s));
    EXPECT_FALSE(isShown(u"publishSpinner"_s));
    EXPECT_TRUE(item(u"eventPublish"_s)->isEnabled());
    EXPECT_EQ(text(u"eventTitleField"_s), u"Hội thao"_s);
    EXPECT_EQ(text(u"eventPlaceField"_s), u"Sân A"_s);
    EXPECT_EQ(router().stack().size(), 2) << "the page stays";
    // A refused post must not stay in the feed.
    EXPECT_TRUE(feed().state().posts.isEmpty());
}

TEST_F(EventComposerViewTest, APageClosedWhilePublishingSaysNothingAndThePostStillLands)
{
    backend_->held = {u"publishPost"_s};
    type(u"eventTitleField"_s, u"Chạy bộ sáng thứ Bảy"_s);
    click(item(u"eventPublish"_s));
    // The page may go only after the call has reached the backend; deleted earlier, it would not
    // be closed in the middle of publishing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return backend_->waiting() == 1;
        },
        tessaly::testing::kAwaitCeilingMs));
    // Deletes the page's item without touching the router, so its entry stays on the stack.
    delete item(u"composer"_s);
    settle();

    backend_->release();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !feed().state().posts.isEmpty();
        },
        tessaly::testing::kAwaitCeilingMs));
    // A last round of events, so that a late message or pop would show before the checks below.
    settle();
    EXPECT_TRUE(feed().state().posts.front().eventData().has_value());
    EXPECT_EQ(snackBar(), QString());
    // A pop after the answer would leave 1 here.
    EXPECT_EQ(router().stack().size(), 2) << "nothing popped on the page's behalf";
}

} // namespace
} // namespace tessaly::features::social
