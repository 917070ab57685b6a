/*
 * Handles what the QR scanner screen reads, from the camera or from a picked picture, and supplies
 * its texts in the chosen language. Both sources end in handleDetect, which emits userFound or
 * signInRefused, or reports an error through fail(). The processing flag is the gate: while it is
 * set, further detections and picture picks are ignored. After an error the controller clears it
 * itself, but after either signal it stays set until resume() is called.
 */
#include "features/qr/logic/qr_scanner_controller.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/four_language_text.h"
#include "core/services/guarded_zone.h"
#include "core/utils/media_extensions.h"
#include "features/qr/logic/qr_scan_rules.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "shared/widgets/scanner/qr_barcode_reader.h"

#include <QCoroFuture>
#include <QImage>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

namespace tessaly::features::qr {
namespace {

using core::FourLanguageText;

// Each label holds the same text in Vietnamese, English, Khmer and Chinese, in that order, which
// new labels have to follow.
constexpr FourLanguageText kTitle{"Quét mã QR", "Scan QR code", "ស្កេនកូដ QR", "扫描二维码"};
constexpr FourLanguageText kHint{"Di chuyển camera vào mã QR trên màn hình máy tính để đăng nhập.",
                                 "Point the camera at the QR code on the computer screen to sign in.",
                                 "ដាក់កាមេរ៉ាទៅកាន់កូដ QR នៅលើអេក្រង់កុំព្យូទ័រ ដើម្បីចូល។",
                                 "将摄像头对准电脑屏幕上的二维码以登录。"};
constexpr FourLanguageText kSignInTitle{"Liên kết thiết bị chưa khả dụng", "Device linking is not available yet",
                                        "ការភ្ជាប់ឧបករណ៍មិនទាន់អាចប្រើបានទេ", "设备关联暂不可用"};
constexpr FourLanguageText kSignInText{
    "Máy chủ Matrix hiện chưa hỗ trợ đăng nhập bằng mã QR an toàn. Vui lòng đăng nhập bằng mật khẩu trên thiết bị "
    "mới, sau đó dùng Xác minh thiết bị để đồng bộ khóa mã hóa đầu cuối.",
    "The Matrix server does not support secure QR sign-in yet. Please sign in with your password on the new "
    "device, then use Device verification to sync the end-to-end encryption keys.",
    "ម៉ាស៊ីនមេ Matrix មិនទាន់គាំទ្រការចូលដោយកូដ QR សុវត្ថិភាពនៅឡើយទេ។ សូមចូលដោយពាក្យសម្ងាត់នៅលើឧបករណ៍ថ្មី "
    "បន្ទាប់មកប្រើការផ្ទៀងផ្ទាត់ឧបករណ៍ ដើម្បីធ្វើសមកាលកម្មសោអ៊ិនគ្រីបចុងដល់ចុង។",
    "Matrix 服务器暂不支持安全的二维码登录。请在新设备上使用密码登录，然后使用设备验证同步端到端加密密钥。"};
constexpr FourLanguageText kUnderstood{"Đã hiểu", "Got it", "យល់ហើយ", "知道了"};
constexpr FourLanguageText kNoCamera{"Không tìm thấy camera trên máy này. Bạn có thể đọc mã QR từ một tệp ảnh.",
                                     "No camera was found on this computer. You can read the QR code from a "
                                     "picture file.",
                                     "រកមិនឃើញកាមេរ៉ានៅលើម៉ាស៊ីននេះទេ។ អ្នកអាចអានកូដ QR ពីឯកសាររូបភាព។",
                                     "此电脑上未找到摄像头。你可以从图片文件读取二维码。"};
constexpr FourLanguageText kPickPicture{"Chọn ảnh mã QR", "Choose a QR code picture", "ជ្រើសរើសរូបភាពកូដ QR",
                                        "选择二维码图片"};
// The separator is part of each translation, because fail() joins the prefix and the message
// directly.
constexpr FourLanguageText kErrorPrefix{"Lỗi: ", "Error: ", "កំហុស៖ ", "错误："};
constexpr FourLanguageText kInvalidCode{"Mã QR không hợp lệ", "Invalid QR code", "កូដ QR មិនត្រឹមត្រូវ",
                                        "二维码无效"};
constexpr FourLanguageText kNotObject{"Mã QR không phải một đối tượng JSON", "The QR code is not a JSON object",
                                      "កូដ QR មិនមែនជាវត្ថុ JSON ទេ", "二维码不是 JSON 对象"};
constexpr FourLanguageText kNotOurCode{"Đây không phải mã QR của Tessaly", "This is not a Tessaly code",
                                       "នេះមិនមែនជាកូដ Tessaly ទេ", "这不是 Tessaly 的二维码"};
constexpr FourLanguageText kNoCodeInPicture{"Không tìm thấy mã QR trong ảnh", "No QR code was found in the picture",
                                            "រកមិនឃើញកូដ QR ក្នុងរូបភាពទេ", "图片中未找到二维码"};

} // namespace

void QrScannerController::setView(QQuickItem* view)
{
    if (view_ == view)
        return;
    view_ = view;
    Q_EMIT viewChanged();
}

void QrScannerController::setLanguageCode(const QString& code)
{
    // The resolved language is compared, not the raw code, so two codes that resolve to the same
    // language do not make the texts reload.
    const QString language = core::resolveL10nLanguage(code);
    if (language == languageCode_)
        return;
    languageCode_ = language;
    Q_EMIT textsChanged();
}

// The lookup result is dereferenced, so languageCode_ has to be a language that lookupL10n knows;
// this is why setLanguageCode stores the resolved code.
QString QrScannerController::text(const core::FourLanguageText& label) const
{
    return label.in(*core::lookupL10n(languageCode_));
}

QString QrScannerController::title() const { return text(kTitle); }
QString QrScannerController::hint() const { return text(kHint); }
QString QrScannerController::signInTitle() const { return text(kSignInTitle); }
QString QrScannerController::signInText() const { return text(kSignInText); }
QString QrScannerController::understood() const { return text(kUnderstood); }
QString QrScannerController::noCameraText() const { return text(kNoCamera); }
QString QrScannerController::pickPictureLabel() const { return text(kPickPicture); }

// Only the first barcode of a detection is used, and one with blank text is ignored without an
// error.
void QrScannerController::handleDetect(const QVariantList& barcodes)
{
    if (processing_ || barcodes.isEmpty())
        return;
    const QString scanned = barcodes.first().toMap().value(QStringLiteral("text")).toString().trimmed();
    if (scanned.isEmpty())
        return;
    // Set before anything is emitted, so that a detection arriving while the result is being
    // handled is dropped at the check above.
    setProcessing(true);
    if (const auto userId = scannedUserId(scanned)) {
        // Stays processing while the screen closes.
        Q_EMIT userFound(*userId);
        return;
    }
    // Reached only when the text names no valid user, so a malformed user id also lands here and
    // is usually reported as not being JSON.
    const ScannedRequest request = scannedRequest(scanned);
    switch (request.kind) {
    case ScannedRequest::Kind::signIn:
        // The flag is left set, which keeps the same code from being refused again until resume()
        // is called.
        Q_EMIT signInRefused();
        return;
    case ScannedRequest::Kind::notJson:
        // The user sees a short translated message, while the log gets the parser's own reason.
        fail(text(kNotOurCode), QStringLiteral("FormatException: ") + request.detail);
        return;
    case ScannedRequest::Kind::notObject:
        fail(text(kNotOurCode), QStringLiteral("FormatException: ") + text(kNotObject));
        return;
    case ScannedRequest::Kind::incomplete:
        fail(text(kInvalidCode), QStringLiteral("Exception: ") + text(kInvalidCode));
        return;
    }
}

// Opens the gate again after userFound or signInRefused; calling it while idle does nothing.
void QrScannerController::resume()
{
    setProcessing(false);
}

// Does nothing while a scan is being handled or when no file selector is available. The label
// serves both as the dialog title and as the name of the image filter.
void QrScannerController::pickPicture()
{
    if (processing_)
        return;
    auto* files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
    if (!files || !files->isAvailable())
        return;
    const QString title = pickPictureLabel();
    const QStringList picked =
        files->openFiles(title, {{title, core::mediaExtensions(core::MediaExtensionKind::image)}}, false);
    // An empty list means nothing was picked, and the state stays as it was. The reading is
    // spawned because this method cannot wait for it.
    if (!picked.isEmpty())
        core::spawn(readPicture(picked.first()));
}

// The path is taken by value because a coroutine can outlive the caller's string.
QCoro::Task<void> QrScannerController::readPicture(QString path)
{
    // The controller may be destroyed while the decoding runs, so this guard is made before the
    // wait and checked before any member is touched again.
    QPointer<QrScannerController> self(this);
    setProcessing(true);
    // Only the decoding leaves the UI thread, as with the camera's frames.
    const QFuture<QVariantList> decoding =
        QtConcurrent::run([image = QImage(path)] { return widgets::detection(widgets::readQrCodes(image)); });
    // The image was loaded in the lambda's capture, on the calling thread, so the worker holds its
    // own image and no reference to the controller.
    const QVariantList barcodes = co_await decoding;
    if (!self)
        co_return;
    // Has to be cleared before handleDetect, which returns at once while the flag is set and would
    // drop the picture's code.
    setProcessing(false);
    if (barcodes.isEmpty()) {
        fail(text(kNoCodeInPicture), text(kNoCodeInPicture));
        co_return;
    }
    handleDetect(barcodes);
}

// Signals only a real change, so callers may set the same value twice, as happens when fail() runs
// after the flag is already cleared.
void QrScannerController::setProcessing(bool processing)
{
    if (processing_ == processing)
        return;
    processing_ = processing;
    Q_EMIT processingChanged();
}

// Shows the first text to the user behind the error prefix and writes the second to the log.
// Without a messenger near the view, the log line is the only trace.
void QrScannerController::fail(const QString& shown, const QString& textForm)
{
    qInfo().noquote() << "❌ Scan Error:" << textForm;
    if (auto* messenger = widgets::SnackBarMessenger::nearest(view_))
        messenger->showSnackBar({.message = text(kErrorPrefix) + shown});
    // Scanning goes on after an error. Nothing remembers the failed text, so a bad code that is
    // detected again is reported again.
    setProcessing(false);
}

} // namespace tessaly::features::qr
