/*
 * Runs raw download error texts through the classifier, each with the file name a.jpg, and
 * compares the kind and the Vietnamese sentence that come back. One loop walks a table of texts.
 * Rows that contain words of more than one rule settle which rule wins, so the order of the rules
 * is tested along with their words.
 */
#include "core/media/media_download_error_classifier.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Order matters for texts that mix signals. "HTTP request timed out after 30000 ms" begins like
// "HTTP 404" but must come out as network, so the word HTTP alone may not lead to notFound.
// Matching also has to cope with case, as OLM_BAD_MESSAGE_MAC is all capitals, and a text that
// fits no rule ends as unknown.
TEST(MediaDownloadErrorClassifierTest, TheFirstMatchingRuleNamesTheFile)
{
    using Kind = MediaDownloadErrorKind;
    struct Case {
        QString error;
        Kind kind;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("Decryption failed"), Kind::decryptionFailed,
         QStringLiteral("Không thể giải mã tệp tin \"a.jpg\" do thiết bị chưa có khoá bảo mật.")},
        {QStringLiteral("OLM_BAD_MESSAGE_MAC"), Kind::decryptionFailed,
         QStringLiteral("Không thể giải mã tệp tin \"a.jpg\" do thiết bị chưa có khoá bảo mật.")},
        // The decryption rule comes before the empty one.
        {QStringLiteral("empty megolm session"), Kind::decryptionFailed,
         QStringLiteral("Không thể giải mã tệp tin \"a.jpg\" do thiết bị chưa có khoá bảo mật.")},
        {QStringLiteral("empty bytes"), Kind::notFound,
         QStringLiteral("Không tìm thấy nội dung tệp tin \"a.jpg\" trên máy chủ.")},
        {QStringLiteral("HTTP 404"), Kind::notFound,
         QStringLiteral("Không tìm thấy nội dung tệp tin \"a.jpg\" trên máy chủ.")},
        {QStringLiteral("HTTP request timed out after 30000 ms"), Kind::network,
         QStringLiteral("Lỗi kết nối mạng khi tải tệp \"a.jpg\". Vui lòng kiểm tra lại đường truyền.")},
        {QStringLiteral("Connection refused"), Kind::network,
         QStringLiteral("Lỗi kết nối mạng khi tải tệp \"a.jpg\". Vui lòng kiểm tra lại đường truyền.")},
        {QStringLiteral("Permission denied"), Kind::storagePermission,
         QStringLiteral("Không thể lưu tệp \"a.jpg\" vào thiết bị. Vui lòng kiểm tra quyền lưu trữ.")},
        {QStringLiteral("No space left on device"), Kind::storagePermission,
         QStringLiteral("Không thể lưu tệp \"a.jpg\" vào thiết bị. Vui lòng kiểm tra quyền lưu trữ.")},
        {QStringLiteral("Operation cancelled"), Kind::cancelled, QStringLiteral("Đã huỷ thao tác tải tệp \"a.jpg\".")},
        {QStringLiteral("MatrixServiceError: Matrix client not initialized"), Kind::unknown,
         QStringLiteral("Không thể tải tệp tin \"a.jpg\". Vui lòng thử lại sau.")},
    };
    for (const Case& c : cases) {
        const MediaDownloadErrorInfo info = MediaDownloadErrorClassifier::classify(c.error, QStringLiteral("a.jpg"));
        // The raw error is added to the failure text because the rows share this loop and would
        // otherwise look alike.
        EXPECT_EQ(info.kind, c.kind) << c.error.toStdString();
        EXPECT_EQ(info.message, c.message) << c.error.toStdString();
    }
}

} // namespace
} // namespace tessaly::core
