/*
 * Checks how a raw error text from call setup becomes the Vietnamese message for the user and two
 * flags naming the device concerned. One table feeds the same text to the three static functions
 * of CallErrorHandler, so a row shows at once which message wins and which flags are set.
 */
#include "core/voip/call_error_handler.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// The message for a blank error. Other unrecognised errors share its opening, followed by the
// trimmed error itself.
const char* kUnknown = "Lỗi thiết lập cuộc gọi: Không xác định được nguyên nhân.";
// Wins over the microphone message when the error names both devices, though both flags are then
// set.
const char* kCameraDenied = "Không thể truy cập Máy ảnh. Vui lòng cấp quyền Máy ảnh trong Cài đặt.";
const char* kMicDenied = "Không thể truy cập Micrô. Vui lòng cấp quyền Micrô trong Cài đặt để gọi.";
const char* kBusy = "Thiết bị Micrô hoặc Máy ảnh đang bị ứng dụng khác sử dụng.";
const char* kNotFound = "Không tìm thấy thiết bị Micrô hoặc Máy ảnh trên máy.";
const char* kNetwork = "Lỗi kết nối mạng khi thiết lập cuộc gọi. Vui lòng kiểm tra lại đường truyền.";

TEST(CallErrorHandlerTest, TheErrorTextGivesTheUserTextAndThePermissionKind)
{
    // The flags do not depend on the message: a busy device sets one too. Where a permission or
    // busy error names no device, as in "TrackStartFailed", the microphone is assumed.
    const struct {
        const char* error;
        // QString reads a const char* as UTF-8, which keeps the accents intact.
        QString text;
        bool camera;
        bool microphone;
    } cases[] = {
        {"NotReadableError: Could not start video source", kBusy, true, false},
        {"NotReadableError: Could not start audio source", kBusy, false, true},
        {"NotAllowedError: Permission denied", kMicDenied, false, true},
        {"NotAllowedError: Permission denied for camera", kCameraDenied, true, false},
        {"SecurityError: camera and microphone denied", kCameraDenied, true, true},
        {"TrackStartFailed", kBusy, false, true},
        {"NotFoundError: Requested device not found", kNotFound, false, false},
        {"  devices not found  ", kNotFound, false, false},
        {"ICE connection failed", kNetwork, false, false},
        {"SocketException: network is unreachable", kNetwork, false, false},
        // Permission wins over busy, busy over not found, not found over network.
        {"NotReadableError: requested device, network", kBusy, false, true},
        {"Requested device lost on network", kNotFound, false, false},
        {"Exception: Already in a call", QStringLiteral("Lỗi thiết lập cuộc gọi: Exception: Already in a call"), false,
         false},
        {"  Bad state: Call ended \n", QStringLiteral("Lỗi thiết lập cuộc gọi: Bad state: Call ended"), false, false},
        {"", kUnknown, false, false},
        {" \t\n", kUnknown, false, false},
        // "mic " needs its space: a text ending in mic names no microphone.
        {"Permission denied: cam:0 mic", kCameraDenied, true, false},
        {"Permission denied: cam:0 mic 1", kCameraDenied, true, true},
    };
    for (const auto& c : cases) {
        // EXPECT lets the loop go on after a failure, so the trace tells which row failed.
        SCOPED_TRACE(c.error);
        const QString error = QString::fromUtf8(c.error);
        EXPECT_EQ(CallErrorHandler::formatError(error), c.text);
        EXPECT_EQ(CallErrorHandler::isCameraPermissionError(error), c.camera);
        EXPECT_EQ(CallErrorHandler::isMicrophonePermissionError(error), c.microphone);
    }
}

} // namespace
} // namespace tessaly::core
