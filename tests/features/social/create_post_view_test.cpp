/*
 * Plays through the composer as page and dialog: drafts, closing, mentions, publishing, target
 * wall, visibility, tags, place and builders. The tests type, click or call the controller, then
 * compare named items, its properties, the stored drafts and what the fake backend received. Time
 * for the draft's wait is moved by hand with gateway_.advance. Publishing ends later than the
 * click, so a test waits for idle, for the dialog to go or for a snack bar before it reads the
 * result. Stored values, refusals and held calls have to be set before the step they are meant
 * for.
 */
#include "tests/features/social/post_composer_fixture.h"

#include <QKeyEvent>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

using CreatePostDraftTest = CreatePostSceneTest;

// Needs no scene, since the key is a plain function of user and target. The user id goes in as it
// is, and an empty one becomes anon. The target is trimmed first, so " !wall:hs " and "!wall:hs"
// share a draft, and a blank one means the personal wall.
TEST(CreatePostDraftKey, NamesTheRawUserAndTheTrimmedTarget)
{
    const struct {
        QString user;
        QString target;
        QString key;
    } cases[] = {
        {u"@me:hs"_s, QString(), u"veska_social_post_draft_@me:hs_personal"_s},
        {u"@me:hs"_s, u"  "_s, u"veska_social_post_draft_@me:hs_personal"_s},
        {u"@me:hs"_s, u" !wall:hs "_s, u"veska_social_post_draft_@me:hs_!wall:hs"_s},
        {QString(), u"!wall:hs"_s, u"veska_social_post_draft_anon_!wall:hs"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::socialPostDraftKey(c.user, c.target), c.key) << c.target.toStdString();
}

TEST_F(CreatePostDraftTest, TheTextIsSavedOnceItRestedAndABlankOneIsRemoved)
{
    openDialog();
    typeText(u"Xin chào"_s);
    // The wait is 450 long: 449 is the last moment at which nothing may be stored.
    gateway_.advance(449);
    EXPECT_EQ(stored(), u"<none>"_s);
    // Every change starts the wait again.
    typeText(u"Xin chào mọi người  "_s);
    // By now 898 have passed since the first text, more than one full wait. Nothing being stored
    // shows that the second change dropped the first wait.
    gateway_.advance(449);
    EXPECT_EQ(stored(), u"<none>"_s);
    gateway_.advance(1);
    // The draft is kept as typed, with the two spaces at its end.
    EXPECT_EQ(stored(), u"Xin chào mọi người  "_s);

    typeText(u"   "_s);
    // A blank text goes through the same wait, and then removes the entry instead of storing
    // spaces.
    gateway_.advance(450);
    EXPECT_EQ(stored(), u"<none>"_s);

    // A change made right before closing is not saved.
    typeText(u"Chưa kịp lưu"_s);
    click(named(u"createPostClose"_s));
    // Text alone does not bring up the question about closing, so the one click is enough.
    ASSERT_TRUE(dialogGone());
    // Runs past the wait that was still open when the dialog closed, to show that it does not save
    // afterwards.
    gateway_.advance(450);
    EXPECT_EQ(stored(), u"<none>"_s);
}

TEST_F(CreatePostDraftTest, EachWallRestoresItsOwnDraftWithTheBanner)
{
    // Both drafts are written before a dialog opens, because they are read on opening. With two
    // present, a mix-up of the keys would show in the field.
    preferences_.store().setString(core::socialPostDraftKey(kMe, QString()), u"Bài cá nhân"_s);
    preferences_.store().setString(core::socialPostDraftKey(kMe, u"!wall:hs"_s), u"Thông báo nhóm"_s);
    openDialog({{u"targetGroupRoomId"_s, u"!wall:hs"_s}, {u"targetGroupName"_s, u"Kỹ thuật"_s}});
    EXPECT_EQ(fieldText(), u"Thông báo nhóm"_s);
    EXPECT_TRUE(isShown(u"draftBanner"_s));
    // "Thông báo nhóm" has 14 characters, so the cursor stands at the end and typing goes on from
    // there.
    EXPECT_EQ(named(u"postField"_s)->property("cursorPosition").toInt(), 14);
    QMetaObject::invokeMethod(dialog_, "close");
    ASSERT_TRUE(dialogGone());

    openDialog();
    EXPECT_EQ(fieldText(), u"Bài cá nhân"_s);
    // The banner's "Xóa nháp" empties the field and no later save brings the text back.
    click(named(u"draftDiscard"_s));
    EXPECT_EQ(fieldText(), QString());
    EXPECT_FALSE(isShown(u"draftBanner"_s));
    // Emptying the field is a change as well. Letting its wait run out shows that no text is
    // written back.
    gateway_.advance(450);
    EXPECT_EQ(stored(), u"<none>"_s);
    // Discarding removes the draft of the wall being written for; the other wall's stays.
    EXPECT_EQ(stored(u"!wall:hs"_s), u"Thông báo nhóm"_s);
}

TEST_F(CreatePostDraftTest, ABlankDraftIsNotRestoredAndANewTargetSavesUnderItsOwnKey)
{
    // Spaces and a line break count as blank, so neither text nor banner appears.
    preferences_.store().setString(core::socialPostDraftKey(kMe, QString()), u"  \n "_s);
    showPage();
    EXPECT_EQ(fieldText(), QString());
    EXPECT_FALSE(isShown(u"draftBanner"_s));

    typeText(u"Trước"_s);
    gateway_.advance(450);
    // The target changes between two saves: the one before stays under the personal key, and the
    // next goes to the key of "!g2:hs".
    QMetaObject::invokeMethod(composer(), "setTarget", Q_ARG(QString, u"!g2:hs"_s), Q_ARG(QString, u"Nhóm 2"_s));
    typeText(u"Sau"_s);
    gateway_.advance(450);
    // Had the second save still used the old key, this would read "Sau".
    EXPECT_EQ(stored(), u"Trước"_s);
    EXPECT_EQ(stored(u"!g2:hs"_s), u"Sau"_s);
}

// Text does not hold up closing, while a poll does. The second half goes through the ways to close
// and then through both answers to the question.
TEST_F(CreatePostSceneTest, OnlyAttachmentsMakeClosingAsk)
{
    openDialog();
    typeText(u"Chỉ có chữ"_s);
    click(named(u"createPostClose"_s));
    EXPECT_TRUE(dialogGone());

    openDialog();
    call("attachPoll", pollOf(u"Ăn trưa ở đâu?"_s, {u"Căng tin"_s, u"Quán phở"_s}));
    // Looks the popup up at each call, so it follows the dialog_ that is open at that moment.
    const auto confirmation = [&] { return popup(u"postCloseConfirm"_s, dialog_)->property("opened").toBool(); };
    // The close button, Escape and a tap beside the dialog all ask; "Tiếp tục soạn" keeps everything.
    click(named(u"createPostClose"_s));
    EXPECT_TRUE(confirmation());
    EXPECT_EQ(named(u"postCloseTitle"_s)->property("text").toString(), u"Đóng khung soạn bài?"_s);
    click(named(u"postCloseKeep"_s));
    EXPECT_FALSE(confirmation());
    // Key and mouse events sent straight to the window are followed by settle(), so that the popup
    // has opened before its state is read.
    QTest::keyClick(&view_.window(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(confirmation());
    click(named(u"postCloseKeep"_s));
    // This point in the window's corner lies outside the dialog.
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, QPoint(8, 8));
    settle();
    EXPECT_TRUE(confirmation());
    click(named(u"postCloseKeep"_s));
    EXPECT_TRUE(dialogOpen());
    // Three refusals to close have left the poll in place.
    EXPECT_TRUE(isShown(u"pollCard"_s));

    click(named(u"createPostClose"_s));
    // The style's label would hide a single "&" as a shortcut mark: it gets it doubled, so it shows.
    const auto* discardLabel = named(u"postCloseDiscard"_s)->property("contentItem").value<QQuickItem*>();
    EXPECT_EQ(discardLabel->property("text").toString(), u"Bỏ đính kèm && Đóng"_s);
    click(named(u"postCloseDiscard"_s));
    EXPECT_TRUE(dialogGone());
}

// Covers when the panel opens, which part of the text a choice replaces, and that a person named
// twice is tagged once.
TEST_F(CreatePostSceneTest, MentionsOpenOnAnAtAndTagTheColleagueOnce)
{
    showPage();
    typeText(u"@"_s);
    EXPECT_TRUE(isShown(u"mentionPanel"_s));
    EXPECT_EQ(named(u"mentionTitle"_s)->property("text").toString(), u"Gắn thẻ đồng nghiệp (@)"_s);
    EXPECT_EQ(composer()->property("mentionSuggestions").toList().size(), 6);
    // An @ joined to the word before it, or followed by a space, leaves the panel closed. Accented
    // letters belong to the query, so "@Đồng" keeps it open.
    const struct {
        QString text;
        bool open;
    } cases[] = {
        {u"Chào @"_s, true},
        {u"Chào@"_s, false},
        {u"Chào @ "_s, false},
        {u"@"_s + QString(25, u'a'), false},
        {u"@Đồng"_s, true},
    };
    for (const auto& c : cases) {
        typeText(c.text);
        EXPECT_EQ(composer()->property("mentionOpen").toBool(), c.open) << c.text.toStdString();
    }
    // The 26th character closes them.
    typeText(u"@"_s + QString(26, u'n'));
    EXPECT_FALSE(composer()->property("mentionOpen").toBool());

    // With the cursor inside the query only the part up to the cursor is replaced.
    typeText(u"Hi @Antu"_s, 6);
    // Position 6 is right behind "Hi @An", so the query is "An" and finds one colleague; "tu" is
    // not part of it.
    EXPECT_EQ(composer()->property("mentionSuggestions").toList().size(), 1);
    click(named(u"mentionSuggestion0"_s));
    // "@An" became "@An Trần " with a space at its end, and the "tu" behind the cursor stayed.
    EXPECT_EQ(fieldText(), u"Hi @An Trần tu"_s);
    // "Hi " has 3 characters and "@An Trần " has 9, so the cursor lands at 12, between the new
    // name and "tu".
    EXPECT_EQ(named(u"postField"_s)->property("cursorPosition").toInt(), 12);
    EXPECT_FALSE(isShown(u"mentionPanel"_s));

    // The field's text is passed back in with a second mention of the same person. The name then
    // stands twice in the text, but the id once among the tags.
    typeText(fieldText() + u" và @An"_s);
    click(named(u"mentionSuggestion0"_s));
    EXPECT_EQ(fieldText(), u"Hi @An Trần tu và @An Trần "_s);
    EXPECT_EQ(composer()->property("taggedUserIds").toStringList(), QStringList{u"@an:hs"_s});
    EXPECT_EQ(named(u"tagChip0Text"_s)->property("text").toString(), u"cùng với An Trần"_s);
}

// Feeling, place, tags and spaces do not make a post, even together; an event or real text does.
// The later half shows that a submission under way shuts out further ones.
TEST_F(CreatePostSceneTest, OnlyTextOrAnAttachmentMakesThePostGo)
{
    showPage();
    QQuickItem* submit = named(u"createPostSubmit"_s);
    call("setFeeling", u"😊 Hạnh phúc"_s);
    call("setLocation", u"Văn phòng"_s);
    QMetaObject::invokeMethod(composer(), "setTaggedUsers", Q_ARG(QStringList, {u"@an:hs"_s}));
    typeText(u"   "_s);
    EXPECT_FALSE(submit->isEnabled());
    // The shortcut is tried with the cursor in the field: it must refuse by itself, as the
    // disabled button plays no part in it.
    named(u"postField"_s)->forceActiveFocus();
    QTest::keyClick(&view_.window(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(backend_->calls.isEmpty());
    // Without anything, a direct submission says what is missing.
    call("submit");
    EXPECT_TRUE(awaitSnackBar(u"Vui lòng nhập nội dung hoặc đính kèm ảnh, video, tệp, khảo sát, sự kiện"_s));

    // The event makes the post ready without text, and removing it takes that back at once.
    call("attachEvent", eventOf(u"Họp quý"_s));
    EXPECT_TRUE(submit->isEnabled());
    call("removeEvent");
    EXPECT_FALSE(submit->isEnabled());
    typeText(u"Có chữ"_s);
    EXPECT_TRUE(submit->isEnabled());
    // Holds the backend's answer so that the state while sending can be looked at; without it the
    // call could be over before the checks.
    backend_->held.insert(u"publishPost"_s);
    QTest::keyClick(&view_.window(), Qt::Key_Return, Qt::MetaModifier);
    // One call waiting in the backend means that the submission has really begun, which the checks
    // below rely on.
    ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return backend_->waiting() == 1; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(named(u"createPostSubmitText"_s)->property("text").toString(), u"Đang đăng..."_s);
    EXPECT_FALSE(submit->isEnabled());
    // Neither the button nor the shortcut starts a second one.
    QTest::keyClick(&view_.window(), Qt::Key_Return, Qt::ControlModifier);
    call("submit");
    // Lets the held call finish. One publication at the end shows that the two further attempts
    // were dropped, not queued for later.
    backend_->release();
    ASSERT_TRUE(awaitIdle());
    EXPECT_EQ(backend_->publications.size(), 1u);
}

TEST_F(CreatePostSceneTest, APollOrAnEventAloneNamesThePost)
{
    // A post without typed text takes its content from what is attached. The poll's question goes
    // before the event's title when both are there.
    const struct {
        bool poll;
        bool event;
        QString text;
    } cases[] = {
        {true, false, u"📊 Khảo sát ý kiến: Ăn trưa ở đâu?"_s},
        {false, true, u"📅 Sự kiện: Họp quý"_s},
        {true, true, u"📊 Khảo sát ý kiến: Ăn trưa ở đâu?"_s},
    };
    // Publishing closes the dialog, so each round opens a new one.
    for (const auto& c : cases) {
        openDialog();
        if (c.poll)
            call("attachPoll", pollOf(u"Ăn trưa ở đâu?"_s, {u"Căng tin"_s, u"Quán phở"_s}));
        if (c.event)
            call("attachEvent", eventOf(u"Họp quý"_s));
        call("submit");
        ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return dialogGone(); }, tessaly::testing::kAwaitCeilingMs));
        // back() on an empty list is undefined, so a round that published nothing has to stop
        // here.
        ASSERT_FALSE(backend_->publications.empty());
        const core::PostPublication& sent = backend_->publications.back();
        EXPECT_EQ(sent.content, c.text);
        // Apart from the content, a poll or event is sent just when it was attached, also when the
        // content names the other.
        EXPECT_EQ(sent.pollData.has_value(), c.poll);
        EXPECT_EQ(sent.eventData.has_value(), c.event);
        hideSnackBar();
    }
}

TEST_F(CreatePostSceneTest, APublishedPostClosesTheComposerAndItsDraft)
{
    // Read when the composer opens. It comes out as CLOSE_FRIENDS in the publication, since the
    // stored names and those of the post differ.
    gateway_.storedVisibility = u"FRIENDS"_s;
    openDialog({{u"initialMentions"_s, QStringList{u"@an:hs"_s}}});
    typeText(u"Chúc mừng #NoiBo"_s);
    gateway_.advance(450);
    // The draft has to exist first, or finding none after publishing would prove nothing.
    ASSERT_EQ(stored(), u"Chúc mừng #NoiBo"_s);
    call("setFeeling", u"🥳 Hào hứng"_s);
    // The spaces around the place are cut off: "Trụ sở" is what gets sent.
    call("setLocation", u"  Trụ sở  "_s);
    click(named(u"createPostSubmit"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return dialogGone(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(awaitSnackBar(u"🎉 Đã đăng bài viết thành công lên Nhật ký!"_s));
    EXPECT_EQ(stored(), u"<none>"_s);
    ASSERT_EQ(backend_->publications.size(), 1u);
    const core::PostPublication& sent = backend_->publications.back();
    // Compares just the end of the content and so leaves open what stands before the typed text.
    EXPECT_TRUE(sent.content.endsWith(u"Chúc mừng #NoiBo"_s)) << sent.content.toStdString();
    EXPECT_EQ(sent.mentions, QStringList{u"@an:hs"_s});
    EXPECT_EQ(sent.location, u"Trụ sở"_s);
    EXPECT_EQ(sent.visibility, core::PostVisibility::CLOSE_FRIENDS);
}

TEST_F(CreatePostSceneTest, APostToAWallIsNamedByItsWall)
{
    // Being in this set makes the chip say "Trang:". A target that is not in it, such as "!g:hs"
    // in a later test, gets "Nhóm:".
    gateway_.pageRoomIds.insert(u"!page:hs"_s);
    openDialog({{u"targetGroupRoomId"_s, u"!page:hs"_s}, {u"targetGroupName"_s, u"Orvex News"_s}});
    EXPECT_EQ(named(u"createPostTitle"_s)->property("text").toString(), u"Đăng bài • Orvex News"_s);
    EXPECT_EQ(named(u"targetChipText"_s)->property("text").toString(), u"Trang: Orvex News"_s);
    // The members are loaded once on opening, before an @ has been typed.
    ASSERT_EQ(pickers_.memberLoads.size(), 1u);
    EXPECT_EQ(pickers_.memberLoads.front().argument, u"!page:hs"_s);
    // The wall's members come first in the suggestions.
    typeText(u"@"_s);
    ASSERT_FALSE(pickers_.colleagueQueries.empty());
    // The query carries the wall's room id, by which the gateway can put its members first.
    EXPECT_EQ(pickers_.colleagueQueries.back().prioritizeRoomId, u"!page:hs"_s);
    // Replaces the whole text, so the "@" from before is not part of the post.
    typeText(u"Tin mới"_s);
    call("submit");
    // The message for a wall names that wall and differs from the one for the personal wall.
    EXPECT_TRUE(awaitSnackBar(u"🎉 Đã đăng bài viết lên tường \"Orvex News\"!"_s));
    ASSERT_EQ(backend_->publications.size(), 1u);
    EXPECT_EQ(backend_->publications.back().targetGroupRoomId, u"!page:hs"_s);
}

// Fills one field of each sort before the backend refuses, then sends the same composer again to
// show that it is still usable.
TEST_F(CreatePostSceneTest, AFailedPostKeepsEveryField)
{
    showPage();
    typeText(u"Bài quan trọng"_s);
    call("attachPoll", pollOf(u"Đồng ý?"_s, {u"Có"_s, u"Không"_s}));
    call("setFeeling", u"😊 Hạnh phúc"_s);
    call("setLocation", u"Hà Nội"_s);
    QMetaObject::invokeMethod(composer(), "setTaggedUsers", Q_ARG(QStringList, {u"@an:hs"_s}));
    call("setVisibility", u"PRIVATE"_s);
    // The refusal is entered under the name of the call and stays until it is cleared.
    backend_->refusals.insert(u"publishPost"_s, u"Mất kết nối"_s);
    click(named(u"createPostSubmit"_s));
    ASSERT_TRUE(awaitIdle());
    // The message is a fixed beginning with the backend's reason behind it, so the two parts are
    // checked separately.
    EXPECT_TRUE(snackBar().startsWith(u"Không thể đăng bài: "_s)) << snackBar().toStdString();
    EXPECT_TRUE(snackBar().contains(u"Mất kết nối"_s)) << snackBar().toStdString();
    EXPECT_EQ(fieldText(), u"Bài quan trọng"_s);
    EXPECT_EQ(composer()->property("pollQuestion").toString(), u"Đồng ý?"_s);
    EXPECT_EQ(composer()->property("feeling").toString(), u"😊 Hạnh phúc"_s);
    EXPECT_EQ(composer()->property("location").toString(), u"Hà Nội"_s);
    EXPECT_EQ(composer()->property("taggedUserIds").toStringList(), QStringList{u"@an:hs"_s});
    EXPECT_EQ(composer()->property("visibility").toString(), u"PRIVATE"_s);
    // The label has left "Đang đăng..." again, so the user can try once more.
    EXPECT_EQ(named(u"createPostSubmitText"_s)->property("text").toString(), u"ĐĂNG"_s);

    backend_->refusals.clear();
    click(named(u"createPostSubmit"_s));
    ASSERT_TRUE(awaitIdle());
    // A refused attempt is not recorded as a publication, so the count is 1 after two clicks.
    ASSERT_EQ(backend_->publications.size(), 1u);
    // The composer's "PRIVATE" is sent as ONLY_ME; the choice made before the failure still holds.
    EXPECT_EQ(backend_->publications.back().visibility, core::PostVisibility::ONLY_ME);
}

TEST_F(CreatePostSceneTest, TheVisibilityControlStepsAsideForAWallAndComesBackAsItWas)
{
    // "sometimes" is not a known visibility, so the composer falls back to the public one.
    gateway_.storedVisibility = u"sometimes"_s;
    showPage();
    EXPECT_EQ(named(u"visibilityControlText"_s)->property("text").toString(), u"Công khai"_s);
    call("setVisibility", u"FRIENDS"_s);
    EXPECT_EQ(named(u"visibilityControlText"_s)->property("text").toString(), u"Bạn bè"_s);
    // A wall hides the control without resetting it. The choice of FRIENDS made before has to
    // survive until the target is taken away again.
    QMetaObject::invokeMethod(composer(), "setTarget", Q_ARG(QString, u"!g:hs"_s), Q_ARG(QString, u"Kế toán"_s));
    settle();
    EXPECT_FALSE(isShown(u"visibilityControl"_s));
    EXPECT_EQ(named(u"targetChipText"_s)->property("text").toString(), u"Nhóm: Kế toán"_s);
    // An empty id and name lead back to the personal wall.
    QMetaObject::invokeMethod(composer(), "setTarget", Q_ARG(QString, QString()), Q_ARG(QString, QString()));
    settle();
    EXPECT_TRUE(isShown(u"visibilityControl"_s));
    EXPECT_EQ(named(u"visibilityControlText"_s)->property("text").toString(), u"Bạn bè"_s);
    EXPECT_EQ(named(u"targetChipText"_s)->property("text").toString(), u"Đăng vào Trang / Nhóm..."_s);
}

TEST_F(CreatePostSceneTest, TheTagPageAnswersTheTagsAndTheLocationDialogItsPlace)
{
    // Both values are unusual on purpose: the repeated id is kept twice as handed over, and an
    // action with an unknown name leaves the field without focus.
    showPage(u"initialMentions: [\"@an:hs\", \"@an:hs\"]; initialAction: \"nothing\""_s);
    EXPECT_EQ(composer()->property("taggedUserIds").toStringList(), (QStringList{u"@an:hs"_s, u"@an:hs"_s}));
    EXPECT_FALSE(named(u"postField"_s)->hasActiveFocus());

    click(named(u"tool_tag"_s));
    EXPECT_EQ(router().current().path(), u"/tag-users"_s);
    // The present tags travel with the route, so the tag page can start from them.
    EXPECT_EQ(router().current().extra.toMap().value(u"initialSelectedUsers"_s).toStringList(),
              (QStringList{u"@an:hs"_s, u"@an:hs"_s}));
    // The answer replaces the tags and is not merged with them: two times "@an:hs" becomes
    // "@c1:hs" and "@an:hs", in the order of the answer.
    router().popWithAnswer(QStringList{u"@c1:hs"_s, u"@an:hs"_s});
    settle();
    EXPECT_EQ(composer()->property("taggedUserIds").toStringList(), (QStringList{u"@c1:hs"_s, u"@an:hs"_s}));
    // Leaving the page without "Xong" changes nothing.
    click(named(u"tool_tag"_s));
    // Going back without an answer must not be taken for an empty selection, which would remove
    // the tags.
    router().pop();
    settle();
    EXPECT_EQ(composer()->property("taggedUserIds").toStringList(), (QStringList{u"@c1:hs"_s, u"@an:hs"_s}));
    // Chip numbers follow the order of the tags, so chip 0 is "@c1:hs".
    click(named(u"tagChip0Remove"_s));
    EXPECT_EQ(composer()->property("taggedUserIds").toStringList(), QStringList{u"@an:hs"_s});

    click(named(u"tool_location"_s));
    named(u"postLocationField"_s)->setProperty("text", u"  Trụ sở Orvex "_s);
    click(named(u"postLocationDone"_s));
    // The place is trimmed when the dialog is confirmed, and the trimmed text is what the field
    // shows when it is opened again.
    EXPECT_EQ(named(u"locationChipText"_s)->property("text").toString(), u"tại Trụ sở Orvex"_s);
    click(named(u"tool_location"_s));
    EXPECT_EQ(named(u"postLocationField"_s)->property("text").toString(), u"Trụ sở Orvex"_s);
    // Confirming a blank field removes the place together with its chip.
    named(u"postLocationField"_s)->setProperty("text", u"   "_s);
    click(named(u"postLocationDone"_s));
    EXPECT_FALSE(isShown(u"locationChip"_s));
}

TEST_F(CreatePostSceneTest, TheDialogStepsAsideForTheTagPageAndComesBackWithItsAnswer)
{
    openDialog();
    typeText(u"Cả nhóm"_s);
    click(named(u"tool_tag"_s));
    EXPECT_EQ(router().current().path(), u"/tag-users"_s);
    // The dialog is closed while the tag page is up, yet what was typed must live on until it
    // comes back.
    EXPECT_FALSE(dialogOpen());
    router().popWithAnswer(QStringList{u"@an:hs"_s});
    settle();
    // The answer reopens the dialog by itself, and the checks below need it open.
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(fieldText(), u"Cả nhóm"_s);
    EXPECT_EQ(named(u"tagChip0Text"_s)->property("text").toString(), u"cùng với An Trần"_s);
    EXPECT_TRUE(isShown(u"tool_tagBadge"_s));
}

TEST_F(CreatePostSceneTest, TheToolbarOpensTheBuildersAndPickersAndTheCardsReopenThem)
{
    showPage();
    // The popup can be found while it is still closed; its controller is then looked up inside it.
    QObject* pollBuilder = popup(u"inlinePollBuilder"_s);
    click(named(u"tool_poll"_s));
    ASSERT_TRUE(pollBuilder->property("opened").toBool());
    QObject* poll = popup(u"pollBuilderController"_s, pollBuilder);
    poll->setProperty("question", u"Giờ họp?"_s);
    // A new poll already has options 0 and 1, so they are filled in without adding any.
    QMetaObject::invokeMethod(poll, "setOption", Q_ARG(int, 0), Q_ARG(QString, u"9 giờ"_s));
    QMetaObject::invokeMethod(poll, "setOption", Q_ARG(int, 1), Q_ARG(QString, u"14 giờ"_s));
    // Starts as false, so that a confirm that could not be invoked fails the check just like one
    // that refused.
    bool confirmed = false;
    QMetaObject::invokeMethod(poll, "confirm", Q_RETURN_ARG(bool, confirmed));
    settle();
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(named(u"pollCardTitle"_s)->property("text").toString(), u"Giờ họp?"_s);
    EXPECT_TRUE(isShown(u"pollCardOption1"_s));
    click(named(u"pollCardEdit"_s));
    EXPECT_TRUE(pollBuilder->property("opened").toBool());
    // Editing opens the same builder, filled from the card, so the question is there again.
    EXPECT_EQ(poll->property("question").toString(), u"Giờ họp?"_s);
    QMetaObject::invokeMethod(pollBuilder, "close");
    settle();

    call("attachEvent", eventOf(u"Họp quý"_s));
    EXPECT_EQ(named(u"eventCardLine"_s)->property("text").toString(), u"🕒 14:30 • 📍 Phòng 5"_s);
    QObject* eventBuilder = popup(u"inlineEventBuilder"_s);
    click(named(u"eventCardEdit"_s));
    EXPECT_TRUE(eventBuilder->property("opened").toBool());
    EXPECT_EQ(popup(u"eventBuilderController"_s, eventBuilder)->property("title").toString(), u"Họp quý"_s);
    QMetaObject::invokeMethod(eventBuilder, "close");
    settle();
    // The builder was closed without confirming, so the event's card is still there to be removed.
    click(named(u"eventCardRemove"_s));
    EXPECT_FALSE(isShown(u"eventCard"_s));

    click(named(u"tool_feeling"_s));
    click(named(u"feeling0"_s));
    EXPECT_EQ(named(u"feelingChipText"_s)->property("text").toString(), u"😊 Đang cảm thấy vui vẻ"_s);

    click(named(u"targetChip"_s));
    QObject* targets = popup(u"postTargetPicker"_s);
    EXPECT_TRUE(targets->property("opened").toBool());
    // A function written in QML without types takes its arguments as QVariant; passed as QString,
    // the call would not be matched.
    QMetaObject::invokeMethod(targets, "choose", Q_ARG(QVariant, u"!g:hs"_s), Q_ARG(QVariant, u"Kế toán"_s));
    settle();
    // Choosing a wall reaches the page's title and the field's placeholder, both of which carry
    // its name.
    EXPECT_EQ(named(u"createPostPageTitle"_s)->property("text").toString(), u"Đăng bài • Kế toán"_s);
    EXPECT_EQ(named(u"postField"_s)->property("placeholderText").toString(),
              u"Chia sẻ thông báo, dán ảnh/tệp (Ctrl+V) hoặc gõ @ để gắn thẻ thành viên trong Kế toán..."_s);
}

} // namespace
} // namespace tessaly::features::social
