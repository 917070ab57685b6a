/*
 * Holds the texts of the directory, create-page and story studio sheets in one table and picks the
 * right language from it. Each entry pairs a role, the key callers use, with its text in four
 * languages. textsIn() resolves the whole table into a map for one language, and text() resolves a
 * single role without building that map. setLanguageCode() keeps such a map in texts_ and rebuilds
 * it when the code changes. The table itself is constant, so a language change only produces a new
 * map and never alters an entry.
 */
#include "features/social/screens/feed_sheet_labels.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/four_language_text.h"

#include <cstring>

namespace tessaly::features::social {
namespace {

// One row of the table. Roles must be unique, because the two lookups treat a repeated one
// differently: text() stops at the first match, while textsIn() inserts in table order and so
// keeps the last. With "noPages" listed twice, the two would return different texts for the same
// role.
struct SheetLabel {
    // Matched as plain text at run time, so the compiler does not notice a renamed or misspelled
    // role. It must stay ASCII, since it is converted with fromLatin1(), and it must never be
    // null, since strcmp() reads it.
    const char* role;
    // The languages are told apart by position alone, so two swapped strings still compile and
    // show up in the wrong language. Prefix and suffix entries carry their own spacing and must
    // keep it: "🎉 Page " and " created!" around the name HR give "🎉 Page HR created!", while the
    // Chinese suffix has no leading space because its punctuation follows the name directly. Code
    // that joins them should add no space of its own.
    core::FourLanguageText text;
};

// vi, en, km, zh
const SheetLabel kSheetLabels[] = {
    // Directory
    {"directoryTitle", {"Khám phá Đồng nghiệp, Trang & Tường nhóm", "Discover Colleagues, Pages & Group Walls",
                        "ស្វែងរកសហការី ទំព័រ និងជញ្ជាំងក្រុម", "发现同事、主页与群组墙"}},
    {"createPageShort", {"Tạo Trang", "Create Page", "បង្កើតទំព័រ", "创建主页"}},
    {"directorySearchHint",
     {"Tìm đồng nghiệp, Trang thông tin hoặc Tường nhóm...", "Search colleagues, pages or group walls...",
      "ស្វែងរកសហការី ទំព័រ ឬជញ្ជាំងក្រុម...", "搜索同事、主页或群组墙..."}},
    {"tabColleagues", {"👤 Đồng nghiệp", "👤 Colleagues", "👤 សហការី", "👤 同事"}},
    {"tabPages", {"📄 Trang", "📄 Pages", "📄 ទំព័រ", "📄 主页"}},
    {"tabGroups", {"👥 Tường Nhóm", "👥 Group Walls", "👥 ជញ្ជាំងក្រុម", "👥 群组墙"}},
    {"noColleagues", {"Không tìm thấy đồng nghiệp phù hợp", "No matching colleagues found",
                      "រកមិនឃើញសហការីដែលត្រូវគ្នា", "未找到匹配的同事"}},
    {"colleagueFallback", {"Đồng nghiệp", "Colleague", "សហការី", "同事"}},
    {"noPages",
     {"Chưa có Trang (Page) nào. Bạn có thể tạo Trang đầu tiên cho Phòng ban, Dự án hoặc Cộng đồng!",
      "No pages yet. You can create the first page for a department, project or community!",
      "មិនទាន់មានទំព័រនៅឡើយ។ អ្នកអាចបង្កើតទំព័រដំបូងសម្រាប់នាយកដ្ឋាន គម្រោង ឬសហគមន៍!",
      "还没有主页。你可以为部门、项目或社区创建第一个主页！"}},
    {"createPageNew", {"Tạo Trang mới", "Create new page", "បង្កើតទំព័រថ្មី", "创建新主页"}},
    {"discoverBadge", {"Khám phá", "Discover", "ស្វែងរក", "发现"}},
    {"followersSuffix", {" người theo dõi", " followers", " អ្នកតាមដាន", " 位关注者"}},
    {"noGroups", {"Bạn chưa tham gia nhóm trò chuyện nào", "You have not joined any group chat yet",
                  "អ្នកមិនទាន់បានចូលរួមក្រុមជជែកណាមួយទេ", "你还没有加入任何群聊"}},
    {"groupMembersSuffix",
     {" thành viên • Nhấn để vào Tường Nhật ký nhóm", " members • Tap to open the group wall",
      " សមាជិក • ចុចដើម្បីបើកជញ្ជាំងក្រុម", " 位成员 • 点按进入群组墙"}},
    {"categoryCompany", {"🏢 Công ty / Phòng ban", "🏢 Company / Department", "🏢 ក្រុមហ៊ុន / នាយកដ្ឋាន", "🏢 公司 / 部门"}},
    {"categoryAnnouncement", {"📢 Kênh Thông báo", "📢 Announcement Channel", "📢 ប៉ុស្តិ៍សេចក្តីប្រកាស", "📢 公告频道"}},
    {"categoryCommunity", {"💡 Cộng đồng & Chia sẻ", "💡 Community & Sharing", "💡 សហគមន៍ និងការចែករំលែក", "💡 社区与分享"}},
    {"categoryProject", {"🎯 Dự án / Đội nhóm", "🎯 Project / Team", "🎯 គម្រោង / ក្រុមការងារ", "🎯 项目 / 团队"}},
    // Create page
    {"pageTitle", {"Tạo Trang (Page) mới", "Create a new Page", "បង្កើតទំព័រថ្មី", "创建新主页"}},
    {"pageSubtitle",
     {"Bất kỳ nhân viên nào cũng có thể tạo Trang thông tin, Phòng ban hoặc Cộng đồng (tách biệt với danh sách Chat)",
      "Any employee can create an information, department or community page (separate from the chat list)",
      "បុគ្គលិកណាក៏អាចបង្កើតទំព័រព័ត៌មាន នាយកដ្ឋាន ឬសហគមន៍បាន (ដាច់ដោយឡែកពីបញ្ជីជជែក)",
      "任何员工都可以创建资讯、部门或社区主页（与聊天列表分开）"}},
    {"pageNameLabel", {"Tên Trang (bắt buộc) *", "Page name (required) *", "ឈ្មោះទំព័រ (ចាំបាច់) *", "主页名称（必填）*"}},
    {"pageNameHint",
     {"VD: Thông báo Nhân sự Orvex, CLB Chạy bộ, Dự án AI...", "E.g. Orvex HR News, Running Club, AI Project...",
      "ឧ. ព័ត៌មានធនធានមនុស្ស Orvex, ក្លឹបរត់, គម្រោង AI...", "例如：Orvex 人事通知、跑步俱乐部、AI 项目..."}},
    {"pageDescriptionLabel", {"Mô tả giới thiệu Trang", "Page description", "ការពិពណ៌នាទំព័រ", "主页简介"}},
    {"pageDescriptionHint",
     {"Giới thiệu mục đích hoạt động hoặc nội dung chính của Trang...",
      "Describe the purpose or main content of the page...", "ពិពណ៌នាអំពីគោលបំណង ឬខ្លឹមសារចម្បងនៃទំព័រ...",
      "介绍主页的宗旨或主要内容..."}},
    {"pageCategoryHeading", {"1. Phân loại Trang", "1. Page category", "1. ប្រភេទទំព័រ", "1. 主页类别"}},
    {"pageVisibilityHeading",
     {"2. Chế độ hiển thị (Quyền truy cập)", "2. Visibility (access)", "2. ភាពមើលឃើញ (សិទ្ធិចូលប្រើ)", "2. 可见性（访问权限）"}},
    {"pagePublicTitle", {"🌐 Công khai toàn công ty", "🌐 Public to the whole company", "🌐 សាធារណៈទូទាំងក្រុមហ៊ុន", "🌐 全公司公开"}},
    {"pagePublicSubtitle",
     {"Mọi đồng nghiệp có thể tìm thấy, theo dõi Trang và xem bài đăng trên Bảng tin Công ty",
      "Every colleague can find and follow the page and see its posts in the company feed",
      "សហការីទាំងអស់អាចស្វែងរក តាមដានទំព័រ និងមើលការបង្ហោះនៅលើផ្ទាំងព័ត៌មានក្រុមហ៊ុន",
      "所有同事都可以找到并关注主页，并在公司动态中查看帖子"}},
    {"pagePrivateTitle",
     {"🔒 Nội bộ (Chỉ thành viên được mời)", "🔒 Internal (invited members only)", "🔒 ផ្ទៃក្នុង (តែសមាជិកដែលបានអញ្ជើញ)",
      "🔒 内部（仅受邀成员）"}},
    {"pagePrivateSubtitle",
     {"Chỉ những thành viên được mời vào Trang mới xem được bài viết", "Only members invited to the page can see its posts",
      "មានតែសមាជិកដែលបានអញ្ជើញចូលទំព័រទេ ទើបអាចមើលការបង្ហោះបាន", "只有受邀加入主页的成员才能查看帖子"}},
    {"pagePostingHeading",
     {"3. Chế độ đăng bài trên Trang", "3. Who can post on the page", "3. អ្នកដែលអាចបង្ហោះលើទំព័រ", "3. 主页发帖权限"}},
    {"pageAdminsOnlyTitle",
     {"📢 Chỉ Quản trị viên & Biên tập viên được đăng bài", "📢 Only admins & editors can post",
      "📢 មានតែអ្នកគ្រប់គ្រង និងអ្នកកែសម្រួលទេដែលអាចបង្ហោះ", "📢 仅管理员和编辑可以发帖"}},
    {"pageAdminsOnlySubtitle",
     {"Chuẩn Fanpage / Kênh thông báo chính thức (thành viên khác chỉ xem, thả tim & bình luận)",
      "Like an official fan page or announcement channel (others only view, react & comment)",
      "ដូចទំព័រផ្លូវការ ឬប៉ុស្តិ៍សេចក្តីប្រកាស (អ្នកផ្សេងគ្រាន់តែមើល ប្រតិកម្ម និងបញ្ចេញមតិ)",
      "官方主页 / 公告频道模式（其他成员只能查看、点赞和评论）"}},
    {"pageAllMembersTitle",
     {"💬 Tất cả thành viên đều được đăng bài", "💬 All members can post", "💬 សមាជិកទាំងអស់អាចបង្ហោះ", "💬 所有成员都可以发帖"}},
    {"pageAllMembersSubtitle",
     {"Chuẩn Trang cộng đồng mở để mọi người cùng chia sẻ bài viết", "An open community page where everyone shares posts",
      "ទំព័រសហគមន៍បើកចំហដែលអ្នករាល់គ្នាចែករំលែកការបង្ហោះ", "开放社区主页，大家一起分享帖子"}},
    {"pageCommentsSwitch",
     {"💬 Cho phép thành viên bình luận dưới bài viết", "💬 Let members comment on posts",
      "💬 អនុញ្ញាតឱ្យសមាជិកបញ្ចេញមតិលើការបង្ហោះ", "💬 允许成员在帖子下评论"}},
    {"pageMembersHeading",
     {"4. Mời thành viên & Cấp quyền Biên tập viên (tùy chọn)", "4. Invite members & grant editor rights (optional)",
      "4. អញ្ជើញសមាជិក និងផ្តល់សិទ្ធិអ្នកកែសម្រួល (ស្រេចចិត្ត)", "4. 邀请成员并授予编辑权限（可选）"}},
    {"pageSelectedPrefix", {"Đã chọn ", "Selected ", "បានជ្រើស ", "已选 "}},
    {"pageMemberSearchHint",
     {"Tìm đồng nghiệp để mời hoặc chọn làm Biên tập viên...", "Find colleagues to invite or make editors...",
      "ស្វែងរកសហការីដើម្បីអញ្ជើញ ឬជ្រើសជាអ្នកកែសម្រួល...", "查找要邀请或设为编辑的同事..."}},
    {"pageEditorChip", {"🛡️ Biên tập viên", "🛡️ Editor", "🛡️ អ្នកកែសម្រួល", "🛡️ 编辑"}},
    {"pageMemberChip", {"Thành viên", "Member", "សមាជិក", "成员"}},
    {"pageCreate", {"Tạo Trang ngay", "Create page now", "បង្កើតទំព័រឥឡូវ", "立即创建主页"}},
    {"pageCreating", {"Đang khởi tạo Trang...", "Creating the page...", "កំពុងបង្កើតទំព័រ...", "正在创建主页..."}},
    {"pageNameRequired",
     {"Vui lòng nhập tên Trang trước khi tạo", "Please enter a page name before creating it",
      "សូមបញ្ចូលឈ្មោះទំព័រមុនពេលបង្កើត", "请先输入主页名称再创建"}},
    {"pageCreatedPrefix", {"🎉 Đã tạo Trang ", "🎉 Page ", "🎉 បានបង្កើតទំព័រ ", "🎉 已成功创建主页 "}},
    {"pageCreatedSuffix", {" thành công!", " created!", " ដោយជោគជ័យ!", "！"}},
    {"pageCreateFailed", {"Không thể tạo Trang: ", "Could not create the page: ", "មិនអាចបង្កើតទំព័របានទេ៖ ", "无法创建主页："}},
    // Story studio
    {"studioTitle", {"Studio Tin nhanh 24h", "24h Story Studio", "ស្ទូឌីយោរឿង 24 ម៉ោង", "24小时快拍工作室"}},
    {"studioSubtitle",
     {"Chia sẻ khoảnh khắc, video ngắn hoặc thông điệp nhanh tự hủy sau 24 giờ",
      "Share a moment, a short video or a quick message that disappears after 24 hours",
      "ចែករំលែកពេលវេលា វីដេអូខ្លី ឬសាររហ័សដែលនឹងបាត់ទៅវិញក្រោយ 24 ម៉ោង", "分享精彩瞬间、短视频或快讯，24小时后自动消失"}},
    {"studioMediaMode", {"Ảnh / Video / AI", "Photo / Video / AI", "រូបភាព / វីដេអូ / AI", "照片 / 视频 / AI"}},
    {"studioTextMode", {"Tin Chữ Nền Màu", "Coloured Text Story", "រឿងអក្សរលើផ្ទៃពណ៌", "彩色文字快拍"}},
    {"studioPreviewEmpty",
     {"Nhập nội dung bên dưới để xem trước Tin 24h của bạn ✨", "Type below to preview your 24h story ✨",
      "វាយបញ្ចូលខាងក្រោមដើម្បីមើលរឿង 24 ម៉ោងរបស់អ្នកជាមុន ✨", "在下方输入内容即可预览你的24小时快拍 ✨"}},
    {"studioPickPhoto", {"Chọn Ảnh", "Choose Photo", "ជ្រើសរូបភាព", "选择照片"}},
    {"studioPickVideo", {"Chọn Video", "Choose Video", "ជ្រើសវីដេអូ", "选择视频"}},
    {"studioCamera", {"Chụp ảnh", "Take photo", "ថតរូប", "拍照"}},
    {"studioAiCaption", {"AI Gợi ý câu hay", "AI caption ideas", "AI ណែនាំឃ្លាល្អៗ", "AI 推荐文案"}},
    {"studioAiImage", {"AI Tạo ảnh Tin 24h", "AI story picture", "AI បង្កើតរូបភាពរឿង", "AI 生成快拍图片"}},
    {"studioTextHint",
     {"Nhập thông điệp hiển thị giữa thẻ Tin 24h...", "Type the message shown in the middle of the story card...",
      "វាយសារដែលបង្ហាញនៅកណ្តាលកាតរឿង...", "输入显示在快拍卡片中央的内容..."}},
    {"studioCaptionHint",
     {"Thêm chú thích cho tin 24h của bạn...", "Add a caption to your 24h story...", "បន្ថែមចំណងជើងរឿង 24 ម៉ោងរបស់អ្នក...",
      "为你的24小时快拍添加说明..."}},
    {"studioPublish", {"Chia sẻ lên Tin 24h", "Share to 24h Story", "ចែករំលែកទៅរឿង 24 ម៉ោង", "分享到24小时快拍"}},
    {"studioPublishing", {"Đang đăng lên Tin 24h...", "Posting to 24h Story...", "កំពុងបង្ហោះទៅរឿង 24 ម៉ោង...", "正在发布到24小时快拍..."}},
    {"studioNothing",
     {"Vui lòng chọn ảnh/video hoặc nhập nội dung cho Tin 24h", "Please choose a photo/video or type a message for your story",
      "សូមជ្រើសរូបភាព/វីដេអូ ឬបញ្ចូលខ្លឹមសារសម្រាប់រឿង 24 ម៉ោង", "请为快拍选择照片/视频或输入内容"}},
    {"studioShared",
     {"✅ Đã chia sẻ lên Tin 24h của bạn!", "✅ Shared to your 24h Story!", "✅ បានចែករំលែកទៅរឿង 24 ម៉ោងរបស់អ្នក!",
      "✅ 已分享到你的24小时快拍！"}},
    {"studioShareFailed", {"Không thể chia sẻ tin: ", "Could not share the story: ", "មិនអាចចែករំលែករឿងបានទេ៖ ", "无法分享快拍："}},
    {"studioAiCaptionFailed",
     {"Không viết được status bằng AI: ", "The AI could not write a caption: ", "AI មិនអាចសរសេរចំណងជើងបានទេ៖ ", "AI 无法生成文案："}},
    {"studioNoCamera",
     {"Máy này không có máy ảnh để chụp ảnh. Hãy chọn ảnh từ thư viện.",
      "This device has no camera to take a photo. Please choose a photo from the gallery.",
      "ឧបករណ៍នេះគ្មានកាមេរ៉ាសម្រាប់ថតរូបទេ។ សូមជ្រើសរូបភាពពីវិចិត្រសាល។", "此设备没有可拍照的摄像头，请从相册选择照片。"}},
    {"studioVideoTooLong",
     {"Video dài hơn 120 giây. Vui lòng chọn video ngắn hơn.", "The video is longer than 120 seconds. Please choose a shorter one.",
      "វីដេអូវែងជាង 120 វិនាទី។ សូមជ្រើសវីដេអូខ្លីជាងនេះ។", "视频超过120秒，请选择更短的视频。"}},
    {"studioFileUnreadable",
     {"Không đọc được tệp đã chọn.", "The chosen file could not be read.", "មិនអាចអានឯកសារដែលបានជ្រើសបានទេ។", "无法读取所选文件。"}},
    {"studioNoPicker", {"Máy này không có hộp chọn tệp.", "This device has no file picker.", "ឧបករណ៍នេះគ្មានប្រអប់ជ្រើសឯកសារទេ។",
                        "此设备没有文件选择器。"}},
};

} // namespace

// Builds a map from role to text with one entry for each distinct role. Every call walks the whole
// table and converts every text, so it suits a result that is kept, as setLanguageCode() does,
// rather than a call for each label. For one label, text() does less work.
QVariantMap FeedSheetLabels::textsIn(const QString& languageCode)
{
    // The language is settled once, before the loop, so all texts in the map come from the same
    // localization object. The code passes through the resolver first, so the lookup gets a
    // resolved language and not the caller's raw string. The result is dereferenced below, so the
    // lookup has to yield an object for whatever the resolver returns.
    const auto l10n = core::lookupL10n(core::resolveL10nLanguage(languageCode));
    QVariantMap out;
    for (const SheetLabel& label : kSheetLabels)
        out.insert(QString::fromLatin1(label.role), label.text.in(*l10n));
    return out;
}

// Finds one text by scanning the table from the top, comparing the role exactly and with case:
// "noPages" matches, "nopages" does not. The language is resolved in the same way as in textsIn(),
// so for a given code and role both give the same text. The role must be a valid null-terminated
// string.
QString FeedSheetLabels::text(const char* role, const QString& languageCode)
{
    const auto l10n = core::lookupL10n(core::resolveL10nLanguage(languageCode));
    for (const SheetLabel& label : kSheetLabels) {
        // Compares the characters, not the pointers: the same role written in another source file
        // may be a literal at another address, and == would then miss it.
        if (std::strcmp(label.role, role) == 0)
            return label.text.in(*l10n);
    }
    // An unknown role comes back as its own name, so a typing error such as "noPagse" appears on
    // screen as that word rather than as a blank. textsIn() has no such fallback: its map simply
    // lacks the key.
    return QString::fromLatin1(role);
}

// Compares the code as given, not the language it resolves to. Setting the same code again costs
// nothing and emits nothing, while a different code that resolves to the same language still
// rebuilds the map and emits changed().
void FeedSheetLabels::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    // The map is replaced as a whole and before the signal, so a slot that reads it on changed()
    // finds the new code and the new texts together. Emitting earlier would let bindings pick up
    // the old language and keep it until the next change.
    texts_ = textsIn(code);
    Q_EMIT changed();
}

} // namespace tessaly::features::social
