/*
 * Holds the Vietnamese wording for birthday cards and builds from it the chat prompt for a wish,
 * the request for a background and the prompt for a whole card. Tone and template values index
 * fixed tables, so table order and enum order must agree. A model's answer to the wish prompt can
 * be passed to cleanedBirthdayWish, which removes the quotes the prompt asks it not to add. A
 * finished picture is named and typed from its leading bytes. No state is kept, so the functions
 * can be called in any order.
 */
#include "birthday_card_texts.h"

#include <QBuffer>
#include <QImageReader>
#include <array>

namespace tessaly::features::ai {
namespace {

struct ToneTexts {
    const char* name;
    const char* label;
    const char* phrase;
};

// Indexed by the numeric value of BirthdayWishTone, so the rows must stay in enum order: formal 0,
// warm 1, playful 2. If the count grows without a new row, this still compiles and leaves null
// pointers in the last entry.
constexpr std::array<ToneTexts, kBirthdayWishToneCount> kTones{{
    {"formal", "Trang trọng", "trang trọng, lịch sự, phù hợp gửi cấp trên hoặc đối tác"},
    {"warm", "Thân mật", "ấm áp, chân thành như đồng nghiệp thân thiết"},
    {"playful", "Vui vẻ", "vui tươi, dí dỏm nhẹ nhàng, tích cực"},
}};

struct TemplatePhrases {
    const char* background;
    const char* decoration;
};

// The value of BirthdayCardTemplate is the row index. Background texts ask for a picture without
// lettering; decoration texts are fitted into the middle of a sentence in aiCardPrompt, which does
// ask for lettering.
constexpr std::array<TemplatePhrases, kBirthdayCardTemplateCount> kTemplatePhrases{{
    {"Nền thiệp sinh nhật với nhiều bóng bay pastel, không có chữ, khoảng trống ở giữa",
     "nhiều bóng bay màu sắc và dây kim tuyến vàng"},
    {"Nền thiệp sinh nhật pháo giấy lấp lánh trên nền tím, không có chữ", "pháo giấy lấp lánh trên nền tím sang trọng"},
    {"Bánh kem sinh nhật với nến, ánh sáng ấm, nền mờ, không có chữ", "bánh kem sinh nhật với nến, ánh sáng ấm áp"},
    {"Nền thiệp sinh nhật tối giản thanh lịch tông trắng vàng, hoa nhỏ, không có chữ",
     "phong cách tối giản thanh lịch, tông trắng và vàng"},
}};

const ToneTexts& toneTexts(BirthdayWishTone tone)
{
    // No range check happens here; an index from outside has to pass through birthdayWishToneAt
    // first.
    return kTones[static_cast<size_t>(tone)];
}

bool isOpeningQuote(QChar c)
{
    // The straight quote counts at both ends, the curly ones only on their own side.
    return c == u'"' || c == QChar(0x201C);
}

bool isClosingQuote(QChar c)
{
    return c == u'"' || c == QChar(0x201D);
}

} // namespace

QString birthdayWishToneLabel(BirthdayWishTone tone)
{
    return QString::fromUtf8(toneTexts(tone).label);
}

QString birthdayWishToneName(BirthdayWishTone tone)
{
    // Names are plain ASCII, so Latin-1 is enough; labels and phrases carry Vietnamese letters and
    // need fromUtf8.
    return QStringLiteral("BirthdayWishTone.") + QLatin1String(toneTexts(tone).name);
}

BirthdayWishTone birthdayWishToneAt(int index)
{
    return index >= 0 && index < kBirthdayWishToneCount ? static_cast<BirthdayWishTone>(index) : BirthdayWishTone::warm;
}

QString defaultBirthdayWish(const QDate& today)
{
    // The 14th gets the first text and the 15th the second. The 31st and the 1st are both odd, so
    // the wish repeats across such a month end. An invalid date has day 0 and counts as even.
    if (today.day() % 2 == 0)
        return QStringLiteral("Chúc bạn tuổi mới thật nhiều sức khoẻ, niềm vui và thành công. Cảm ơn bạn vì đã luôn "
                              "đồng hành cùng cả nhóm!");
    return QStringLiteral(
        "Sinh nhật vui vẻ! Chúc bạn một năm mới rực rỡ, công việc thuận lợi và luôn giữ nụ cười thật tươi.");
}

QList<core::DirectAIMessage> birthdayWishPrompt(BirthdayWishTone tone)
{
    // All rules sit in the system message and the user message is constant, so the tone phrase is
    // the only part that varies.
    const QString system =
        QStringLiteral("Bạn viết lời chúc mừng sinh nhật bằng tiếng Việt cho một đồng nghiệp trong công ty. Giọng ") +
        QString::fromUtf8(toneTexts(tone).phrase) +
        QStringLiteral(". Gọi người nhận là \"bạn\", không dùng tên riêng, không nhắc tuổi. 2–3 câu, tối đa 45 từ, tối "
                       "đa 1 biểu tượng cảm xúc. Không dùng markdown, không đặt trong ngoặc kép. Chỉ trả về lời chúc.");
    core::DirectAIMessage instructions;
    instructions.role = QStringLiteral("system");
    instructions.content = system;
    core::DirectAIMessage request;
    request.role = QStringLiteral("user");
    request.content = QStringLiteral("Viết một lời chúc mới.");
    return {instructions, request};
}

QString cleanedBirthdayWish(const QString& answer)
{
    // Trimming first brings the quotes to the very ends; trimming again at the return removes
    // spaces that stood inside them. For example, the text " Hi " with its quotes becomes Hi.
    QString text = answer.trimmed();
    qsizetype start = 0;
    while (start < text.size() && isOpeningQuote(text[start]))
        ++start;
    qsizetype end = text.size();
    // Stopping at start keeps the length from going negative: an answer of two straight quotes
    // gives start 2 and end 2, hence an empty text.
    while (end > start && isClosingQuote(text[end - 1]))
        --end;
    return text.mid(start, end - start).trimmed();
}

QString birthdayBackgroundRequest(BirthdayCardTemplate cardTemplate)
{
    return QString::fromUtf8(kTemplatePhrases[static_cast<size_t>(cardTemplate)].background);
}

QString aiCardPrompt(BirthdayCardTemplate cardTemplate, const QString& name, const QString& wish,
                     const QString& signature)
{
    QString prompt = QStringLiteral("Thiết kế một tấm thiệp chúc mừng sinh nhật đẹp, trang trí ") +
                     QString::fromUtf8(kTemplatePhrases[static_cast<size_t>(cardTemplate)].decoration) +
                     QStringLiteral(", bố cục cân đối, chất lượng cao, hình vuông. In chữ RÕ RÀNG, CHÍNH TẢ CHUẨN, "
                                    "TIẾNG VIỆT CÓ DẤU ĐẦY ĐỦ. Trên thiệp chỉ có đúng các dòng chữ sau: Dòng tiêu đề "
                                    "lớn ở giữa: \"Chúc mừng sinh nhật\". Tên người nhận: \"") +
                     name + QStringLiteral("\". Lời chúc: \"") + wish.trimmed() + QStringLiteral("\". ");
    // A blank signature drops the whole sentence, so the picture is not asked to show an empty
    // signature. The closing sentence then limits the lettering to the lines listed before it.
    if (!signature.trimmed().isEmpty())
        prompt += QStringLiteral("Ký tên cuối thiệp: \"") + signature.trimmed() + QStringLiteral("\". ");
    return prompt + QStringLiteral("Không thêm bất kỳ chữ nào khác.");
}

BirthdayCardFile birthdayCardFile(const QByteArray& bytes)
{
    // QImageReader reads from a device, hence the buffer. size() does not decode the picture and
    // gives an invalid QSize when it cannot tell.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    if (bytes.size() >= 3 && bytes.startsWith("\xFF\xD8\xFF"))
        return {QStringLiteral("thiep-sinh-nhat.jpg"), QStringLiteral("image/jpeg"), size};
    // A RIFF container has its tag in bytes 0 to 3, a length in 4 to 7 and the content type in 8
    // to 11. Both tags are checked because other formats also start with RIFF.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return {QStringLiteral("thiep-sinh-nhat.webp"), QStringLiteral("image/webp"), size};
    // Whatever matched neither signature is labelled PNG, empty bytes included.
    return {QStringLiteral("thiep-sinh-nhat.png"), QStringLiteral("image/png"), size};
}

} // namespace tessaly::features::ai
