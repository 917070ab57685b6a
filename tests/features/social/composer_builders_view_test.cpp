/*
 * The poll, event and feeling dialogs are placed in one scene, filled in through their fields and
 * buttons, and judged by the signals they emit. Poll and event go in through openFor and come back
 * in the attached signal as a QVariant, which heldValue unwraps; a feeling comes back from chosen
 * as plain text. A refusal shows as no signal, a toast and a dialog that stays open with its
 * entries. The event tests set the controller's clock before opening the dialog, because the
 * default day, the picker's range and the stored date are worked out from it.
 */
#include "core/utils/held_value.h"
#include "features/social/widgets/inline_event_builder.h"
#include "tests/features/social/composer_pickers_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// The poll, event and feeling dialogs as the composer holds them, each
// handing what it built to the scene.
class ComposerBuildersTest : public ComposerPickersTest {
protected:
    void SetUp() override
    {
        ComposerPickersTest::SetUp();
        showScene(uR"(Item {
            anchors.fill: parent
            InlinePollBuilderDialog {}
            InlineEventBuilderDialog {}
            FeelingPickerDialog {}
        })"_s);
    }
    // Without a second argument the dialog gets an empty QVariant and starts a new entry; with one
    // it starts from the attached value.
    void openWith(const char* dialog, const QVariant& attached = {})
    {
        QMetaObject::invokeMethod(popup(QString::fromLatin1(dialog)), "openFor", Q_ARG(QVariant, attached));
        settle();
    }
    bool isOpen(const char* dialog) { return popup(QString::fromLatin1(dialog))->property("opened").toBool(); }
    // Counts from pollOption0 up to the first name not found, so it relies on the fields being
    // numbered without gaps, also after one was removed.
    int optionFields()
    {
        int count = 0;
        while (find(u"pollOption"_s + QString::number(count), view_.window().contentItem()))
            ++count;
        return count;
    }
    int removeIconsShown()
    {
        int count = 0;
        // Eight is the most fields a poll can have. An icon counts only if it is shown, not merely
        // present.
        for (int i = 0; i < 8; ++i)
            count += shownNamed(u"pollRemoveOption"_s + QString::number(i)) ? 1 : 0;
        return count;
    }
};

core::SocialPollData poll(QString question, QStringList options, bool multiple)
{
    return core::SocialPollData({.question = std::move(question), .options = std::move(options), .allowMultiple = multiple});
}

TEST_F(ComposerBuildersTest, APollIsAttachedWithItsTrimmedQuestionAndNonBlankOptionsOrRefused)
{
    const struct {
        const char* name;
        QString question;
        QStringList options;
        bool multiple;
        // The poll expected from the signal; none means that the dialog must refuse.
        std::optional<core::SocialPollData> stored;
    } cases[] = {
        {"two options", u"Chọn phương án?"_s, {u"A"_s, u"B"_s}, false, poll(u"Chọn phương án?"_s, {u"A"_s, u"B"_s}, false)},
        {"blank middle option dropped", u" Q "_s, {u" A "_s, u""_s, u"B"_s}, false, poll(u"Q"_s, {u"A"_s, u"B"_s}, false)},
        {"several answers", u"Q"_s, {u"x"_s, u"y"_s, u"z"_s}, true, poll(u"Q"_s, {u"x"_s, u"y"_s, u"z"_s}, true)},
        {"question of spaces", u"   "_s, {u"A"_s, u"B"_s}, false, std::nullopt},
        {"one option left", u"Q"_s, {u"A"_s, u"  "_s}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith("inlinePollBuilder");
        // A new spy for each case, so the count starts at zero. The signal is declared in QML and
        // has no C++ member to point to, hence the text form.
        QSignalSpy attached(popup(u"inlinePollBuilder"_s), SIGNAL(attached(QVariant)));
        type(u"pollQuestion"_s, c.question);
        // A new poll has two fields, so only the cases with three options press the button, once
        // each.
        while (optionFields() < c.options.size())
            press(u"pollAddOption"_s);
        for (qsizetype i = 0; i < c.options.size(); ++i)
            type(u"pollOption"_s + QString::number(i), c.options.at(i));
        if (c.multiple) {
            // A click toggles the switch, so this counts on a new poll starting with it off.
            click(item(u"pollAllowMultiple"_s));
            shoot(u"poll_builder"_s);
        }
        press(u"inlinePollBuilderConfirm"_s);
        if (c.stored) {
            ASSERT_EQ(attached.size(), 1);
            // In the second case " Q " with " A ", an empty text and "B" must arrive as "Q" with
            // "A" and "B": trimmed, the blank one gone and the order kept.
            EXPECT_EQ(core::heldValue<core::SocialPollData>(attached.at(0).at(0)), *c.stored);
            EXPECT_FALSE(isOpen("inlinePollBuilder"));
        } else {
            EXPECT_TRUE(attached.isEmpty());
            EXPECT_EQ(toastText(), u"Vui lòng nhập câu hỏi và ít nhất 2 lựa chọn"_s);
            EXPECT_TRUE(isOpen("inlinePollBuilder"));
            // The question stands as typed, spaces included: trimming touches what is attached,
            // not the field.
            EXPECT_EQ(text(u"pollQuestion"_s), c.question);
            // A refused dialog stays open, so it is closed by hand before the next case opens it.
            QMetaObject::invokeMethod(popup(u"inlinePollBuilder"_s), "close");
            settle();
        }
    }
}

TEST_F(ComposerBuildersTest, ThePollHasTwoToEightOptionFieldsWithRemoveIconsOnlyAboveTwo)
{
    openWith("inlinePollBuilder");
    EXPECT_EQ(optionFields(), 2);
    EXPECT_EQ(removeIconsShown(), 0);
    EXPECT_EQ(item(u"pollOption1"_s)->property("placeholderText").toString(), u"Lựa chọn 2"_s);
    // Two fields and six more make eight, where the add button goes away.
    for (int i = 0; i < 6; ++i)
        press(u"pollAddOption"_s);
    EXPECT_EQ(optionFields(), 8);
    EXPECT_EQ(removeIconsShown(), 8);
    EXPECT_FALSE(shownNamed(u"pollAddOption"_s));
    press(u"pollRemoveOption3"_s);
    EXPECT_EQ(optionFields(), 7);
    EXPECT_TRUE(shownNamed(u"pollAddOption"_s));
    // The fields are renumbered after each removal, so index 0 exists every time; seven less five
    // leaves the minimum of two.
    for (int i = 0; i < 5; ++i)
        press(u"pollRemoveOption0"_s);
    EXPECT_EQ(optionFields(), 2);
    EXPECT_EQ(removeIconsShown(), 0);
}

TEST_F(ComposerBuildersTest, ReopeningAnAttachedPollStartsFromItAndCancellingAttachesNothing)
{
    openWith("inlinePollBuilder", QVariant::fromValue(poll(u"Ăn trưa ở đâu?"_s, {u"Phở"_s, u"Cơm"_s, u"Bún"_s}, true)));
    EXPECT_EQ(text(u"pollQuestion"_s), u"Ăn trưa ở đâu?"_s);
    EXPECT_EQ(optionFields(), 3);
    EXPECT_EQ(text(u"pollOption2"_s), u"Bún"_s);
    EXPECT_TRUE(item(u"pollAllowMultiple"_s)->property("checked").toBool());
    // The spy is set after opening, so it sees only what cancelling might emit.
    QSignalSpy attached(popup(u"inlinePollBuilder"_s), SIGNAL(attached(QVariant)));
    press(u"inlinePollBuilderCancel"_s);
    EXPECT_FALSE(isOpen("inlinePollBuilder"));
    EXPECT_TRUE(attached.isEmpty());

    // Fewer than two options: two empty fields, the question and the switch kept.
    openWith("inlinePollBuilder", QVariant::fromValue(poll(u"Q"_s, {u"only"_s}, true)));
    EXPECT_EQ(optionFields(), 2);
    // The single option is dropped and not put into the first field.
    EXPECT_EQ(text(u"pollOption0"_s), QString());
    EXPECT_EQ(text(u"pollQuestion"_s), u"Q"_s);
    EXPECT_TRUE(item(u"pollAllowMultiple"_s)->property("checked").toBool());
}

// The event dialog with its clock at 10 March 2026, 15:20:30.250 local time.
class EventBuilderTest : public ComposerBuildersTest {
protected:
    // The controller is reached through the dialog's property. The fixture keeps only a pointer to
    // it, for tests that pick a day without the picker.
    void SetUp() override
    {
        ComposerBuildersTest::SetUp();
        auto* controller = qobject_cast<InlineEventBuilderController*>(
            popup(u"inlineEventBuilder"_s)->property("controller").value<QObject*>());
        ASSERT_NE(controller, nullptr);
        // The odd seconds and milliseconds let a test tell a date that kept the clock's time of
        // day from one set to midnight.
        controller->setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(15, 20, 30, 250)); });
        controller_ = controller;
    }
    // What "Đính kèm sự kiện" attached; none when it refused.
    std::optional<core::SocialEventData> confirm()
    {
        QSignalSpy attached(popup(u"inlineEventBuilder"_s), SIGNAL(attached(QVariant)));
        press(u"inlineEventBuilderConfirm"_s);
        // No signal means a refusal. A new spy per call keeps an earlier attachment from being
        // counted again.
        if (attached.isEmpty())
            return std::nullopt;
        return core::heldValue<core::SocialEventData>(attached.at(0).at(0));
    }

    InlineEventBuilderController* controller_ = nullptr;
};

core::SocialEventData event(QString title, QString dateIso, QString timeText)
{
    return core::SocialEventData({.title = std::move(title), .dateIso = std::move(dateIso), .timeText = std::move(timeText)});
}

TEST_F(EventBuilderTest, ANewEventIsStoredOneDayAheadAtNineWithTheAuthorGoingAndBlankTextsAsNone)
{
    openWith("inlineEventBuilder");
    EXPECT_EQ(text(u"eventDateButton"_s), u"11/03/2026"_s);
    EXPECT_EQ(text(u"eventTimeButton"_s), u"09:00"_s);
    type(u"eventName"_s, u"  Họp giao ban  "_s);
    type(u"eventLocation"_s, u"   "_s);
    item(u"eventDescription"_s)->setProperty("text", u"  "_s);
    shoot(u"event_builder"_s);
    const auto stored = confirm();
    ASSERT_TRUE(stored);
    // The untouched default day is the clock plus one day, so it keeps 15:20:30.250, while the
    // hour of the event stands apart in timeText. A location and a description of spaces become
    // none, not empty texts.
    EXPECT_EQ(*stored, core::SocialEventData({.title = u"Họp giao ban"_s,
                                              .dateIso = u"2026-03-11T15:20:30.250"_s,
                                              .timeText = u"09:00"_s,
                                              .location = std::nullopt,
                                              .description = std::nullopt,
                                              .goingUserIds = {u"@me:hs.test"_s},
                                              .interestedUserIds = {}}));
    EXPECT_FALSE(isOpen("inlineEventBuilder"));
}

TEST_F(EventBuilderTest, PickedDaysAreMidnightWithinYesterdayToSevenHundredThirtyDaysAndTimesOnTheTwentyFourHourClock)
{
    openWith("inlineEventBuilder");
    press(u"eventDateButton"_s);
    shoot(u"event_day_picker"_s);
    QObject* days = popup(u"composerDayPicker"_s);
    // One day before the clock's 10 March 2026 and 730 days after it. 2028 has a 29 February, so
    // 730 days end on 9 March and not on the 10th.
    EXPECT_EQ(days->property("firstDay").toString(), u"2026-03-09"_s);
    EXPECT_EQ(days->property("lastDay").toString(), u"2028-03-09"_s);
    EXPECT_TRUE(item(u"composerDay_2026-03-09"_s)->property("offered").toBool());
    // The day before the first one is drawn in the grid but not offered.
    EXPECT_FALSE(item(u"composerDay_2026-03-08"_s)->property("offered").toBool());
    click(item(u"composerDay_2026-03-12"_s));
    press(u"dayPickerConfirm"_s);
    EXPECT_EQ(text(u"eventDateButton"_s), u"12/03/2026"_s);

    press(u"eventTimeButton"_s);
    // The wheels count from zero, so index 19 is the hour 19 and index 5 the minute 05.
    item(u"timePickerHours"_s)->setProperty("currentIndex", 19);
    item(u"timePickerMinutes"_s)->setProperty("currentIndex", 5);
    press(u"timePickerConfirm"_s);
    EXPECT_EQ(text(u"eventTimeButton"_s), u"19:05"_s);

    // A day the picker does not offer changes nothing.
    controller_->pickDate(2026, 3, 8);
    // The two calls lie one day outside either end of the range; both go straight to the
    // controller, so the limit has to hold there and not just in the picker.
    controller_->pickDate(2028, 3, 10);
    EXPECT_EQ(text(u"eventDateButton"_s), u"12/03/2026"_s);
    controller_->pickDate(2027, 3, 5);
    settle();
    EXPECT_EQ(text(u"eventDateButton"_s), u"05/03/2027"_s);
    type(u"eventName"_s, u"Workshop AI"_s);
    const auto stored = confirm();
    ASSERT_TRUE(stored);
    // A picked day is stored at midnight, unlike the default day, which carries the clock's time.
    EXPECT_EQ(stored->dateIso(), u"2027-03-05T00:00:00.000"_s);
    EXPECT_EQ(stored->timeText(), u"19:05"_s);
}

TEST_F(EventBuilderTest, ReopeningAnAttachedEventKeepsItsDayAndTime)
{
    const struct {
        const char* name;
        core::SocialEventData attached;
        // What the buttons must show: "7:05" gains its leading zero, and texts that cannot be read
        // fall back to the defaults of a new event, the next day at nine.
        QString dateButton;
        QString timeButton;
    } cases[] = {
        {"its own time", event(u"Họp"_s, u"2026-04-01T00:00:00.000"_s, u"14:30"_s), u"01/04/2026"_s, u"14:30"_s},
        {"a day without time of day", event(u"Họp"_s, u"2026-04-02"_s, u"7:05"_s), u"02/04/2026"_s, u"07:05"_s},
        {"unreadable texts", event(u"Họp"_s, u"next week"_s, u"soon"_s), u"11/03/2026"_s, u"09:00"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith("inlineEventBuilder", QVariant::fromValue(c.attached));
        EXPECT_EQ(text(u"eventName"_s), u"Họp"_s);
        EXPECT_EQ(text(u"eventDateButton"_s), c.dateButton);
        EXPECT_EQ(text(u"eventTimeButton"_s), c.timeButton);
        // Typing replaces the name that was there, as the stored title shows.
        type(u"eventName"_s, u"Họp tháng"_s);
        const auto stored = confirm();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->title(), u"Họp tháng"_s);
        // The stored time is the one on the button, so "7:05" goes out again as "07:05".
        EXPECT_EQ(stored->timeText(), c.timeButton);
    }
}

TEST_F(EventBuilderTest, ANamelessEventIsRefusedAndNobodyGoesWithoutASignedInUser)
{
    openWith("inlineEventBuilder");
    type(u"eventName"_s, u"   "_s);
    type(u"eventLocation"_s, u"Phòng họp Tầng 5"_s);
    EXPECT_FALSE(confirm());
    EXPECT_EQ(toastText(), u"Vui lòng nhập tên sự kiện"_s);
    EXPECT_TRUE(isOpen("inlineEventBuilder"));
    EXPECT_EQ(text(u"eventLocation"_s), u"Phòng họp Tầng 5"_s);

    // The dialog is still open from the refusal, so the user's id has to be read on confirming and
    // not on opening. The location typed before the refusal is stored as well.
    gateway_.ownId.clear();
    type(u"eventName"_s, u"Tiệc cuối năm"_s);
    const auto stored = confirm();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->goingUserIds().isEmpty());
    EXPECT_EQ(stored->location(), std::optional(u"Phòng họp Tầng 5"_s));
}

TEST_F(ComposerBuildersTest, AFeelingIsItsEmojiASpaceAndItsLabelAndClosingChoosesNothing)
{
    QObject* picker = popup(u"feelingPicker"_s);
    // One spy covers both openings, so the single entry at the end also shows that closing emitted
    // nothing late.
    QSignalSpy chosen(picker, SIGNAL(chosen(QString)));
    QMetaObject::invokeMethod(picker, "open");
    settle();
    const QStringList labels{u"Đang cảm thấy vui vẻ"_s,   u"Đang hào hứng"_s,          u"Đang thư giãn"_s,
                             u"Đang đi công tác"_s,       u"Đang làm việc hăng say"_s, u"Đang tràn đầy năng lượng"_s,
                             u"Đang tập trung"_s};
    for (qsizetype i = 0; i < labels.size(); ++i)
        EXPECT_EQ(text(u"feelingLabel"_s + QString::number(i)), labels.at(i));
    EXPECT_EQ(text(u"feelingPickerTitle"_s), u"Bạn đang cảm thấy thế nào?"_s);
    shoot(u"feeling_picker"_s);
    press(u"feelingPickerClose"_s);
    EXPECT_TRUE(chosen.isEmpty());

    QMetaObject::invokeMethod(picker, "open");
    settle();
    press(u"feeling3"_s);
    ASSERT_EQ(chosen.size(), 1);
    // Index 3 is the fourth label. The emoji is written as escapes because its second code point,
    // the variation selector, cannot be seen in the source.
    EXPECT_EQ(chosen.at(0).at(0).toString(), QString::fromUtf8("\u2708\uFE0F Đang đi công tác"));
    EXPECT_FALSE(picker->property("opened").toBool());
}

} // namespace
} // namespace tessaly::features::social
