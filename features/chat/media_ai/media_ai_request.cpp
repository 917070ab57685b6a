// Instructions and image shrinking of MediaAiService.
#include "features/chat/media_ai/media_ai_service.h"

#include "core/utils/debug_console.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QStringDecoder>

namespace tessaly::features::chat {
namespace {

const QString kBlankLine = QStringLiteral("\n\n");

// Only askQuestion uses the question, file name and MIME type; the other actions return a fixed
// instruction that ignores them.
QString baseInstruction(MediaAiAction action, const QString& question, const QString& fileName, const QString& mimeType)
{
    switch (action) {
    case MediaAiAction::describeImage:
        return QStringLiteral("Hãy quan sát và mô tả chi tiết hình ảnh này bằng tiếng Việt rõ ràng, ngắn gọn: nhận "
                              "diện đối tượng chính, bối cảnh, màu sắc, văn bản và các điểm đáng chú ý.");
    case MediaAiAction::ocrDocument:
        return QStringLiteral("Hãy trích xuất toàn bộ văn bản có trong hình ảnh hoặc tài liệu này một cách chính "
                              "xác, giữ nguyên cấu trúc phân đoạn và xuống dòng. Chỉ trả về nội dung chữ được trích "
                              "xuất.");
    case MediaAiAction::summarizeContent:
        return QStringLiteral("Hãy tóm tắt ngắn gọn và rõ ràng các ý chính của tài liệu này bằng tiếng Việt. Nêu bật "
                              "các điểm mấu chốt bằng gạch đầu dòng.");
    case MediaAiAction::askQuestion:
        break;
    }
    QString text = QStringLiteral("Câu hỏi của người dùng: ");
    text += question;
    text += kBlankLine;
    text += QStringLiteral("Thông tin tệp: ");
    text += fileName;
    text += QStringLiteral(" (Định dạng: ");
    text += mimeType;
    text += u')';
    return text;
}

// The heading before a text file's content, none when the action sends the instruction alone.
QString contentHeading(MediaAiAction action)
{
    switch (action) {
    case MediaAiAction::ocrDocument:
        return QStringLiteral("Nội dung văn bản:");
    case MediaAiAction::summarizeContent:
        return QStringLiteral("Nội dung tài liệu:");
    case MediaAiAction::askQuestion:
        return QStringLiteral("Nội dung tệp:");
    // The empty heading makes buildMessages() leave a text file's content out of an image
    // description request.
    case MediaAiAction::describeImage:
        break;
    }
    return {};
}

// Yields none for bytes that are not valid UTF-8, so that binary data under a text type is not
// sent as replacement characters.
std::optional<QString> utf8Text(const QByteArray& bytes)
{
    // Stateless makes a multi-byte character cut off at the end an error, instead of holding it
    // back for a next call that never comes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding itself happens in the conversion to QString. With auto here, hasError() would
    // be asked before any byte was decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString imageDataUrl(const QByteArray& bytes, const QString& mimeType)
{
    // The type is read from the first bytes because optimizeImageForAi() may have turned a PNG
    // into a JPEG while mimeType still says image/png. A PNG left as it was starts with 0x89 and
    // keeps mimeType. The quint8 casts matter where char is signed: 0xFF would otherwise compare
    // as -1.
    const bool jpeg = bytes.size() >= 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8
        && quint8(bytes[2]) == 0xFF;
    QString url = QStringLiteral("data:");
    url += jpeg ? QStringLiteral("image/jpeg") : mimeType;
    url += QStringLiteral(";base64,");
    url += QString::fromLatin1(bytes.toBase64());
    return url;
}

} // namespace

// Shrinks a large image to a bounded size and re-encodes it as JPEG. Every failure returns the
// input unchanged, so the caller always has bytes to send.
QByteArray MediaAiService::optimizeImageForAi(const QByteArray& bytes)
{
    if (bytes.size() < kOptimizeFromBytes)
        return bytes;
    QImage image;
    // Formats Qt cannot decode are passed on as they are.
    if (!image.loadFromData(bytes))
        return bytes;
    // The check keeps small images from being enlarged, since scaled() would also stretch them up
    // to the limit. Proportions are kept: an image twice the limit wide and exactly the limit high
    // ends at the full limit by half of it.
    if (image.width() > kMaxImageSide || image.height() > kMaxImageSide)
        image = image.scaled(kMaxImageSide, kMaxImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image)) {
        core::debugConsole(QStringLiteral("optimizeImageForAi error: ") + writer.errorString());
        return bytes;
    }
    // Re-encoding can make an already well compressed file larger, so the result is used only when
    // it is smaller.
    return !jpeg.isEmpty() && jpeg.size() < bytes.size() ? jpeg : bytes;
}

// Builds the single user message of a request. An image travels as a data URL, text is appended to
// the instruction, and of any other file only the name and, for a question, the type are sent.
QList<DirectAIMessage> MediaAiService::buildMessages(MediaAiAction action, const QByteArray& bytes,
                                                     const QString& fileName, const QString& mimeType,
                                                     const std::optional<QString>& question)
{
    // A missing question and one of blanks only both end as empty here and get the default request
    // below.
    const QString asked = question ? question->trimmed() : QString();
    QString instruction = baseInstruction(action, asked.isEmpty() ? QStringLiteral("Hãy phân tích nội dung tệp này.") : asked,
                                          fileName, mimeType);
    DirectAIMessage message{.role = QStringLiteral("user"), .attachmentNames = {fileName}};
    const MediaAiInputKind kind = mediaAiInputKind(mimeType, fileName);
    if (kind == MediaAiInputKind::image) {
        message.images = QStringList{imageDataUrl(optimizeImageForAi(bytes), mimeType)};
    } else if (kind == MediaAiInputKind::text && !contentHeading(action).isEmpty()) {
        // When the bytes do not decode, the instruction goes out without heading or content.
        if (const std::optional<QString> text = utf8Text(bytes)) {
            instruction += kBlankLine;
            instruction += contentHeading(action);
            instruction += u'\n';
            instruction += *text;
        }
    }
    message.content = instruction;
    return {message};
}

} // namespace tessaly::features::chat
