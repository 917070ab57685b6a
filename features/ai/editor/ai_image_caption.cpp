/*
 * Asks a chat model to describe one JPEG and turns its free-form reply into a caption and an alt
 * text. generate sends the prompt and the picture in one user message, then hands the reply to
 * parse. The labels spelled out in prompt are the ones parse looks for, so the two must change
 * together.
 */
#include "features/ai/editor/ai_image_caption.h"

#include "core/ai/ai_usage_scope.h"
#include "core/ai/direct_ai_client.h"
#include "features/ai/editor/ai_image_edit_target.h"

#include <QRegularExpression>

namespace tessaly::features::ai {
namespace {

// The text after the first colon, without bold markup.
QString labelledText(const QString& line)
{
    // A line without a colon is kept whole. Stars go last because bold can close after the colon:
    // "Chú thích:** Biển" leaves "** Biển", then "Biển".
    const qsizetype colon = line.indexOf(u':');
    QString text = colon < 0 ? line : line.mid(colon + 1);
    return text.remove(u'*').trimmed();
}

core::DirectAIMessage captionRequest(const QByteArray& jpeg)
{
    core::DirectAIMessage message;
    message.role = QStringLiteral("user");
    message.content = AIImageCaption::prompt();
    message.images = QStringList{QString::fromLatin1(jpeg.toBase64())};
    return message;
}

AIImageEditException emptyAnswer()
{
    return AIImageEditException(QStringLiteral("AI không trả về nội dung. Model đang chọn có thể không đọc được ảnh — "
                                               "hãy chọn model hỗ trợ hình ảnh trong Cấu hình AI."));
}

} // namespace

QString AIImageCaption::prompt()
{
    return QStringLiteral("Hãy xem ảnh và trả lời đúng 2 dòng bằng tiếng Việt, không thêm gì khác:\n"
                          "Chú thích: <một câu chú thích ngắn, tự nhiên để đăng kèm ảnh khi chia sẻ>\n"
                          "Mô tả thay thế: <mô tả khách quan, cụ thể nội dung ảnh cho người khiếm thị, tối đa 2 câu, "
                          "không đoán danh tính người trong ảnh>");
}

AIImageCaption AIImageCaption::parse(const QString& answer)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // Strips leading bullets, heading marks and bold, which would otherwise hide the label from
    // startsWith.
    static const QRegularExpression markup(QStringLiteral("^[*\\-#\\s]+"));
    AIImageCaption result;
    for (const QString& raw : answer.split(lineEnd)) {
        const QString line = raw.trimmed().remove(markup);
        const QString lower = line.toLower();
        // Labels match in any letter case. If one occurs twice, the later line replaces the
        // earlier.
        if (lower.startsWith(QStringLiteral("chú thích")))
            result.caption = labelledText(line);
        else if (lower.startsWith(QStringLiteral("mô tả thay thế")) || lower.startsWith(QStringLiteral("alt")))
            result.altText = labelledText(line);
    }
    if (result.caption.isEmpty() && result.altText.isEmpty())
        result.caption = answer.trimmed();
    return result;
}

QCoro::Task<AIImageCaption> AIImageCaption::generate(core::DirectAIClient& client, core::AIConfig config,
                                                     QByteArray jpeg, core::AiFallbackHandler onFallback)
{
    const core::DirectAIMessage message = captionRequest(jpeg);
    // The lambda captures by reference, into this coroutine's frame, which lives until the answer
    // is in. The client is only borrowed and must outlive the task.
    QCoro::Task<QString> asking = core::AIUsageScope::run(core::AIFeature::imageCaption, [&] {
        return client.chat(std::move(config), {message}, std::move(onFallback));
    });
    const QString answer = co_await std::move(asking);
    if (answer.trimmed().isEmpty())
        throw emptyAnswer();
    co_return parse(answer);
}

} // namespace tessaly::features::ai
