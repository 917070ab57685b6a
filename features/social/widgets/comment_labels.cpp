/*
 * Holds the wording of the comment thread, its rows, menus and dialogs in four languages, and
 * gives it to the shared label base. An entry is a role key with its texts in the order vi, en,
 * km, zh; the position alone tells the language, so a swapped pair would show the wrong one. Keys
 * ending in Prefix or Suffix are parts of a sentence whose spaces belong to the text: "View " + 3
 * + " more replies..." reads "View 3 more replies...". The failure texts end in their own colon,
 * followed by a space except in Chinese, so a reason is joined on directly.
 */
#include "features/social/widgets/comment_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kCommentLabels[] = {
    // Thread list
    {"sortRelevant", {"Phù hợp nhất", "Most relevant", "ពាក់ព័ន្ធបំផុត", "最相关"}},
    {"sortRelevantHint",
     {"Hiển thị bình luận có nhiều tương tác nhất trước", "Show the comments with the most interactions first",
      "បង្ហាញមតិដែលមានអន្តរកម្មច្រើនបំផុតមុន", "优先显示互动最多的评论"}},
    {"sortNewest", {"Mới nhất", "Newest", "ថ្មីបំផុត", "最新"}},
    {"sortNewestHint", {"Hiển thị bình luận mới nhất trước", "Show the newest comments first",
                        "បង្ហាញមតិថ្មីបំផុតមុន", "优先显示最新评论"}},
    {"sortAll", {"Tất cả bình luận", "All comments", "មតិទាំងអស់", "全部评论"}},
    {"sortAllHint", {"Hiển thị tất cả bình luận theo trình tự thời gian", "Show every comment in time order",
                     "បង្ហាញមតិទាំងអស់តាមលំដាប់ពេលវេលា", "按时间顺序显示全部评论"}},
    {"noComments",
     {"Chưa có bình luận nào. Hãy là người đầu tiên bình luận!", "No comments yet. Be the first to comment!",
      "មិនទាន់មានមតិនៅឡើយ។ សូមក្លាយជាអ្នកដំបូងដែលបញ្ចេញមតិ!", "还没有评论。来发表第一条评论吧！"}},
    {"moreRepliesPrefix", {"Xem thêm ", "View ", "មើល ", "查看另外 "}},
    {"moreRepliesSuffix", {" câu trả lời...", " more replies...", " ការឆ្លើយតបទៀត...", " 条回复..."}},
    {"fewerReplies", {"Ẩn bớt câu trả lời", "Hide replies", "លាក់ការឆ្លើយតប", "收起回复"}},
    // Row
    {"authorBadge", {"Tác giả", "Author", "អ្នកនិពន្ធ", "作者"}},
    {"seeMore", {"Xem thêm", "See more", "មើលបន្ថែម", "查看更多"}},
    {"seeLess", {"Thu gọn", "See less", "បង្រួម", "收起"}},
    {"like", {"Thích", "Like", "ចូលចិត្ត", "赞"}},
    {"reply", {"Trả lời", "Reply", "ឆ្លើយតប", "回复"}},
    {"edited", {"Đã chỉnh sửa", "Edited", "បានកែសម្រួល", "已编辑"}},
    // Options
    {"replyToPrefix", {"Trả lời ", "Reply to ", "ឆ្លើយតប ", "回复 "}},
    {"copyComment", {"Sao chép bình luận", "Copy comment", "ចម្លងមតិ", "复制评论"}},
    {"copied", {"Đã sao chép nội dung bình luận", "Comment copied", "បានចម្លងខ្លឹមសារមតិ", "已复制评论内容"}},
    {"editComment", {"Chỉnh sửa bình luận", "Edit comment", "កែសម្រួលមតិ", "编辑评论"}},
    {"deleteComment", {"Xóa bình luận", "Delete comment", "លុបមតិ", "删除评论"}},
    {"deleted", {"Đã xóa bình luận trên Matrix", "Comment deleted on Matrix", "បានលុបមតិនៅលើ Matrix", "已在 Matrix 上删除评论"}},
    {"deleteFailed", {"Không thể xóa bình luận: ", "Could not delete the comment: ", "មិនអាចលុបមតិបានទេ៖ ", "无法删除评论："}},
    // Edit dialog
    {"editHint", {"Nhập nội dung bình luận...", "Write your comment...", "សរសេរមតិរបស់អ្នក...", "输入评论内容..."}},
    {"cancel", {"Hủy", "Cancel", "បោះបង់", "取消"}},
    {"saveChanges", {"Lưu thay đổi", "Save changes", "រក្សាទុកការផ្លាស់ប្ដូរ", "保存更改"}},
    {"updated", {"Đã cập nhật bình luận", "Comment updated", "បានធ្វើបច្ចុប្បន្នភាពមតិ", "评论已更新"}},
    {"updateFailed",
     {"Không thể cập nhật bình luận: ", "Could not update the comment: ", "មិនអាចធ្វើបច្ចុប្បន្នភាពមតិបានទេ៖ ", "无法更新评论："}},
    // Reacting users
    {"reactorsTitle", {"Người đã bày tỏ cảm xúc", "People who reacted", "អ្នកដែលបានបញ្ចេញអារម្មណ៍", "表达心情的人"}},
    {"reactorsSuffix", {" người đã bày tỏ cảm xúc", " people reacted", " នាក់បានបញ្ចេញអារម្មណ៍", " 人表达了心情"}},
    {"feeling", {"Cảm xúc", "Reaction", "អារម្មណ៍", "心情"}},
    // Inline preview
    {"seeAllPrefix", {"Xem tất cả ", "View all ", "មើលទាំងអស់ ", "查看全部 "}},
    {"seeAllSuffix", {" bình luận...", " comments...", " មតិ...", " 条评论..."}},
    {"imageOnly", {"📷 Đã gửi một hình ảnh", "📷 Sent a picture", "📷 បានផ្ញើរូបភាពមួយ", "📷 发送了一张图片"}},
};

} // namespace

// The table has static storage, so it is ready before any label object exists at run time and
// outlives it.
CommentLabels::CommentLabels(QObject* parent) : core::LocalizedLabels(kCommentLabels, parent) {}

// Reads the same table the constructor passes on, so a text looked up here and one read through an
// object come from one set of wordings. The role is the key at the start of an entry; "like", for
// instance, names the one whose English text is "Like".
QString CommentLabels::text(const char* role, const QString& languageCode)
{
    // The key and the language are resolved by the base's textIn(), so a key renamed in the table
    // has to be renamed at its callers too; as a plain string it is not checked when compiling.
    return textIn(kCommentLabels, role, languageCode);
}

} // namespace tessaly::features::social
