/*
 * Holds the wording of the wall's sheets as a table of keys, each with its text in four languages
 * in the fixed order given above the table. Some keys carry a second set: the first then speaks of
 * a page, the second of a group, as in "Page name" and "Group / group wall name". Callers fill the
 * %1 and %2 markers with arg(), so a marker has to appear in every language of a text; where it is
 * absent, arg() drops the value and logs a warning. For membersTitle, %1 is the wall's name and %2
 * the member count.
 */
#include "features/social/screens/group_wall_texts.h"

#include <iterator>

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const GroupWallText kSheetTexts[] = {
    // Members and roles
    {"membersTitle", {"Thành viên & Ban biên tập (%1 • %2)", "Members & editors (%1 • %2)", "សមាជិក និងក្រុមកែសម្រួល (%1 • %2)",
                      "成员和编辑团队（%1 • %2）"},
     {"Thành viên nhóm (%1 • %2)", "Group members (%1 • %2)", "សមាជិកក្រុម (%1 • %2)", "群组成员（%1 • %2）"}},
    {"inviteMore", {"Mời thêm", "Invite more", "អញ្ជើញបន្ថែម", "邀请更多"}},
    {"memberSearchHint", {"Tìm thành viên...", "Search members...", "ស្វែងរកសមាជិក...", "搜索成员…"}},
    {"noMemberMatch", {"Không tìm thấy thành viên phù hợp", "No matching member", "រកមិនឃើញសមាជិកដែលត្រូវគ្នា", "没有符合的成员"}},
    {"youSuffix", {" (Bạn)", " (You)", " (អ្នក)", "（你）"}},
    {"memberFallback", {"Thành viên", "Member", "សមាជិក", "成员"}},
    {"personalWall", {"Tường cá nhân", "Personal wall", "ជញ្ជាំងផ្ទាល់ខ្លួន", "个人主页"}},
    {"roleMenuTooltip", {"Phân quyền thành viên", "Member roles", "ផ្តល់សិទ្ធិសមាជិក", "成员权限"}},
    {"grantEditor", {"🛡️ Cấp quyền Biên tập viên / Phó nhóm (Được đăng bài)", "🛡️ Make editor / deputy leader (may post)",
                     "🛡️ ផ្តល់សិទ្ធិអ្នកកែសម្រួល / អនុប្រធានក្រុម (អាចបង្ហោះ)", "🛡️ 授予编辑 / 副组长权限（可发帖）"}},
    {"revokeEditor", {"Gỡ quyền Biên tập viên / Phó nhóm", "Remove editor / deputy leader role",
                      "ដកសិទ្ធិអ្នកកែសម្រួល / អនុប្រធានក្រុម", "撤销编辑 / 副组长权限"}},
    {"roleRevoked", {"Đã chuyển %1 về quyền Thành viên thường", "%1 is an ordinary member again",
                     "បានប្តូរ %1 ទៅជាសមាជិកធម្មតាវិញ", "已将 %1 改为普通成员"}},
    {"roleGranted", {"Đã cấp quyền Biên tập viên / Phó nhóm cho %1", "%1 is now an editor / deputy leader",
                     "បានផ្តល់សិទ្ធិអ្នកកែសម្រួល / អនុប្រធានក្រុមដល់ %1", "已授予 %1 编辑 / 副组长权限"}},
    {"roleFailed", {"Lỗi phân quyền: %1", "Role change failed: %1", "ការផ្តល់សិទ្ធិបរាជ័យ៖ %1", "权限设置失败：%1"}},
    // Invitations
    {"inviteTitle", {"Mời đồng nghiệp vào \"%1\"", "Invite colleagues to \"%1\"", "អញ្ជើញសហការីចូល \"%1\"", "邀请同事加入“%1”"}},
    {"inviteSearchHint", {"Tìm tên đồng nghiệp hoặc @id...", "Search a colleague's name or @id...",
                          "ស្វែងរកឈ្មោះសហការី ឬ @id...", "搜索同事姓名或 @id…"}},
    {"inviteEmpty", {"Tất cả đồng nghiệp trong danh bạ đã ở trong trang/nhóm này",
                     "Every colleague in your contacts is already in this page/group",
                     "សហការីទាំងអស់ក្នុងបញ្ជីទំនាក់ទំនងមាននៅក្នុងទំព័រ/ក្រុមនេះរួចហើយ", "通讯录中的所有同事都已在此主页/群组中"}},
    {"colleagueFallback", {"Đồng nghiệp", "Colleague", "សហការី", "同事"}},
    {"inviteChoose", {"Chọn đồng nghiệp để mời", "Choose colleagues to invite", "ជ្រើសរើសសហការីដើម្បីអញ្ជើញ", "选择要邀请的同事"}},
    {"inviteCount", {"Mời %1 đồng nghiệp", "Invite %1 colleagues", "អញ្ជើញសហការី %1 នាក់", "邀请 %1 位同事"}},
    {"invitesSent", {"Đã gửi lời mời tới %1 đồng nghiệp!", "Invitations sent to %1 colleagues!",
                     "បានផ្ញើការអញ្ជើញទៅសហការី %1 នាក់!", "已向 %1 位同事发送邀请！"}},
    // About
    {"aboutSubtitle", {"Giới thiệu Trang • %1", "About the page • %1", "អំពីទំព័រ • %1", "主页简介 • %1"},
     {"Giới thiệu Tường Nhật ký Nhóm", "About the group's feed wall", "អំពីជញ្ជាំងផ្ទាំងព័ត៌មានក្រុម", "群组动态墙简介"}},
    {"aboutEdit", {"Sửa", "Edit", "កែសម្រួល", "编辑"}},
    {"aboutDescriptionTitle", {"Mô tả & Giới thiệu chi tiết", "Description & details", "ការពិពណ៌នា និងព័ត៌មានលម្អិត", "描述与详细介绍"}},
    {"aboutNoDescription", {"Trang này chưa cập nhật phần mô tả giới thiệu.", "This page has no description yet.",
                            "ទំព័រនេះមិនទាន់មានការពិពណ៌នានៅឡើយទេ។", "此主页尚未填写简介。"},
     {"Nhóm này chưa cập nhật phần mô tả giới thiệu.", "This group has no description yet.",
      "ក្រុមនេះមិនទាន់មានការពិពណ៌នានៅឡើយទេ។", "此群组尚未填写简介。"}},
    {"aboutInfoTitle", {"Thông tin & Chế độ hoạt động", "Information & modes", "ព័ត៌មាន និងរបៀបប្រតិបត្តិការ", "信息与运作模式"}},
    {"aboutKindTitle", {"Loại hình không gian", "Kind of space", "ប្រភេទលំហ", "空间类型"}},
    {"aboutKindText", {"Trang thông tin độc lập (%1)", "Standalone information page (%1)", "ទំព័រព័ត៌មានឯករាជ្យ (%1)",
                       "独立信息主页（%1）"},
     {"Tường Nhật ký gắn liền với Nhóm Chat", "Feed wall tied to the group chat", "ជញ្ជាំងផ្ទាំងព័ត៌មានភ្ជាប់ជាមួយក្រុមជជែក",
      "与群聊绑定的动态墙"}},
    {"aboutVisibilityTitle", {"Phạm vi hiển thị", "Visibility", "វិសាលភាពបង្ហាញ", "可见范围"}},
    {"aboutVisibilityPublic", {"🌐 Công khai (Mọi thành viên công ty có thể tìm & xem)",
                               "🌐 Public (anyone in the company can find & read it)",
                               "🌐 សាធារណៈ (សមាជិកក្រុមហ៊ុនទាំងអស់អាចស្វែងរក និងមើល)", "🌐 公开（公司所有成员都可搜索和查看）"}},
    {"aboutVisibilityPrivate", {"🔒 Nội bộ (Chỉ thành viên được mời mới xem được)", "🔒 Internal (only invited members can read it)",
                                "🔒 ផ្ទៃក្នុង (មានតែសមាជិកដែលបានអញ្ជើញទេដែលអាចមើល)", "🔒 内部（只有受邀成员才能查看）"}},
    {"aboutPostingTitle", {"Quyền đăng bài viết", "Who may post", "សិទ្ធិបង្ហោះ", "发帖权限"}},
    {"aboutPostingAdmins", {"📢 Kênh thông báo (Chỉ Quản trị viên & Biên tập viên được đăng)",
                            "📢 Announcement channel (only admins & editors post)",
                            "📢 ឆានែលប្រកាស (មានតែអ្នកគ្រប់គ្រង និងអ្នកកែសម្រួលទេដែលបង្ហោះ)", "📢 公告频道（仅管理员和编辑可发帖）"}},
    {"aboutPostingOpen", {"💬 Cộng đồng mở (Tất cả thành viên đều được đăng bài)", "💬 Open community (every member may post)",
                          "💬 សហគមន៍បើកចំហ (សមាជិកទាំងអស់អាចបង្ហោះ)", "💬 开放社区（所有成员都可发帖）"}},
    {"aboutSeeList", {"Xem danh sách", "See the list", "មើលបញ្ជី", "查看名单"}},
    // Settings
    {"settingsTitle", {"Cài đặt chế độ Trang (Page)", "Page mode settings", "ការកំណត់របៀបទំព័រ", "主页模式设置"},
     {"Cài đặt chế độ Tường Nhóm", "Group wall mode settings", "ការកំណត់របៀបជញ្ជាំងក្រុម", "群组墙模式设置"}},
    {"settingsName", {"Tên Trang (Page)", "Page name", "ឈ្មោះទំព័រ", "主页名称"},
     {"Tên Nhóm / Tường Nhóm", "Group / group wall name", "ឈ្មោះក្រុម / ជញ្ជាំងក្រុម", "群组 / 群组墙名称"}},
    {"settingsDescription", {"Mô tả / Giới thiệu", "Description / about", "ការពិពណ៌នា / អំពី", "描述 / 简介"}},
    {"settingsDescriptionHint", {"Giới thiệu mục đích, nội dung của trang/nhóm...", "What the page/group is for and what it shares...",
                                 "គោលបំណង និងខ្លឹមសាររបស់ទំព័រ/ក្រុម...", "介绍主页/群组的目的和内容…"}},
    {"settingsCategory", {"1. Phân loại / Danh mục", "1. Category", "1. ប្រភេទ / ចំណាត់ថ្នាក់", "1. 分类 / 类别"}},
    {"settingsVisibility", {"2. Chế độ Hiển thị & Tham gia", "2. Visibility & joining", "2. របៀបបង្ហាញ និងការចូលរួម", "2. 可见性与加入"}},
    {"visibilityPublicTitle", {"🌐 Công khai toàn công ty", "🌐 Public to the whole company", "🌐 សាធារណៈទូទាំងក្រុមហ៊ុន", "🌐 全公司公开"}},
    {"visibilityPublicBody", {"Mọi đồng nghiệp trong công ty đều có thể tìm thấy, xem bài đăng và nhấn Theo dõi.",
                              "Every colleague in the company can find it, read its posts and follow it.",
                              "សហការីទាំងអស់ក្នុងក្រុមហ៊ុនអាចស្វែងរក មើលការបង្ហោះ និងចុចតាមដាន។", "公司所有同事都可以找到、查看帖子并点击关注。"}},
    {"visibilityPrivateTitle", {"🔒 Nội bộ / Giới hạn thành viên", "🔒 Internal / members only", "🔒 ផ្ទៃក្នុង / កំណត់សមាជិក",
                                "🔒 内部 / 限定成员"}},
    {"visibilityPrivateBody", {"Chỉ các thành viên được Quản trị viên thêm hoặc mời vào mới xem được bài viết.",
                               "Only members an admin added or invited can read the posts.",
                               "មានតែសមាជិកដែលអ្នកគ្រប់គ្រងបានបន្ថែម ឬអញ្ជើញទេដែលអាចមើលការបង្ហោះ។", "只有管理员添加或邀请的成员才能查看帖子。"}},
    {"settingsPosting", {"3. Chế độ Quyền Đăng bài", "3. Posting rights", "3. របៀបសិទ្ធិបង្ហោះ", "3. 发帖权限模式"}},
    {"postingAdminsTitle", {"📢 Chế độ Fanpage / Kênh thông báo (Chỉ Admin & Biên tập viên)",
                            "📢 Fan page / announcement channel (admins & editors only)",
                            "📢 របៀបហ្វេនផេក / ឆានែលប្រកាស (មានតែអ្នកគ្រប់គ្រង និងអ្នកកែសម្រួល)", "📢 粉丝页 / 公告频道模式（仅管理员和编辑）"}},
    {"postingAdminsBody", {"Chỉ Chủ trang/Trưởng nhóm (👑) và Biên tập viên/Phó nhóm (🛡️) được đăng bài. Thành viên khác chỉ xem, "
                           "thả cảm xúc và bình luận.",
                           "Only the owner/leader (👑) and editors/deputies (🛡️) may post. Other members read, react and comment.",
                           "មានតែម្ចាស់ទំព័រ/ប្រធានក្រុម (👑) និងអ្នកកែសម្រួល/អនុប្រធាន (🛡️) ទេដែលអាចបង្ហោះ។ សមាជិកផ្សេងទៀតមើល "
                           "បញ្ចេញអារម្មណ៍ និងផ្តល់មតិបាន។",
                           "只有主页所有者/组长（👑）和编辑/副组长（🛡️）可以发帖。其他成员只能查看、回应和评论。"}},
    {"postingOpenTitle", {"💬 Chế độ Cộng đồng mở (Mọi thành viên đều được đăng bài)", "💬 Open community (every member may post)",
                          "💬 របៀបសហគមន៍បើកចំហ (សមាជិកទាំងអស់អាចបង្ហោះ)", "💬 开放社区模式（所有成员都可发帖）"}},
    {"postingOpenBody", {"Tất cả thành viên tham gia hoặc theo dõi đều có thể đăng bài viết thảo luận.",
                         "Everyone who joined or follows may post for discussion.",
                         "អ្នកចូលរួម ឬអ្នកតាមដានទាំងអស់អាចបង្ហោះដើម្បីពិភាក្សា។", "所有加入或关注的成员都可以发帖讨论。"}},
    {"commentsSwitch", {"Cho phép thành viên bình luận dưới bài viết", "Let members comment on posts",
                        "អនុញ្ញាតឱ្យសមាជិកផ្តល់មតិលើការបង្ហោះ", "允许成员在帖子下评论"}},
    {"commentsOn", {"Mọi người có thể thảo luận và gắn thẻ @ dưới bài viết", "Everyone can discuss and @tag under posts",
                    "អ្នករាល់គ្នាអាចពិភាក្សា និងស្លាក @ ក្រោមការបង្ហោះ", "所有人都可以在帖子下讨论和 @ 标记"}},
    {"commentsOff", {"Đã khóa bình luận đối với thành viên thường (chỉ Admin/BTV bình luận)",
                     "Comments are locked for ordinary members (admins/editors only)",
                     "បានចាក់សោមតិសម្រាប់សមាជិកធម្មតា (មានតែអ្នកគ្រប់គ្រង/អ្នកកែសម្រួល)", "已对普通成员关闭评论（仅管理员/编辑可评论）"}},
    {"settingsSave", {"Lưu cài đặt chế độ", "Save mode settings", "រក្សាទុកការកំណត់របៀប", "保存模式设置"}},
    {"settingsSaved", {"✅ Đã lưu cài đặt chế độ thành công!", "✅ Mode settings saved!", "✅ បានរក្សាទុកការកំណត់របៀបដោយជោគជ័យ!",
                       "✅ 模式设置已保存！"}},
    {"settingsFailed", {"Không thể lưu cài đặt: %1", "Could not save the settings: %1", "មិនអាចរក្សាទុកការកំណត់បានទេ៖ %1",
                        "无法保存设置：%1"}},
};

} // namespace

// The table is private to this file, so this function is its only way out. The sheet controllers
// name their keys as plain strings, for instance "inviteCount" or "roleFailed", and the compiler
// doesn't compare them with the table: renaming a key means changing its users as well. The
// youSuffix text is appended straight to a member's name, so its leading space is part of the
// wording; the Chinese one does without, as its full-width bracket brings its own spacing.
std::span<const GroupWallText> groupWallSheetTexts()
{
    // The span views the array without copying it. That is sound because the array has static
    // storage and outlives the call. Its length comes from the array itself, so a new row is
    // included without a count to update.
    return {std::begin(kSheetTexts), std::end(kSheetTexts)};
}

} // namespace tessaly::features::social
