/*
 * Supplies the preset texts, the prompts and the rules that clean typed or generated text for the
 * wall's editors and AI assists. The functions keep no mutable state, so they can be called in any
 * order. The analysis prompt and parseProfileAnalysis form a pair: the prompt dictates the two
 * section markers by which the parser later splits the reply. Replies that ignore the format still
 * yield whatever part can be recognised.
 */
#include "features/profile/wall/ai/wall_ai_texts.h"

#include "core/utils/grapheme_clusters.h"

#include <QRegularExpression>

namespace tessaly::features::profile {

using namespace Qt::StringLiterals;

namespace {

// Shared by the prompt and the parser. Matching is case-sensitive and includes the colon, so both
// sides have to use these constants.
const QString kIcebreakersMarker = u"ICEBREAKERS:"_s;
const QString kSummaryMarker = u"SUMMARY:"_s;
constexpr qsizetype kShortestIcebreaker = 9;
constexpr qsizetype kIcebreakerCount = 3;

QString identityText(const QVariantMap& identity, const char* key)
{
    return identity.value(QString::fromLatin1(key)).toString().trimmed();
}

QString icebreakerOf(QString line)
{
    static const QRegularExpression leadingNumber(u"^\\d+[.)]\\s*"_s);
    return line.trimmed().remove(leadingNumber).remove(u'"').trimmed();
}

} // namespace

// The order is part of the contract: WallAiController shows the rows in this order and
// chooseBioStyle takes an index into it. The reference stays valid because the list is static.
const QList<BioStyle>& bioStyles()
{
    static const QList<BioStyle> styles{
        {u"👔 Chuyên nghiệp & Tận tâm"_s,
         u"✨ Chuyên viên tận tâm tại Orvex Corporation • Luôn hướng tới sự chuẩn xác và nâng cao trải nghiệm khách "
         u"hàng 🚀"_s},
        {u"⚡ Năng lượng & Bứt phá"_s,
         u"🌟 Năng lượng tích cực mỗi ngày • Vượt thử thách, bứt phá giới hạn và cùng đồng đội Orvex vươn xa 💪💼"_s},
        {u"💡 Đổi mới sáng tạo & Công nghệ"_s,
         u"🌐 Đam mê công nghệ & tối ưu quy trình • Cùng Tessaly kiến tạo những giá trị đột phá mới 📈✨"_s},
        {u"🤝 Kết nối & Chia sẻ"_s,
         u"☕ Lắng nghe, đồng hành và cùng nhau phát triển • Lan tỏa niềm vui và sự tử tế trong từng công việc 🌸🌱"_s},
    };
    return styles;
}

const QList<WorkStatusPreset>& workStatusPresets()
{
    static const QList<WorkStatusPreset> presets{
        {u"🎯"_s, u"Tập trung cao độ"_s, u"Đang trong phiên làm việc sâu (Deep work)"_s},
        {u"💼"_s, u"Đang họp dự án"_s, u"Đang tham gia thảo luận với đối tác/đội ngũ"_s},
        {u"✈️"_s, u"Đang đi công tác"_s, u"Làm việc hiện trường hoặc di chuyển"_s},
        {u"☕"_s, u"Sẵn sàng trao đổi"_s, u"Có thể nhận tin nhắn và phối hợp ngay"_s},
        {u"🚀"_s, u"Sprint ra mắt tính năng"_s, u"Đang tập trung bàn giao cột mốc quan trọng"_s},
    };
    return presets;
}

QString customWorkStatus(const QString& typed)
{
    const QString text = typed.trimmed();
    // "Họp" starts with U+0048 and becomes "⚡ Họp"; "🎯 Họp" starts with a surrogate above 0xFF and
    // stays as typed, so a status with its own emoji gets no second one.
    if (text.isEmpty())
        return {};
    // The first grapheme's first code unit: emoji and letters such as "Đ" lie above.
    return text.front().unicode() <= 0xFF ? u"⚡ "_s + text : text;
}

// Boundaries include the start and the end, one more than there are clusters: "abc" has 0, 1, 2
// and 3, which gives 3. An emoji built from several code units counts once.
int bioLength(const QString& text)
{
    return int(core::graphemeBoundaries(text).size()) - 1;
}

QString limitedBioDraft(const QString& text)
{
    // Lines are limited first, so the length is measured only on text that survives.
    QString draft = text.section(u'\n', 0, kBioMaxLines - 1);
    const QList<qsizetype> boundaries = core::graphemeBoundaries(draft);
    // A draft of exactly kBioMaxLength clusters has kBioMaxLength + 1 boundaries and passes.
    // Beyond that, the boundary at index kBioMaxLength is the code unit offset where the first
    // surplus cluster begins, so the cut never splits a cluster.
    if (boundaries.size() > kBioMaxLength + 1)
        draft.truncate(boundaries.at(kBioMaxLength));
    return draft;
}

QString aiBioSystemPrompt()
{
    return u"Bạn là trợ lý thương hiệu cá nhân cho nhân sự tập đoàn Orvex trên Tessaly. Hãy viết đúng 1 câu tiểu sử "
           u"ngắn gọn (tối đa 110 ký tự), chuyên nghiệp, truyền cảm hứng, có 1-2 emoji phù hợp. Chỉ trả về nội dung "
           u"câu tiểu sử, không giải thích hay bọc trong dấu ngoặc kép."_s;
}

QString aiBioUserMessage(const QString& request)
{
    const QString trimmed = request.trimmed();
    return trimmed.isEmpty() ? u"Viết tiểu sử trang cá nhân hiện đại, tích cực cho nhân sự Orvex Corporation."_s
                             : u"Viết tiểu sử trang cá nhân theo yêu cầu: "_s + trimmed;
}

QString normalizedAiBio(const QString& reply)
{
    // Quotes go wherever they stand, and line breaks become spaces to keep the bio on one line. A
    // reply of quotes alone ends up empty, which generateTask reports as no content.
    QString bio = reply.trimmed().remove(u'"').replace(u'\n', u' ');
    // Measured in UTF-16 units, not in clusters as for a typed draft. Three units are reserved for
    // the dots, so a shortened bio is exactly kBioMaxLength units long.
    if (bio.size() > kBioMaxLength)
        bio = bio.left(kBioMaxLength - 3) + u"..."_s;
    return bio;
}

// Falls back to the company name, so the sentences built from it never have a gap; employeeCode
// has no such fallback and may be empty.
QString ProfileSummaryInput::department() const
{
    const QString value = identityText(identity, "department");
    return value.isEmpty() ? u"Orvex Corporation"_s : value;
}

QString ProfileSummaryInput::employeeCode() const
{
    return identityText(identity, "empCode");
}

QString ProfileSummaryInput::cleanName() const
{
    const QString value = identityText(identity, "cleanName");
    return value.isEmpty() ? displayName : value;
}

// Built locally without any request, so the dialog has content before an analysis runs and keeps
// it if that fails. The status line is left out when empty, while a missing bio is replaced by a
// general sentence.
QString initialProfileSummary(const ProfileSummaryInput& input)
{
    QString summary = u"• Đơn vị: "_s + input.department() + u'\n';
    if (!input.workStatus.isEmpty())
        summary += u"• Trạng thái làm việc: "_s + input.workStatus + u'\n';
    summary += u"• Hoạt động trên Tessaly: "_s + QString::number(input.postCount) + u" bài viết công khai • "_s
               + QString::number(input.sharedGroupCount) + u" nhóm làm việc chung.\n"_s;
    summary += input.bio.isEmpty() ? u"• Phong cách: Chuyên nghiệp, tập trung giải pháp và tích cực tương tác."_s
                                   : u"• Giới thiệu: "_s + input.bio;
    return summary;
}

QStringList initialIcebreakers(const ProfileSummaryInput& input)
{
    const QString name = input.cleanName();
    const QString department = input.department();
    return {
        u"Chào "_s + name + u", mình muốn trao đổi nhanh về công việc bên "_s + department + u" nhé!"_s,
        u"Xin chào "_s + name + u", bạn có rảnh để cùng thảo luận về dự án đang triển khai không?"_s,
        u"Chào "_s + name + u"! Rất vui được kết nối với đồng nghiệp "_s + department + u" trên Tessaly ✨"_s,
    };
}

QString profileAnalysisSystemPrompt()
{
    return QStringList{
        u"Bạn là Trợ lý AI kết nối đồng nghiệp trên Tessaly@Orvex. Dựa trên thông tin hồ sơ, hãy trả về đúng định "
        u"dạng:"_s,
        kSummaryMarker,
        u"(2-3 gạch đầu dòng ngắn gọn tóm tắt hồ sơ & phong cách)"_s,
        kIcebreakersMarker,
        u"1. (Câu mở lời 1)"_s,
        u"2. (Câu mở lời 2)"_s,
        u"3. (Câu mở lời 3)"_s,
    }
        .join(u'\n');
}

QString profileAnalysisUserMessage(const ProfileSummaryInput& input)
{
    QStringList posts;
    // Blank posts are dropped so that they leave no empty slots between separators: "A", " " and
    // "B" give "A | B".
    for (const QString& text : input.recentPostTexts) {
        if (!text.trimmed().isEmpty())
            posts.append(text);
    }
    const QString recent =
        posts.isEmpty() ? u"Chưa có bài viết gần đây."_s : u"Bài viết gần đây: "_s + posts.join(u" | "_s);
    return u"Đồng nghiệp: "_s + input.cleanName() + u" ("_s + input.employeeCode() + u"), Phòng ban: "_s
           + input.department() + u". Tiểu sử: "_s + input.bio + u". Trạng thái: "_s + input.workStatus
           + u". Nhóm chung: "_s + QString::number(input.sharedGroupCount) + u". "_s + recent;
}

ProfileAnalysis parseProfileAnalysis(const QString& reply)
{
    ProfileAnalysis analysis;
    const qsizetype marker = reply.indexOf(kIcebreakersMarker);
    // Without the icebreaker marker the whole trimmed reply serves as the summary. An empty reply
    // sets neither part, which tells the caller to change nothing.
    if (marker < 0) {
        const QString whole = reply.trimmed();
        if (!whole.isEmpty())
            analysis.summary = whole;
        return analysis;
    }
    QString summary = reply.left(marker);
    const qsizetype summaryMarker = summary.indexOf(kSummaryMarker);
    // Only the marker itself is removed; text the model wrote before it stays in the summary.
    if (summaryMarker >= 0)
        summary.remove(summaryMarker, kSummaryMarker.size());
    summary = summary.trimmed();
    if (!summary.isEmpty())
        analysis.summary = summary;

    QStringList icebreakers;
    const QStringList lines = reply.mid(marker + kIcebreakersMarker.size()).split(u'\n');
    for (const QString& line : lines) {
        const QString icebreaker = icebreakerOf(line);
        // Drops blank lines and fragments: "Chào bạn" has 8 characters and is skipped, while 9 are
        // enough. The size is taken after cleaning, so numbers and quotes do not count.
        if (icebreaker.size() >= kShortestIcebreaker)
            icebreakers.append(icebreaker);
        // Ends at the third accepted line, so closing remarks after the list are not taken for
        // openers; a shorter list is returned as it is.
        if (icebreakers.size() == kIcebreakerCount)
            break;
    }
    if (!icebreakers.isEmpty())
        analysis.icebreakers = icebreakers;
    return analysis;
}

} // namespace tessaly::features::profile
