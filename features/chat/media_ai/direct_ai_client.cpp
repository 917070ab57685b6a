#include "features/chat/media_ai/direct_ai_client.h"

#include "core/utils/with_timeout.h"

namespace tessaly::features::chat {
namespace {

DirectAIClient*& registered()
{
    static DirectAIClient* client = nullptr;
    return client;
}

} // namespace

DirectAIClient* DirectAIClient::instance()
{
    return registered();
}

void DirectAIClient::setInstance(DirectAIClient* client)
{
    registered() = client;
}

QString DirectAIClient::formatErrorFor(const std::exception& error)
{
    if (dynamic_cast<const core::TimeoutError*>(&error))
        return QStringLiteral("Máy chủ AI phản hồi quá lâu nên yêu cầu đã bị hủy. Vui lòng thử lại sau.");
    QString text = QString::fromUtf8(error.what());
    const QString lower = text.toLower();
    if (lower.contains(QStringLiteral("<html")) || lower.contains(QStringLiteral("<!doctype html")))
        return QStringLiteral("Máy chủ AI phản hồi định dạng không hợp lệ hoặc tệp tin quá lớn. Vui lòng thử lại với "
                              "hình ảnh nhỏ gọn hơn.");
    const QString prefix = QStringLiteral("Exception: ");
    if (text.startsWith(prefix))
        text.remove(0, prefix.size());
    return text;
}

} // namespace tessaly::features::chat
