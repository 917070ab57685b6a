/*
 * Turns the text of a download or save error into a kind and a Vietnamese sentence that names the
 * file. classify lowers the text and searches it for the fragments of each rule in table order;
 * the first hit decides. The file name is placed in the message but is not searched itself.
 */
#include "core/media/media_download_error_classifier.h"

#include <QStringList>
#include <array>

namespace tessaly::core {
namespace {

// A rule's sentence is split around the quoted file name, which classify puts between before and
// after.
struct DownloadRule {
    MediaDownloadErrorKind kind;
    // Must be lower case, because only the error text is lowered.
    QStringList fragments;
    QString before;
    QString after;
};

// Order settles texts that fit several rows: "session not found" is decryptionFailed through
// "session", and "connection aborted" is network, because that row comes before the one with
// "abort". Fragments match anywhere in the text, even inside a longer word, so a short one added
// high up can take errors from the rows below.
const std::array<DownloadRule, 5>& downloadRules()
{
    static const std::array<DownloadRule, 5> table{{
        // libolm names its errors OLM_...
        {MediaDownloadErrorKind::decryptionFailed,
         {QStringLiteral("decrypt"), QStringLiteral("olm_"), QStringLiteral("megolm"), QStringLiteral("cipher"),
          QStringLiteral("session"), QStringLiteral("chưa thể giải mã")},
         QStringLiteral("Không thể giải mã tệp tin"), QStringLiteral(" do thiết bị chưa có khoá bảo mật.")},
        {MediaDownloadErrorKind::notFound,
         {QStringLiteral("not found"), QStringLiteral("404"), QStringLiteral("empty"), QStringLiteral("rỗng"),
          QStringLiteral("no data")},
         QStringLiteral("Không tìm thấy nội dung tệp tin"), QStringLiteral(" trên máy chủ.")},
        {MediaDownloadErrorKind::network,
         {QStringLiteral("socket"), QStringLiteral("network"), QStringLiteral("connection"), QStringLiteral("timeout"),
          QStringLiteral("timed out"), QStringLiteral("clientexception"), QStringLiteral("handshake"),
          QStringLiteral("failed host lookup")},
         QStringLiteral("Lỗi kết nối mạng khi tải tệp"), QStringLiteral(". Vui lòng kiểm tra lại đường truyền.")},
        {MediaDownloadErrorKind::storagePermission,
         {QStringLiteral("permission"), QStringLiteral("access denied"), QStringLiteral("filesystemexception"),
          QStringLiteral("denied"), QStringLiteral("no space"), QStringLiteral("disk full")},
         QStringLiteral("Không thể lưu tệp"), QStringLiteral(" vào thiết bị. Vui lòng kiểm tra quyền lưu trữ.")},
        {MediaDownloadErrorKind::cancelled, {QStringLiteral("cancel"), QStringLiteral("abort")},
         QStringLiteral("Đã huỷ thao tác tải tệp"), QStringLiteral(".")},
    }};
    return table;
}

} // namespace

MediaDownloadErrorInfo MediaDownloadErrorClassifier::classify(const QString& errorText, const QString& fileName)
{
    const QString text = errorText.toLower();
    // The leading blank belongs to the quoted name, so before ends without one. For a.png the
    // cancelled row gives: Đã huỷ thao tác tải tệp "a.png".
    const QString quoted = QStringLiteral(" \"") + fileName + u'"';
    for (const DownloadRule& rule : downloadRules()) {
        // All fragments of one rule are tried before the next rule, so the position of the row
        // counts and not where the fragment stands in the text.
        for (const QString& fragment : rule.fragments) {
            if (text.contains(fragment))
                return {rule.kind, rule.before + quoted + rule.after};
        }
    }
    // Reached when no fragment occurs, which includes an empty error text.
    return {MediaDownloadErrorKind::unknown,
            QStringLiteral("Không thể tải tệp tin") + quoted + QStringLiteral(". Vui lòng thử lại sau.")};
}

} // namespace tessaly::core
