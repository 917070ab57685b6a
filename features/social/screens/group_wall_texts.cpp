/*
 * Holds the four-language wording of the wall's screens and picks from it by key, language and
 * mode. A lookup walks the screen table below and then the one groupWallSheetTexts() supplies,
 * chooses the page's or the wall's wording of an entry, and lets the label set of the resolved
 * language pick the string. groupWallTexts() gives a view the whole map at once, while
 * groupWallText() fetches one entry and also serves the role badges and category labels. The
 * functions keep no state, so a change of language or mode needs a new call.
 */
#include "features/social/screens/group_wall_texts.h"

#include "core/l10n/app_localizations.h"

#include <iterator>

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const GroupWallText kScreenTexts[] = {
    {"titlePrefix", {"Trang • ", "Page • ", "ទំព័រ • ", "主页 • "}, {"Nhật ký • ", "Feed • ", "ផ្ទាំងព័ត៌មាន • ", "动态 • "}},
    {"audience", {"người theo dõi", "followers", "អ្នកតាមដាន", "关注者"}, {"thành viên", "members", "សមាជិក", "成员"}},
    {"postsSuffix", {" bài viết", " posts", " ការបង្ហោះ", " 篇帖子"}},
    {"fallbackName", {"Trang thông tin", "Information page", "ទំព័រព័ត៌មាន", "信息主页"},
     {"Nhóm trò chuyện", "Group chat", "ក្រុមជជែក", "群聊"}},
    {"inviteTooltip", {"Mời đồng nghiệp", "Invite colleagues", "អញ្ជើញសហការី", "邀请同事"}},
    {"settingsTooltip", {"Cài đặt chế độ Trang", "Page mode settings", "ការកំណត់របៀបទំព័រ", "主页模式设置"},
     {"Cài đặt chế độ Tường nhóm", "Group wall mode settings", "ការកំណត់របៀបជញ្ជាំងក្រុម", "群组墙模式设置"}},
    {"chatBackTooltip", {"Quay lại phòng chat", "Back to the chat room", "ត្រឡប់ទៅបន្ទប់ជជែក", "返回聊天室"}},
    {"chatOpenTooltip", {"Mở phòng trò chuyện nhóm", "Open the group chat room", "បើកបន្ទប់ជជែកក្រុម", "打开群聊房间"}},
    {"notificationsTooltip", {"Thông báo Nhật ký", "Feed notifications", "ការជូនដំណឹងផ្ទាំងព័ត៌មាន", "动态通知"}},
    {"refreshTooltip", {"Làm mới", "Refresh", "ផ្ទុកឡើងវិញ", "刷新"}},
    {"kindChip", {"📄 TRANG • %1", "📄 PAGE • %1", "📄 ទំព័រ • %1", "📄 主页 • %1"},
     {"👥 TƯỜNG NHẬT KÝ NHÓM", "👥 GROUP FEED WALL", "👥 ជញ្ជាំងផ្ទាំងព័ត៌មានក្រុម", "👥 群组动态墙"}},
    {"visibilityPublic", {"🌐 Công khai", "🌐 Public", "🌐 សាធារណៈ", "🌐 公开"}},
    {"visibilityPrivate", {"🔒 Nội bộ", "🔒 Internal", "🔒 ផ្ទៃក្នុង", "🔒 内部"}},
    {"postingAdmins", {"📢 Kênh thông báo (Admin/BTV đăng)", "📢 Announcement channel (admins/editors post)",
                       "📢 ឆានែលប្រកាស (អ្នកគ្រប់គ្រង/អ្នកកែសម្រួលបង្ហោះ)", "📢 公告频道（管理员/编辑发布）"}},
    {"postingOpen", {"💬 Cộng đồng mở", "💬 Open community", "💬 សហគមន៍បើកចំហ", "💬 开放社区"}},
    {"follow", {"Theo dõi Trang", "Follow page", "តាមដានទំព័រ", "关注主页"}},
    {"following", {"Đang theo dõi", "Following", "កំពុងតាមដាន", "已关注"}},
    {"settingsButton", {"Cài đặt chế độ Trang", "Page mode settings", "ការកំណត់របៀបទំព័រ", "主页模式设置"},
     {"Cài đặt chế độ Tường", "Wall mode settings", "ការកំណត់របៀបជញ្ជាំង", "墙模式设置"}},
    {"inviteButton", {"Mời thành viên", "Invite members", "អញ្ជើញសមាជិក", "邀请成员"}},
    {"aboutButton", {"Giới thiệu", "About", "អំពី", "简介"}},
    {"seeDetails", {"Xem chi tiết", "See details", "មើលលម្អិត", "查看详情"}},
    {"membersLabel", {"Ban quản trị & Người theo dõi (%1):", "Admins & followers (%1):", "អ្នកគ្រប់គ្រង និងអ្នកតាមដាន (%1)៖",
                      "管理团队和关注者（%1）："},
     {"Thành viên trong nhóm (%1 • chạm xem tường):", "Group members (%1 • tap to see their wall):",
      "សមាជិកក្រុម (%1 • ចុចដើម្បីមើលជញ្ជាំង)៖", "群组成员（%1 • 点按查看主页）："}},
    {"manageLink", {"Quản lý & Phân quyền (%1)", "Manage & roles (%1)", "គ្រប់គ្រង និងផ្តល់សិទ្ធិ (%1)", "管理与权限（%1）"}},
    {"seeAllLink", {"Xem tất cả (%1)", "See all (%1)", "មើលទាំងអស់ (%1)", "查看全部（%1）"}},
    {"composerPlaceholder",
     {"Đăng thông báo, bài mới lên Trang... (hỗ trợ kéo thả tệp)", "Post an announcement or news to the page... (drop files here)",
      "បង្ហោះការប្រកាស ឬព័ត៌មានថ្មីលើទំព័រ... (អាចអូសទម្លាក់ឯកសារ)", "在主页发布公告或新帖子…（支持拖放文件）"},
     {"Chia sẻ điều gì đó với nhóm... (hỗ trợ kéo thả tệp)", "Share something with the group... (drop files here)",
      "ចែករំលែកអ្វីមួយជាមួយក្រុម... (អាចអូសទម្លាក់ឯកសារ)", "与群组分享点什么…（支持拖放文件）"}},
    {"postButton", {"Đăng bài", "Post", "បង្ហោះ", "发帖"}},
    {"chipPhoto", {"Ảnh", "Photo", "រូបភាព", "照片"}},
    {"chipVideo", {"Video / Clip", "Video / Clip", "វីដេអូ / ឃ្លីប", "视频 / 短片"}},
    {"chipFile", {"Tài liệu", "Document", "ឯកសារ", "文档"}},
    {"chipPoll", {"Khảo sát", "Poll", "ការស្ទង់មតិ", "投票"}},
    {"chipTag", {"Gắn thẻ (@)", "Tag (@)", "ស្លាក (@)", "标记 (@)"}},
    {"chipFeeling", {"Cảm xúc", "Feeling", "អារម្មណ៍", "心情"}},
    {"chipAi", {"AI Viết bài", "AI writer", "AI សរសេរការបង្ហោះ", "AI 写帖子"}},
    {"announcementNotice",
     {"Chế độ Kênh thông báo: Chỉ Quản trị viên (👑) và Biên tập viên (🛡️) được đăng bài mới. Bạn có thể xem, thả cảm xúc và "
      "bình luận.",
      "Announcement channel: only admins (👑) and editors (🛡️) may post. You can read, react and comment.",
      "របៀបឆានែលប្រកាស៖ មានតែអ្នកគ្រប់គ្រង (👑) និងអ្នកកែសម្រួល (🛡️) ទេដែលអាចបង្ហោះថ្មី។ អ្នកអាចមើល បញ្ចេញអារម្មណ៍ និងផ្តល់មតិ។",
      "公告频道模式：只有管理员（👑）和编辑（🛡️）可以发布新帖子。你可以查看、回应和评论。"}},
    {"emptyTitle", {"Chưa có bài đăng nào trên Trang \"%1\"", "No posts on the page \"%1\" yet",
                    "មិនទាន់មានការបង្ហោះលើទំព័រ \"%1\" នៅឡើយទេ", "主页“%1”还没有帖子"},
     {"Chưa có bài đăng nào trên tường nhóm \"%1\"", "No posts on the group wall \"%1\" yet",
      "មិនទាន់មានការបង្ហោះលើជញ្ជាំងក្រុម \"%1\" នៅឡើយទេ", "群组墙“%1”还没有帖子"}},
    {"emptyBody",
     {"Các thông báo, bài viết chính thức của Trang sẽ hiển thị tại đây.",
      "The page's announcements and official posts will show here.",
      "ការប្រកាស និងការបង្ហោះផ្លូវការរបស់ទំព័រនឹងបង្ហាញនៅទីនេះ។", "主页的公告和官方帖子将显示在这里。"},
     {"Các bài viết đăng tại đây sẽ hiển thị riêng trên Tường Nhật ký của nhóm mà không làm trôi tin nhắn trong phòng chat.",
      "Posts here show on the group's own feed wall without pushing away the chat room's messages.",
      "ការបង្ហោះនៅទីនេះបង្ហាញដាច់ដោយឡែកលើជញ្ជាំងផ្ទាំងព័ត៌មានរបស់ក្រុម ដោយមិនរុញសារក្នុងបន្ទប់ជជែកចេញ។",
      "在这里发布的帖子单独显示在群组动态墙上，不会冲掉聊天室里的消息。"}},
    {"firstPost", {"Đăng bài đầu tiên lên Trang", "Write the page's first post", "បង្ហោះការបង្ហោះដំបូងលើទំព័រ", "发布主页的第一篇帖子"},
     {"Đăng bài đầu tiên cho nhóm", "Write the group's first post", "បង្ហោះការបង្ហោះដំបូងសម្រាប់ក្រុម", "为群组发布第一篇帖子"}},
    {"floatingPost", {"Đăng bài lên Trang", "Post to the page", "បង្ហោះលើទំព័រ", "发布到主页"},
     {"Đăng bài nhóm", "Post to the group", "បង្ហោះក្នុងក្រុម", "发布群组帖子"}},
    {"categoryCompany", {"🏢 Công ty / Phòng ban", "🏢 Company / Department", "🏢 ក្រុមហ៊ុន / នាយកដ្ឋាន", "🏢 公司 / 部门"}},
    {"categoryAnnouncement", {"📢 Kênh Thông báo", "📢 Announcement channel", "📢 ឆានែលប្រកាស", "📢 公告频道"}},
    {"categoryProject", {"🎯 Dự án / Đội nhóm", "🎯 Project / Team", "🎯 គម្រោង / ក្រុមការងារ", "🎯 项目 / 团队"}},
    {"categoryCommunity", {"💡 Cộng đồng & Chia sẻ", "💡 Community & sharing", "💡 សហគមន៍ និងការចែករំលែក", "💡 社区与分享"}},
    {"roleOwner", {"👑 Chủ trang", "👑 Page owner", "👑 ម្ចាស់ទំព័រ", "👑 主页所有者"},
     {"👑 Trưởng nhóm", "👑 Group leader", "👑 ប្រធានក្រុម", "👑 组长"}},
    {"roleEditor", {"🛡️ Biên tập viên", "🛡️ Editor", "🛡️ អ្នកកែសម្រួល", "🛡️ 编辑"},
     {"🛡️ Phó nhóm", "🛡️ Deputy leader", "🛡️ អនុប្រធានក្រុម", "🛡️ 副组长"}},
};

// Outside page mode an entry without a wall wording falls back to the page's. The header leaves
// the wall's four pointers null by default and only the Vietnamese one is tested here, so a wall
// wording has to fill all four languages or none. For example, "inviteButton" has one wording and
// reads "Invite members" in both modes, while "roleOwner" reads "Page owner" in page mode and
// "Group leader" on a wall.
const core::FourLanguageText& wording(const GroupWallText& text, bool pageMode)
{
    return !pageMode && text.wall.vi ? text.wall : text.page;
}

// Keys have to be unique across the two tables. With a repeated key groupWallTexts() would keep
// the later entry, since insert() replaces, while groupWallText() would return the first one that
// isn't empty.
template <class Visit>
void forEachText(Visit visit)
{
    for (const GroupWallText& text : groupWallScreenTexts())
        visit(text);
    for (const GroupWallText& text : groupWallSheetTexts())
        visit(text);
}

} // namespace

// The span views a constant array that lasts as long as the program, so callers may keep it
// without copying.
std::span<const GroupWallText> groupWallScreenTexts()
{
    return {std::begin(kScreenTexts), std::end(kScreenTexts)};
}

// A "%1" stays in the returned strings, for example "Group members (%1 • tap to see their wall):",
// and the caller fills it in.
QVariantMap groupWallTexts(const QString& languageCode, bool pageMode)
{
    // Resolved once, ahead of the walk, so that one label set serves the whole map.
    const auto l10n = core::lookupL10n(core::resolveL10nLanguage(languageCode));
    QVariantMap texts;
    forEachText([&](const GroupWallText& text) {
        // Keys are plain ASCII, so Latin-1 is enough for them; the texts themselves are not and
        // must not go through this conversion.
        texts.insert(QString::fromLatin1(text.key), wording(text, pageMode).in(*l10n));
    });
    return texts;
}

// Scans both tables from the start at each call, which suits single texts; a view that needs many
// is better served by groupWallTexts(). An entry whose text is empty can't be told from an unknown
// key.
QString groupWallText(const QString& key, const QString& languageCode, bool pageMode)
{
    QString found;
    forEachText([&](const GroupWallText& text) {
        // The walk has no early exit, so the empty test makes the first match win and spares the
        // later entries the key comparison.
        if (found.isEmpty() && key == QLatin1String(text.key)) {
            // Looked up only once the key matches, so an unknown key costs no label set.
            const auto l10n = core::lookupL10n(core::resolveL10nLanguage(languageCode));
            found = wording(text, pageMode).in(*l10n);
        }
    });
    return found;
}

// The levels are lower bounds tested from the top down: 100 and more is the owner, 50 to 99 the
// editor, and anything lower, negative levels included, has no badge. Level 75 on a group's wall
// fails the first test, passes the second and gives "🛡️ Deputy leader" in English. The order
// matters because 100 would also pass the test for 50.
QString groupWallRoleBadge(int powerLevel, const QString& languageCode, bool pageMode)
{
    if (powerLevel >= 100)
        return groupWallText(QStringLiteral("roleOwner"), languageCode, pageMode);
    if (powerLevel >= 50)
        return groupWallText(QStringLiteral("roleEditor"), languageCode, pageMode);
    return QString();
}

// The match is exact and case-sensitive: "PROJECT" gives "🎯 Project / Team" in English, while
// "project" or an empty category keeps the community label set as the default.
QString groupWallCategoryLabel(const QString& category, const QString& languageCode)
{
    const char* key = "categoryCommunity";
    if (category == QLatin1String("COMPANY"))
        key = "categoryCompany";
    else if (category == QLatin1String("ANNOUNCEMENT"))
        key = "categoryAnnouncement";
    else if (category == QLatin1String("PROJECT"))
        key = "categoryProject";
    // The category entries carry no wall wording, so the mode makes no difference to them and page
    // mode is passed throughout. Giving one a wall wording would have no effect through this call.
    return groupWallText(QString::fromLatin1(key), languageCode, true);
}

} // namespace tessaly::features::social
