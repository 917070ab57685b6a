/*
 * Sorts call setup errors by searching their lower-cased text for keywords, then picks the message
 * to show or answers whether camera or microphone access is the problem. Small predicates hold the
 * keyword lists, and the public functions combine them, so adding a keyword changes every function
 * that uses its predicate.
 */
#include "core/voip/call_error_handler.h"

#include <initializer_list>

namespace tessaly::core {

namespace {

// The search is case-sensitive, so keywords must be written in lower case to match the lowered
// text.
bool hasAny(const QString& lower, std::initializer_list<const char*> keywords)
{
    for (const char* keyword : keywords)
        if (lower.contains(QLatin1StringView(keyword)))
            return true;
    return false;
}

bool hasPermissionDenialSignal(const QString& lower)
{
    return hasAny(lower, {"notallowederror", "securityerror", "permissiondenied", "permission", "denied"});
}

bool hasCameraKeyword(const QString& lower)
{
    return hasAny(lower, {"camera", "video", "cam:"});
}

bool hasMicrophoneKeyword(const QString& lower)
{
    // The space in "mic " is part of the keyword: "mic is muted" matches, "mic: muted" does not.
    return hasAny(lower, {"micro", "audio", "mic "});
}

bool hasDeviceBusySignal(const QString& lower)
{
    return hasAny(lower, {"notreadableerror", "trackstartfailed", "could not start"});
}

bool hasDeviceNotFoundSignal(const QString& lower)
{
    return hasAny(lower, {"notfounderror", "devices not found", "device not found", "requested device"});
}

bool hasNetworkFailureSignal(const QString& lower)
{
    return hasAny(lower, {"ice_failed", "ice connection failed", "connection failed", "socketexception", "network"});
}

QString rawText(const QString& error)
{
    return error.trimmed();
}

} // namespace

QString CallErrorHandler::formatError(const QString& error)
{
    const QString raw = rawText(error);
    if (raw.isEmpty())
        return QStringLiteral("Lỗi thiết lập cuộc gọi: Không xác định được nguyên nhân.");
    const QString lower = raw.toLower();
    // The first matching group wins, so the order matters. "Permission denied: network" is
    // reported as a permission problem, and without a camera word the microphone is named.
    if (hasPermissionDenialSignal(lower))
        return hasCameraKeyword(lower)
                   ? QStringLiteral("Không thể truy cập Máy ảnh. Vui lòng cấp quyền Máy ảnh trong Cài đặt.")
                   : QStringLiteral("Không thể truy cập Micrô. Vui lòng cấp quyền Micrô trong Cài đặt để gọi.");
    if (hasDeviceBusySignal(lower))
        return QStringLiteral("Thiết bị Micrô hoặc Máy ảnh đang bị ứng dụng khác sử dụng.");
    if (hasDeviceNotFoundSignal(lower))
        return QStringLiteral("Không tìm thấy thiết bị Micrô hoặc Máy ảnh trên máy.");
    if (hasNetworkFailureSignal(lower))
        return QStringLiteral("Lỗi kết nối mạng khi thiết lập cuộc gọi. Vui lòng kiểm tra lại đường truyền.");
    // Shows the trimmed text in its original case, not the lowered copy used for matching.
    return QStringLiteral("Lỗi thiết lập cuộc gọi: ") + raw;
}

bool CallErrorHandler::isCameraPermissionError(const QString& error)
{
    const QString lower = rawText(error).toLower();
    // A busy device counts as an access problem here too, although formatError words it
    // differently.
    return !lower.isEmpty() && hasCameraKeyword(lower) && (hasPermissionDenialSignal(lower) || hasDeviceBusySignal(lower));
}

bool CallErrorHandler::isMicrophonePermissionError(const QString& error)
{
    const QString lower = rawText(error).toLower();
    // The microphone is assumed when no device is named: "NotAllowedError" alone is a microphone
    // error and no camera error. "NotAllowedError: audio and video" is both.
    return !lower.isEmpty() && (hasPermissionDenialSignal(lower) || hasDeviceBusySignal(lower)) &&
           (hasMicrophoneKeyword(lower) || !hasCameraKeyword(lower));
}

} // namespace tessaly::core
