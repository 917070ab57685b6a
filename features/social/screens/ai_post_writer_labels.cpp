/*
 * Supplies the AI post writer's interface texts from one constant table, in which a row pairs a
 * role with its Vietnamese, English, Khmer and Chinese wordings, in that order. The object form
 * hands the table to its base class, and the static form looks up a single role in the same rows,
 * so both give the same wording. Roles are plain strings matched at run time, so renaming one
 * means changing its callers too. The two failure rows end in a colon because they are prefixes
 * for an error detail.
 */
#include "features/social/screens/ai_post_writer_labels.h"

namespace tessaly::features::social {
namespace {

// vi, en, km, zh
const core::LocalizedLabel kWriterLabels[] = {
    {"banner",
     {"AI Soạn nội dung • Tạo ảnh & Poster ✨", "AI writes the post • Makes images & posters ✨",
      "AI សរសេរមាតិកា • បង្កើតរូបភាព និងផូស្ទ័រ ✨", "AI 撰写内容 • 生成图片和海报 ✨"}},
    {"toolbarTooltip",
     {"AI Viết bài & Tạo ảnh", "AI writing & images", "AI សរសេរប្រកាស និងបង្កើតរូបភាព", "AI 写帖与生成图片"}},
    {"title", {"Trợ lý AI viết bài", "AI post assistant", "ជំនួយការ AI សរសេរប្រកាស", "AI 写帖助手"}},
    {"close", {"Đóng", "Close", "បិទ", "关闭"}},
    {"caption",
     {"Chọn mẫu nội dung chuyên nghiệp hoặc tự nhập yêu cầu:", "Pick a professional template or type your own request:",
      "ជ្រើសគំរូមាតិកាអាជីព ឬវាយសំណើរបស់អ្នក:", "选择专业内容模板或自行输入要求："}},
    {"topicHint",
     {"Hoặc nhập chủ đề bạn muốn (ví dụ: chia sẻ kinh nghiệm vận hành...)",
      "Or type the topic you want (e.g. sharing operations experience...)",
      "ឬវាយប្រធានបទដែលអ្នកចង់បាន (ឧ. ចែករំលែកបទពិសោធន៍ប្រតិបត្តិការ...)", "或输入你想要的主题（例如：分享运营经验...）"}},
    {"write", {"Tạo bài viết với AI ngay", "Write the post with AI now", "បង្កើតប្រកាសជាមួយ AI ឥឡូវនេះ", "立即用 AI 写帖子"}},
    {"writing", {"AI đang soạn thảo...", "AI is writing...", "AI កំពុងសរសេរ...", "AI 正在撰写..."}},
    {"illustrate", {"AI Tạo ảnh minh họa", "AI illustration", "AI បង្កើតរូបភាពគំនូរ", "AI 生成配图"}},
    {"poster", {"AI Tạo Poster Orvex", "AI Orvex poster", "AI បង្កើតផូស្ទ័រ Orvex", "AI 生成 Orvex 海报"}},
    {"templateApplied",
     {"✨ Đã áp dụng mẫu bài viết AI vào bài của bạn!", "✨ The AI post template is now in your post!",
      "✨ បានអនុវត្តគំរូប្រកាស AI ទៅក្នុងប្រកាសរបស់អ្នក!", "✨ 已将 AI 帖子模板应用到你的帖子！"}},
    {"written",
     {"✨ AI đã soạn thảo bài viết hoàn hảo cho bạn!", "✨ AI has written a perfect post for you!",
      "✨ AI បានសរសេរប្រកាសដ៏ល្អឥតខ្ចោះសម្រាប់អ្នក!", "✨ AI 已为你写好完美的帖子！"}},
    {"emptyReply",
     {"AI chưa trả về nội dung. Vui lòng thử lại.", "The AI returned no content. Please try again.",
      "AI មិនទាន់ផ្តល់មាតិកាទេ។ សូមព្យាយាមម្តងទៀត។", "AI 尚未返回内容。请重试。"}},
    {"writeFailed",
     {"Không soạn được bài viết bằng AI: ", "Could not write the post with AI: ", "មិនអាចសរសេរប្រកាសដោយ AI បានទេ: ",
      "无法用 AI 写帖子："}},
    {"illustrated",
     {"🎨 AI đã tạo ảnh minh họa và đính kèm vào bài viết!", "🎨 AI made an illustration and attached it to the post!",
      "🎨 AI បានបង្កើតរូបភាពគំនូរ ហើយភ្ជាប់ទៅប្រកាស!", "🎨 AI 已生成配图并附加到帖子！"}},
    {"illustrationFailed",
     {"Không thể tạo ảnh AI: ", "Could not make the AI image: ", "មិនអាចបង្កើតរូបភាព AI បានទេ: ", "无法生成 AI 图片："}},
    {"posterMade",
     {"✨ Đã tạo Poster Đồ họa Orvex và đính kèm vào bài viết!", "✨ The Orvex graphic poster is made and attached to the post!",
      "✨ បានបង្កើតផូស្ទ័រក្រាហ្វិក Orvex ហើយភ្ជាប់ទៅប្រកាស!", "✨ 已生成 Orvex 图形海报并附加到帖子！"}},
};

} // namespace

// The table has static storage, so it outlives any object built over it.
AiPostWriterLabels::AiPostWriterLabels(QObject* parent) : LocalizedLabels(kWriterLabels, parent) {}

// Needs no object: a role and a language code are enough for C++ code that is about to show a
// message.
QString AiPostWriterLabels::text(const char* role, const QString& languageCode)
{
    // The position in a row decides the language, so a new row must keep the table's order: for
    // "close", the second entry, "Close", is the English one.
    return textIn(kWriterLabels, role, languageCode);
}

} // namespace tessaly::features::social
