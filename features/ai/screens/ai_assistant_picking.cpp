// The assistant screen's pickers: a picture from the device, a document or
// a recording, each into the pending attachments.
#include "features/ai/models/ai_picked_image.h"
#include "features/ai/screens/ai_assistant_controller.h"
#include "platform/plugins/file_selector_plugin.h"

#include <QFile>
#include <QFileInfo>
#include <variant>

namespace tessaly::features::ai {

namespace {

// Returns a reference to the pointer itself, so setFilePicker() can assign through it. The one
// pointer serves all controllers, is null until set and is not deleted here.
plugins::FileSelectorPlugin*& picker()
{
    static plugins::FileSelectorPlugin* current = nullptr;
    return current;
}

const QString kImageErrorPrefix = QStringLiteral("Lỗi chọn ảnh: ");
const QString kFileErrorPrefix = QStringLiteral("Lỗi chọn tệp: ");

// The picked picture as sent, or why it cannot be.
std::variant<QByteArray, QString> pictureAt(const QString& path)
{
    // The size is checked before the contents are read, so an oversized picture is not loaded into
    // memory; a file of exactly kMaxFileBytes passes. A path that does not exist has size 0 and is
    // caught by the open below.
    QFile file(path);
    if (file.size() > AiFileAttachment::kMaxFileBytes)
        return QStringLiteral("Ảnh lớn hơn 20 MB.");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Không mở được tệp.");
    const std::optional<QByteArray> jpeg = pickedImageJpeg(file.readAll());
    if (!jpeg)
        return QStringLiteral("Không đọc được hình ảnh.");
    return *jpeg;
}

} // namespace

const QString AiAssistantController::kNoCameraText = QStringLiteral("Máy này không chụp được ảnh từ camera.");
const QString AiAssistantController::kNoFilePickerText = QStringLiteral("Máy này không có hộp chọn tệp.");

void AiAssistantController::setFilePicker(plugins::FileSelectorPlugin* current)
{
    picker() = current;
}

void AiAssistantController::pickImage()
{
    // Without a host dialog there is no object to call, so this check has to come before
    // openFiles().
    if (!picker()) {
        Q_EMIT snackBarRequested(kImageErrorPrefix + kNoFilePickerText, 4000);
        return;
    }
    const QStringList paths = picker()->openFiles(
        QStringLiteral("Chọn hình ảnh"),
        {{QStringLiteral("Hình ảnh"), {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")}}},
        false);
    // No path means nothing was chosen; that is no error, and the pending list stays as it is
    // without a message.
    if (paths.isEmpty())
        return;
    const auto picture = pictureAt(paths.first());
    // A QString in the result is the reason for the failure, a QByteArray the picture; get_if
    // gives null for the latter and the method goes on.
    if (const QString* failure = std::get_if<QString>(&picture)) {
        Q_EMIT snackBarRequested(kImageErrorPrefix + *failure, 4000);
        return;
    }
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing. The name stays that of the
    // chosen file, whatever pickedImageJpeg() made of its bytes.
    pending_.addImage(QString::fromLatin1(std::get<QByteArray>(picture).toBase64()), QFileInfo(paths.first()).fileName());
}

void AiAssistantController::pickCameraImage()
{
    // No capture is tried; the answer is the message alone.
    Q_EMIT snackBarRequested(kImageErrorPrefix + kNoCameraText, 4000);
}

void AiAssistantController::pickFile()
{
    if (!picker()) {
        Q_EMIT snackBarRequested(kFileErrorPrefix + kNoFilePickerText, 4000);
        return;
    }
    const QStringList paths = picker()->openFiles(
        QStringLiteral("Chọn tệp"), {{QStringLiteral("Tài liệu & âm thanh"), AiFileAttachment::pickerExtensions()}},
        false);
    if (paths.isEmpty())
        return;
    const QString name = QFileInfo(paths.first()).fileName();
    // A missing result carries no reason, so the one message below names both the supported
    // formats and the size limit. On success the attachment's kind decides in which pending list
    // add() puts it.
    const std::optional<AiAttachment> attachment = AiFileAttachment::processFile(paths.first(), name);
    if (!attachment) {
        Q_EMIT snackBarRequested(QStringLiteral("Không đọc được \"") + name +
                                     QStringLiteral("\". Hỗ trợ PDF, Word (.docx), Excel (.xlsx) và tệp văn bản; "
                                                    "tối đa 20 MB."),
                                 4000);
        return;
    }
    pending_.add(*attachment);
}

} // namespace tessaly::features::ai
