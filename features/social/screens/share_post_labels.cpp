/*
 * Holds the share sheet's texts in one constant table keyed by role and serves them in two ways.
 * An instance passes the table to its LocalizedLabels base, while the static text() looks up a
 * single role for C++ code that has no instance. Both read the same table, so an edit here reaches
 * both. Translations are matched to languages by position alone, so a new row has to give its four
 * texts in the same order as the others.
 */
#include "features/social/screens/share_post_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kSharePostLabels[] = {
    {"notFound", {"Không tìm thấy bài viết để chia sẻ", "The post to share was not found",
                  "រកមិនឃើញការបង្ហោះដើម្បីចែករំលែកទេ", "未找到要分享的帖子"}},
    {"title", {"Chia sẻ bài viết", "Share post", "ចែករំលែកការបង្ហោះ", "分享帖子"}},
    {"close", {"Đóng", "Close", "បិទ", "关闭"}},
    {"toWall", {"Chia sẻ lên Nhật ký của bạn", "Share to your timeline", "ចែករំលែកទៅកាលប្បវត្តិរបស់អ្នក",
                "分享到你的动态"}},
    {"noteHint", {"Nói gì đó về bài viết này...", "Say something about this post...",
                  "និយាយអ្វីមួយអំពីការបង្ហោះនេះ...", "说点什么吧..."}},
    {"shareNow", {"Chia sẻ ngay", "Share now", "ចែករំលែកឥឡូវ", "立即分享"}},
    {"toRoom", {"Gửi qua tin nhắn phòng chat", "Send in a chat room", "ផ្ញើក្នុងបន្ទប់ជជែក", "通过聊天室发送"}},
    {"copyLink", {"Sao chép liên kết bài viết", "Copy post link", "ចម្លងតំណការបង្ហោះ", "复制帖子链接"}},
    {"copyContent", {"Sao chép nội dung bài viết", "Copy post text", "ចម្លងខ្លឹមសារការបង្ហោះ", "复制帖子内容"}},
    {"external", {"Chia sẻ ra ứng dụng khác", "Share to another app", "ចែករំលែកទៅកម្មវិធីផ្សេង",
                  "分享到其他应用"}},
    {"sharedToWall", {"✅ Đã chia sẻ bài viết lên Nhật ký của bạn!", "✅ Shared to your timeline!",
                      "✅ បានចែករំលែកទៅកាលប្បវត្តិរបស់អ្នក!", "✅ 已分享到你的动态！"}},
    {"shareFailed", {"Lỗi chia sẻ: ", "Sharing failed: ", "ការចែករំលែកបរាជ័យ៖ ", "分享失败："}},
    {"sentToRoom", {"✅ Đã gửi bài viết tới ", "✅ Post sent to ", "✅ បានផ្ញើការបង្ហោះទៅ ", "✅ 已将帖子发送到 "}},
    {"sendFailed", {"Lỗi gửi tin nhắn: ", "Message not sent: ", "ផ្ញើសារបរាជ័យ៖ ", "消息发送失败："}},
    {"linkCopied", {"🔗 Đã sao chép liên kết bài viết", "🔗 Post link copied", "🔗 បានចម្លងតំណការបង្ហោះ",
                    "🔗 已复制帖子链接"}},
    {"contentCopied", {"📋 Đã sao chép nội dung bài viết", "📋 Post text copied", "📋 បានចម្លងខ្លឹមសារការបង្ហោះ",
                       "📋 已复制帖子内容"}},
    {"announcementCopied", {"📋 Đã sao chép nội dung bài viết vào bộ nhớ tạm", "📋 Post copied to the clipboard",
                            "📋 បានចម្លងការបង្ហោះទៅក្ដារតម្បៀតខ្ទាស់", "📋 已将帖子复制到剪贴板"}},
};

} // namespace

// The table has static storage, so it stays in place for as long as an instance can exist.
SharePostLabels::SharePostLabels(QObject* parent) : core::LocalizedLabels(kSharePostLabels, parent) {}

QString SharePostLabels::text(const char* role, const QString& languageCode)
{
    // Roles are plain strings, so a renamed key still compiles at its call sites; change those
    // together with the table. The texts of shareFailed, sentToRoom and sendFailed are openings,
    // and their closing colon or space belongs to the text.
    return textIn(kSharePostLabels, role, languageCode);
}

} // namespace tessaly::features::social
