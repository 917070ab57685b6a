/*
 * Provides the fixed Vietnamese content of the AI post writer: ready-made posts, the prompt for a
 * write request and the words for a poster. The functions keep no state between calls except the
 * template list, which is built once. Input is trimmed before it is judged, so a topic of spaces
 * counts as no topic.
 */
#include "features/social/screens/ai_post_writer_texts.h"

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

// The reference stays valid until the program ends, so callers may keep it without copying the
// list.
const QList<AiPostTemplate>& aiPostTemplates()
{
    // Built on the first call, and thread-safe as a local static. Templates are picked by
    // position, so reordering them changes what an index means: 0 is the progress update, 4 the
    // birthday wish.
    static const QList<AiPostTemplate> templates{
        {u"🏢 Thông báo & Tiến độ công việc"_s,
         u"🚀 Cập nhật tiến độ dự án tuần mới: Đội ngũ Orvex đang tăng tốc hoàn thiện các cột mốc quan trọng với sự "
         u"tập trung và tinh thần phối hợp cao nhất. Cùng hướng tới mục tiêu xuất sắc! ✨💻 #OrvexWork #ProjectUpdate "
         u"#Tessaly"_s},
        {u"🏆 Ghi nhận thành tích đội ngũ"_s,
         u"🎉 Chúc mừng các cá nhân và tập thể xuất sắc đã hoàn thành vượt chỉ tiêu! Sự nỗ lực và tinh thần đổi mới "
         u"sáng tạo của các bạn là niềm tự hào của toàn công ty. 🚀👏 #OrvexExcellence #Teamwork #ProudOfOrvex"_s},
        {u"💡 Chia sẻ ý tưởng & Công nghệ"_s,
         u"💡 Công nghệ và chuyển đổi số đang mở ra những cơ hội bứt phá mạnh mẽ cho chuỗi logistics. Luôn học hỏi, "
         u"cải tiến quy trình mỗi ngày để mang lại giá trị tốt nhất cho khách hàng! 🌐📈 #Innovation #Kestrane #Orvex"_s},
        {u"\u2600\uFE0F Năng lượng tích cực & Chào ngày mới"_s,
         u"🌟 Chào ngày mới tràn đầy năng lượng và nhiệt huyết! Chúc toàn thể gia đình Orvex một ngày làm việc thật "
         u"nhiều niềm vui và hiệu quả bứt phá! ☕💪 #GoodMorning #PositiveVibes #OrvexLife"_s},
        {u"🎂 Chúc mừng sinh nhật đồng nghiệp"_s,
         u"🎂 Chúc mừng sinh nhật người bạn đồng nghiệp tuyệt vời! Chúc bạn tuổi mới ngập tràn sức khỏe, may mắn, "
         u"hạnh phúc và gặt hái thêm nhiều thành công rực rỡ cùng Orvex! 💐🎁 #HappyBirthday #OrvexTeam"_s},
    };
    return templates;
}

// The interface language plays no part here: the system message asks for Vietnamese whatever the
// topic is written in, and for the post alone, without surrounding remarks.
QList<core::DirectAIMessage> aiPostWriterMessages(const QString& topic)
{
    const QString trimmed = topic.trimmed();
    return {
        core::DirectAIMessage{
            .role = u"system"_s,
            .content = u"Bạn là trợ lý truyền thông nội bộ của Orvex trên mạng xã hội Tessaly@Orvex. Hãy viết một bài "
                       u"đăng ngắn gọn (3-5 câu), truyền cảm hứng, có emoji và 2-3 hashtag phù hợp bằng tiếng Việt. Chỉ "
                       u"trả về đúng nội dung bài đăng."_s,
        },
        core::DirectAIMessage{
            .role = u"user"_s,
            .content = trimmed.isEmpty()
                ? u"Hãy viết một bài đăng truyền năng lượng tích cực cho ngày làm việc mới tại Orvex."_s
                : u"Hãy viết bài đăng mạng xã hội về chủ đề: "_s + trimmed,
        },
    };
}

// The result is never empty. With topic "  " and post text " Hello ", the first test fails and the
// second returns "Hello".
QString aiPosterText(const QString& topic, const QString& postText)
{
    if (const QString trimmed = topic.trimmed(); !trimmed.isEmpty())
        return trimmed;
    if (const QString trimmed = postText.trimmed(); !trimmed.isEmpty())
        return trimmed;
    return u"Chúc toàn thể đại gia đình Orvex một ngày làm việc bứt phá và tràn đầy năng lượng!"_s;
}

} // namespace tessaly::features::social
