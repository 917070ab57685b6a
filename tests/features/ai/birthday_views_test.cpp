/*
 * Checks the birthday list, the two banners and the card screen through what they display: items
 * are found by object name and their text, visibility and properties compared. Sent marks go into
 * the preferences through the service, and the views are expected to reflect them. A test seeds
 * marks and lists before it shows a view. When the state behind a provider changes later, the test
 * invalidates that provider by name, since writing a field or a preference is not relied on to
 * notify it. Unless a test moves it, the clock stands at 23:59 on 7 March 2025.
 */
#include "core/services/birthday_service.h"
#include "tests/features/ai/birthday_views_fixture.h"

namespace tessaly::features::ai {
namespace {

using core::BirthdayService;

// Three people cover both wordings of the banner: with one marked as sent two are left and both
// are named, with no mark two are named and the third is counted.
const QList<core::BirthdayPerson> kToday = {
    person("@an:hs.example", "An", 0),
    person("@binh:hs.example", "Bình", 0),
    person("@chi:hs.example", "Chi", 0),
};

// The distances 0, 7, 8 and 30 sit at the edges of the three sections: today, the next seven days
// and the next thirty.
TEST_F(BirthdayViewsTest, ListSectionsRowsAndSentMarks)
{
    BirthdayService::markSent(user_, QStringLiteral("@binh:hs.example"), now_);
    // A mark from the year before must not count: the row for this person is expected to offer the
    // card again.
    BirthdayService::markSent(user_, QStringLiteral("@old:hs.example"), now_.addYears(-1));
    useList(upcomingBirthdaysProvider, {person("@an:hs.example", "Nguyễn Văn An", 0),
                                        person("@binh:hs.example", "Trần Bình", 7),
                                        person("@old:hs.example", "Lê Cũ", 8),
                                        person("@blank:hs.example", "   ", 30)});
    show("BirthdaysScreen { anchors.fill: parent }");

    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("birthday-@an:hs.example")); }));
    EXPECT_TRUE(shown(QStringLiteral("birthdaysSection_Hôm nay")));
    // The object name carries the title as written, while the displayed text is in capitals.
    EXPECT_EQ(text(QStringLiteral("birthdaysSection_7 ngày tới")), QStringLiteral("7 NGÀY TỚI"));
    EXPECT_TRUE(shown(QStringLiteral("birthdaysSection_Trong 30 ngày")));
    struct Row {
        const char* userId;
        const char* avatar;
        const char* subtitle;
        bool sent;
    };
    // The avatar is the initial of the last word of the name, so the second row shows B. A
    // birthday today shows the cake instead, and a name of blanks falls back to a question mark.
    const Row rows[] = {
        {"@an:hs.example", "🎂", "Hôm nay · 07/03", false},
        {"@binh:hs.example", "B", "07/03 · còn 7 ngày", true},
        {"@old:hs.example", "C", "07/03 · còn 8 ngày", false},
        {"@blank:hs.example", "?", "07/03 · còn 30 ngày", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.userId);
        QQuickItem* item = find(QStringLiteral("birthday-") + QString::fromUtf8(row.userId));
        ASSERT_NE(item, nullptr);
        // Looks inside one row, because the same object names repeat in all the rows.
        const auto inRow = [&](const char* name) { return testing::findItem(item, QString::fromUtf8(name)); };
        EXPECT_EQ(inRow("birthdayAvatar")->property("text").toString(), QString::fromUtf8(row.avatar));
        EXPECT_EQ(inRow("birthdaySubtitle")->property("text").toString(), QString::fromUtf8(row.subtitle));
        EXPECT_EQ(inRow("birthdaySent")->isVisible(), row.sent);
        // The sent mark and the button exclude each other, so a row shows exactly one of them.
        EXPECT_EQ(inRow("birthdayMakeCard")->isVisible(), !row.sent);
    }
    EXPECT_FALSE(shown(QStringLiteral("birthdaysMessage")));
}

// The message takes the place of the list. The test above checks the opposite case, where rows
// exist and the message stays hidden.
TEST_F(BirthdayViewsTest, AnEmptyListSaysWhereTheDatesComeFrom)
{
    useList(upcomingBirthdaysProvider, {});
    show("BirthdaysScreen { anchors.fill: parent }");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("birthdaysMessage")); }));
    EXPECT_EQ(text(QStringLiteral("birthdaysMessage")),
              QStringLiteral("Không có sinh nhật nào trong 30 ngày tới.\nDanh sách lấy từ trường \"Ngày sinh\" trong hồ "
                             "sơ của mỗi người."));
    EXPECT_FALSE(shown(QStringLiteral("birthdaysList")));
}

// Of the four people listed, one is already marked as sent and one has a birthday tomorrow, so the
// first banner names the remaining two.
TEST_F(BirthdayViewsTest, TodayBannerNamesTheUnsentAndHidesUntilTheNextDay)
{
    BirthdayService::markSent(user_, QStringLiteral("@binh:hs.example"), now_);
    // The list goes with the view that watched it: each view gets it anew.
    const auto showBanner = [&] {
        useList(cachedBirthdaysProvider, kToday + QList{person("@later:hs.example", "Later", 1)});
        show("BirthdayTodayBanner { width: parent.width }");
    };
    showBanner();
    const QString banner = QStringLiteral("birthday_today_banner");
    ASSERT_TRUE(waitFor([&] { return shown(banner); }));
    EXPECT_EQ(text(banner + QStringLiteral("_text")), QStringLiteral("Hôm nay sinh nhật An và Chi · Gửi thiệp"));

    click(QStringLiteral("birthday_today_banner_dismiss"));
    ASSERT_TRUE(waitFor([&] { return !shown(banner); }));
    // The dismissal is stored as a day under a key made for the user. Nothing here clears it, yet
    // the banner returns on the 8th, because the stored 2025-03-07 is then a past day.
    EXPECT_EQ(prefs_.store().getString(BirthdayService::dismissKey(user_)), QStringLiteral("2025-03-07"));

    // Another account on this device still sees it.
    hide();
    user_ = QStringLiteral("@other:hs.example");
    // The provider holds the id it computed before, so the new user_ takes effect only after this.
    providers_.invalidate(core::currentUserIdProvider.name);
    showBanner();
    ASSERT_TRUE(waitFor([&] { return shown(banner); }));
    // The sent mark belongs to the first account. This one has sent nothing, so all three count:
    // two by name and 3 - 2 = 1 as a number.
    EXPECT_EQ(text(banner + QStringLiteral("_text")), QStringLiteral("Hôm nay sinh nhật An, Bình và 1 người khác · Gửi thiệp"));

    // Past midnight the first account sees it again.
    hide();
    user_ = kBirthdayViewer;
    providers_.invalidate(core::currentUserIdProvider.name);
    showBanner();
    // Waits for the item to exist, not to be visible. Otherwise the next check would also pass
    // when the view had no banner at all.
    ASSERT_TRUE(waitFor([&] { return find(banner) != nullptr; }));
    EXPECT_FALSE(shown(banner));
    hide();
    // Moved while no view is open, so the banner shown next starts with the new day.
    now_ = QDateTime(QDate(2025, 3, 8), QTime(0, 0));
    showBanner();
    EXPECT_TRUE(waitFor([&] { return shown(banner); }));
}

// One peer at the far edge of 7 days, one whose birthday is today and one without a known
// birthday: the first two get different wordings, the third gets no banner.
TEST_F(BirthdayViewsTest, ChatBannerPerPeerWithinAWeek)
{
    const auto peerIs = [&](const QString& peer, std::optional<core::BirthdayPerson> birthday) {
        providers_.override(peerBirthdayProvider(peer), std::make_unique<PeerBirthday>([birthday](platform::Ref&) {
                                // The value is passed as a parameter and not captured: a parameter
                                // lives in the coroutine frame, whereas a capture would go with
                                // the temporary lambda while the task may still need it.
                                return [](std::optional<core::BirthdayPerson> value)
                                           -> QCoro::Task<std::optional<core::BirthdayPerson>> { co_return value; }(birthday);
                            }));
    };
    peerIs(QStringLiteral("@khang:hs.example"), person("@khang:hs.example", "Khang", 7));
    peerIs(QStringLiteral("@hoa:hs.example"), person("@hoa:hs.example", "Hoa", 0));
    peerIs(QStringLiteral("@lan:hs.example"), std::nullopt);
    show("Column { anchors.fill: parent\n"
         "  ChatBirthdayBanner { objectName: \"khang\"; width: parent.width; peerUserId: \"@khang:hs.example\" }\n"
         "  ChatBirthdayBanner { objectName: \"hoa\"; width: parent.width; peerUserId: \"@hoa:hs.example\" }\n"
         "  ChatBirthdayBanner { objectName: \"lan\"; width: parent.width; peerUserId: \"@lan:hs.example\" }\n"
         "}");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("khang")) && shown(QStringLiteral("hoa")); }));
    EXPECT_EQ(text(QStringLiteral("khang_text")), QStringLiteral("Khang sắp sinh nhật · còn 7 ngày · Gửi thiệp"));
    EXPECT_EQ(text(QStringLiteral("hoa_text")), QStringLiteral("Hôm nay là sinh nhật Hoa · Gửi thiệp"));
    EXPECT_FALSE(shown(QStringLiteral("lan")));

    QQuickItem* hoa = find(QStringLiteral("hoa"));
    // The dismiss button has the same name in the other banners, so it is looked up inside this
    // one; click() searches the whole window.
    tessaly::testing::clickQuickItem(view_.window(),
                                     testing::findItem(hoa, QStringLiteral("chat_birthday_banner_dismiss")));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("hoa")); }));
    // A dismissal counts for one peer, so the other banner stays.
    EXPECT_TRUE(shown(QStringLiteral("khang")));
    EXPECT_TRUE(BirthdayService::chatBannerDismissedOn(user_, QStringLiteral("@hoa:hs.example"), now_));

    // A card sent to Khang hides his banner for the year.
    BirthdayService::markSent(user_, QStringLiteral("@khang:hs.example"), now_);
    // The mark was written straight through the service. Invalidating the provider makes the open
    // banner read it again.
    providers_.invalidate(birthdaySentProvider.name);
    EXPECT_TRUE(waitFor([&] { return !shown(QStringLiteral("khang")); }));
}

// A single screen goes through all the steps, and their order matters: the wish is blanked to
// trigger the checks, then filled again so that the last send gets beyond them.
TEST_F(BirthdayViewsTest, CardScreenStartsWithTheDefaultsAndChecksBeforeSending)
{
    show("BirthdayCardScreen { anchors.fill: parent; userId: \"@hoa:hs.example\"; displayName: \"Đỗ Hoa\" }");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("birthday_send")); }));
    EXPECT_EQ(text(QStringLiteral("birthdayCardTitle")), QStringLiteral("Thiệp cho Đỗ Hoa"));
    EXPECT_EQ(text(QStringLiteral("birthday_send")), QStringLiteral("Gửi cho Đỗ Hoa"));
    // The 7th is odd.
    EXPECT_TRUE(text(QStringLiteral("birthday_wish_field")).startsWith(QStringLiteral("Sinh nhật vui vẻ!")));
    EXPECT_TRUE(find(QStringLiteral("birthdayTemplate_0"))->property("selected").toBool());
    EXPECT_FALSE(find(QStringLiteral("birthdayTemplate_1"))->property("selected").toBool());
    // The preselected tone has index 1, unlike the templates, where the first one is selected.
    EXPECT_TRUE(find(QStringLiteral("birthdayTone_1"))->property("selected").toBool());
    EXPECT_EQ(find(QStringLiteral("birthdayCardPreview"))->property("wish").toString(),
              text(QStringLiteral("birthday_wish_field")));

    // One column below 900, two from 900.
    QQuickItem* preview = find(QStringLiteral("birthdayCardPreview"));
    QQuickItem* send = find(QStringLiteral("birthday_send"));
    // The two widths lie on either side of the limit: 899 still gives one column, 900 already
    // gives two.
    ASSERT_TRUE(view_.resizeAndWait(QSize(899, 800)));
    // show() sized the screen once, so it has to follow the window by hand after a resize.
    screen_->setSize(view_.window().size());
    // Stacked means that the top of the button lies below the bottom edge of the preview. For two
    // columns, the left edge of the button must lie beyond the right edge of the preview.
    ASSERT_TRUE(waitFor([&] { return send->mapToScene({0, 0}).y() > preview->mapToScene({0, preview->height()}).y(); }));
    ASSERT_TRUE(view_.resizeAndWait(QSize(900, 800)));
    screen_->setSize(view_.window().size());
    ASSERT_TRUE(waitFor([&] { return send->mapToScene({0, 0}).x() > preview->mapToScene({preview->width(), 0}).x(); }));

    // Three blanks count as no wish, so the check cannot be a plain test for an empty string.
    find(QStringLiteral("birthday_wish_field"))->setProperty("text", QStringLiteral("   "));
    click(QStringLiteral("birthday_send"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("snackBar")); }));
    EXPECT_EQ(text(QStringLiteral("snackBarMessage")), QStringLiteral("Hãy nhập lời chúc trước khi gửi."));
    click(QStringLiteral("birthday_ai_card"));
    // Waits for the text and not for the snack bar, which may still be showing the message of the
    // previous click.
    ASSERT_TRUE(waitFor([&] {
        return text(QStringLiteral("snackBarMessage")) == QStringLiteral("Hãy nhập lời chúc trước khi để AI vẽ thiệp.");
    }));

    find(QStringLiteral("birthday_wish_field"))->setProperty("text", QStringLiteral("Chúc vui"));
    // Refusing the notice or the AI card's dialog asks for nothing.
    auto* card = screen_->findChild<QObject*>(QStringLiteral("birthdayCardScreen"))->property("controller").value<QObject*>();
    ASSERT_NE(card, nullptr);
    click(QStringLiteral("birthday_ai_background"));
    click(QStringLiteral("ai_third_party_notice_cancel"));
    // The notice has to be gone before the next click, or it could still cover the button.
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("ai_third_party_notice_cancel")); }));
    click(QStringLiteral("birthday_ai_card"));
    click(QStringLiteral("birthdayAiCardCancel"));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("birthdayAiCardCancel")); }));
    EXPECT_FALSE(card->property("busy").toBool());
    EXPECT_TRUE(card->property("aiBackground").toByteArray().isEmpty());
    EXPECT_TRUE(card->property("aiCard").toByteArray().isEmpty());
    click(QStringLiteral("birthdayTemplate_2"));
    EXPECT_EQ(find(QStringLiteral("birthdayCardPreview"))->property("templateIndex").toInt(), 2);
    // No room service in this process.
    click(QStringLiteral("birthday_send"));
    // The wish now passes the check, so sending gets as far as the connection and fails there with
    // its own message.
    EXPECT_TRUE(waitFor([&] {
        return text(QStringLiteral("snackBarMessage")) == QStringLiteral("Chưa kết nối máy chủ chat, thử lại sau.");
    }));
}

} // namespace
} // namespace tessaly::features::ai
