/*
 * Turns a failed AI request into one text in Vietnamese for the user. An HTTP answer goes through
 * extractHttpErrorMessage, which takes the message out of a JSON object, or picks a fixed text by
 * status or proxy page when the body is not JSON. If that gives nothing, it quotes a short body
 * and otherwise names just the status number. Thrown errors go through formatErrorFor, whose
 * exception_ptr overload unwraps the error and hands it to the other one.
 */
#include "core/ai/ai_error_text.h"

#include "core/ai/ai_answer_body.h"
#include "core/utils/with_timeout.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

QString trimmedString(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? jsonTextForm(*it).trimmed() : QString();
}

// The message a JSON error body carries, or empty.
QString jsonErrorMessage(const Json& body)
{
    // Three places are tried in turn: error.message, error itself as a string, then the top-level
    // message. Blank text counts as absent, so {"error":"","message":"quota"} gives "quota".
    const auto error = body.find("error");
    if (error != body.end() && error->is_object()) {
        const auto message = error->find("message");
        if (message != error->end() && !message->is_null()) {
            if (const QString text = jsonTextForm(*message).trimmed(); !text.isEmpty())
                return text;
        }
    }
    if (const QString text = trimmedString(body, "error"); !text.isEmpty())
        return text;
    return trimmedString(body, "message");
}

// Texts for well-known statuses and proxy pages of a body that is not JSON.
QString statusText(int status, const QString& body)
{
    // The body is searched as well as the status, and before the plain status tests below, so a
    // 403 whose page says "502 Bad Gateway" gets the 502 text.
    if (status == 413 || body.contains(QLatin1String("413 Request Entity Too Large")))
        return QStringLiteral("Tệp gửi lên quá lớn so với giới hạn của máy chủ AI (Lỗi 413). Vui lòng thử lại với tệp "
                              "hoặc hình ảnh nhỏ hơn.");
    if (status == 502 || body.contains(QLatin1String("502 Bad Gateway")))
        return QStringLiteral("Máy chủ AI tạm thời mất kết nối (Lỗi 502 Bad Gateway). Vui lòng thử lại sau ít phút.");
    if (status == 504 || body.contains(QLatin1String("504 Gateway Time-out")))
        return QStringLiteral("Máy chủ AI phản hồi quá thời gian chờ (Lỗi 504 Gateway Timeout). Vui lòng thử lại.");
    if (status == 401)
        return QStringLiteral("Khóa API AI không hợp lệ hoặc chưa được ủy quyền (Lỗi 401).");
    if (status == 403)
        return QStringLiteral("Máy chủ từ chối quyền truy cập AI (Lỗi 403).");
    if (status == 429)
        return QStringLiteral("Hạn ngạch AI tạm thời vượt quá giới hạn (Lỗi 429). Vui lòng thử lại sau.");
    return {};
}

} // namespace

QString extractHttpErrorMessage(int status, const QString& body)
{
    const QString trimmed = body.trimmed();
    const QString code = QString::number(status);
    if (trimmed.isEmpty())
        return QStringLiteral("Lỗi máy chủ (") + code + QStringLiteral("). Vui lòng thử lại sau.");
    // With exceptions turned off, a parse failure comes back as a discarded value instead of being
    // thrown.
    const Json parsed = Json::parse(trimmed.toStdString(), nullptr, false);
    if (parsed.is_discarded()) {
        if (const QString text = statusText(status, trimmed); !text.isEmpty())
            return text;
    } else if (parsed.is_object()) {
        if (const QString text = jsonErrorMessage(parsed); !text.isEmpty())
            return text;
    }
    // JSON without a usable message lands here too. A tag becomes a space, not nothing, so that
    // words from neighbouring elements stay apart.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QString plain = QString(trimmed).replace(tag, QStringLiteral(" ")).replace(space, QStringLiteral(" ")).trimmed();
    // Longer text, or text still mentioning html, would put a raw page before the user, so it gets
    // the generic line below.
    if (!plain.isEmpty() && plain.size() < 120 && !plain.toLower().contains(QLatin1String("html")))
        return QStringLiteral("Lỗi máy chủ (") + code + QStringLiteral("): ") + plain;
    return QStringLiteral("Lỗi máy chủ AI (HTTP ") + code + QStringLiteral("). Vui lòng thử lại sau.");
}

QString formatErrorFor(const std::exception& error)
{
    if (dynamic_cast<const TimeoutError*>(&error))
        return QStringLiteral("Máy chủ AI phản hồi quá lâu nên yêu cầu đã bị hủy. Vui lòng thử lại sau.");
    const QString text = QString::fromUtf8(error.what());
    if (text.contains(QLatin1String("Unexpected token '<'")) || text.contains(QLatin1String("\"<html")))
        return QStringLiteral("Máy chủ AI phản hồi định dạng không hợp lệ hoặc tệp tin quá lớn. Vui lòng thử lại với "
                              "hình ảnh nhỏ gọn hơn.");
    const QLatin1String prefix("Exception: ");
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString formatErrorFor(const std::exception_ptr& error)
{
    try {
        // Rethrowing is how the stored object is reached; the pointer must not be null. Catching
        // by reference keeps the dynamic type, which the TimeoutError test relies on.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return formatErrorFor(e);
    } catch (...) {
        return QStringLiteral("Lỗi không xác định.");
    }
}

} // namespace tessaly::core
