/*
 * Builds the Vietnamese user texts of the media AI exceptions, each handed to the MediaAiException
 * base, which stores it as UTF-8 for what().
 */
#include "features/chat/media_ai/media_ai_errors.h"

namespace tessaly::features::chat {
namespace {

QString tooLargeText(qint64 actualBytes)
{
    QString text = QStringLiteral("Tệp quá lớn (");
    // Dividing as double keeps the fraction: 22544384 bytes show as "21.5", where integer division
    // would give 21.
    text += QString::number(double(actualBytes) / 1024 / 1024, 'f', 1);
    text += QStringLiteral("MB). Giới hạn phân tích AI là 20MB.");
    return text;
}

} // namespace

MediaAiConsentRequiredException::MediaAiConsentRequiredException()
    : MediaAiException(
          QStringLiteral("Cần sự đồng ý của bạn trước khi gửi nội dung tệp tới AI trong phòng mã hóa đầu cuối."))
{
}

// The text goes to the base class first; both sizes are also kept as numbers, so a handler can
// read them without parsing the message.
MediaAiPayloadTooLargeException::MediaAiPayloadTooLargeException(qint64 limitBytes, qint64 actualBytes)
    : MediaAiException(tooLargeText(actualBytes)), limitBytes_(limitBytes), actualBytes_(actualBytes)
{
}

MediaAiQuotaException::MediaAiQuotaException()
    : MediaAiException(QStringLiteral("Hạn ngạch AI tạm thời hết hoặc máy chủ bận. Vui lòng thử lại sau."))
{
}

MediaAiUnavailableException::MediaAiUnavailableException()
    : MediaAiException(QStringLiteral("Dịch vụ AI chưa sẵn sàng trên ứng dụng này nên chưa thể phân tích tệp."))
{
}

MediaAiActionNotOfferedException::MediaAiActionNotOfferedException()
    : MediaAiException(QStringLiteral("AI không đọc được nội dung của loại tệp này cho tác vụ đã chọn."))
{
}

} // namespace tessaly::features::chat
