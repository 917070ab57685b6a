/*
 * The comments sheet is driven through its window with keys, clicks, wheel turns and pastes, and
 * judged by three things: what the sheet shows, what the feed state holds and which calls reached
 * the backend. The backend records calls as text; a name in held keeps such a call waiting until
 * release, and one in refusals makes it fail with the given reason. Sends therefore can be stopped
 * midway, refused or completed at will. A second fixture opens the same sheet from a post card and
 * then removes that card.
 */
#include "tests/features/social/comments_sheet_fixture.h"
#include "features/social/utils/social_attachment_upload.h"
#include "tests/features/social/fake_feed_sheets_gateway.h"
#include "core/providers/theme_provider.h"
#include "tests/support/await_task.h"
#include "tests/support/png_bytes.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QImage>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

TEST_F(CommentsSheetTest, TheSheetNamesThePostsAuthorKeepsToItsBoundsAndClosesWhenDraggedDown)
{
    EXPECT_EQ(text(u"commentsSheetTitle"_s), u"Bài viết của lan"_s);
    EXPECT_EQ(sheet()->property("width").toReal(), 680.0);
    EXPECT_EQ(sheet()->property("height").toReal(), 900.0);
    // Only the feed changes here, not the sheet's postId, so a new title proves that the sheet
    // reads the author from the feed while open.
    core::PostDto renamed = feed().state().posts.front();
    renamed = renamed.copyWith({.author = core::PostAuthorDto({.id = u"@lan:hs"_s, .matrixId = u"@lan:hs"_s,
                                                               .displayName = u"Lan Anh"_s})});
    core::FeedState state = feed().state();
    state.posts = {renamed};
    setState(state);
    EXPECT_EQ(text(u"commentsSheetTitle"_s), u"Bài viết của Lan Anh"_s) << "it follows the feed";

    // Dragged down by its header, it closes.
    QQuickItem* header = item(u"commentsSheetHeader"_s);
    // The header's middle in scene coordinates, which are the ones the mouse events on the window
    // take.
    const QPoint from = header->mapToScene(QPointF(header->width() / 2, header->height() / 2)).toPoint();
    QTest::mousePress(&view_.window(), Qt::LeftButton, {}, from);
    // Ten moves of 20 pixels end at 200, where the button is released, so the sheet sees a gradual
    // drag and not one jump.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&view_.window(), from + QPoint(0, 20 * step));
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, from + QPoint(0, 200));
    // Closing may take a transition, so its end is awaited and not read at once.
    ASSERT_TRUE(until([&] { return !sheet()->property("visible").toBool(); }));
}

TEST_F(CommentsSheetTest, EnterSendsTheTextAndShiftEnterBreaksTheLine)
{
    key(Qt::Key_Return);
    EXPECT_TRUE(backend_->calls.isEmpty()) << "nothing to send";
    typeIntoField(u"Chào"_s);
    key(Qt::Key_Return, Qt::ShiftModifier);
    typeIntoField(u"cả nhà "_s);
    // The trailing space is still in the field here; the call further down shows it trimmed while
    // the line break inside the text stays.
    EXPECT_EQ(fieldText(), u"Chào\ncả nhà "_s);
    EXPECT_TRUE(backend_->calls.isEmpty());

    key(Qt::Key_Return);
    ASSERT_TRUE(awaitCalls(1));
    EXPECT_EQ(backend_->calls, QStringList{u"addComment "_s + kPost + u" Chào\ncả nhà"_s});
    // The call is recorded before the field is emptied, so the field needs a wait of its own.
    ASSERT_TRUE(until([&] { return fieldText().isEmpty(); }));
    ASSERT_EQ(comments().size(), 1);
    EXPECT_EQ(comments().front().content(), u"Chào\ncả nhà"_s);
}

TEST_F(CommentsSheetTest, PressesDuringASendPostNothingMore)
{
    // The call stays unanswered until release, which keeps the composer in its sending state for
    // all the presses below.
    backend_->held.insert(u"addComment"_s);
    typeIntoField(u"Một lần thôi"_s);
    click(item(u"composerSend"_s));
    ASSERT_TRUE(until([&] { return backend_->waiting() == 1; }));
    EXPECT_FALSE(item(u"composerSend"_s)->isEnabled());
    // The click on the button may have moved the focus, and without focus the keys would not reach
    // the field.
    field()->forceActiveFocus();
    key(Qt::Key_Return);
    // Return and Enter, the keypad's one, are different key codes, so both are pressed.
    key(Qt::Key_Enter);
    // Called directly, submit gets round the disabled button and the field's key handling, so the
    // composer itself has to turn it down.
    QMetaObject::invokeMethod(composer(), "submit");
    settle();
    EXPECT_EQ(fieldText(), u"Một lần thôi"_s) << "Enter during the send is taken and does nothing";

    backend_->release();
    ASSERT_TRUE(sendDone());
    // Counted after the release, so a press that had merely been queued would show up as a second
    // call.
    EXPECT_EQ(backend_->calls.size(), 1);
    EXPECT_EQ(comments().size(), 1);
    EXPECT_TRUE(fieldText().isEmpty());
}

TEST_F(CommentsSheetTest, ARefusedSendKeepsTheTextAndTheReplyTarget)
{
    core::FeedState state = feed().state();
    // The comment being answered is in the feed, which also makes the count of one at the end
    // meaningful: it is this one, without the refused reply.
    state.commentsByPost[kPost] = {core::PostComment({.id = u"$c1"_s, .postId = kPost, .authorId = u"@binh:hs"_s,
                                                      .authorName = u"Bình"_s, .content = u"Họp lúc 9h"_s})};
    setState(state);
    // The reason given here is what the message repeats after its colon.
    backend_->refusals.insert(u"addComment"_s, u"Máy chủ bận"_s);
    QMetaObject::invokeMethod(composer(), "setReplyTarget", Q_ARG(QString, u"$c1"_s), Q_ARG(QString, u"Bình"_s));
    settle();
    EXPECT_TRUE(isShown(u"replyBanner"_s));
    EXPECT_EQ(text(u"replyBannerName"_s), u"Bình"_s);
    // The placeholder changes with the reply target, so it is a second sign, beside the banner,
    // that the composer is replying.
    EXPECT_EQ(field()->property("placeholderText").toString(), u"Viết câu trả lời... (hỗ trợ dán ảnh Ctrl+V)"_s);
    typeIntoField(u"Tôi đến"_s);
    key(Qt::Key_Return);

    ASSERT_TRUE(awaitSheetMessage(u"Không gửi được bình luận: Máy chủ bận"_s)) << sheetMessage().toStdString();
    EXPECT_EQ(fieldText(), u"Tôi đến"_s);
    EXPECT_TRUE(isShown(u"replyBanner"_s));
    // A sent comment is shown before the backend answers, so a refusal has to remove it again.
    EXPECT_EQ(comments().size(), 1) << "the feed took its comment back";
    EXPECT_TRUE(composer()->property("canSend").toBool()) << "ready for another try";
}

TEST_F(CommentsSheetTest, APictureThatCouldNotBeUploadedSendsNothingAndStays)
{
    // Nobody is signed in: the upload cannot even start.
    attach(tessaly::testing::pngBytes({8, 6}, Qt::red), u"team.png"_s);
    EXPECT_TRUE(isShown(u"attachmentRow"_s));
    // The thumbnail is drawn from the attached bytes as a data URL; no file lies behind it.
    EXPECT_TRUE(item(u"attachmentThumbnail"_s)->property("source").toUrl().scheme() == u"data"_s);
    typeIntoField(u"Ảnh đây"_s);
    click(item(u"composerSend"_s));

    ASSERT_TRUE(awaitSheetMessage(u"Không gửi được bình luận: Gửi tệp không thành công, hãy thử lại"_s))
        << sheetMessage().toStdString();
    // The upload comes before addComment, so when it fails the backend hears nothing and no
    // comment enters the feed.
    EXPECT_TRUE(backend_->calls.isEmpty());
    EXPECT_TRUE(comments().isEmpty());
    EXPECT_EQ(fieldText(), u"Ảnh đây"_s);
    EXPECT_TRUE(isShown(u"attachmentRow"_s));
    EXPECT_TRUE(composer()->property("canSend").toBool());
}

// The size is checked before the content is read. The first file is one byte over the cap, the
// smallest size that must be refused, and the second is a real small picture.
TEST_F(CommentsSheetTest, APickedPictureOverTheCapIsRefusedUnreadAndASmallOneIsTaken)
{
    FakeFeedSheetsGateway gateway;
    QTemporaryDir folder;
    QFile huge(QDir(folder.path()).filePath(u"toàn cảnh.png"_s));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Blocks never written: reading it would fill memory with zeros.
    ASSERT_TRUE(huge.resize(kSocialAttachmentCapBytes + 1));
    huge.close();
    // What the next press of the photo button picks; the refusal names the file by this name.
    gateway.nextPick = PickedMedia{.path = huge.fileName(), .name = u"toàn cảnh.png"_s};
    click(item(u"composerPhoto"_s));
    ASSERT_TRUE(awaitSheetMessage(u"toàn cảnh.png: Tệp quá lớn so với giới hạn của máy chủ"_s)) << sheetMessage().toStdString();
    EXPECT_FALSE(isShown(u"attachmentRow"_s));

    QFile small(QDir(folder.path()).filePath(u"nhỏ.png"_s));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write(tessaly::testing::pngBytes({8, 6}, Qt::red));
    // Closing flushes the written bytes, so the picture is complete on disk before it is picked.
    small.close();
    gateway.nextPick = PickedMedia{.path = small.fileName(), .name = u"nhỏ.png"_s};
    click(item(u"composerPhoto"_s));
    EXPECT_TRUE(isShown(u"attachmentRow"_s));
}

// The list must hold its place through each change that rebuilds its rows. The poll in the post
// serves as the marker: once its bottom is above the list's top, any jump back to the start would
// bring it into view again.
TEST_F(CommentsSheetTest, TheListScrollsWithTheWheelAndKeepsItsPlaceThroughASendASortAndAClosedThread)
{
    core::FeedState state = feed().state();
    state.posts = {state.posts.front().copyWith(
        {.pollData = core::SocialPollData({.question = u"Ăn trưa ở đâu?"_s, .options = {u"Cơm"_s, u"Phở"_s}})})};
    // Two hours back, so that even the latest comment, 43 minutes after this, lies in the past.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-7200);
    // Times rise with the minute while likes cycle through 0, 1 and 2 (c0 has 0, c1 has 1, c2 has
    // 2, c3 has 0 again), so an order by time and one by likes differ.
    const auto comment = [&](const QString& id, int minute, std::optional<QString> parent = std::nullopt) {
        return core::PostComment({.id = id, .postId = kPost, .authorId = u"@bob:hs"_s, .authorName = u"Bob"_s,
                                  .content = u"Bình luận "_s + id, .replyToCommentId = parent,
                                  .createdAt = start.addSecs(60 * minute), .likesCount = minute % 3});
    };
    QList<core::PostComment> comments;
    for (int n = 0; n < 30; ++n)
        comments << comment(u"c"_s + QString::number(n), n);
    // Three replies under c12, enough for its thread to be shown closed. With the 30 above they
    // make 33 comments.
    for (int n = 1; n <= 3; ++n)
        comments << comment(u"t"_s + QString::number(n), 40 + n, u"c12"_s);
    state.commentsByPost.insert(kPost, comments);
    setState(state);

    QQuickItem* threads = item(u"commentsSheetThreads"_s);
    // A ListView may move its origin as rows are measured, so contentY alone does not tell the
    // distance from the top; the difference does.
    const auto offset = [&] { return threads->property("contentY").toReal() - threads->property("originY").toReal(); };
    const auto listTop = [&] { return threads->mapToScene({}).y(); };
    const auto pollBottom = [&] {
        // The option is looked up on each call, since the list may have rebuilt the row that holds
        // it.
        QQuickItem* option = item(u"pollOption_1"_s);
        return option->mapToScene({0, option->height()}).y();
    };
    // The post grew by its poll after the sheet opened.
    QMetaObject::invokeMethod(threads, "positionViewAtBeginning");
    settle();
    // The start has to be the very top, or the scrolled distance measured later would mean
    // nothing.
    ASSERT_EQ(offset(), 0);
    QQuickItem* firstOption = item(u"pollOption_0"_s);
    // Fixed in window coordinates while the poll is in sight; the wheel turns here, and the last
    // click of the test comes back to this point.
    const QPoint pollSpot = firstOption->mapToScene({firstOption->width() / 2, firstOption->height() / 2}).toPoint();

    // The wheel over the list scrolls it, a notch at a time, until the poll is out of sight.
    const QPointF over = pollSpot;
    // The loop ends when the poll has passed above the list. The limit of 40 notches stops it if
    // the list does not move, and the assertion after it then fails.
    for (int notch = 0; notch < 40 && pollBottom() > listTop(); ++notch) {
        // An angle of -120 is one notch of a common wheel, turned towards the user.
        QWheelEvent wheel(over, view_.window().mapToGlobal(over), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The stamps are 300 ms apart, as far as the scene is advanced per notch, so the turns
        // count as separate slow ones and not as one fast burst.
        wheel.setTimestamp(ulong(1000 + 300 * notch));
        QGuiApplication::sendEvent(&view_.window(), &wheel);
        advance(300);
    }
    ASSERT_LT(pollBottom(), listTop()) << "the wheel did not scroll the comments";
    const qreal scrolled = offset();

    typeIntoField(u"Thêm một ý"_s);
    key(Qt::Key_Return);
    // The local list named comments hides the fixture's method, hence the this. The 33 comments
    // and the sent one make 34.
    ASSERT_TRUE(until([&] { return this->comments().size() == 34; }));
    advance(300);
    // Up to 100 pixels of shift are allowed for rows that change; a jump to the top would go far
    // beyond that.
    EXPECT_GT(offset(), scrolled - 100) << "a send took the list back up";
    EXPECT_LT(pollBottom(), listTop());

    threads->setProperty("sortMode", u"Mới nhất"_s);
    advance(300);
    EXPECT_GT(offset(), scrolled - 100) << "a new sort took the list back up";
    EXPECT_LT(pollBottom(), listTop());

    // The long thread opened and closed again where it is read.
    QMetaObject::invokeMethod(threads, "showComment", Q_ARG(QVariant, u"t1"_s));
    advance(300);
    const qreal reading = offset();
    // Not at the top, or the comparison after closing would also hold for a list that had jumped
    // back.
    ASSERT_GT(reading, 0);
    // The link is searched for inside the row of c12, so a link of the same name in another thread
    // cannot be taken.
    click(item(u"commentRepliesLink"_s, item(u"commentFewerReplies_c12"_s)));
    advance(300);
    // The function belongs to QML, whose untyped arguments and results pass as QVariant.
    QVariant row;
    QMetaObject::invokeMethod(threads, "rowOfComment", Q_RETURN_ARG(QVariant, row), Q_ARG(QVariant, u"t1"_s));
    // -1 means that the list has no row for the comment. t1 is the oldest of the three replies,
    // and a closed thread shows only the newest.
    EXPECT_EQ(row.toInt(), -1) << "the thread is closed";
    EXPECT_NEAR(offset(), reading, 1) << "closing the thread took the list back up";

    // A click where the poll was at the start lands on the comments, not on a vote.
    backend_->calls.clear();
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, pollSpot);
    settle();
    // Other calls are allowed here, so the recorded ones are joined and searched for a vote.
    EXPECT_FALSE(backend_->calls.join(u' ').contains(u"votePoll"_s)) << backend_->calls.join(u' ').toStdString();
}

TEST_F(CommentsSheetTest, APastedPictureBecomesTheCommentsOneAndPastedTextStaysText)
{
    QGuiApplication::clipboard()->setText(u"Chào"_s);
    field()->forceActiveFocus();
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(fieldText(), u"Chào"_s);
    EXPECT_FALSE(isShown(u"attachmentRow"_s));

    // The picture replaces the text on the clipboard, so a second "Chào" in the field could not
    // come from this paste.
    QGuiApplication::clipboard()->setImage(QImage::fromData(tessaly::testing::pngBytes({8, 6}, Qt::red)));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(fieldText(), u"Chào"_s) << "the field pastes nothing of a picture";
    EXPECT_TRUE(isShown(u"attachmentRow"_s));
    // The focus stays in the field, so typing can go on after the paste.
    EXPECT_TRUE(field()->hasActiveFocus());
}

TEST_F(CommentsSheetTest, AReplyChosenInTheListOpensTheThreadItJoinsAndEndsTheReply)
{
    const QDateTime start = QDateTime::currentDateTime().addSecs(-600);
    int minute = 0;
    // Each call adds a minute, and a braced list is evaluated from left to right, so $root, $a, $b
    // and $c are created in that order at minutes 1 to 4 and $c is the newest.
    const auto comment = [&](const char* id, std::optional<QString> parent) {
        return core::PostComment({.id = QString::fromLatin1(id), .postId = kPost, .authorId = u"@binh:hs"_s,
                                  .authorName = u"Bình"_s, .content = QString::fromLatin1(id),
                                  .replyToCommentId = std::move(parent), .createdAt = start.addSecs(60 * ++minute)});
    };
    core::FeedState state = feed().state();
    // Three replies: the thread shows only its newest until it is opened.
    state.commentsByPost[kPost] = {comment("$root", std::nullopt), comment("$a", u"$root"_s),
                                   comment("$b", u"$a"_s), comment("$c", u"$root"_s)};
    setState(state);
    // $a must be hidden at first, or its being shown at the end would not prove that the send
    // opened the thread.
    ASSERT_FALSE(find(u"social_cmt_$a"_s, view_.window().contentItem()));
    // $c is the one reply shown while the thread is closed, so its own reply button can be
    // clicked.
    click(item(u"commentReply"_s, item(u"social_cmt_$c"_s)));
    EXPECT_EQ(text(u"replyBannerName"_s), u"Bình"_s);
    EXPECT_TRUE(field()->hasActiveFocus());

    typeIntoField(u"Đồng ý"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(sendDone());
    EXPECT_TRUE(fieldText().isEmpty());
    EXPECT_FALSE(isShown(u"replyBanner"_s));
    EXPECT_TRUE(isShown(u"social_cmt_$a"_s)) << "the thread of the answered comment is open";
    // The new comment points at $c, the one answered, and not at $root, where the thread begins.
    EXPECT_EQ(comments().last().replyToCommentId(), u"$c"_s);
    EXPECT_EQ(comments().last().replyToAuthorName(), u"Bình"_s);
}

TEST_F(CommentsSheetTest, AQuickEmojiGoesInAtTheCursorAndTheBarStaysOpen)
{
    typeIntoField(u"Tuyệt"_s);
    // The cursor goes to the front, so an emoji merely added at the end would give another text
    // and fail.
    field()->setProperty("cursorPosition", 0);
    click(item(u"composerEmoji"_s));
    ASSERT_TRUE(isShown(u"quickEmojiBar"_s));
    click(item(u"quickEmoji_8"_s));
    EXPECT_EQ(fieldText(), u"🔥Tuyệt"_s);
    EXPECT_TRUE(isShown(u"quickEmojiBar"_s));
    click(item(u"composerMention"_s));
    // The sign lands at the end of the text with a space put before it; an @ directly after a
    // letter would open no suggestions.
    EXPECT_EQ(fieldText(), u"🔥Tuyệt @"_s);
    EXPECT_TRUE(composer()->property("mentionOpen").toBool()) << "the sign opens the suggestions";
}

TEST_F(CommentsSheetTest, SuggestionsFollowAnAtAfterWhiteSpaceAndAChosenColleagueIsRecordedOnce)
{
    // Ids are made from the names in lower case without spaces: "Lan Anh" becomes "@lananh:hs".
    // Six of the seven names contain "an" letter for letter when case is ignored, so the limit of
    // five has something to cut.
    for (const char* name : {"An", "Lan Anh", "Thanh", "Hoàng Anh", "Ngân", "Văn An", "Anh Tuấn"})
        people_->colleagues << core::MatrixProfile{.userId = u"@"_s + QString::fromUtf8(name).toLower().remove(u' ') + u":hs"_s,
                                                   .displayName = QString::fromUtf8(name)};
    const auto suggestions = [&] { return composer()->property("mentionSuggestions").toList(); };
    typeIntoField(u"Chào @an"_s);
    ASSERT_EQ(suggestions().size(), 5) << "at most five";
    // The query carries the post's room and the text typed after the @, without the sign itself.
    EXPECT_EQ(people_->queries.last(), u"!wall:hs an"_s) << "the post's room comes first";
    EXPECT_TRUE(isShown(u"mentionSuggestions"_s));
    click(item(u"mentionSuggestion_1"_s));
    // The choice replaces the typed "@an" with the full name and a space, so the next word can
    // follow at once.
    EXPECT_EQ(fieldText(), u"Chào @Lan Anh "_s);
    EXPECT_EQ(field()->property("cursorPosition").toInt(), fieldText().size());
    EXPECT_FALSE(isShown(u"mentionSuggestions"_s));

    typeIntoField(u"@lan"_s);
    click(item(u"mentionSuggestion_0"_s));
    EXPECT_EQ(fieldText(), u"Chào @Lan Anh @Lan Anh "_s);
    // The name now stands twice in the text, but the list of ids holds the colleague once.
    EXPECT_EQ(composer()->property("mentionedUserIds").toStringList(), QStringList{u"@lananh:hs"_s}) << "recorded once";
    // The field ends in a space, so x starts a new word and the @ comes right after a letter, as
    // in a mail address.
    typeIntoField(u"x@an"_s);
    EXPECT_FALSE(composer()->property("mentionOpen").toBool()) << "an @ right after a letter";

    key(Qt::Key_Return);
    ASSERT_TRUE(sendDone());
    // The ids are cleared with the draft, so the next comment does not mention someone its text
    // does not name.
    EXPECT_TRUE(composer()->property("mentionedUserIds").toStringList().isEmpty()) << "a sent comment took them";
}

// A draft belongs to its post: when the sheet is given another id, the text, the picture and the
// reply target all go, or they would be sent under the wrong post.
TEST_F(CommentsSheetTest, TheCardsCommentActionFocusesTheFieldAndAnotherPostStartsEmpty)
{
    EXPECT_FALSE(field()->hasActiveFocus());
    click(item(u"postComment"_s, item(u"commentsSheetPost"_s)));
    EXPECT_TRUE(field()->hasActiveFocus());
    EXPECT_TRUE(backend_->calls.isEmpty()) << "the card in the sheet opens no second sheet";

    typeIntoField(u"Cho bài kia"_s);
    attach(tessaly::testing::pngBytes({8, 6}, Qt::red), u"team.png"_s);
    QMetaObject::invokeMethod(composer(), "setReplyTarget", Q_ARG(QString, u"$c1"_s), Q_ARG(QString, u"Bình"_s));
    // The feed holds no such post; the change of id alone has to clear the draft.
    sheet()->setProperty("postId", u"$post-2"_s);
    settle();
    EXPECT_TRUE(fieldText().isEmpty());
    EXPECT_FALSE(isShown(u"attachmentRow"_s));
    EXPECT_FALSE(isShown(u"replyBanner"_s));
}

// The pictures show the composer with everything out at once: reply banner, attachment, emoji bar
// and typed text, above a thread with one reply.
TEST_F(CommentsSheetTest, SheetShotsInBothThemes)
{
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    core::FeedState state = feed().state();
    state.commentsByPost[kPost] = {
        core::PostComment({.id = u"$c1"_s, .postId = kPost, .authorId = u"@binh:hs"_s, .authorName = u"Trần Thị Bình"_s,
                           .content = u"Số liệu quý này rất tốt 👏"_s, .createdAt = earlier}),
        core::PostComment({.id = u"$c2"_s, .postId = kPost, .authorId = u"@lan:hs"_s, .authorName = u"Lan"_s,
                           .content = u"Cảm ơn chị!"_s, .replyToAuthorName = u"Trần Thị Bình"_s,
                           .replyToCommentId = u"$c1"_s, .createdAt = earlier.addSecs(600)})};
    setState(state);
    QMetaObject::invokeMethod(composer(), "setReplyTarget", Q_ARG(QString, u"$c1"_s), Q_ARG(QString, u"Trần Thị Bình"_s));
    attach(tessaly::testing::pngBytes({80, 60}, Qt::darkCyan), u"team.png"_s);
    QMetaObject::invokeMethod(composer(), "toggleEmojiBar");
    typeIntoField(u"Cảm ơn cả nhóm!"_s);
    auto& modes = providers_.read(core::themeModeProvider);
    for (const auto& [mode, name] : {std::pair{core::ThemeMode::light, u"comments_sheet_light"_s},
                                     std::pair{core::ThemeMode::dark, u"comments_sheet_dark"_s}}) {
        // Setting the mode is a task, so it is awaited before the scene is moved on.
        tessaly::testing::awaitTask(modes.setThemeMode(mode));
        // The colours ease over to the new theme.
        advance(1000);
        // The sheet must be fully open before the picture is taken, and must have stayed open
        // through the change of theme.
        ASSERT_TRUE(until([&] { return sheet()->property("opened").toBool(); }));
        EXPECT_EQ(text(u"commentsSheetTitle"_s), u"Bài viết của lan"_s);
        shoot(name);
    }
    // The loop ends in the dark mode, so light is set again for what follows.
    tessaly::testing::awaitTask(modes.setThemeMode(core::ThemeMode::light));
}

// Opened from a card that its list then drops, as a feed does with its rows
// when its state changes: the sheet still takes a paste, sends and follows
// its send and the feed.
class CardCommentsSheetTest : public CommentsSheetTest {
protected:
    // The base SetUp calls this in place of its own scene. There is no object named "sheet" in it,
    // so sheet() falls back to the one that the card made, and the Loader lets a test drop the
    // card alone.
    void showScene() override
    {
        show(u"import Tessaly.Social\nItem { anchors.fill: parent\n"
             " Loader { objectName: \"cardHost\"; width: 600; sourceComponent: Component {"
             " PostCard { objectName: \"listedCard\"; postId: \"%1\" } } } }"_s.arg(kPost));
        QMetaObject::invokeMethod(item(u"listedCard"_s), "openComments", Q_ARG(QVariant, false));
        settle();
    }
};

TEST_F(CardCommentsSheetTest, TheSheetWorksOnAfterItsCardWentAway)
{
    ASSERT_NE(sheet(), nullptr);
    // An inactive Loader destroys what it loaded, which takes the card away while its sheet is
    // open.
    item(u"cardHost"_s)->setProperty("active", false);
    settle();
    // Proves that the card is really gone, so everything below runs without it.
    ASSERT_EQ(find(u"listedCard"_s, view_.window().contentItem()), nullptr);

    QGuiApplication::clipboard()->setImage(QImage::fromData(tessaly::testing::pngBytes({8, 6}, Qt::red)));
    field()->forceActiveFocus();
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(isShown(u"attachmentRow"_s)) << "the pasted picture is attached";
    // The picture is taken off before sending: nobody is signed in, so its upload would fail and
    // end the send.
    click(item(u"removeImage"_s));
    EXPECT_FALSE(isShown(u"attachmentRow"_s));

    backend_->held.insert(u"addComment"_s);
    typeIntoField(u"Sau khi thẻ đi"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return backend_->waiting() == 1; }));
    EXPECT_TRUE(item(u"composerSendBusy"_s)->isVisible());
    // The call is still held here, so the sheet counts the comment before the backend has accepted
    // it.
    EXPECT_FALSE(isShown(u"commentsEmpty"_s)) << "the comment shows while it is on its way";
    backend_->release();
    ASSERT_TRUE(sendDone());
    EXPECT_TRUE(until([&] { return fieldText().isEmpty(); })) << "the sent draft leaves the field";
    EXPECT_FALSE(item(u"composerSendBusy"_s)->isVisible());
    EXPECT_EQ(comments().size(), 1);
}

} // namespace
} // namespace tessaly::features::social
