/*
 * Tests the service that turns a file and an action into one AI message and streams the answer
 * back. Before sending, it checks the size, the consent for encrypted rooms and whether the action
 * fits the file; a failed check reaches the reader as an error of the stream. What is sent depends
 * on the kind of file: text goes inside the message, images as data URLs, and for others only the
 * name and type. The fake client records each request and lets a test either have the answer end
 * at once or push pieces, the end and errors by hand.
 */
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"
#include "features/chat/media_ai/media_ai_consent.h"
#include "features/chat/media_ai/media_ai_errors.h"
#include "features/chat/media_ai/media_ai_service.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/fake_ai_client.h"
#include "tests/support/await_task.h"
#include "tests/support/png_bytes.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::FakeAiClient;

const QString kFilesRoom = QStringLiteral("!files:example.org");

// What a stream gave before it ended.
struct Read {
    // Text and error can both be set: pieces that arrived before a failure are kept.
    QString text;
    std::exception_ptr error;
};

Read readAll(const std::shared_ptr<AiTextStream>& stream)
{
    // The stream is a parameter and not a capture, because a coroutine's parameters are copied
    // into its frame while captures stay in the lambda object, which may be gone when the
    // coroutine resumes.
    auto read = [](std::shared_ptr<AiTextStream> s) -> QCoro::Task<Read> {
        Read result;
        try {
            for (;;) {
                const std::optional<QString> piece = co_await s->next();
                if (!piece)
                    break;
                result.text += *piece;
            }
        } catch (...) {
            // The error is stored and not thrown on, so the caller can look at its type, its text
            // and the pieces before it.
            result.error = std::current_exception();
        }
        co_return result;
    };
    return awaitTask(read(stream));
}

// The pointer must not be null, since rethrowing a null one is undefined. An error that is not a
// std::exception passes through to the caller.
QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& raised) {
        return QString::fromUtf8(raised.what());
    }
}

// Noise: it compresses badly, so its files are large.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same picture in each run, so the file sizes that the tests compare
    // with the threshold do not vary from run to run.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xFF000000;
    }
    return image;
}

// A quality of -1 leaves the choice to Qt's default for the format. The buffer writes straight
// into the byte array that is returned.
QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

class MediaAiServiceTest : public ::testing::Test {
protected:
    MediaAiRequest request(MediaAiAction action, QByteArray bytes, const QString& fileName, const QString& mime,
                           bool encrypted = false) const
    {
        MediaAiRequest r;
        r.action = action;
        r.bytes = std::move(bytes);
        r.fileName = fileName;
        r.isEncrypted = encrypted;
        r.mimeType = mime;
        r.roomId = kFilesRoom;
        return r;
    }

    // The single message the AI got for a request answered at once.
    DirectAIMessage sent(MediaAiRequest r)
    {
        const size_t before = ai_.requests.size();
        ai_.answer = QStringList();
        const Read result = readAll(service_.executeStreaming(std::move(r)));
        ai_.answer.reset();
        // The error's text is only worked out when the check fails, so the call never gets a null
        // pointer here.
        EXPECT_FALSE(result.error) << errorText(result.error).toStdString();
        // Taking the last element of an empty list would be undefined, so a missing request fails
        // the test and returns an empty message.
        if (ai_.requests.size() != before + 1) {
            ADD_FAILURE() << "no request reached the AI";
            return {};
        }
        EXPECT_EQ(ai_.requests.back().messages.size(), 1);
        return ai_.requests.back().messages.value(0);
    }

    testing::TemporaryPreferences prefs_;
    // A store of the test's own, so one-time consents end with the test. It stands before the
    // service because the service is built with it.
    MediaAiConsentStore consent_;
    MediaAiService service_{consent_};
    FakeAiClient ai_;
};

TEST_F(MediaAiServiceTest, TheSizeLimitAcceptsExactlyTwentyMebibytes)
{
    const QString name = QStringLiteral("big.bin");
    const QString mime = QStringLiteral("application/octet-stream");
    // 20 * 1024 * 1024 = 20,971,520 bytes is the last size accepted; one byte more is refused.
    const DirectAIMessage accepted =
        sent(request(MediaAiAction::askQuestion, QByteArray(20971520, 'a'), name, mime));
    EXPECT_EQ(accepted.attachmentNames, QStringList{name});

    core::DebugConsoleCapture console;
    const Read refused = readAll(
        service_.executeStreaming(request(MediaAiAction::askQuestion, QByteArray(20971521, 'a'), name, mime)));
    ASSERT_TRUE(refused.error);
    // One byte over the limit still shows as 20.0 after rounding to one decimal, so the figure in
    // the text can equal the limit.
    EXPECT_EQ(errorText(refused.error), QStringLiteral("Tệp quá lớn (20.0MB). Giới hạn phân tích AI là 20MB."));
    // The numbers are read from the exception because the text is rounded. An error of another
    // type is not caught here and fails the test.
    try {
        std::rethrow_exception(refused.error);
    } catch (const MediaAiPayloadTooLargeException& tooLarge) {
        EXPECT_EQ(tooLarge.limitBytes(), 20971520);
        EXPECT_EQ(tooLarge.actualBytes(), 20971521);
    }
    EXPECT_EQ(ai_.requests.size(), 1u) << "nothing is sent for a file over the limit";
    EXPECT_TRUE(console.contains(QStringLiteral("[MediaAiService] Action: validate | MIME: application/octet-stream | "
                                                "Size: 20971521 bytes | Status: payload_too_large")));
    // A megabyte in the text is 1,048,576 bytes: 26,528,972 divided by that gives 25.3, where a
    // million would give 26.5.
    EXPECT_EQ(QString::fromUtf8(MediaAiPayloadTooLargeException(20971520, 26528972).what()),
              QStringLiteral("Tệp quá lớn (25.3MB). Giới hạn phân tích AI là 20MB."));
}

TEST_F(MediaAiServiceTest, AnEncryptedRoomWithoutConsentSendsNothingAndWithItAsksOnlyTheConfiguredProvider)
{
    const QByteArray text("ghi chú cuộc họp");
    const QString name = QStringLiteral("notes.txt");
    // The service checks the consent itself and does not rely on the caller having asked, so a
    // request that skips the room gate is still refused.
    const Read refused = readAll(service_.executeStreaming(
        request(MediaAiAction::summarizeContent, text, name, QStringLiteral("text/plain"), true)));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(errorText(refused.error),
              QStringLiteral("Cần sự đồng ý của bạn trước khi gửi nội dung tệp tới AI trong phòng mã hóa đầu cuối."));
    EXPECT_TRUE(ai_.requests.empty());

    consent_.recordConsent(MediaAiConsentChoice::oneTime, kFilesRoom);
    sent(request(MediaAiAction::summarizeContent, text, name, QStringLiteral("text/plain"), true));
    EXPECT_EQ(ai_.requests.back().chain, AiCandidateChain::configuredOnly);
    // A plain room gets the backups too, even though a consent is on record: the request's
    // encryption flag picks the chain, not the consent.
    sent(request(MediaAiAction::summarizeContent, text, name, QStringLiteral("text/plain"), false));
    EXPECT_EQ(ai_.requests.back().chain, AiCandidateChain::withBackups);
}

TEST_F(MediaAiServiceTest, ActionsWhoseInputCannotReachTheAiAreRefused)
{
    const QByteArray zip("PK\x03\x04 archive");
    // Asking a question is missing from the list on purpose: it can work from the file's name and
    // type, while these three need content that an archive does not provide.
    for (const MediaAiAction action :
         {MediaAiAction::describeImage, MediaAiAction::ocrDocument, MediaAiAction::summarizeContent}) {
        const Read refused = readAll(service_.executeStreaming(
            request(action, zip, QStringLiteral("archive.zip"), QStringLiteral("application/zip"))));
        EXPECT_TRUE(refused.error) << mediaAiActionName(action).toStdString();
    }
    // A text file is readable and could be summarised, but describing needs a picture, so the
    // check is made per action and not only per file.
    const Read described = readAll(service_.executeStreaming(
        request(MediaAiAction::describeImage, "plain", QStringLiteral("a.txt"), QStringLiteral("text/plain"))));
    EXPECT_TRUE(described.error);
    EXPECT_TRUE(ai_.requests.empty());
}

TEST_F(MediaAiServiceTest, OfferedActionsFollowWhatOfTheFileReachesTheAi)
{
    using A = MediaAiAction;
    // The type is looked at first, with the name as a help: README.MD counts as text through its
    // ending although its type says nothing, and in either letter case. Image types match in
    // either case too, but APPLICATION/JSON does not, and its name has no ending that could decide
    // instead.
    const struct {
        const char* mime;
        const char* name;
        MediaAiInputKind kind;
        QList<MediaAiAction> offered;
    } cases[] = {
        {"image/png", "a.png", MediaAiInputKind::image, {A::describeImage, A::ocrDocument, A::summarizeContent, A::askQuestion}},
        {"IMAGE/HEIC", "a", MediaAiInputKind::image, {A::describeImage, A::ocrDocument, A::summarizeContent, A::askQuestion}},
        {"text/csv", "a.csv", MediaAiInputKind::text, {A::ocrDocument, A::summarizeContent, A::askQuestion}},
        {"application/json", "a", MediaAiInputKind::text, {A::ocrDocument, A::summarizeContent, A::askQuestion}},
        {"application/octet-stream", "README.MD", MediaAiInputKind::text, {A::ocrDocument, A::summarizeContent, A::askQuestion}},
        // The structured types are matched as spelled.
        {"APPLICATION/JSON", "data", MediaAiInputKind::other, {A::askQuestion}},
        {"application/pdf", "report.pdf", MediaAiInputKind::other, {A::askQuestion}},
        {"video/mp4", "clip.mp4", MediaAiInputKind::other, {A::askQuestion}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mime);
        const MediaAiInputKind kind = mediaAiInputKind(QString::fromLatin1(c.mime), QString::fromLatin1(c.name));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(offeredMediaAiActions(kind), c.offered);
    }
}

TEST_F(MediaAiServiceTest, TheInstructionOfEachActionCarriesTheFilesText)
{
    // The instructions are written out here in full rather than taken from the service, so a
    // change of wording there shows up as a failure.
    const QString ocr = QStringLiteral(
        "Hãy trích xuất toàn bộ văn bản có trong hình ảnh hoặc tài liệu này một cách chính xác, giữ nguyên cấu trúc "
        "phân đoạn và xuống dòng. Chỉ trả về nội dung chữ được trích xuất.");
    const QString summary = QStringLiteral(
        "Hãy tóm tắt ngắn gọn và rõ ràng các ý chính của tài liệu này bằng tiếng Việt. Nêu bật các điểm mấu chốt bằng "
        "gạch đầu dòng.");
    const QByteArray text("Dòng 1\nDòng 2");
    const QString body = QString::fromUtf8(text);
    // A question of spaces only is empty once trimmed, so the default question takes its place.
    // The padded question in the table shows the same trimming on a real one.
    const std::optional<QString> spaces = QStringLiteral("   ");
    // Extraction and summary put the file's text under their own headings. A question adds the
    // name and type as well, and for a PDF it ends there, with no content section.
    const struct {
        MediaAiAction action;
        QString fileName;
        QString mime;
        QByteArray bytes;
        std::optional<QString> question;
        QString expected;
    } cases[] = {
        {MediaAiAction::ocrDocument, "notes.txt", "text/plain", text, {}, ocr + "\n\nNội dung văn bản:\n" + body},
        {MediaAiAction::summarizeContent, "plan.md", "application/octet-stream", text, {},
         summary + "\n\nNội dung tài liệu:\n" + body},
        {MediaAiAction::askQuestion, "data.json", "application/json", text, QStringLiteral("  Có mấy dòng?  "),
         "Câu hỏi của người dùng: Có mấy dòng?\n\nThông tin tệp: data.json (Định dạng: application/json)\n\nNội "
         "dung tệp:\n" + body},
        {MediaAiAction::askQuestion, "report.pdf", "application/pdf", "%PDF", spaces,
         "Câu hỏi của người dùng: Hãy phân tích nội dung tệp này.\n\nThông tin tệp: report.pdf (Định dạng: "
         "application/pdf)"},
        // Not UTF-8: the instruction goes alone.
        {MediaAiAction::ocrDocument, "latin.txt", "text/plain", QByteArray("caf\xe9"), {}, ocr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        MediaAiRequest r = request(c.action, c.bytes, c.fileName, c.mime);
        r.question = c.question;
        const DirectAIMessage message = sent(std::move(r));
        EXPECT_EQ(message.role, QStringLiteral("user"));
        EXPECT_EQ(message.content, c.expected);
        // Holds for each row, the PDF included: the AI learns a file's name from the message, but
        // its raw bytes are not attached.
        EXPECT_FALSE(message.images.has_value()) << "only images are attached";
        EXPECT_EQ(message.attachmentNames, QStringList{c.fileName});
    }
}

TEST_F(MediaAiServiceTest, ImagesGoAsDataUrlsAndOnlyLargeOnesAreReencoded)
{
    // Under 256,000 bytes: sent as it is, as a PNG.
    const QByteArray small = encode(noise(290, 200), "PNG");
    ASSERT_EQ(small.size() < 256000, true) << small.size();
    const DirectAIMessage message = sent(request(MediaAiAction::describeImage, small, QStringLiteral("a.png"),
                                                 QStringLiteral("image/png")));
    ASSERT_TRUE(message.images.has_value());
    EXPECT_EQ(*message.images, QStringList{QStringLiteral("data:image/png;base64,") + QString::fromLatin1(small.toBase64())});
    EXPECT_TRUE(message.content.startsWith(QStringLiteral("Hãy quan sát và mô tả chi tiết hình ảnh này")));

    // A large PNG re-encodes smaller: sent as JPEG.
    const DirectAIMessage large = sent(request(MediaAiAction::ocrDocument, encode(noise(900, 600), "PNG"),
                                               QStringLiteral("scan.png"), QStringLiteral("image/png")));
    ASSERT_TRUE(large.images.has_value());
    EXPECT_TRUE(large.images->value(0).startsWith(QStringLiteral("data:image/jpeg;base64,")));
}

TEST_F(MediaAiServiceTest, TheLongerSideOfALargeImageBecomes1280AndTheJpegIsKeptOnlyWhenSmaller)
{
    // The longer side is brought to 1280 and the other follows in proportion, cut to a whole pixel
    // and not rounded: 1000 * 1280 / 3000 = 426.67 gives 426. A side of exactly 1280 is left alone
    // and a smaller picture is not enlarged.
    const struct {
        QSize size;
        QSize expected;
    } cases[] = {
        {{3000, 1000}, {1280, 426}},
        {{1000, 3000}, {426, 1280}},
        {{1280, 1280}, {1280, 1280}},
        {{1500, 1500}, {1280, 1280}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        const QByteArray png = encode(noise(c.size.width(), c.size.height()), "PNG");
        // Below this size the picture would be passed through untouched, and the checks after it
        // would fail for the wrong reason.
        ASSERT_GE(png.size(), 256000);
        const QByteArray optimized = MediaAiService::optimizeImageForAi(png);
        EXPECT_LT(optimized.size(), png.size());
        // These three bytes open a JPEG file, so they show that the PNG really was converted.
        EXPECT_TRUE(optimized.startsWith("\xFF\xD8\xFF"));
        EXPECT_EQ(QImage::fromData(optimized).size(), c.expected);
    }

    // Re-encoding a coarse JPEG at quality 82 makes it larger: the input stays.
    const QByteArray coarse = encode(noise(1250, 1250), "JPEG", 30);
    ASSERT_GE(coarse.size(), 256000);
    EXPECT_EQ(MediaAiService::optimizeImageForAi(coarse), coarse);
    // Just under the threshold, and bytes that are no image, pass unchanged.
    const QByteArray justUnder = encode(noise(2000, 2000), "PNG").left(255999);
    EXPECT_EQ(MediaAiService::optimizeImageForAi(justUnder), justUnder);
    // Larger than the threshold, so the size check lets it through to decoding. That fails, and
    // the input comes back as it was instead of an error.
    const QByteArray notAnImage(300000, 'x');
    EXPECT_EQ(MediaAiService::optimizeImageForAi(notAnImage), notAnImage);
}

TEST_F(MediaAiServiceTest, TheAnswerStreamsInPiecesAndQuotaErrorsGetTheirOwnText)
{
    core::DebugConsoleCapture console;
    const auto stream = service_.executeStreaming(
        request(MediaAiAction::askQuestion, "x", QStringLiteral("a.bin"), QStringLiteral(" Application/X ")));
    // The read is started and left pending, so the request is out and the fake's stream exists
    // before the test pushes into it.
    auto first = stream->next();
    ASSERT_EQ(ai_.requests.size(), 1u);
    ai_.lastStream().push(QStringLiteral("Xin "));
    EXPECT_EQ(awaitTask(std::move(first)), QStringLiteral("Xin "));
    ai_.lastStream().push(QStringLiteral("chào"));
    // The end is signalled while the second piece is still unread; the reader must get that piece
    // first and only then the end.
    ai_.lastStream().finish();
    const Read rest = readAll(stream);
    EXPECT_EQ(rest.text, QStringLiteral("chào"));
    EXPECT_FALSE(rest.error);
    // The type was given as " Application/X " and is logged trimmed and in lower case.
    EXPECT_TRUE(console.contains(
        QStringLiteral("[MediaAiService] Action: askQuestion | MIME: application/x | Size: 1 bytes | Status: stream_complete")));

    // What the user sees depends on the error: exhausted quota or rate limits, timeouts and
    // replies that are not JSON get their own texts, while others keep their message without the
    // leading "Exception: ".
    const struct {
        std::exception_ptr error;
        QString expected;
    } failures[] = {
        {std::make_exception_ptr(std::runtime_error("HTTP 429 Too Many Requests")),
         QStringLiteral("Hạn ngạch AI tạm thời hết hoặc máy chủ bận. Vui lòng thử lại sau.")},
        {std::make_exception_ptr(std::runtime_error("Exception: Rate Limit reached")),
         QStringLiteral("Hạn ngạch AI tạm thời hết hoặc máy chủ bận. Vui lòng thử lại sau.")},
        {std::make_exception_ptr(std::runtime_error("Exception: model not found")), QStringLiteral("model not found")},
        {std::make_exception_ptr(core::TimeoutError(60s)),
         QStringLiteral("Máy chủ AI phản hồi quá lâu nên yêu cầu đã bị hủy. Vui lòng thử lại sau.")},
        // A page where the provider's JSON was expected.
        {std::make_exception_ptr(std::runtime_error("FormatException: \"<html><body>502</body></html>\"")),
         QStringLiteral("Máy chủ AI phản hồi định dạng không hợp lệ hoặc tệp tin quá lớn. Vui lòng thử lại với hình "
                        "ảnh nhỏ gọn hơn.")},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.expected.toStdString());
        const auto failing = service_.executeStreaming(
            request(MediaAiAction::askQuestion, "x", QStringLiteral("a.bin"), QStringLiteral("application/x")));
        auto pending = failing->next();
        // A piece is delivered before the failure, so the error arrives in the middle of an
        // answer, as with a provider that breaks off.
        ai_.lastStream().push(QStringLiteral("một phần"));
        EXPECT_EQ(awaitTask(std::move(pending)), QStringLiteral("một phần"));
        ai_.lastStream().fail(f.error);
        const Read ended = readAll(failing);
        ASSERT_TRUE(ended.error);
        try {
            // The text is made from the error as it comes out of the service's stream, so the
            // service must pass it on in a form the formatter still recognises.
            std::rethrow_exception(ended.error);
        } catch (const std::exception& raised) {
            EXPECT_EQ(DirectAIClient::formatErrorFor(raised), f.expected);
        }
    }
}

TEST_F(MediaAiServiceTest, CancellingStopsTheProvidersStream)
{
    const auto stream = service_.executeStreaming(
        request(MediaAiAction::askQuestion, "x", QStringLiteral("a.bin"), QStringLiteral("application/x")));
    auto pending = stream->next();
    // The reader is already waiting when the stream is cancelled. It has to be released with the
    // normal end, not an error, or the waiting coroutine would hang; the provider's stream must
    // stop as well.
    stream->cancel();
    EXPECT_EQ(awaitTask(std::move(pending)), std::nullopt);
    EXPECT_TRUE(ai_.lastStream().isCancelled());
}

// Stands outside the fixture, whose fake client would make the service available.
TEST(MediaAiServiceUnavailableTest, WithoutAnAiClientTheStreamSaysTheServiceIsUnavailable)
{
    testing::TemporaryPreferences prefs;
    MediaAiConsentStore consent;
    MediaAiService service(consent);
    MediaAiRequest request;
    request.action = MediaAiAction::askQuestion;
    request.bytes = "x";
    request.fileName = QStringLiteral("a.bin");
    const Read read = readAll(service.executeStreaming(request));
    ASSERT_TRUE(read.error);
    // Compared with the exception's own text, so the wording may change in one place. The error
    // comes through the stream like the others, not from the call that creates it.
    EXPECT_EQ(errorText(read.error), QString::fromUtf8(MediaAiUnavailableException().what()));
}

} // namespace
} // namespace tessaly::features::chat
