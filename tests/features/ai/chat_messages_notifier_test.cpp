// The open assistant conversation against the stand-in provider over real
// HTTP: streamed answers, stop, errors, fallback, pictures, the session
// store and the conversation an answer belongs to.
#include "tests/features/ai/chat_fixture.h"

#include "features/ai/models/ai_file_attachment.h"
#include "features/ai/models/ai_picked_image.h"
#include "tests/support/png_bytes.h"

#include <QFile>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;
using testing::awaitTask;

// Expected in the note of a message, which is kept apart from its content.
const QString kStopped = u"⏹ Đã dừng theo yêu cầu."_s;

class ChatMessagesNotifierTest : public ChatFixture {};

// The conversation and the stored session are checked after one turn and again after a second,
// which shows what grows with a turn and what stays fixed.
TEST_F(ChatMessagesNotifierTest, StreamsEachPieceAsOneChangeAndSendsTheWholeConversation)
{
    // One scripted answer for each request, in order: three pieces for the first turn, one for the
    // second.
    standIn().answer({{{"pieces", {"Xin", " chào", "!"}}}, {{"pieces", {"Được"}}}});
    QStringList seen;
    // Records the last message at each change, with an ellipsis while it is streaming. The
    // expected five entries are the empty answer, three growing texts and the finished one. The
    // question never appears as the last message, so it must arrive in the same change as the
    // empty answer.
    QObject::connect(chat.get(), &platform::Observable::changed,
                     [&] { seen.append(last().content + (last().isStreaming ? u"…"_s : QString())); });
    awaitTask(chat->sendMessage({.text = u"  Chào bạn\nAI  "_s}));

    EXPECT_EQ(seen, (QStringList{u"…"_s, u"Xin…"_s, u"Xin chào…"_s, u"Xin chào!…"_s, u"Xin chào!"_s}));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[0].content, u"  Chào bạn\nAI  "_s) << "the text as typed";
    EXPECT_EQ(last().note, std::nullopt);
    ASSERT_TRUE(sessionId.value());
    ASSERT_EQ(sessions->value().size(), 1);
    // The title is trimmed and its line break becomes a space, while the message itself keeps the
    // text as typed.
    EXPECT_EQ(sessions->value()[0].title, u"Chào bạn AI"_s);
    EXPECT_EQ(sessions->value()[0].providerId, u"openai"_s);
    EXPECT_EQ(sessions->value()[0].model, u"gpt-4o"_s);
    EXPECT_EQ(stored(*sessionId.value()).size(), 2) << "saved after the answer";

    awaitTask(chat->sendMessage({.text = u"Tiếp"_s}));
    const QList<nlohmann::ordered_json> requests = requestedMessages();
    ASSERT_EQ(requests.size(), 2);
    // The second request repeats the first question with its outer blanks, then the full answer,
    // then the new question.
    EXPECT_EQ(requests[1].dump(),
              R"([{"role":"user","content":"  Chào bạn\nAI  "},{"role":"assistant","content":"Xin chào!"},)"
              R"({"role":"user","content":"Tiếp"}])");
    EXPECT_EQ(sessions->value()[0].title, u"Chào bạn AI"_s) << "only a first turn names the session";
    EXPECT_EQ(stored(*sessionId.value()).size(), 4);
}

TEST_F(ChatMessagesNotifierTest, StoppingKeepsWhatArrivedWithTheStopNote)
{
    // The first answer sends its two pieces and then hangs, the second hangs before anything
    // arrives. Both requests thus stay open until the test stops them.
    standIn().answer({{{"pieces", {"Một", " hai"}}, {"stall", "body"}}, {{"stall", "head"}}});
    QCoro::Task<void> midway = chat->sendMessage({.text = u"Đếm đi"_s});
    ASSERT_TRUE(waitFor([&] { return last().content == u"Một hai"_s; }));
    EXPECT_TRUE(chat->isGenerating());
    chat->stopGeneration();
    // Awaited only after the stop: the scripted answer does not end by itself, so awaiting it
    // earlier would block the test.
    awaitTask(std::move(midway));
    EXPECT_FALSE(chat->isGenerating());
    EXPECT_EQ(last().content, u"Một hai"_s);
    EXPECT_EQ(last().note, kStopped);
    EXPECT_FALSE(last().isStreaming);
    EXPECT_EQ(stored(*sessionId.value()).value(1).content, u"Một hai"_s) << "stored without its note";

    // Before the first piece: an empty answer with the note, not stored.
    QCoro::Task<void> early = chat->sendMessage({.text = u"Lại"_s});
    // True without any waiting, because the coroutine runs up to its first suspension before
    // sendMessage returns. The stop below therefore comes before the first piece.
    ASSERT_TRUE(chat->isGenerating());
    chat->stopGeneration();
    awaitTask(std::move(early));
    EXPECT_EQ(last().content, QString());
    EXPECT_EQ(last().note, kStopped);
    const QList<AIChatSessionMessage> kept = stored(*sessionId.value());
    // Question, stopped answer and second question make three. The empty second answer would have
    // been the fourth.
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[2].content, u"Lại"_s);
}

TEST_F(ChatMessagesNotifierTest, AFailureBeforeAnyTextIsAnErrorRecordNeverStoredOrSentAgain)
{
    standIn().answer({{{"status", 429}, {"body", "<html>Too Many Requests</html>"}}, {{"pieces", {"Ổn"}}}});
    awaitTask(chat->sendMessage({.text = u"Hỏi"_s}));
    EXPECT_TRUE(last().isError);
    EXPECT_EQ(last().content,
              u"❌ Lỗi kết nối AI: Hạn ngạch AI tạm thời vượt quá giới hạn (Lỗi 429). Vui lòng thử lại sau.\n\n"
              u"👉 Vui lòng kiểm tra lại **API Key**, **Endpoint** hoặc **Model** trong phần Cấu hình AI."_s);
    // Just the question is stored; the error record stays on the screen only.
    EXPECT_EQ(stored(*sessionId.value()).size(), 1);

    awaitTask(chat->sendMessage({.text = u"Lần nữa"_s}));
    // With the error left out, two user messages follow each other in the request.
    EXPECT_EQ(requestedMessages().value(1).dump(),
              R"([{"role":"user","content":"Hỏi"},{"role":"user","content":"Lần nữa"}])");
}

TEST_F(ChatMessagesNotifierTest, ABackupAnsweringShowsTheFallbackNoteFromTheFirstPiece)
{
    config.provider = core::AIProvider::deepseek;
    config.baseUrl = url(u"/primary/v1"_s);
    config.enableAutoFallback = true;
    config.backups = {core::AIProviderBackup{.id = u"b1"_s,
                                             .name = u"Dự phòng"_s,
                                             .provider = core::AIProvider::claude,
                                             .apiKey = u"sk-ant"_s,
                                             .baseUrl = url(u"/backup/v1"_s)}};
    standIn().answer({{{"status", 401}, {"body", "<html>401</html>"}}, {{"pieces", {"Dự", " phòng"}}}});
    QList<std::optional<QString>> notes;
    // Skips the empty answer shown before any text. What remains are two pieces and the finished
    // message, hence three equal notes.
    QObject::connect(chat.get(), &platform::Observable::changed, [&] {
        if (!last().content.isEmpty())
            notes.append(last().note);
    });
    awaitTask(chat->sendMessage({.text = u"Ai trả lời?"_s}));

    // The note names the kind of provider that answered, not the name given to the backup in the
    // configuration.
    const QString note = u"↪ Đã trả lời bằng Anthropic Claude vì DeepSeek không phản hồi."_s;
    EXPECT_EQ(notes, (QList<std::optional<QString>>{note, note, note}));
    EXPECT_EQ(last().content, u"Dự phòng"_s);
}

// The command is recognised in capitals, and the blanks around the description are dropped before
// it becomes the prompt.
TEST_F(ChatMessagesNotifierTest, AnImageCommandMakesAPictureWhoseBytesAreGoneAfterARestart)
{
    const QByteArray png = noisyPng();
    standIn().answer({{{"text", png.toBase64().toStdString()}}});
    QStringList seen;
    QObject::connect(chat.get(), &platform::Observable::changed, [&] { seen.append(last().content); });
    awaitTask(chat->sendMessage({.text = u"/IMAGE   một con mèo "_s}));

    // This text is shown only while the picture is being made, so it is looked for among the
    // recorded changes and not in the final message.
    EXPECT_TRUE(seen.contains(u"🎨 Đang tạo ảnh theo mô tả: \"một con mèo\"..."_s));
    EXPECT_EQ(last().content, u"🎨 Ảnh được tạo bởi AI (dall-e-3):\n*\"một con mèo\"*"_s);
    EXPECT_EQ(last().images, QStringList{QString::fromLatin1(png.toBase64())});
    ASSERT_TRUE(last().attachmentNames);
    EXPECT_TRUE(last().attachmentNames->value(0).startsWith(u"image_"_s));
    EXPECT_TRUE(last().attachmentNames->value(0).endsWith(u".png"_s));
    const testing::StandInRequest request = standIn().requests().value(0);
    EXPECT_EQ(request.path, u"/v1/images/generations"_s);
    EXPECT_EQ(request.json()["prompt"], "một con mèo");
    ASSERT_EQ(sessions->value().value(0).messages.value(1).images, last().images) << "in memory the picture stays";

    const QString id = *sessionId.value();
    restart();
    // Checked without waiting: the stored list must be there as soon as the notifier has been
    // rebuilt.
    ASSERT_TRUE(sessions->isMerged());
    ASSERT_EQ(sessions->value().size(), 1);
    // For the title only the outer blanks go; the three after the command stay.
    EXPECT_EQ(sessions->value()[0].title, u"/IMAGE   một con mèo"_s);
    chat->switchSession(id);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1].content, u"🎨 Ảnh được tạo bởi AI (dall-e-3):\n*\"một con mèo\"*"_s);
    // The picture itself is not written to the preferences. The attachment name is, so the message
    // can still tell that there was one.
    EXPECT_EQ(messages()[1].images, std::nullopt);
    EXPECT_TRUE(messages()[1].attachmentNames->value(0).startsWith(u"image_"_s));
}

TEST_F(ChatMessagesNotifierTest, AnImageTheModelDoesNotSendIsAnErrorAndNothingIsSaved)
{
    standIn().answer({{{"status", 500}, {"body", "quá tải"}}});
    awaitTask(chat->sendMessage({.text = u"/ve hoa sen"_s}));
    EXPECT_TRUE(last().isError);
    EXPECT_EQ(last().content, u"Không thể tạo ảnh: Mô hình dall-e-3 không phản hồi dữ liệu ảnh..\n"
                              u"💡 Bạn có thể kiểm tra hoặc đổi Model Tạo ảnh trong phần Cài đặt AI."_s);
    // A failed text turn keeps its question in the store; a failed picture turn keeps nothing,
    // although the session already has an id.
    EXPECT_TRUE(stored(*sessionId.value()).isEmpty());
}

TEST_F(ChatMessagesNotifierTest, AnAnswerStillRunningNeverLandsInTheConversationSwitchedTo)
{
    standIn().answer({{{"pieces", {"Cũ"}}}, {{"pieces", {"Đang"}}, {"stall", "body"}}});
    awaitTask(chat->sendMessage({.text = u"Phiên cũ"_s}));
    const QString first = *sessionId.value();
    // The new session has its own id at once, before anything has been said in it.
    awaitTask(chat->startNewSession());
    const QString second = *sessionId.value();
    ASSERT_NE(first, second);
    ASSERT_TRUE(messages().isEmpty());

    QCoro::Task<void> running = chat->sendMessage({.text = u"Phiên mới"_s});
    ASSERT_TRUE(waitFor([&] { return last().content == u"Đang"_s; }));
    // One call does two things: it ends the running answer and shows the other conversation.
    chat->switchSession(first);
    // Lets the stopped turn run to its end first, so a late write into the wrong conversation
    // would be seen by the checks below.
    awaitTask(std::move(running));
    EXPECT_FALSE(chat->isGenerating()) << "switching stopped the answer";
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1].content, u"Cũ"_s);
    EXPECT_EQ(stored(first).size(), 2);
    // Unlike stopGeneration(), which stores the text received so far, a switch discards the whole
    // turn, including its question.
    EXPECT_TRUE(stored(second).isEmpty()) << "the stopped turn saved nothing";

    // A picture that arrives after the switch is dropped too.
    standIn().answer({{{"text", noisyPng().toBase64().toStdString()}}});
    chat->switchSession(second);
    QCoro::Task<void> drawing = chat->sendMessage({.text = u"/image mèo"_s});
    // Called straight after the send with no event loop turn between, so the picture is still on
    // its way.
    chat->switchSession(first);
    awaitTask(std::move(drawing));
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1].content, u"Cũ"_s);
    EXPECT_TRUE(stored(second).isEmpty());
}

TEST_F(ChatMessagesNotifierTest, RegeneratingResendsTheLastTurnWithEverythingItHolds)
{
    standIn().answer({{{"pieces", {"Một"}}}, {{"pieces", {"Hai"}}}});
    // The two attachments travel differently: the PDF as file data with its name, the text file as
    // content in fileContext. The list of attachment names covers both.
    const ChatTurnInput turn{
        .text = u"Tóm tắt"_s,
        .attachmentNames = QStringList{u"hd.pdf"_s, u"ghi chú.txt"_s},
        .files = QStringList{u"data:application/pdf;base64,JVBERi0="_s},
        .fileNames = QStringList{u"hd.pdf"_s},
        .fileContext = u"--- Nội dung tệp \"ghi chú.txt\" ---\nhọp lúc 9 giờ"_s,
    };
    awaitTask(chat->sendMessage(turn));
    awaitTask(chat->regenerateLastResponse());

    const QList<nlohmann::ordered_json> requests = requestedMessages();
    ASSERT_EQ(requests.size(), 2);
    // Equal requests show that the message keeps the files and the text context, and that the
    // first answer is not sent back.
    EXPECT_EQ(requests[1], requests[0]);
    // The text context comes before the typed text, with a blank line between. The search string
    // is doubly escaped because it is compared with dumped JSON.
    EXPECT_NE(requests[0].dump().find("--- Nội dung tệp \\\"ghi chú.txt\\\" ---\\nhọp lúc 9 giờ\\n\\nTóm tắt"),
              std::string::npos)
        << requests[0].dump();
    EXPECT_NE(requests[0].dump().find(R"("filename":"hd.pdf","file_data":"data:application/pdf;base64,JVBERi0=")"),
              std::string::npos);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(last().content, u"Hai"_s);
}

// The regenerated turn replaces an answer that is still open, so two coroutines overlap and the
// old one must not write its ending over the new answer.
TEST_F(ChatMessagesNotifierTest, RegeneratingWhileAnAnswerRunsStopsItAndKeepsOnlyTheNewAnswer)
{
    standIn().answer({{{"pieces", {"Bản cũ"}}, {"stall", "body"}}, {{"pieces", {"Bản mới"}}}});
    QCoro::Task<void> running = chat->sendMessage({.text = u"Viết lại"_s});
    ASSERT_TRUE(waitFor([&] { return last().content == u"Bản cũ"_s; }));
    awaitTask(chat->regenerateLastResponse());
    // The old task is awaited last, so its ending has happened before the messages are checked.
    awaitTask(std::move(running));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(last().content, u"Bản mới"_s);
    EXPECT_EQ(last().note, std::nullopt) << "the stopped answer left no stop note behind";
    EXPECT_EQ(stored(*sessionId.value()).value(1).content, u"Bản mới"_s);
    // The partial text of the stopped answer must not reach the new request.
    EXPECT_EQ(requestedMessages().value(1).dump(), R"([{"role":"user","content":"Viết lại"}])");
}

// A turn made of a picture alone: after a restart the picture is gone and the text was empty, so
// there is nothing to send again.
TEST_F(ChatMessagesNotifierTest, ATurnWithNothingLeftToSendStaysAsItWas)
{
    standIn().answer({{{"pieces", {"Đẹp"}}}});
    awaitTask(chat->sendMessage({.text = QString(),
                                 .attachmentNames = QStringList{u"mèo.jpg"_s},
                                 .images = QStringList{QString::fromLatin1(noisyPng().toBase64())}}));
    const QString id = *sessionId.value();
    restart();
    chat->switchSession(id);
    const QList<ChatMessage> before = messages();
    ASSERT_EQ(before.size(), 2);
    ASSERT_EQ(before[0].images, std::nullopt) << "the picture did not survive the restart";

    awaitTask(chat->regenerateLastResponse());
    // The old answer must survive. Removing it before finding out that nothing can be sent would
    // lose it.
    EXPECT_EQ(messages(), before);
    // The one request is from the first send; regenerating made none.
    EXPECT_EQ(standIn().requests().size(), 1);

    // An unknown id is accepted: it becomes the current session and shows an empty conversation.
    chat->switchSession(u"not-stored"_s);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(sessionId.value(), u"not-stored"_s);
}

TEST_F(ChatMessagesNotifierTest, AttachedFilesReachTheRequestAsTheScreenSendsThem)
{
    // A file that cannot be opened gives empty bytes here.
    const auto fixture = [](const QString& name) {
        QFile file(QStringLiteral(AI_FIXTURE_DIR "/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const std::optional<AiAttachment> pdf = AiFileAttachment::process(fixture(u"note.pdf"_s), u"note.pdf"_s);
    const std::optional<AiAttachment> report = AiFileAttachment::process(fixture(u"report.docx"_s), u"report.docx"_s);
    const std::optional<QByteArray> picture = pickedImageJpeg(testing::pngBytes(QSize(2400, 1200), Qt::darkGreen));
    ASSERT_TRUE(pdf && report && picture);
    standIn().answer({{{"pieces", {"Đã đọc"}}}});
    // The three attachments take three routes: the picture as base64, the PDF as file data and the
    // report as extracted text.
    awaitTask(chat->sendMessage({
        .text = u"Tóm tắt giúp tôi"_s,
        .attachmentNames = QStringList{u"vườn.png"_s, pdf->fileName, report->fileName},
        .images = QStringList{QString::fromLatin1(picture->toBase64())},
        .files = QStringList{*pdf->data},
        .fileNames = QStringList{pdf->fileName},
        .fileContext = AiFileAttachment::buildTextContext({*report}),
    }));

    const nlohmann::ordered_json parts = requestedMessages().value(0).at(0).at("content");
    // Text, picture and PDF make three parts. The report has none of its own, since its content
    // stands in the first part before the typed text.
    ASSERT_EQ(parts.size(), 3) << parts.dump();
    EXPECT_EQ(parts[0]["text"], "--- Nội dung tệp \"report.docx\" ---\nBáo cáo quý 3\nDoanh thu:\t120 triệu\n"
                                "Chi phí: 80 triệu\nHạng mục\nGhi chú\n\nTóm tắt giúp tôi");
    const std::string imageUrl = parts[1]["image_url"]["url"];
    // rfind with position 0 matches only at the start, so this is a prefix check. The picture was
    // picked as a PNG and must be sent as a JPEG.
    EXPECT_EQ(imageUrl.rfind("data:image/jpeg;base64,/9j/", 0), 0u) << imageUrl.substr(0, 40);
    EXPECT_EQ(parts[2]["file"]["filename"], "note.pdf");
    EXPECT_EQ(parts[2]["file"]["file_data"], pdf->data->toStdString());
    // The prefix is 28 characters long, so the PDF data is already a complete data URL before it
    // goes into the request.
    EXPECT_EQ(pdf->data->left(28), u"data:application/pdf;base64,"_s);
}

TEST_F(ChatMessagesNotifierTest, DisposalStopsTheAnswerAndWritesNothingMore)
{
    standIn().answer({{{"pieces", {"Đang"}}, {"stall", "body"}}});
    QCoro::Task<void> running = chat->sendMessage({.text = u"Hỏi"_s});
    ASSERT_TRUE(waitFor([&] { return last().content == u"Đang"_s; }));
    const QString id = *sessionId.value();
    // The object still exists after this and its messages can be read; it has only given up its
    // work.
    chat->dispose();
    awaitTask(std::move(running));
    // A stop would have ended the message with a note. After disposal it stays in its streaming
    // state, because no further change is made.
    EXPECT_TRUE(last().isStreaming) << "no final record";
    // Not even the question is stored, since the session is saved at the end of a turn and this
    // one never got there.
    EXPECT_TRUE(stored(id).isEmpty());
}

} // namespace
} // namespace tessaly::features::ai
