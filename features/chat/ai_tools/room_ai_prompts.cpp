/*
 * Builds the texts sent to the AI and parses the one answer that needs a structure. aiTranscript()
 * turns timeline messages into the plain text that the summary and reply prompts end with, and
 * parseAiSmartReplies() reads back the line format which aiSmartRepliesPrompt() asks for. The
 * functions keep no state besides constant tables built on first use.
 */
#include "features/chat/ai_tools/room_ai_prompts.h"

#include <QRegularExpression>
#include <algorithm>

namespace tessaly::features::chat {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<AiTargetLanguage>& aiTargetLanguages()
{
    static const QList<AiTargetLanguage> languages = {
        {"vi", QStringLiteral("Tiếng Việt")}, {"en", QStringLiteral("English")},
        {"zh", QStringLiteral("Tiếng Trung")}, {"ja", QStringLiteral("Tiếng Nhật")},
        {"ko", QStringLiteral("Tiếng Hàn")},   {"fr", QStringLiteral("Tiếng Pháp")}};
    return languages;
}

// The limit counts kept messages only, as skipped ones add no line. With limit 2 and the
// newest-first list C, a redacted one, B, A, it collects C and B, stops at A and returns B above C
// with count 2. An empty list or a limit of 0 gives count 0.
AiTranscript aiTranscript(const core::TimelineMessages& newestFirst, int limit)
{
    QStringList lines;
    for (const core::TimelineMessage& message : newestFirst) {
        if (int(lines.size()) >= limit)
            break;
        if (message.isRedacted || message.body.isEmpty())
            continue;
        lines.append(message.senderName + QStringLiteral(": ") + message.body);
    }
    // Collecting from the newest end finds the latest messages; reversing afterwards lets the AI
    // read them in the order they were written.
    std::reverse(lines.begin(), lines.end());
    return {.text = lines.join(u'\n'), .count = int(lines.size())};
}

QString aiSummaryPrompt(const QString& transcript)
{
    return QStringLiteral("Hãy tóm tắt ngắn gọn, mạch lạc cuộc trò chuyện trong nhóm chat sau đây bằng tiếng Việt. "
                          "Nêu rõ: 1. Nội dung trao đổi chính, 2. Các điểm thống nhất hoặc quyết định, 3. Việc cần "
                          "làm tiếp theo (nếu có):\n\n")
        + transcript;
}

// Asks for the rewritten sentence alone, because runRewrite() offers the trimmed answer to the
// composer without further parsing.
QString aiRewritePrompt(const QString& text)
{
    return QStringLiteral("Hãy viết lại câu văn sau cho chuẩn mực, lịch sự, phong cách giao tiếp chuyên nghiệp nhưng "
                          "ngắn gọn và tự nhiên bằng tiếng Việt. Chỉ trả về câu văn đã viết lại, không giải thích "
                          "thêm:\n\n")
        + text;
}

QString aiTranslateMessagePrompt(const QString& languageLabel, const QString& body)
{
    return QStringLiteral("Dịch đoạn văn sau sang ") + languageLabel
           + QStringLiteral(", giữ nguyên phong cách ngữ cảnh tự nhiên, chỉ trả về nội dung đã dịch:\n\n") + body;
}

QString aiExplainMessagePrompt(const QString& body)
{
    return QStringLiteral("Hãy giải thích và tóm tắt ngắn gọn, dễ hiểu nội dung tin nhắn sau đây bằng tiếng Việt:\n\n")
           + body;
}

QString aiTranslatePrompt(const QString& languageLabel, const QString& text)
{
    QString prompt = QStringLiteral("Dịch đoạn văn sau sang ");
    prompt += languageLabel;
    prompt += QStringLiteral(", giữ nguyên phong cách tự nhiên, chỉ trả về nội dung đã dịch:\n\n");
    prompt += text;
    return prompt;
}

// One reply per line without numbering is the format parseAiSmartReplies() splits on; change the
// two together.
QString aiSmartRepliesPrompt(const QString& transcript)
{
    return QStringLiteral("Dựa vào cuộc trò chuyện sau, hãy gợi ý 3 câu trả lời ngắn gọn (dưới 15 từ), phù hợp và "
                          "lịch sự nhất bằng tiếng Việt. Mỗi câu trên 1 dòng riêng biệt, không đánh số thứ tự:\n\n")
        + transcript;
}

QString aiSummaryInsert(const QString& answer)
{
    return QStringLiteral("📌 [Tóm tắt AI]:\n") + answer;
}

QStringList parseAiSmartReplies(const QString& answer)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^\\d+[.\\-)]\\s*"));
    QStringList replies;
    for (QString line : answer.split(u'\n')) {
        line.remove(leadingNumber);
        line.remove(u'"');
        line = line.trimmed();
        if (!line.isEmpty())
            replies.append(line);
        if (replies.size() == 4)
            break;
    }
    return replies;
}

} // namespace tessaly::features::chat
