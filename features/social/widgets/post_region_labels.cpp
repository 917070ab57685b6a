/*
 * Keeps one table of interface texts, looked up by role, that serves both the object built by the
 * constructor and the direct call to text(). Each row lists its texts in the order of the comment
 * above the table, so a new row must keep that order. Some texts end in a space or a colon because
 * a name or label is put straight after them.
 */
#include "features/social/widgets/post_region_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kRegionLabels[] = {
    {"imageLoadFailed", {"Không thể tải ảnh", "Could not load the picture", "មិនអាចផ្ទុករូបភាពបានទេ", "无法加载图片"}},
    {"attachedDocument", {"Tài liệu đính kèm", "Attached document", "ឯកសារភ្ជាប់", "附件文档"}},
    {"filePrefix", {"Tệp ", "File ", "ឯកសារ ", "文件 "}},
    {"tapToOpen", {"Nhấn để mở / tải xuống", "Tap to open / download", "ចុចដើម្បីបើក / ទាញយក", "点按打开 / 下载"}},
    {"invalidFileLink", {"Liên kết tệp không hợp lệ", "Invalid file link", "តំណឯកសារមិនត្រឹមត្រូវ", "文件链接无效"}},
    {"cannotOpenFile", {"Không thể mở tệp: ", "Could not open the file: ", "មិនអាចបើកឯកសារ: ", "无法打开文件："}},
    {"downloading", {"Đang tải ", "Downloading ", "កំពុងទាញយក ", "正在下载 "}},
    {"savedTo", {"Đã lưu vào Thư mục Tải xuống: ", "Saved to Downloads: ", "បានរក្សាទុកក្នុងថតទាញយក: ", "已保存到下载文件夹："}},
    {"openSavedTitle", {"Mở tệp đã tải?", "Open the downloaded file?", "បើកឯកសារដែលបានទាញយក?", "打开已下载的文件？"}},
    {"openSavedBody",
     {"Tệp sẽ được mở bằng ứng dụng mặc định của máy.", "The file opens in the system's default application.",
      "ឯកសារនឹងបើកក្នុងកម្មវិធីលំនាំដើមរបស់ម៉ាស៊ីន។", "文件将用系统默认应用打开。"}},
    {"open", {"Mở", "Open", "បើក", "打开"}},
    {"notNow", {"Để sau", "Not now", "ពេលក្រោយ", "稍后"}},
};

} // namespace

PostRegionLabels::PostRegionLabels(QObject* parent) : core::LocalizedLabels(kRegionLabels, parent) {}

// Needs no object, so plain functions such as postFileRow can use it. There "File " plus a label
// "PDF" gives "File PDF"; without the trailing space the words would run together.
QString PostRegionLabels::text(const char* role, const QString& languageCode)
{
    return textIn(kRegionLabels, role, languageCode);
}

} // namespace tessaly::features::social
