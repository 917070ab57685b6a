/*
 * Holds the card's wording in four languages, one row for each role, and serves it both to QML
 * through an object and to C++ through a static lookup. The texts in a row are told apart only by
 * position, so swapping two still compiles and shows the wrong language. Prefixes and suffixes
 * carry their own spaces and punctuation, because the callers join them to numbers and names
 * without adding a separator. Roles are plain strings repeated at the call sites, so renaming one
 * means changing its callers as well; the compiler won't notice a mismatch.
 */
#include "features/social/widgets/post_card_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kPostCardLabels[] = {
    // Card
    {"like", {"Thích", "Like", "ចូលចិត្ត", "赞"}},
    {"comment", {"Bình luận", "Comment", "មតិ", "评论"}},
    {"share", {"Chia sẻ", "Share", "ចែករំលែក", "分享"}},
    {"withTagged", {"— cùng với ", "— with ", "— ជាមួយ ", "— 和 "}},
    {"groupFallback", {"Nhóm", "Group", "ក្រុម", "群组"}},
    {"commentsSuffix", {" bình luận", " comments", " មតិ", " 条评论"}},
    {"sharesSuffix", {" chia sẻ", " shares", " ការចែករំលែក", " 次分享"}},
    {"errorPrefix", {"Lỗi: ", "Error: ", "កំហុស៖ ", "错误："}},
    // Poll and event
    {"pollTotalPrefix", {"Tổng cộng ", "Total ", "សរុប ", "共 "}},
    {"pollTotalSuffix", {" lượt bình chọn", " votes", " សំឡេងឆ្នោត", " 票"}},
    {"pollMultiple", {" (Chọn nhiều)", " (Multiple choice)", " (ជ្រើសច្រើន)", "（多选）"}},
    {"pollHint", {" • Chạm vào phương án để bình chọn", " • Tap an option to vote", " • ចុចជម្រើសដើម្បីបោះឆ្នោត",
                  " • 点按选项即可投票"}},
    {"eventGoingSuffix", {" Tham gia  •  ⭐ ", " Going  •  ⭐ ", " ចូលរួម  •  ⭐ ", " 参加  •  ⭐ "}},
    {"eventInterestedSuffix", {" Quan tâm", " Interested", " ចាប់អារម្មណ៍", " 感兴趣"}},
    {"eventGo", {"Tham gia", "Go", "ចូលរួម", "参加"}},
    {"eventGoing", {"Sẽ tham gia", "Going", "នឹងចូលរួម", "将参加"}},
    {"eventInterested", {"Quan tâm", "Interested", "ចាប់អារម្មណ៍", "感兴趣"}},
    // Options sheet
    {"copyTitle", {"Sao chép nội dung", "Copy text", "ចម្លងខ្លឹមសារ", "复制内容"}},
    {"copySubtitle", {"Sao chép toàn bộ văn bản của bài viết", "Copy the whole text of the post",
                      "ចម្លងអត្ថបទទាំងមូលនៃការបង្ហោះ", "复制帖子的全部文字"}},
    {"copied", {"Đã sao chép nội dung bài viết", "The post's text was copied", "បានចម្លងខ្លឹមសារនៃការបង្ហោះ",
                "已复制帖子内容"}},
    {"saveTitle", {"Lưu bài viết vào Bộ sưu tập", "Save the post to the collection", "រក្សាទុកការបង្ហោះក្នុងបណ្តុំ",
                   "将帖子保存到收藏"}},
    {"saveSubtitle", {"Lưu lại để xem lại dễ dàng trên mọi thiết bị", "Keep it to read again on every device",
                      "រក្សាទុកដើម្បីមើលឡើងវិញលើគ្រប់ឧបករណ៍", "保存后可在所有设备上轻松查看"}},
    {"unsaveTitle", {"Bỏ lưu bài viết", "Unsave the post", "ឈប់រក្សាទុកការបង្ហោះ", "取消保存帖子"}},
    {"unsaveSubtitle", {"Xóa bài viết khỏi danh sách đã lưu", "Remove the post from the saved list",
                        "ដកការបង្ហោះចេញពីបញ្ជីដែលបានរក្សាទុក", "从已保存列表中移除帖子"}},
    {"saved", {"⭐ Đã lưu bài viết vào Bộ sưu tập", "⭐ The post was saved to the collection",
               "⭐ បានរក្សាទុកការបង្ហោះក្នុងបណ្តុំ", "⭐ 已将帖子保存到收藏"}},
    {"unsaved", {"Đã bỏ lưu bài viết", "The post was unsaved", "បានឈប់រក្សាទុកការបង្ហោះ", "已取消保存帖子"}},
    {"editTitle", {"Chỉnh sửa bài viết", "Edit the post", "កែសម្រួលការបង្ហោះ", "编辑帖子"}},
    {"editSubtitle", {"Cập nhật nội dung, hình ảnh hoặc tệp đính kèm", "Change the text, pictures or attachments",
                      "ធ្វើបច្ចុប្បន្នភាពខ្លឹមសារ រូបភាព ឬឯកសារភ្ជាប់", "更新内容、图片或附件"}},
    {"deleteTitle", {"Xóa bài viết", "Delete the post", "លុបការបង្ហោះ", "删除帖子"}},
    {"deleteSubtitle", {"Xóa vĩnh viễn bài viết này khỏi Nhật ký", "Delete this post from the feed for good",
                        "លុបការបង្ហោះនេះជាអចិន្ត្រៃយ៍ពីផ្ទាំងព័ត៌មាន", "从动态中永久删除此帖子"}},
    {"deleted", {"Đã xóa bài viết của bạn trên Matrix", "Your post was deleted on Matrix",
                 "បានលុបការបង្ហោះរបស់អ្នកនៅលើ Matrix", "已在 Matrix 上删除你的帖子"}},
    {"deleteFailed", {"Không thể xóa bài viết: ", "Could not delete the post: ", "មិនអាចលុបការបង្ហោះបានទេ៖ ",
                      "无法删除帖子："}},
    {"hideTitle", {"Ẩn bài viết", "Hide the post", "លាក់ការបង្ហោះ", "隐藏帖子"}},
    {"hideSubtitle", {"Ẩn bớt các bài viết tương tự", "See fewer posts like this", "លាក់ការបង្ហោះស្រដៀងគ្នា",
                      "减少类似帖子"}},
    {"hidden", {"Đã ẩn bài viết khỏi bảng tin trên thiết bị này", "The post was hidden from the feed on this device",
                "បានលាក់ការបង្ហោះពីផ្ទាំងព័ត៌មាននៅលើឧបករណ៍នេះ", "已在此设备的动态中隐藏帖子"}},
    {"reportTitle", {"Báo cáo bài viết", "Report the post", "រាយការណ៍ការបង្ហោះ", "举报帖子"}},
    {"reportSubtitle", {"Báo cáo nội dung vi phạm cho Ban Quản Trị", "Report offending content to the administrators",
                        "រាយការណ៍ខ្លឹមសាររំលោភដល់ក្រុមគ្រប់គ្រង", "向管理团队举报违规内容"}},
    {"takedownTitle", {"🛡️ [Admin] Gỡ bài viết toàn hệ thống", "🛡️ [Admin] Take the post down everywhere",
                       "🛡️ [Admin] ដកការបង្ហោះចេញពីប្រព័ន្ធទាំងមូល", "🛡️ [Admin] 全系统撤下帖子"}},
    {"takedownSubtitle", {"Thu hồi trên Matrix & ẩn khỏi tất cả thiết bị nhân viên",
                          "Withdraw it on Matrix & hide it from every employee's device",
                          "ដកវិញនៅលើ Matrix និងលាក់ពីឧបករណ៍បុគ្គលិកទាំងអស់", "在 Matrix 上撤回并从所有员工设备隐藏"}},
    {"takedownDone", {"Đã gỡ bài viết vi phạm trên toàn hệ thống", "The offending post was taken down everywhere",
                      "បានដកការបង្ហោះរំលោភចេញពីប្រព័ន្ធទាំងមូល", "已在全系统撤下违规帖子"}},
    {"takedownFailed", {"Lỗi gỡ bài viết: ", "Could not take the post down: ", "កំហុសក្នុងការដកការបង្ហោះ៖ ",
                        "撤下帖子出错："}},
    {"authorWall", {"Xem trang Nhật ký của tác giả", "See the author's feed page", "មើលទំព័រផ្ទាំងព័ត៌មានរបស់អ្នកនិពន្ធ",
                    "查看作者的动态主页"}},
    {"groupWall", {"Vào tường nhóm", "Open the group wall", "ចូលជញ្ជាំងក្រុម", "进入群组墙"}},
};

} // namespace

// The base gets the same table that text() reads, so QML and C++ can't drift apart in wording. The
// table has static storage and so outlasts the objects built on it. A new row needs no change
// here, because the array is passed whole and its size is part of its type.
PostCardLabels::PostCardLabels(QObject* parent) : core::LocalizedLabels(kPostCardLabels, parent) {}

// Needs no object, which lets the controller and the menu builder ask for a text with whatever
// language they were given. The role has to be spelled as in the table. Several roles are
// fragments that make sense only when joined: with 3 going and 5 interested, eventBlock() puts
// "eventGoingSuffix" after the 3 and "eventInterestedSuffix" after the 5, and the English line
// reads "✅ 3 Going  •  ⭐ 5 Interested". The star thus belongs to the first suffix, not to the
// code.
QString PostCardLabels::text(const char* role, const QString& languageCode)
{
    // The language is passed on with each call and not remembered here, so a caller that stores
    // the result, as the card's header does with "groupFallback", has to ask again when the
    // language changes.
    return textIn(kPostCardLabels, role, languageCode);
}

} // namespace tessaly::features::social
