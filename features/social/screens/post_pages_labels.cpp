/*
 * Holds the interface texts for the pages around one post: comments, likes, report and delete.
 * Each row pairs a role with its texts in the fixed language order, and both the QML object and
 * the static lookup use the same table. Some roles are fragments to be joined around a value, so
 * their spaces and punctuation belong to the text: 3 placed between "View " and " replies" reads
 * "View 3 replies", and 3 between "Likes (" and ")" reads "Likes (3)". The failure texts end in a
 * colon because the error follows them.
 */
#include "features/social/screens/post_pages_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kPostPagesLabels[] = {
    // The comments page
    {"close", {"Đóng", "Close", "បិទ", "关闭"}},
    {"commentsSuffix", {"bình luận", "comments", "មតិ", "条评论"}},
    {"sortTooltip", {"Sắp xếp bình luận", "Sort comments", "តម្រៀបមតិ", "评论排序"}},
    {"sortRelevant", {"Phù hợp nhất", "Most relevant", "ពាក់ព័ន្ធបំផុត", "最相关"}},
    {"sortNewest", {"Mới nhất", "Newest", "ថ្មីបំផុត", "最新"}},
    {"noComments",
     {"Chưa có bình luận nào. Hãy là người đầu tiên!", "No comments yet. Be the first!",
      "មិនទាន់មានមតិនៅឡើយទេ។ ក្លាយជាអ្នកដំបូង!", "还没有评论。来抢沙发吧！"}},
    {"showRepliesPrefix", {"Xem ", "View ", "មើល ", "查看 "}},
    {"showRepliesSuffix", {" câu trả lời", " replies", " ការឆ្លើយតប", " 条回复"}},
    {"hideReplies", {"Ẩn bớt câu trả lời", "Hide replies", "លាក់ការឆ្លើយតប", "收起回复"}},
    {"authorBadge", {"Tác giả", "Author", "អ្នកនិពន្ធ", "作者"}},
    {"seeMore", {"Xem thêm", "See more", "មើលបន្ថែម", "查看更多"}},
    {"seeLess", {"Thu gọn", "See less", "បង្រួម", "收起"}},
    {"like", {"Thích", "Like", "ចូលចិត្ត", "赞"}},
    {"reply", {"Trả lời", "Reply", "ឆ្លើយតប", "回复"}},
    {"replyingTo", {"Đang trả lời ", "Replying to ", "កំពុងឆ្លើយតប ", "正在回复 "}},
    {"cancelReply", {"Hủy trả lời", "Cancel reply", "បោះបង់ការឆ្លើយតប", "取消回复"}},
    {"commentHint", {"Viết bình luận...", "Write a comment...", "សរសេរមតិ...", "写评论..."}},
    {"replyHint", {"Viết câu trả lời...", "Write a reply...", "សរសេរចម្លើយ...", "写回复..."}},
    {"send", {"Gửi", "Send", "ផ្ញើ", "发送"}},
    {"sendFailed",
     {"Không gửi được bình luận: ", "Could not send the comment: ", "មិនអាចផ្ញើមតិបានទេ៖ ", "评论发送失败："}},
    // The likes page
    {"likesTitlePrefix", {"Lượt thích (", "Likes (", "ការចូលចិត្ត (", "点赞 ("}},
    {"likesTitleSuffix", {")", ")", ")", ")"}},
    {"noLikes", {"Chưa có lượt thích nào", "No likes yet", "មិនទាន់មានការចូលចិត្តនៅឡើយទេ", "还没有人点赞"}},
    {"someoneReacted",
     {"Thành viên đã bày tỏ cảm xúc", "A member reacted", "សមាជិកបានបង្ហាញអារម្មណ៍", "有成员表达了心情"}},
    {"member", {"Thành viên", "Member", "សមាជិក", "成员"}},
    // The report page
    {"reportTitle", {"Báo cáo bài viết", "Report post", "រាយការណ៍ការបង្ហោះ", "举报帖子"}},
    {"reportQuestion",
     {"Tại sao bạn muốn báo cáo bài viết này?", "Why do you want to report this post?",
      "ហេតុអ្វីបានជាអ្នកចង់រាយការណ៍ការបង្ហោះនេះ?", "你为什么要举报这条帖子？"}},
    {"reportSend", {"Gửi báo cáo", "Send report", "ផ្ញើរបាយការណ៍", "提交举报"}},
    {"reportDone",
     {"✅ Đã ghi nhận báo cáo và đồng bộ an toàn với tài khoản của bạn.",
      "✅ Your report was recorded and synced securely with your account.",
      "✅ បានកត់ត្រារបាយការណ៍ និងធ្វើសមកាលកម្មដោយសុវត្ថិភាពជាមួយគណនីរបស់អ្នក។", "✅ 已记录举报，并已安全同步到你的账户。"}},
    {"reportFailed", {"Không thể gửi báo cáo: ", "Could not send the report: ", "មិនអាចផ្ញើរបាយការណ៍បានទេ៖ ",
                      "无法提交举报："}},
    // The delete page
    {"deleteTitle", {"Xóa bài viết?", "Delete post?", "លុបការបង្ហោះ?", "删除帖子？"}},
    {"deleteExplanation",
     {"Bài viết này sẽ bị xóa vĩnh viễn và không thể khôi phục.",
      "This post will be deleted permanently and cannot be restored.",
      "ការបង្ហោះនេះនឹងត្រូវលុបជាអចិន្ត្រៃយ៍ ហើយមិនអាចស្ដារវិញបានទេ។", "此帖子将被永久删除，且无法恢复。"}},
    {"cancel", {"Hủy", "Cancel", "បោះបង់", "取消"}},
    {"confirmDelete", {"Xóa", "Delete", "លុប", "删除"}},
};

} // namespace

// Hands the file's table to the base class, so a row added there needs no further code in this
// class. The table has static storage and therefore outlives each instance.
PostPagesLabels::PostPagesLabels(QObject* parent) : core::LocalizedLabels(kPostPagesLabels, parent) {}

// Lets C++ code fetch a text without creating a label object; ReportPostController uses it for
// "reportDone" and "reportFailed". The role is a plain string that the compiler cannot check, so
// renaming a row means renaming it at its callers too, here and in QML.
QString PostPagesLabels::text(const char* role, const QString& languageCode)
{
    return textIn(kPostPagesLabels, role, languageCode);
}

} // namespace tessaly::features::social
