/*
 * Builds the Vietnamese prompt for one generation and holds the texts of each compose kind. A
 * single table supplies names, labels, hints and the description that goes into the prompt's first
 * line, and the lookups find a row by the enum's value. buildPrompt works from the request's own
 * fields and keeps nothing between calls.
 */
#include "features/ai/compose/compose_request.h"

#include <QStringList>

namespace tessaly::features::ai {

using namespace Qt::StringLiterals;

namespace {

struct KindTexts {
    ComposeKind kind;
    const char* name;
    QString label;
    QString hint;
    QString description;
};

const QList<KindTexts>& kinds()
{
    // Built on the first call and kept until the program ends, so the references handed out by
    // texts() stay valid. Rows must follow the order of ComposeKind: texts() goes by position and
    // does not look at the kind field, so swapping two rows would swap their texts.
    static const QList<KindTexts> table{
        {ComposeKind::email, "email", u"Email"_s,
         u"Ví dụ: xin phép nghỉ thứ Sáu vì việc gia đình, đã bàn giao việc cho chị Lan"_s,
         u"một email công việc hoàn chỉnh: dòng \"Tiêu đề: ...\" ở đầu, lời chào, nội dung, lời kết và chỗ ký tên"_s},
        {ComposeKind::announcement, "announcement", u"Thông báo"_s,
         u"Ví dụ: văn phòng tạm ngưng điều hoà từ 14h–16h thứ Năm để bảo trì"_s,
         u"một thông báo nội bộ: tiêu đề in đậm, nội dung chính, thời gian/địa điểm áp dụng (nếu có) và đầu mối liên hệ"_s},
        {ComposeKind::report, "report", u"Báo cáo"_s,
         u"Ví dụ: tuần này hoàn thành 3/4 hạng mục, chậm tích hợp thanh toán do chờ đối tác"_s,
         u"một báo cáo công việc: tóm tắt, kết quả đạt được, vấn đề/rủi ro, kế hoạch tiếp theo, chia mục rõ ràng"_s},
        {ComposeKind::message, "message", u"Tin nhắn"_s, u"Ví dụ: nhắc cả nhóm gửi số liệu tháng trước 17h hôm nay"_s,
         u"một tin nhắn chat gửi đồng nghiệp: ngắn, rõ ý, không cần lời chào trang trọng"_s},
        {ComposeKind::proposal, "proposal", u"Đề xuất"_s,
         u"Ví dụ: đề xuất mua thêm 2 màn hình cho nhóm thiết kế, dự kiến 12 triệu"_s,
         u"một văn bản đề xuất: bối cảnh, nội dung đề xuất, lợi ích, chi phí/nguồn lực, đề nghị phê duyệt"_s},
        {ComposeKind::minutes, "minutes", u"Biên bản họp"_s,
         u"Ví dụ: họp dự án sáng nay, chốt ra mắt 15/12, Minh lo truyền thông, Hà lo kiểm thử"_s,
         u"một biên bản họp: thông tin cuộc họp, nội dung thảo luận, quyết định đã chốt, bảng việc cần làm (người phụ trách, hạn)"_s},
    };
    return table;
}

const KindTexts& texts(ComposeKind kind)
{
    // The kind must be a declared enumerator, as at() requires an index inside the table.
    return kinds().at(static_cast<qsizetype>(kind));
}

} // namespace

QList<ComposeKind> allComposeKinds()
{
    QList<ComposeKind> all;
    for (const KindTexts& entry : kinds())
        all << entry.kind;
    return all;
}

QString composeKindName(ComposeKind kind)
{
    // The name doubles as the key that SmartComposeController::chooseKind compares against, so
    // changing one also changes what QML has to pass.
    return QString::fromLatin1(texts(kind).name);
}

QString composeKindLabel(ComposeKind kind)
{
    return texts(kind).label;
}

QString composeKindHint(ComposeKind kind)
{
    return texts(kind).hint;
}

QString composeKindDescription(ComposeKind kind)
{
    // A lower-case noun phrase, because buildPrompt puts it straight after "Hãy soạn".
    return texts(kind).description;
}

QString ComposeRequest::buildPrompt() const
{
    QStringList lines{u"Hãy soạn "_s + composeKindDescription(kind) + u'.',
                      u"Viết bằng tiếng Việt chuẩn, đúng chính tả, sẵn sàng để gửi."_s};
    // auto_ adds no line, which leaves the tone to the model; length works the same way.
    if (tone != core::AITone::auto_)
        lines << u"Dùng "_s + core::aiTonePhrase(tone) + u'.';
    if (length != core::AILength::auto_)
        lines << u"Độ dài: "_s + core::aiLengthPhrase(length) + u'.';
    if (!recipient.trimmed().isEmpty())
        lines << u"Người nhận: "_s + recipient.trimmed() + u'.';
    // The empty entry becomes a blank line that sets the key points apart, and the brief comes
    // last. With automatic tone and length and no recipient, the prompt has seven entries: two
    // openers, two rules, the blank, the heading and the brief.
    lines << u"Không bịa thêm số liệu, tên người hay cam kết không có trong ý chính; chỗ thiếu thông tin thì để trong ngoặc vuông, ví dụ [ngày]."_s
          << u"Chỉ trả về đúng văn bản đã soạn, không giải thích, không bọc trong khối mã."_s << QString()
          << u"Ý chính cần truyền đạt:"_s << brief.trimmed();
    return lines.join(u'\n');
}

} // namespace tessaly::features::ai
