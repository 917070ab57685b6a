// What the assistant screen makes of its state: the provider tag, the setup
// banner, relative times, the pending attachments of a turn and the list
// that follows the conversation.
#include "features/ai/screens/ai_message_list_model.h"
#include "features/ai/screens/ai_pending_attachments.h"
#include "features/ai/screens/ai_screen_rules.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

TEST(AssistantScreenRulesTest, TheProviderTagIsTheFirstWordOfItsName)
{
    // Google and Anthropic show that the tag follows the provider's name and not the enumerators
    // gemini and claude.
    const std::pair<core::AIProvider, QString> cases[] = {
        {core::AIProvider::system, u"Tessaly"_s}, {core::AIProvider::gemini, u"Google"_s},
        {core::AIProvider::deepseek, u"DeepSeek"_s}, {core::AIProvider::openai, u"OpenAI"_s},
        {core::AIProvider::claude, u"Anthropic"_s}, {core::AIProvider::custom, u"Custom"_s},
    };
    for (const auto& [provider, tag] : cases)
        EXPECT_EQ(providerTag(provider), tag) << tag.toStdString();
}

TEST(AssistantScreenRulesTest, ASessionsTimeCountsMinutesThenHoursThenNamesTheDay)
{
    // A fixed moment passed in as the present, so the expected texts do not depend on when the
    // test runs.
    const QDateTime now(QDate(2026, 3, 9), QTime(12, 0));
    struct Case {
        qint64 secondsAgo;
        int microsecond;
        const char* text;
    };
    // Units are cut and not rounded: 30 s gives 0 minutes, 3599 s with the extra microsecond still
    // gives 59 minutes, and 23 h 59 min gives 23 hours. From 24 hours on the text is day/month:
    // one day before 9 March is 8/3, and 40 days before it is 28/1.
    const Case cases[] = {
        {30, 0, "0p trước"},        {59 * 60, 0, "59p trước"},       {60 * 60, 0, "1h trước"},
        {60 * 60 - 1, 1, "59p trước"}, {(23 * 60 + 59) * 60, 0, "23h trước"}, {24 * 3600, 0, "8/3"},
        {40 * 24 * 3600, 0, "28/1"},
    };
    for (const Case& c : cases) {
        const core::MicroDateTime time(now.addSecs(-c.secondsAgo), c.microsecond);
        EXPECT_EQ(sessionTimeText(time, now), QString::fromUtf8(c.text)) << c.secondsAgo;
    }
}

TEST(AssistantScreenRulesTest, PicturesOfBubblesLoseADataHeaderOnlyWhenGenerated)
{
    // The flag says whether the picture was generated. With it set, everything up to the comma of
    // a data header goes, and data without a header stays whole; with it unset, even text with a
    // comma is left alone.
    EXPECT_EQ(bubbleImageData(u"data:image/png;base64,iVBORw"_s, true), u"iVBORw"_s);
    EXPECT_EQ(bubbleImageData(u"/9j/4AAQ"_s, true), u"/9j/4AAQ"_s);
    EXPECT_EQ(bubbleImageData(u"a,b"_s, false), u"a,b"_s);
    // The type in the URL follows from the first characters of the data: these two samples must
    // come out as png and jpeg.
    EXPECT_EQ(pictureUrl(u"iVBORw"_s), u"data:image/png;base64,iVBORw"_s);
    EXPECT_EQ(pictureUrl(u"/9j/4AAQ"_s), u"data:image/jpeg;base64,/9j/4AAQ"_s);
    // The number is how many leading names to skip. Image names come first in a turn's attachment
    // names, so the image count leaves the names that need a chip: two names with one image leave
    // b.pdf.
    EXPECT_EQ(chipNames({u"a.png"_s, u"b.pdf"_s}, 1), QStringList{u"b.pdf"_s});
    EXPECT_TRUE(chipNames({u"a.png"_s}, 1).isEmpty());
}

TEST(AssistantPendingAttachmentsTest, ATurnCarriesEachPairWhereItBelongs)
{
    AiPendingAttachments pending;
    pending.add({.kind = AiAttachmentKind::text, .fileName = u"a.docx"_s, .text = u"Nội dung A"_s});
    pending.add({.kind = AiAttachmentKind::text, .fileName = u"b.txt"_s, .text = u"Nội dung B"_s});
    // The typed text is passed on with its spaces. Text attachments travel in fileContext, so the
    // lists for files and images stay unset and are not merely empty.
    ChatTurnInput turn = pending.turnWith(u" hỏi "_s);
    EXPECT_EQ(turn.text, u" hỏi "_s);
    EXPECT_FALSE(turn.files.has_value());
    EXPECT_FALSE(turn.fileNames.has_value());
    EXPECT_FALSE(turn.images.has_value());
    EXPECT_EQ(turn.attachmentNames, QStringList({u"a.docx"_s, u"b.txt"_s}));
    // Compared with the builder's own result, so the wording of the context can change without
    // touching this test.
    EXPECT_EQ(turn.fileContext,
              AiFileAttachment::buildTextContext(
                  {{.kind = AiAttachmentKind::text, .fileName = u"a.docx"_s, .text = u"Nội dung A"_s},
                   {.kind = AiAttachmentKind::text, .fileName = u"b.txt"_s, .text = u"Nội dung B"_s}}));

    pending.addImage(u"QUJD"_s, u"ảnh.jpg"_s);
    pending.add({.kind = AiAttachmentKind::pdf, .fileName = u"x.pdf"_s, .data = u"data:application/pdf;base64,JVBE"_s});
    // The two texts are still there because turnWith does not empty the pending attachments. The
    // names are grouped by kind, images, then files, then texts, although the texts were added
    // first.
    turn = pending.turnWith(QString());
    EXPECT_EQ(turn.attachmentNames, QStringList({u"ảnh.jpg"_s, u"x.pdf"_s, u"a.docx"_s, u"b.txt"_s}));
    EXPECT_EQ(turn.images, QStringList{u"QUJD"_s});
    EXPECT_EQ(turn.files, QStringList{u"data:application/pdf;base64,JVBE"_s});
    EXPECT_EQ(turn.fileNames, QStringList{u"x.pdf"_s});

    pending.clear();
    EXPECT_TRUE(pending.empty());
    // With the attachments gone and no text typed, nothing is left to send.
    EXPECT_FALSE(hasSomethingToSend(pending.turnWith(QString())));
}

TEST(AssistantPendingAttachmentsTest, RemovingOneKeepsTheOthersWithTheirNames)
{
    AiPendingAttachments pending;
    for (const QString& name : {u"1"_s, u"2"_s, u"3"_s})
        pending.addImage(u"data"_s + name, name + u".png"_s);
    // Data and name sit in parallel lists, so index 1 must leave both; otherwise data3 would be
    // shown under the name 2.png.
    pending.remove(AiPendingAttachments::Pair::Images, 1);
    EXPECT_EQ(pending.images(), QStringList({u"data1"_s, u"data3"_s}));
    EXPECT_EQ(pending.imageNames(), QStringList({u"1.png"_s, u"3.png"_s}));
    // Two images remain, so index 5 is out of range and must change nothing.
    pending.remove(AiPendingAttachments::Pair::Images, 5);
    EXPECT_EQ(pending.images().size(), 2);
}

TEST(AssistantMessageListTest, AStreamedPieceRedrawsOnlyTheAnswerAndASwitchStartsOver)
{
    AiMessageListModel list;
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&list, &QAbstractItemModel::dataChanged);
    const ChatMessage question{.role = u"user"_s, .content = u"Hỏi"_s};
    ChatMessage answer{.role = u"assistant"_s, .isStreaming = true};
    // Going from no rows to two counts as one insertion and not as a reset.
    list.setMessages({question, answer});
    answer.content = u"Một"_s;
    list.setMessages({question, answer});
    answer.content = u"Một hai"_s;
    answer.isStreaming = false;
    list.setMessages({question, answer});
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(inserts.size(), 1);
    // Two updates of the answer give two changes, both on row 1; the unchanged question in row 0
    // is not redrawn.
    ASSERT_EQ(changes.size(), 2);
    for (const QList<QVariant>& change : changes)
        EXPECT_EQ(change.at(0).toModelIndex().row(), 1);
    const QModelIndex last = list.index(1);
    EXPECT_EQ(list.data(last, AiMessageListModel::contentRole).toString(), u"Một hai"_s);
    // Actions are offered because the last update also ended the streaming.
    EXPECT_TRUE(list.data(last, AiMessageListModel::actionsRole).toBool());
    EXPECT_TRUE(list.data(last, AiMessageListModel::lastRole).toBool());

    list.setMessages({question, answer, question});
    EXPECT_FALSE(list.data(list.index(1), AiMessageListModel::lastRole).toBool()) << "told it is no longer last";
    // The count stays at three but the first message differs, which the model takes for another
    // conversation and answers with a reset.
    list.setMessages({ChatMessage{.role = u"user"_s, .content = u"Khác"_s}, answer, question});
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(list.data(list.index(0), AiMessageListModel::contentRole).toString(), u"Khác"_s);
}

} // namespace
} // namespace tessaly::features::ai
