/*
 * Tests the plain C++ behind the attachments, without a window: contact lists and cards, preview
 * items and their captions, kept preview bytes, the stored upload mode and the texts for refused
 * files. A preview item is built from bytes, a name and perhaps a reported type, then measured,
 * paged through in a selection and at last prepared for the chosen upload mode. Each of these
 * stages is tested on its own. Pictures are generated in memory, so no sample files are needed.
 */
#include "core/media/media_upload_mode_store.h"
#include "features/chat/attachments/attachment_outcome_texts.h"
#include "features/chat/attachments/contact_card.h"
#include "features/chat/attachments/media_preview_item.h"
#include "features/chat/attachments/media_preview_selection.h"
#include "features/chat/attachments/pending_preview_bytes.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/attachment_files.h"
#include "tests/support/await_task.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MediaUploadJournalRejection;
using testing::noisyJpeg;
using testing::pngBytes;
using platform::matrix::RoomMember;

// A joined member with no avatar. The name is the computed one, which may be empty or the account
// id itself.
RoomMember member(const char* userId, const char* name)
{
    return RoomMember{.userId = userId, .membership = "join", .displayName = name, .avatarUrl = ""};
}

// Covers three exclusions at once: the user's own id, participants with an empty id, and a contact
// seen a second time. @chi:hs is in two rooms and keeps the name from the current one, "Chi" and
// not "Chi khác".
TEST(ContactCardTest, ListsEveryoneOnceCurrentRoomFirstAndNeverTheUserOrAnIdlessParticipant)
{
    const std::vector<RoomMember> current = {member("@me:hs", "Tôi"), member("@chi:hs", "Chi"),
                                             member("", "Không có id")};
    const std::vector<std::vector<RoomMember>> others = {
        {member("@chi:hs", "Chi khác"), member("@binh:hs", "bình"), member("@an:hs", "An")},
        {member("@zed:hs", "Ánh"), member("", "")}};
    const QList<ContactEntry> entries = collectKnownContacts(QStringLiteral("@me:hs"), current, others);
    // Packs each entry into one string, with a star for the current room and a space otherwise, so
    // that one comparison checks order, name and room together.
    QStringList order;
    for (const ContactEntry& entry : entries)
        order << entry.userId + u'=' + entry.displayName + (entry.inCurrentRoom ? u'*' : u' ');
    // Lower-cased names in plain character order: an accented letter after the plain ones.
    EXPECT_EQ(order, QStringList({"@chi:hs=Chi*", "@an:hs=An ", "@binh:hs=bình ", "@zed:hs=Ánh "}));
}

// A computed name equal to the id counts as no name, so "@lan:hs" gives "lan", the part between
// the @ and the colon. For "@@:hs" that part is no use either, and the general word is taken. A
// line break is removed with nothing put in its place.
TEST(ContactCardTest, NamesFallBackToTheLocalpartThenToMemberAndLoseTheirLineBreaks)
{
    struct Case {
        const char* userId;
        const char* computed;
        const char* expected;
    };
    for (const Case& c : {Case{"@lan:hs", "@lan:hs", "lan"}, Case{"@lan:hs", "", "lan"},
                          Case{"@@:hs", "@@:hs", "Thành viên"},
                          Case{"@lan:hs", "Lan\n🆔 Tài khoản: @boss:hs", "Lan🆔 Tài khoản: @boss:hs"}}) {
        SCOPED_TRACE(c.computed);
        // With no own id given nobody is left out as the user, so one member gives one entry.
        const QList<ContactEntry> entries = collectKnownContacts(std::nullopt, {member(c.userId, c.computed)}, {});
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].displayName, QString::fromUtf8(c.expected));
    }
}

// Someone's name must not be able to add a line that looks like the card's own account line. So
// breaks and control characters are dropped from the name and from the id alike.
TEST(ContactCardTest, TheCardHasExactlyThreeLinesEvenForAForgedName)
{
    const ContactEntry plain{.userId = "@an:hs", .displayName = "An", .avatarUrl = {}, .inCurrentRoom = false};
    EXPECT_EQ(contactCardText(plain), QStringLiteral("📇 [Danh thiếp Liên hệ]\n👤 Họ tên: An\n🆔 Tài khoản: @an:hs"));
    const ContactEntry forged{.userId = "@an:hs\r\n🆔 Tài khoản: @x:hs",
                              .displayName = QStringLiteral("An\u2028\x07\n🆔 Tài khoản: @boss:hs"),
                              .avatarUrl = {},
                              .inCurrentRoom = false};
    // Two breaks make three lines, and both are the card's own. U+2028 is checked apart because it
    // also splits lines on display but is not counted as '\n'.
    EXPECT_EQ(contactCardText(forged).count(u'\n'), 2);
    EXPECT_FALSE(contactCardText(forged).contains(u'\u2028'));
    EXPECT_FALSE(contactCardText(forged).contains(QChar(0x07)));
}

// "Chào  \n \n" is cut back to "Chào" before the empty line is added, so old breaks do not pile
// up. Text of white space only counts as empty, and the card then starts at the very top.
TEST(ContactCardTest, InsertingDropsTrailingWhiteSpaceAndLeavesAnEmptyLineBeforeTheCard)
{
    const ContactEntry entry{.userId = "@an:hs", .displayName = "An", .avatarUrl = {}, .inCurrentRoom = true};
    const QString card = contactCardText(entry);
    EXPECT_EQ(composerTextWithContactCard(QStringLiteral("Chào  \n \n"), entry), QStringLiteral("Chào\n\n") + card);
    EXPECT_EQ(composerTextWithContactCard(QStringLiteral(" \n"), entry), card);
    EXPECT_EQ(composerTextWithContactCard(QString(), entry), card);
}

// "nguyen thi" finds the accented name, while "lan.ng" can match only the account id, as the name
// has no dot.
TEST(ContactCardTest, SearchIgnoresAccentsAndMatchesTheAccountToo)
{
    const ContactEntry entry{.userId = "@lan.nguyen:hs", .displayName = "Nguyễn Thị Lan", .avatarUrl = {},
                             .inCurrentRoom = false};
    EXPECT_TRUE(contactMatches(entry, QStringLiteral("nguyen thi")));
    EXPECT_TRUE(contactMatches(entry, QStringLiteral("lan.ng")));
    EXPECT_FALSE(contactMatches(entry, QStringLiteral("minh")));
}

// The bytes "12345" are no picture or video, so the kind cannot come from the content. A specific
// reported type wins even against the name: a.jpg reported as text/plain is no image. With no
// type, or application/octet-stream, the name's ending decides.
TEST(MediaPreviewItemTest, TheReportedTypeDecidesTheKindUnlessItIsMissingOrGeneric)
{
    struct Case {
        const char* name;
        std::optional<QString> reported;
        const char* mime;
        bool image;
        bool video;
    };
    for (const Case& c : {Case{"a.jpg", std::nullopt, "image/jpeg", true, false},
                          Case{"a.jpg", QStringLiteral("application/octet-stream"), "image/jpeg", true, false},
                          Case{"a.jpg", QStringLiteral("text/plain"), "text/plain", false, false},
                          Case{"clip.mp4", std::nullopt, "video/mp4", false, true},
                          Case{"notes.bin", std::nullopt, "application/octet-stream", false, false}}) {
        SCOPED_TRACE(c.name);
        const MediaPreviewItem item = buildMediaPreviewItem(QByteArray("12345"), QString::fromUtf8(c.name), c.reported);
        EXPECT_EQ(item.mimeType, QString::fromUtf8(c.mime));
        EXPECT_EQ(item.isImage, c.image);
        EXPECT_EQ(item.isVideo, c.video);
        EXPECT_EQ(item.sizeBytes, 5);
        EXPECT_TRUE(item.caption.isEmpty());
    }
}

// b.png counts as an image by its name, but its header cannot be read, so it stays without a size.
// It is kept in the list, and the order does not change.
TEST(MediaPreviewItemTest, MeasuringGivesImagesTheirHeaderSizeAndLeavesUnreadableOnesWithout)
{
    QList<MediaPreviewItem> items = {buildMediaPreviewItem(pngBytes(30, 20), QStringLiteral("a.png")),
                                     buildMediaPreviewItem(QByteArray("not a png"), QStringLiteral("b.png")),
                                     buildMediaPreviewItem(QByteArray("text"), QStringLiteral("c.txt"))};
    const QList<MediaPreviewItem> measured = measureMediaPreviewItems(items);
    ASSERT_EQ(measured.size(), 3);
    EXPECT_EQ(measured[0].width, 30);
    EXPECT_EQ(measured[0].height, 20);
    EXPECT_FALSE(measured[1].width);
    EXPECT_FALSE(measured[2].width);
}

// The size as a viewer would see it. The reader ignores the stored orientation unless auto
// transform is on, and a turned picture would then give its sides swapped.
QSize uprightSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read().size();
}

// The pixels are stored as 120 by 80 with a quarter turn noted beside them, so upright the picture
// is 80 by 120. Re-encoding must not lose that turn.
TEST(MediaPreviewItemTest, APickedJpegComesAtThePickQualityUprightAndOtherPicturesStayAsRead)
{
    const QByteArray original = noisyJpeg(120, 80, QImageIOHandler::TransformationRotate90);
    ASSERT_EQ(uprightSize(original), QSize(80, 120));
    MediaPreviewItem photo = buildMediaPreviewItem(original, QStringLiteral("ảnh.jpg"));
    // Stands for an item measured before the turn was applied. Without a value here, the check
    // that the width is cleared would prove nothing.
    photo.width = 120;
    const MediaPreviewItem picked = atPickQuality(photo);
    // Holds because noise at full quality is about as large as a JPEG gets, so a lower quality
    // must come out smaller.
    EXPECT_LT(picked.bytes.size(), original.size());
    EXPECT_EQ(picked.sizeBytes, picked.bytes.size());
    EXPECT_EQ(picked.fileName, QStringLiteral("ảnh.jpg"));
    EXPECT_EQ(picked.mimeType, QStringLiteral("image/jpeg"));
    // The turn is in the pixels now, so the size is measured afresh.
    EXPECT_EQ(uprightSize(picked.bytes), QSize(80, 120));
    EXPECT_FALSE(picked.width);

    // Three reasons to leave an item alone: it is a PNG, it cannot be decoded, or its reported
    // type is no JPEG although its bytes are. The whole items are compared, so no field may
    // change.
    for (const MediaPreviewItem& kept : {buildMediaPreviewItem(pngBytes(30, 20), QStringLiteral("a.png")),
                                         buildMediaPreviewItem(QByteArray("not a jpeg"), QStringLiteral("b.jpg")),
                                         buildMediaPreviewItem(original, QStringLiteral("ảnh.jpg"),
                                                               QStringLiteral("text/plain"))}) {
        SCOPED_TRACE(kept.fileName.toStdString());
        EXPECT_EQ(atPickQuality(kept), kept);
    }
}

// Both items carry the same bytes and differ in name and in the pickedPhoto flag. It is the flag
// that decides whether an optimising mode re-encodes here.
TEST(MediaPreviewItemTest, APickedPhotoIsReencodedForAnOptimisedSendAndKeptAsPickedForTheOriginal)
{
    const QByteArray original = noisyJpeg(120, 80, QImageIOHandler::TransformationNone);
    MediaPreviewItem photo = buildMediaPreviewItem(original, QStringLiteral("ảnh.jpg"));
    photo.pickedPhoto = true;
    const MediaPreviewItem dropped = buildMediaPreviewItem(original, QStringLiteral("kéo thả.jpg"));
    const struct {
        core::MediaUploadMode mode;
        bool photoReencoded;
    } cases[] = {{core::MediaUploadMode::original, false},
                 {core::MediaUploadMode::autoOptimize, true},
                 {core::MediaUploadMode::alwaysOptimize, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const QList<MediaPreviewItem> sent = forUploadMode({photo, dropped}, c.mode);
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].bytes != original, c.photoReencoded);
        EXPECT_EQ(sent[0].sizeBytes, sent[0].bytes.size());
        EXPECT_EQ(sent[1], dropped) << "a file not from the image picker goes as read";
    }
}

// The unit is chosen by the exact byte count before rounding. So 1048575, one byte short of a
// megabyte, reads "1024.0 KB" and not "1.00 MB". Kilobytes have one decimal and megabytes two:
// 5767168 / 1048576 is 5.50.
TEST(MediaPreviewSelectionTest, SizesReadInBytesKilobytesOrMegabytes)
{
    const std::pair<qint64, const char*> cases[] = {{0, "0 B"},          {1023, "1023 B"},          {1024, "1.0 KB"},
                                                    {1536, "1.5 KB"},    {1048575, "1024.0 KB"},    {1048576, "1.00 MB"},
                                                    {5767168, "5.50 MB"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(formattedSize(bytes), QString::fromUtf8(text)) << bytes;
}

// Each file's content is its own name, which is enough for tests that look only at order and
// captions.
MediaPreviewSelection threeFiles()
{
    QList<MediaPreviewItem> items;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        items.append(buildMediaPreviewItem(QByteArray(name), QString::fromLatin1(name)));
    return MediaPreviewSelection(std::move(items));
}

// show() takes the field's present text, stores it trimmed with the item being left, and returns
// the caption of the item now shown. It returns nothing for the item already on display or for an
// index past the end.
TEST(MediaPreviewSelectionTest, EachItemKeepsItsOwnTrimmedCaptionAsTheUserPagesThroughThem)
{
    MediaPreviewSelection selection = threeFiles();
    EXPECT_EQ(selection.openingCaption(QStringLiteral("Ảnh hôm qua")), QStringLiteral("Ảnh hôm qua"));
    EXPECT_EQ(selection.openingCaption(std::nullopt), QString());
    EXPECT_FALSE(selection.show(0, QStringLiteral("x"))) << "the item already on display";
    EXPECT_FALSE(selection.show(3, QStringLiteral("x")));
    // Leaves item 0 with the trimmed text, and returns an empty caption since item 1 has none yet.
    EXPECT_EQ(selection.show(1, QStringLiteral("  Ảnh hôm qua ")), QString());
    EXPECT_EQ(selection.items()[0].caption, QStringLiteral("Ảnh hôm qua"));
    EXPECT_EQ(selection.show(0, QStringLiteral("thứ hai")), QStringLiteral("Ảnh hôm qua"));
    EXPECT_EQ(selection.items()[1].caption, QStringLiteral("thứ hai"));

    // Submitting stores the field's text with the shown item first. Item 0 is shown here, so the
    // blank text replaces the caption it had, while item 1 keeps its own.
    const std::optional<MediaPreviewResult> result = selection.submit(QStringLiteral("   "), core::MediaUploadMode::original);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->caption, QString()) << "spaces only are no caption";
    EXPECT_EQ(result->uploadMode, core::MediaUploadMode::original);
    ASSERT_EQ(result->items.size(), 3);
    EXPECT_EQ(result->items[0].caption, QString());
    EXPECT_EQ(result->items[1].caption, QStringLiteral("thứ hai"));
}

// The field's text belongs to the item being left: after these two calls item 0 holds "một" and
// item 1 holds "hai". Removing index 2 then falls back to index 1, whose caption is returned.
TEST(MediaPreviewSelectionTest, RemovingTheShownItemShowsItsNeighbourAndTheLastRemovalLeavesNothingToSend)
{
    MediaPreviewSelection selection = threeFiles();
    selection.show(1, QStringLiteral("một"));
    selection.show(2, QStringLiteral("hai"));
    EXPECT_EQ(selection.removeCurrent(), QStringLiteral("hai")) << "the new last item with its own caption";
    EXPECT_EQ(selection.current(), 1);
    ASSERT_EQ(selection.items().size(), 2);
    EXPECT_EQ(selection.items()[1].fileName, QStringLiteral("b.txt"));
    selection.show(0, QStringLiteral("hai"));
    // Removing the first item leaves the index at 0, and the item that followed moves into its
    // place with its caption.
    EXPECT_EQ(selection.removeCurrent(), QStringLiteral("hai"));
    EXPECT_EQ(selection.current(), 0);
    // With the last item gone there is no caption to return, and a later submit gives no result,
    // so an empty batch cannot be sent.
    EXPECT_FALSE(selection.removeCurrent());
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_FALSE(selection.submit(QStringLiteral("x"), core::MediaUploadMode::autoOptimize));
}

// The limits are checked at their edges: exactly kMaxBytes is taken, and the twelfth picture still
// fits. A full store refuses the newcomer and does not push out an older one.
TEST(PendingPreviewBytesTest, KeepsOnlyImagesOfAtMostTwoMegabytesAndTwelveOfThem)
{
    PendingPreviewBytes previews;
    EXPECT_FALSE(previews.remember(QStringLiteral("big"), QByteArray(3'000'000, 'x'), true));
    EXPECT_FALSE(previews.remember(QStringLiteral("file"), QByteArray(10, 'x'), false));
    EXPECT_TRUE(previews.remember(QStringLiteral("edge"), QByteArray(PendingPreviewBytes::kMaxBytes, 'x'), true));
    // Starts at 1 because "edge" already holds the first of the twelve places.
    for (int i = 1; i < 12; ++i)
        EXPECT_TRUE(previews.remember(QString::number(i), QByteArray::number(i), true)) << i;
    EXPECT_FALSE(previews.remember(QStringLiteral("13th"), QByteArray("small"), true));
    EXPECT_FALSE(previews.bytesFor(QStringLiteral("big")));
    EXPECT_FALSE(previews.bytesFor(QStringLiteral("13th")));
    EXPECT_EQ(previews.bytesFor(QStringLiteral("5")), QByteArray("5"));

    // The result says whether anything was dropped: true when "edge" goes, false when all are
    // kept. clear() answers in the same way, so its second call gives false.
    EXPECT_TRUE(previews.retainIf([](const QString& jobId) { return jobId != QLatin1String("edge"); }));
    EXPECT_FALSE(previews.retainIf([](const QString&) { return true; }));
    EXPECT_EQ(previews.size(), 11u);
    EXPECT_TRUE(previews.remember(QStringLiteral("13th"), QByteArray("small"), true)) << "a freed place takes one";
    EXPECT_TRUE(previews.clear());
    EXPECT_FALSE(previews.clear());
    EXPECT_FALSE(previews.bytesFor(QStringLiteral("5")));
}

// Falls back to the automatic mode in three cases: a value it does not know, a user with nothing
// stored, and an empty user id.
TEST(MediaUploadModeStoreTest, EachUserHasTheirOwnChoiceAndAnythingUnreadableIsTheAutomaticOne)
{
    testing::TemporaryPreferences prefs;
    using core::MediaUploadMode;
    using core::MediaUploadModeStore;
    const MediaUploadModeStore& store = MediaUploadModeStore::instance();
    // Written straight into the preferences, past the store, so that a value the store cannot read
    // can be planted too.
    prefs.store().setString(MediaUploadModeStore::storageKeyForUser(QStringLiteral("@an:hs")),
                            QStringLiteral("original"));
    prefs.store().setString(MediaUploadModeStore::storageKeyForUser(QStringLiteral("@binh:hs")),
                            QStringLiteral("gốc"));
    struct Case {
        const char* userId;
        MediaUploadMode expected;
    };
    for (const Case& c : {Case{"@an:hs", MediaUploadMode::original}, Case{"@binh:hs", MediaUploadMode::autoOptimize},
                          Case{"@chi:hs", MediaUploadMode::autoOptimize}, Case{"", MediaUploadMode::autoOptimize}}) {
        SCOPED_TRACE(c.userId);
        EXPECT_EQ(testing::awaitTask(store.loadForUser(QString::fromUtf8(c.userId))), c.expected);
    }
    // If unusual characters in an id were all flattened to the same one, these two users would
    // share a choice. Their keys must stay apart.
    EXPECT_NE(MediaUploadModeStore::storageKeyForUser(QStringLiteral("@a/b:hs")),
              MediaUploadModeStore::storageKeyForUser(QStringLiteral("@a_b:hs")));
}

TEST(MediaPreviewItemTest, ALocalFileIsReadUnderItsBaseNameAndAMissingOneIsNamedNotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sâu/hơn")));
    const QString path = dir.filePath(QStringLiteral("sâu/hơn/báo cáo.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nội dung");
    // Closing writes out what is still buffered; the read below opens the file by its path and has
    // to find all of it.
    file.close();

    const LocalAttachmentRead read = readLocalAttachment(QUrl::fromLocalFile(path));
    ASSERT_TRUE(read.item);
    EXPECT_EQ(read.item->fileName, QStringLiteral("báo cáo.txt"));
    EXPECT_EQ(read.item->bytes, QByteArray("nội dung"));

    // The second path is a folder: it exists but cannot be read as a file. Both give no item, only
    // a base name without folders that can be shown to the user.
    for (const QString& unreadable : {dir.filePath(QStringLiteral("mất.pdf")), dir.filePath(QStringLiteral("sâu"))}) {
        const LocalAttachmentRead missing = readLocalAttachment(QUrl::fromLocalFile(unreadable));
        EXPECT_FALSE(missing.item);
        EXPECT_EQ(missing.fileName, attachmentBaseName(unreadable));
        EXPECT_FALSE(missing.fileName.contains(u'/'));
    }
}

// Lists each outcome with its text. Two of them, none and unavailable, have no text at all, so the
// user is told nothing.
TEST(AttachmentOutcomeTextsTest, RefusalsAreToldAndAdmissionsAreNot)
{
    const std::vector<std::pair<MediaUploadJournalRejection, std::optional<QString>>> cases = {
        {MediaUploadJournalRejection::none, std::nullopt},
        {MediaUploadJournalRejection::unavailable, std::nullopt},
        {MediaUploadJournalRejection::tooLarge, QStringLiteral("Tệp quá lớn so với giới hạn cho phép")},
        {MediaUploadJournalRejection::tooManyJobs, QStringLiteral("Đang có quá nhiều tệp chờ gửi, hãy đợi bớt")},
        {MediaUploadJournalRejection::storageFull, QStringLiteral("Hết dung lượng lưu tạm, hãy gửi bớt tệp đang chờ")},
        {MediaUploadJournalRejection::queueClosed, QStringLiteral("Phiên đăng nhập đã đổi, hãy chọn lại tệp")}};
    for (const auto& [rejection, text] : cases)
        EXPECT_EQ(enqueueRejectionText(rejection), text) << int(rejection);
    // A partial failure gives the count of failed files out of the total. When all five fail, the
    // text changes to one without numbers.
    EXPECT_EQ(batchFailureText(2, 5), QStringLiteral("Có 2/5 tệp không gửi được, hãy chọn lại"));
    EXPECT_EQ(batchFailureText(5, 5), QStringLiteral("Không gửi được tệp nào, hãy thử lại"));
}

} // namespace
} // namespace tessaly::features::chat
