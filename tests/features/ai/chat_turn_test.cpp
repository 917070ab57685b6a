// The rules of one assistant turn: what counts as sent, the session title,
// the image command and the request built from the conversation.
#include "features/ai/models/chat_turn.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

// The title comes from the trimmed text, cut at 32 UTF-16 units with "..." added. Without text a
// file name is used, then a picture name, then a fixed label. The PDF case carries both kinds of
// name and expects the file's.
TEST(ChatTurn, TitleOfAFirstTurn)
{
    const QString forty = QStringLiteral("Một hai ba bốn năm sáu bảy tám chín mười");
    // The cases below cut this literal at 32 units. Saving the source with decomposed accents
    // would make it longer and shift the cut, so the length is pinned first.
    ASSERT_EQ(forty.size(), 40);
    const QString exactly32 = QString(32, u'x');
    struct Case {
        const char* name;
        ChatTurnInput turn;
        QString title;
    };
    // The first case has 40 characters left after trimming, so 32 of them and "..." remain, while
    // exactly 32 stay untouched. In the last case the emoji is a surrogate pair at units 31 and
    // 32. A plain cut at 32 would keep half of it, so the title ends after the 31 letters.
    const Case cases[] = {
        {"40 characters", {.text = u"  "_s + forty + u"\n"_s}, forty.left(32) + u"..."_s},
        {"exactly 32", {.text = exactly32}, exactly32},
        {"line breaks become spaces", {.text = u"dòng một\ndòng hai"_s}, u"dòng một dòng hai"_s},
        {"only a PDF",
         {.text = u"  "_s,
          .attachmentNames = QStringList{"a.png"},
          .files = QStringList{"data:application/pdf;base64,AA=="},
          .fileNames = QStringList{"hợp đồng.pdf"}},
         u"📎 hợp đồng.pdf"_s},
        {"only pictures with names",
         {.attachmentNames = QStringList{"mèo.jpg", "chó.jpg"}, .images = QStringList{"AA", "BB"}},
         u"📎 mèo.jpg"_s},
        {"only pictures", {.images = QStringList{"AA"}}, u"🖼️ Hình ảnh đính kèm"_s},
        {"an emoji across the cut stays whole",
         {.text = QString(31, u'a') + u"😀 và thêm"_s},
         QString(31, u'a') + u"..."_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(turnTitle(c.turn), c.title) << c.name;
}

TEST(ChatTurn, SomethingToSend)
{
    // Blank text and blank file context count as nothing.
    EXPECT_FALSE(hasSomethingToSend({.text = u" \n "_s}));
    // A name without its data is not enough, since only the name would be left to send.
    EXPECT_FALSE(hasSomethingToSend({.attachmentNames = QStringList{"only a name.pdf"}, .images = QStringList{}}));
    EXPECT_FALSE(hasSomethingToSend({.fileContext = u"  "_s}));
    EXPECT_TRUE(hasSomethingToSend({.text = u" ? "_s}));
    EXPECT_TRUE(hasSomethingToSend({.images = QStringList{"AA"}}));
    EXPECT_TRUE(hasSomethingToSend({.files = QStringList{"data:audio/mpeg;base64,AA=="}}));
    EXPECT_TRUE(hasSomethingToSend({.fileContext = u"--- Nội dung tệp \"a.txt\" ---\nx"_s}));
}

// The command word must open the text in any letter case and be followed by whitespace, which may
// be a no-break space. A bare command, a longer word such as "/images" or a command later in the
// sentence gives no prompt.
TEST(ChatTurn, ImageCommand)
{
    struct Case {
        QString text;
        std::optional<QString> prompt;
    };
    const Case cases[] = {
        {u"/image một con mèo"_s, u"một con mèo"_s},
        {u"  /IMAGE\t  một con mèo  "_s, u"một con mèo"_s},
        {u"/Taoanh bầu trời"_s, u"bầu trời"_s},
        {u"/ve\u00a0hoa"_s, u"hoa"_s},
        {u"/image"_s, std::nullopt},
        {u"/ve    "_s, std::nullopt},
        {u"/images mèo"_s, std::nullopt},
        {u"vẽ /image mèo"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageCommandPrompt(c.text), c.prompt) << c.text.toStdString();
}

TEST(ChatTurn, RequestLeavesOutPlaceholdersErrorsAndEmptyRecords)
{
    const auto record = [](QString role, QString content) {
        return ChatMessage{.role = std::move(role), .content = std::move(content), .timestamp = localNow()};
    };
    // Only the names are set here, not the picture data, so the request must build its content
    // from the names.
    ChatMessage pictures = record(u"user"_s, QString());
    pictures.attachmentNames = QStringList{"a.png", "b.png"};
    ChatMessage withText = record(u"user"_s, u"Tóm tắt"_s);
    withText.fileContext = u"--- Nội dung tệp \"a.txt\" ---\nnội dung"_s;
    withText.files = QStringList{"data:application/pdf;base64,AA=="};
    withText.fileNames = QStringList{"a.pdf"};
    ChatMessage onlyContext = record(u"user"_s, QString());
    onlyContext.fileContext = u"--- Nội dung tệp \"b.txt\" ---\nb"_s;
    onlyContext.attachmentNames = QStringList{"b.txt"};
    ChatMessage failed = record(u"assistant"_s, u"❌ Lỗi"_s);
    failed.isError = true;
    ChatMessage running = record(u"assistant"_s, u"đang"_s);
    running.isStreaming = true;

    // Six records go in and three come out in their old order: the failed, the empty and the still
    // streaming assistant records are dropped.
    const QList<core::DirectAIMessage> request =
        requestMessages({pictures, failed, record(u"assistant"_s, QString()), withText, onlyContext, running});
    ASSERT_EQ(request.size(), 3);
    EXPECT_EQ(request[0].content, u"[Ảnh đính kèm: a.png, b.png]"_s) << "a turn whose pictures are gone names them";
    // File context goes ahead of the typed text, with a blank line between them.
    EXPECT_EQ(request[1].content, u"--- Nội dung tệp \"a.txt\" ---\nnội dung\n\nTóm tắt"_s);
    EXPECT_EQ(request[1].files, withText.files);
    EXPECT_EQ(request[1].fileNames, withText.fileNames);
    EXPECT_EQ(request[2].content, u"--- Nội dung tệp \"b.txt\" ---\nb\n\n[Ảnh đính kèm: b.txt]"_s);
}

TEST(ChatTurn, FinalAnswerNotes)
{
    const QString fallback = u"↪ Đã trả lời bằng Anthropic Claude vì DeepSeek không phản hồi."_s;
    struct Case {
        StreamEnd end;
        QString content;
        std::optional<QString> note;
        bool isError;
    };
    // Text that has arrived stays the content, and a fallback and an error become two lines of its
    // note. Only when nothing arrived does the error become the content and set isError. A stop
    // with nothing received is a note, not an error.
    const Case cases[] = {
        {{.received = u"Xong"_s}, u"Xong"_s, std::nullopt, false},
        {{.received = u"Nửa"_s, .fallbackNote = fallback, .error = u"Mất kết nối"_s, .stopped = false},
         u"Nửa"_s,
         fallback + u"\n⚠️ Mất kết nối"_s,
         false},
        {{.received = QString(), .stopped = true}, QString(), u"⏹ Đã dừng theo yêu cầu."_s, false},
        {{.received = QString(), .error = u"Hạn ngạch"_s},
         u"❌ Lỗi kết nối AI: Hạn ngạch\n\n👉 Vui lòng kiểm tra lại **API Key**, **Endpoint** hoặc **Model** "
         u"trong phần Cấu hình AI."_s,
         std::nullopt,
         true},
    };
    for (const Case& c : cases) {
        const ChatMessage answer = finalAnswer(c.end);
        EXPECT_EQ(answer.content, c.content);
        EXPECT_EQ(answer.note, c.note);
        EXPECT_EQ(answer.isError, c.isError);
        EXPECT_FALSE(answer.isStreaming);
    }
}

} // namespace
} // namespace tessaly::features::ai
