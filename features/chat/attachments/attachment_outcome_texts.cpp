/*
 * Words the outcomes of sending attachments for the user, as plain functions without state. An
 * empty optional means there is nothing to tell.
 */
#include "features/chat/attachments/attachment_outcome_texts.h"

namespace tessaly::features::chat {

using core::MediaUploadJournalRejection;

std::optional<QString> enqueueRejectionText(MediaUploadJournalRejection rejection)
{
    switch (rejection) {
    case MediaUploadJournalRejection::none:
    // An unavailable journal is no refusal: sendMediaItemsNow() goes on with such a job as with an
    // admitted one.
    case MediaUploadJournalRejection::unavailable:
        return std::nullopt;
    case MediaUploadJournalRejection::tooLarge:
        return QStringLiteral("Tệp quá lớn so với giới hạn cho phép");
    case MediaUploadJournalRejection::tooManyJobs:
        return QStringLiteral("Đang có quá nhiều tệp chờ gửi, hãy đợi bớt");
    case MediaUploadJournalRejection::storageFull:
        return QStringLiteral("Hết dung lượng lưu tạm, hãy gửi bớt tệp đang chờ");
    case MediaUploadJournalRejection::queueClosed:
        return QStringLiteral("Phiên đăng nhập đã đổi, hãy chọn lại tệp");
    }
    // Reached only by a value outside the listed cases, which then gives no text.
    return std::nullopt;
}

// With 3 of 3 failed the text says that no file was sent; with 1 of 3 it starts with Có 1/3.
QString batchFailureText(int failed, int total)
{
    if (failed >= total)
        return QStringLiteral("Không gửi được tệp nào, hãy thử lại");
    QString text = QStringLiteral("Có ");
    text += QString::number(failed);
    text += u'/';
    text += QString::number(total);
    text += QStringLiteral(" tệp không gửi được, hãy chọn lại");
    return text;
}

// No separator is put after errorPrefix, so the caller's prefix must bring its own.
QString unreadableFilesText(const QString& errorPrefix, const QStringList& fileNames)
{
    QString text = errorPrefix;
    text += QStringLiteral("không đọc được ");
    text += fileNames.join(QStringLiteral(", "));
    return text;
}

} // namespace tessaly::features::chat
