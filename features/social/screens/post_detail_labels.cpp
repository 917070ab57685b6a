/*
 * Holds the texts of the post detail screen and its comment composer in the fixed order vi, en,
 * km, zh. The roles "loading" and "notFound" are spelled like the values
 * PostDetailController::body() gives for those states, and each has a hint row beside it. The two
 * composer hints name the Enter and Ctrl+V keys, so a change of those keys means changing all four
 * languages in both rows. The text of sendFailed ends with a colon and a space, ready for the
 * error's own words.
 */
#include "features/social/screens/post_detail_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kPostDetailLabels[] = {
    {"title", {"Chi tiết bài viết", "Post details", "ព័ត៌មានលម្អិតនៃការបង្ហោះ", "帖子详情"}},
    {"refresh",
     {"Làm mới bài viết & bình luận", "Refresh post & comments", "ផ្ទុកការបង្ហោះ និងមតិឡើងវិញ", "刷新帖子和评论"}},
    {"back", {"Quay lại", "Back", "ត្រឡប់ក្រោយ", "返回"}},
    {"loading", {"Đang tải bài viết Nhật ký...", "Loading the journal post...", "កំពុងផ្ទុកការបង្ហោះ...",
                 "正在加载动态帖子..."}},
    {"loadingHint",
     {"Đang đồng bộ bài viết & bình luận từ máy chủ Matrix", "Syncing the post & comments from the Matrix server",
      "កំពុងធ្វើសមកាលកម្មការបង្ហោះ និងមតិពីម៉ាស៊ីនមេ Matrix", "正在从 Matrix 服务器同步帖子和评论"}},
    {"notFound", {"Không tìm thấy bài viết", "Post not found", "រកមិនឃើញការបង្ហោះ", "未找到帖子"}},
    {"notFoundHint",
     {"Bài viết có thể đã bị xóa hoặc bạn không có quyền xem nội dung này.",
      "The post may have been deleted, or you may not be allowed to see it.",
      "ការបង្ហោះអាចត្រូវបានលុប ឬអ្នកមិនមានសិទ្ធិមើលខ្លឹមសារនេះ។", "该帖子可能已被删除，或您无权查看此内容。"}},
    {"reload", {"Tải lại Nhật ký", "Reload the journal", "ផ្ទុកកំណត់ហេតុឡើងវិញ", "重新加载动态"}},
    // The composer's own; its other texts are the comments sheet's.
    {"commentHint",
     {"Viết bình luận... (Enter để gửi, Ctrl+V dán ảnh)", "Write a comment... (Enter to send, Ctrl+V to paste an image)",
      "សរសេរមតិ... (Enter ដើម្បីផ្ញើ, Ctrl+V ដើម្បីបិទភ្ជាប់រូបភាព)", "写评论...（Enter 发送，Ctrl+V 粘贴图片）"}},
    {"replyHint",
     {"Viết câu trả lời... (Enter để gửi, Ctrl+V dán ảnh)", "Write a reply... (Enter to send, Ctrl+V to paste an image)",
      "សរសេរចម្លើយ... (Enter ដើម្បីផ្ញើ, Ctrl+V ដើម្បីបិទភ្ជាប់រូបភាព)", "写回复...（Enter 发送，Ctrl+V 粘贴图片）"}},
    {"imageAttached", {"Đã đính kèm hình ảnh", "Image attached", "បានភ្ជាប់រូបភាព", "已附加图片"}},
    {"sendFailed", {"Lỗi gửi bình luận: ", "Error sending the comment: ", "កំហុសក្នុងការផ្ញើមតិ៖ ", "发送评论出错："}},
};

} // namespace

// Only passes the table on. Unlike the composer's and the editor's labels, this class adds no
// static lookup of its own, so its texts are reached through an object.
PostDetailLabels::PostDetailLabels(QObject* parent) : core::LocalizedLabels(kPostDetailLabels, parent) {}

} // namespace tessaly::features::social
