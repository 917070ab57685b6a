/*
 * Holds the post editor's texts in the fixed order vi, en, km, zh, from the attachment menu to the
 * progress and result messages. Some are only beginnings: postedIn and uploadingPrefix end with a
 * space, and the failure texts end with a colon, so that a value can follow directly. The Chinese
 * failure texts use the full-width colon and need no space after it.
 */
#include "features/social/screens/post_editor_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kEditorLabels[] = {
    {"title", {"Chỉnh sửa bài viết", "Edit post", "កែសម្រួលការបង្ហោះ", "编辑帖子"}},
    {"notFound", {"Không tìm thấy bài viết để chỉnh sửa", "The post to edit was not found",
                  "រកមិនឃើញការបង្ហោះដើម្បីកែសម្រួល", "找不到要编辑的帖子"}},
    {"member", {"Thành viên", "Member", "សមាជិក", "成员"}},
    {"postedIn", {"Đăng trong ", "Posted in ", "បានបង្ហោះក្នុង ", "发布于 "}},
    {"hint",
     {"Nội dung bài viết (Dán ảnh/tệp bằng Ctrl+V hoặc kéo thả tệp)...",
      "Post text (paste pictures/files with Ctrl+V or drop files)...",
      "អត្ថបទការបង្ហោះ (បិទភ្ជាប់រូបភាព/ឯកសារដោយ Ctrl+V ឬទម្លាក់ឯកសារ)...",
      "帖子内容（用 Ctrl+V 粘贴图片/文件或拖放文件）..."}},
    {"addAttachment", {"Thêm đính kèm", "Add attachments", "បន្ថែមឯកសារភ្ជាប់", "添加附件"}},
    {"addImages", {"Thêm ảnh", "Add photos", "បន្ថែមរូបភាព", "添加图片"}},
    {"addVideo", {"Thêm video", "Add a video", "បន្ថែមវីដេអូ", "添加视频"}},
    {"addDocuments",
     {"Thêm tệp tài liệu (PDF, Word, Excel, ZIP...)", "Add documents (PDF, Word, Excel, ZIP...)",
      "បន្ថែមឯកសារ (PDF, Word, Excel, ZIP...)", "添加文档（PDF、Word、Excel、ZIP...）"}},
    {"save", {"LƯU", "SAVE", "រក្សាទុក", "保存"}},
    {"uploadingPrefix", {"Đang tải ", "Uploading ", "កំពុងផ្ទុក ", "正在上传 "}},
    {"saving", {"Đang lưu...", "Saving...", "កំពុងរក្សាទុក...", "正在保存..."}},
    {"saved",
     {"✅ Đã cập nhật bài viết thành công!", "✅ The post was updated!", "✅ បានធ្វើបច្ចុប្បន្នភាពការបង្ហោះដោយជោគជ័យ!",
      "✅ 帖子已成功更新！"}},
    {"failed", {"Lỗi cập nhật bài viết: ", "Could not update the post: ", "មិនអាចធ្វើបច្ចុប្បន្នភាពការបង្ហោះ: ",
                "更新帖子失败："}},
    {"pickFailed", {"Không thể chọn tệp: ", "Could not pick the files: ", "មិនអាចជ្រើសឯកសារ: ", "无法选择文件："}},
    {"close", {"Đóng", "Close", "បិទ", "关闭"}},
    {"remove", {"Gỡ", "Remove", "ដកចេញ", "移除"}},
};

} // namespace

// The base class serves the object's lookups from this table; the static text() below reads the
// same one, so both give the same words.
PostEditorLabels::PostEditorLabels(QObject* parent) : core::LocalizedLabels(kEditorLabels, parent) {}

// For C++ code that has no label object at hand. With role "failed" and English, an error
// "timeout" put after the result reads "Could not update the post: timeout".
QString PostEditorLabels::text(const char* role, const QString& languageCode)
{
    return textIn(kEditorLabels, role, languageCode);
}

} // namespace tessaly::features::social
