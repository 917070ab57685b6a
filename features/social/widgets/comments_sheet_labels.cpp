/*
 * Supplies the wording of the comments sheet as a table of role names, each with four
 * translations, which the constructor hands to the shared label base class together with the
 * parent. Lookup and the choice of language belong to that base, so this code holds data and one
 * constructor. Several entries are openings rather than whole sentences: "Post by " and "Could not
 * send the comment: " end in a space or a colon so that a name or a reason can follow directly.
 */
#include "features/social/widgets/comments_sheet_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kCommentsSheetLabels[] = {
    {"titlePrefix", {"Bài viết của ", "Post by ", "ការបង្ហោះរបស់ ", "帖子作者："}},
    {"close", {"Đóng", "Close", "បិទ", "关闭"}},
    {"replyingTo", {"Đang trả lời ", "Replying to ", "កំពុងឆ្លើយតប ", "正在回复 "}},
    {"cancelReply", {"Hủy trả lời", "Cancel reply", "បោះបង់ការឆ្លើយតប", "取消回复"}},
    {"imageAttached", {"Đã đính kèm ảnh", "Image attached", "បានភ្ជាប់រូបភាព", "已附加图片"}},
    {"removeImage", {"Bỏ ảnh", "Remove image", "ដករូបភាពចេញ", "移除图片"}},
    {"uploading", {"Đang tải ảnh lên...", "Uploading image...", "កំពុងផ្ទុករូបភាព...", "正在上传图片..."}},
    {"commentHint",
     {"Viết bình luận... (hỗ trợ dán ảnh Ctrl+V)", "Write a comment... (paste images with Ctrl+V)",
      "សរសេរមតិ... (អាចបិទភ្ជាប់រូបភាពដោយ Ctrl+V)", "写评论...（支持 Ctrl+V 粘贴图片）"}},
    {"replyHint",
     {"Viết câu trả lời... (hỗ trợ dán ảnh Ctrl+V)", "Write a reply... (paste images with Ctrl+V)",
      "សរសេរចម្លើយ... (អាចបិទភ្ជាប់រូបភាពដោយ Ctrl+V)", "写回复...（支持 Ctrl+V 粘贴图片）"}},
    {"photo", {"Ảnh", "Photo", "រូបភាព", "图片"}},
    {"mention", {"Nhắc tên", "Mention", "លើកឈ្មោះ", "提及"}},
    {"emoji", {"Emoji", "Emoji", "Emoji", "表情"}},
    {"send", {"Gửi", "Send", "ផ្ញើ", "发送"}},
    {"sendFailed",
     {"Không gửi được bình luận: ", "Could not send the comment: ", "មិនអាចផ្ញើមតិបានទេ៖ ", "评论发送失败："}},
    {"pickImage", {"Chọn ảnh cho bình luận", "Choose an image for the comment", "ជ្រើសរើសរូបភាពសម្រាប់មតិ",
                   "为评论选择图片"}},
};

} // namespace

// The roles are plain strings, so renaming one in the table breaks whoever asks for the old name
// without a compile error.
CommentsSheetLabels::CommentsSheetLabels(QObject* parent) : core::LocalizedLabels(kCommentsSheetLabels, parent) {}

} // namespace tessaly::features::social
