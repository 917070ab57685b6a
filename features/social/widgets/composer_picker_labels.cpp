/*
 * Holds the wording of the poll builder, event builder, feeling picker, target picker and tag page
 * in one table, keyed by role. It is read in two ways: through an object, whose constructor gives
 * the table to the label base class, or through text(), which looks up one role for a language the
 * caller names. Both read the same rows, so a changed translation reaches both. Many entries are
 * pieces to be joined with a value, and their spaces and open brackets are part of the text: "Done
 * (" expects a count and a closing bracket, " members" follows a number.
 */
#include "features/social/widgets/composer_picker_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kPickerLabels[] = {
    {"cancel", {"Hủy", "Cancel", "បោះបង់", "取消"}},
    {"close", {"Đóng", "Close", "បិទ", "关闭"}},
    // Poll builder
    {"pollTitle", {"Đính kèm Khảo sát ý kiến", "Attach an opinion poll", "ភ្ជាប់ការស្ទង់មតិ", "附加意见调查"}},
    {"pollQuestionLabel", {"Câu hỏi khảo sát *", "Poll question *", "សំណួរស្ទង់មតិ *", "调查问题 *"}},
    {"pollQuestionHint",
     {"Ví dụ: Bạn chọn phương án triển khai nào?", "E.g. Which rollout plan do you choose?",
      "ឧ. តើអ្នកជ្រើសផែនការអនុវត្តមួយណា?", "例如：你选择哪种实施方案？"}},
    {"pollOptionHint", {"Lựa chọn ", "Option ", "ជម្រើស ", "选项 "}},
    {"pollRemoveOption", {"Xóa lựa chọn", "Remove option", "លុបជម្រើស", "删除选项"}},
    {"pollAddOption", {"Thêm lựa chọn", "Add option", "បន្ថែមជម្រើស", "添加选项"}},
    {"pollAllowMultiple",
     {"Cho phép chọn nhiều phương án", "Allow several answers", "អនុញ្ញាតឱ្យជ្រើសច្រើនចម្លើយ", "允许多选"}},
    {"pollAttach", {"Đính kèm khảo sát", "Attach poll", "ភ្ជាប់ការស្ទង់មតិ", "附加调查"}},
    {"pollIncomplete",
     {"Vui lòng nhập câu hỏi và ít nhất 2 lựa chọn", "Please enter a question and at least 2 options",
      "សូមបញ្ចូលសំណួរ និងជម្រើសយ៉ាងតិច 2", "请输入问题和至少 2 个选项"}},
    // Event builder
    {"eventTitle", {"Đính kèm Sự kiện & RSVP", "Attach an event & RSVP", "ភ្ជាប់ព្រឹត្តិការណ៍ និង RSVP", "附加活动与回复"}},
    {"eventNameLabel", {"Tên sự kiện *", "Event name *", "ឈ្មោះព្រឹត្តិការណ៍ *", "活动名称 *"}},
    {"eventNameHint",
     {"Ví dụ: Họp giao ban đầu tuần / Workshop AI", "E.g. Monday briefing / AI workshop",
      "ឧ. ប្រជុំដើមសប្តាហ៍ / សិក្ខាសាលា AI", "例如：周一例会 / AI 研讨会"}},
    {"eventLocationLabel", {"Địa điểm / Phòng họp", "Place / Meeting room", "ទីកន្លែង / បន្ទប់ប្រជុំ", "地点 / 会议室"}},
    {"eventLocationHint",
     {"Ví dụ: Phòng họp Tầng 5 / Google Meet", "E.g. 5th floor meeting room / Google Meet",
      "ឧ. បន្ទប់ប្រជុំជាន់ទី 5 / Google Meet", "例如：5 楼会议室 / Google Meet"}},
    {"eventDescriptionLabel",
     {"Mô tả ngắn (tùy chọn)", "Short description (optional)", "ការពិពណ៌នាខ្លី (ស្រេចចិត្ត)", "简短描述（可选）"}},
    {"eventAttach", {"Đính kèm sự kiện", "Attach event", "ភ្ជាប់ព្រឹត្តិការណ៍", "附加活动"}},
    {"eventNameMissing",
     {"Vui lòng nhập tên sự kiện", "Please enter the event name", "សូមបញ្ចូលឈ្មោះព្រឹត្តិការណ៍", "请输入活动名称"}},
    {"pickerMonthPrefix", {"Tháng ", "Month ", "ខែ ", "月份 "}},
    {"pickerWeekdays", {"T2,T3,T4,T5,T6,T7,CN", "Mo,Tu,We,Th,Fr,Sa,Su", "ច,អ,ព,ព្រ,សុ,ស,អា", "一,二,三,四,五,六,日"}},
    {"pickerConfirm", {"Chọn", "Choose", "ជ្រើស", "选择"}},
    {"pickerHour", {"Giờ", "Hour", "ម៉ោង", "时"}},
    {"pickerMinute", {"Phút", "Minute", "នាទី", "分"}},
    // Feeling picker
    {"feelingTitle", {"Bạn đang cảm thấy thế nào?", "How are you feeling?", "តើអ្នកមានអារម្មណ៍យ៉ាងណា?", "你感觉如何？"}},
    // Post target picker
    {"targetTitle", {"Chọn nơi đăng bài viết", "Choose where to post", "ជ្រើសកន្លែងបង្ហោះ", "选择发布位置"}},
    {"ownWallTitle",
     {"Tường cá nhân / Bảng tin chung", "Personal wall / Common feed", "ជញ្ជាំងផ្ទាល់ខ្លួន / ព័ត៌មានរួម", "个人墙 / 公共动态"}},
    {"ownWallSubtitle",
     {"Đăng lên trang Nhật ký của bạn", "Post to your own timeline", "បង្ហោះលើទំព័រកំណត់ហេតុរបស់អ្នក", "发布到你的动态"}},
    {"targetEmpty",
     {"Bạn chưa có Trang hoặc Tường nhóm nào được cấp quyền đăng bài.",
      "You have no page or group wall on which you may post yet.",
      "អ្នកមិនទាន់មានទំព័រ ឬជញ្ជាំងក្រុមដែលមានសិទ្ធិបង្ហោះនៅឡើយទេ។", "你还没有可发帖的主页或群组墙。"}},
    {"targetPagesHeading",
     {"📄 TRANG (PAGE) CỦA BẠN (", "📄 YOUR PAGES (", "📄 ទំព័ររបស់អ្នក (", "📄 你的主页 ("}},
    {"targetGroupsHeading", {"👥 TƯỜNG NHÓM (", "👥 GROUP WALLS (", "👥 ជញ្ជាំងក្រុម (", "👥 群组墙 ("}},
    {"targetGroupPrefix", {"Tường nhóm • ", "Group wall • ", "ជញ្ជាំងក្រុម • ", "群组墙 • "}},
    {"targetMembersSuffix", {" thành viên", " members", " សមាជិក", " 位成员"}},
    // Tag users page
    {"tagTitle", {"Gắn thẻ đồng nghiệp / bạn bè", "Tag colleagues / friends", "ស្លាកសហការី / មិត្តភក្តិ", "标记同事 / 好友"}},
    {"tagDonePrefix", {"Xong (", "Done (", "រួចរាល់ (", "完成 ("}},
    {"tagSearchHint",
     {"Tìm theo tên đồng nghiệp hoặc @id:server...", "Search by colleague name or @id:server...",
      "ស្វែងរកតាមឈ្មោះសហការី ឬ @id:server...", "按同事姓名或 @id:server 搜索..."}},
    {"tagInGroupPrefix", {"Trong nhóm (", "In the group (", "ក្នុងក្រុម (", "群组内 ("}},
    {"tagAllColleagues", {"Tất cả đồng nghiệp", "All colleagues", "សហការីទាំងអស់", "所有同事"}},
    {"tagEmpty",
     {"Không tìm thấy thành viên phù hợp.\nBạn có thể nhập tên hoặc @username để tìm trên toàn hệ thống.",
      "No matching member found.\nYou can type a name or @username to search the whole system.",
      "រកមិនឃើញសមាជិកដែលត្រូវគ្នាទេ។\nអ្នកអាចវាយឈ្មោះ ឬ @username ដើម្បីស្វែងរកទូទាំងប្រព័ន្ធ។",
      "未找到匹配的成员。\n你可以输入姓名或 @username 在整个系统中搜索。"}},
    {"tagGroupMemberSuffix", {" • Thành viên nhóm", " • Group member", " • សមាជិកក្រុម", " • 群组成员"}},
    {"tagClearSearch", {"Xóa tìm kiếm", "Clear search", "សម្អាតការស្វែងរក", "清除搜索"}},
    {"tagUntag", {"Bỏ gắn thẻ", "Untag", "ដកស្លាក", "取消标记"}},
    {"back", {"Quay lại", "Back", "ត្រឡប់ក្រោយ", "返回"}},
};

} // namespace

// The base class receives the whole table, so a new role needs only a new row above and no change
// here. Each row lists its four texts in the order vi, en, km, zh; swapping two of them still
// compiles but shows the wrong language. The weekday row packs seven names into one
// comma-separated string that starts on Monday, so every translation must keep seven parts in that
// order.
ComposerPickerLabels::ComposerPickerLabels(QObject* parent) : LocalizedLabels(kPickerLabels, parent) {}

// Looks up a single text without a label object, for code that needs one string in a given
// language. The language comes in as an argument, so a caller that keeps the result must ask again
// when the interface language changes. The role has to be spelled as in the table, since it is a
// plain string that the compiler does not check: "pollIncomplete" with "en" is meant to give the
// sentence asking for a question and at least 2 options. That figure is written out in all four
// translations, so a change to the poll's minimum has to be made there too.
QString ComposerPickerLabels::text(const char* role, const QString& languageCode)
{
    // Passes the same table the constructor uses, which keeps the two ways of reading in step.
    return textIn(kPickerLabels, role, languageCode);
}

} // namespace tessaly::features::social
