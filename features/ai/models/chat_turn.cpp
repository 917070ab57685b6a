/*
 * Builds the chat records of one turn as plain values: the user's record, the empty or partial
 * answer shown while streaming, and the finished answer, picture or error. Nothing here keeps
 * state between calls; what links the functions is the isStreaming and isError flags they put on
 * records. requestMessages later reads those flags to decide which records go back to the AI as
 * conversation history.
 */
#include "features/ai/models/chat_turn.h"

#include "features/ai/models/ai_chat_session.h"

#include <QDateTime>
#include <QRegularExpression>

namespace tessaly::features::ai {
namespace {

constexpr qsizetype kTitleLength = 32;

// An unset list and an empty one count the same.
bool hasAny(const std::optional<QStringList>& list)
{
    return list && !list->isEmpty();
}

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

// Gives assistant records their role and the current local time; callers then add flags, notes or
// pictures.
ChatMessage answer(QString content)
{
    return {.role = QStringLiteral("assistant"), .content = std::move(content), .timestamp = localNow()};
}

} // namespace

bool hasSomethingToSend(const ChatTurnInput& turn)
{
    return !turn.text.trimmed().isEmpty() || hasAny(turn.images) || hasAny(turn.files) || !isBlank(turn.fileContext);
}

// Role and timestamp are left behind, so passing the result through userRecord makes a fresh
// record with a new time. Designated initializers must follow the struct's declaration order,
// which is why the fields are ordered differently in the two functions.
ChatTurnInput resendOf(const ChatMessage& userRecord)
{
    return {
        .text = userRecord.content,
        .attachmentNames = userRecord.attachmentNames,
        .images = userRecord.images,
        .files = userRecord.files,
        .fileNames = userRecord.fileNames,
        .fileContext = userRecord.fileContext,
    };
}

QString turnTitle(const ChatTurnInput& turn)
{
    // Newlines inside the text become spaces so that the title stays on one line.
    QString title = turn.text.trimmed().replace(u'\n', u' ');
    if (title.isEmpty()) {
        // File names win over attachment names, and the fixed picture label is the last resort.
        // The clip emoji takes two UTF-16 units and the space one, so a file name has 29 units
        // before the cut below applies.
        if (hasAny(turn.fileNames))
            title = QStringLiteral("📎 ") + turn.fileNames->first();
        else if (hasAny(turn.attachmentNames))
            title = QStringLiteral("📎 ") + turn.attachmentNames->first();
        else
            title = QStringLiteral("🖼️ Hình ảnh đính kèm");
    }
    if (title.size() <= kTitleLength)
        return title;
    // A character of two UTF-16 units is kept whole or left out, never halved.
    const qsizetype cut = title.at(kTitleLength - 1).isHighSurrogate() ? kTitleLength - 1 : kTitleLength;
    // Forty plain letters become the first 32 plus three dots, 35 units in all. If unit 32 opens a
    // surrogate pair, only 31 are kept.
    return title.left(cut) + QStringLiteral("...");
}

// Trimming comes first, so a bare "/image " loses its space and no longer matches. "/verify" fails
// as well, because white space must follow the command word.
std::optional<QString> imageCommandPrompt(const QString& text)
{
    static const QRegularExpression command(QStringLiteral(R"(^/(image|ve|taoanh)\s+)"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = command.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern is anchored at the start, so the captured length is also the offset of the
    // description: "/VE  cat" captures 5 units and leaves "cat".
    return trimmed.mid(match.capturedLength()).trimmed();
}

// The text is stored as typed. A blank file context is stored as unset.
ChatMessage userRecord(const ChatTurnInput& turn)
{
    return {
        .role = QStringLiteral("user"),
        .content = turn.text,
        .timestamp = localNow(),
        .images = turn.images,
        .attachmentNames = turn.attachmentNames,
        .files = turn.files,
        .fileNames = turn.fileNames,
        .fileContext = isBlank(turn.fileContext) ? std::nullopt : turn.fileContext,
    };
}

ChatMessage answerPlaceholder()
{
    ChatMessage placeholder = answer(QString());
    placeholder.isStreaming = true;
    return placeholder;
}

ChatMessage imageProgress(const QString& prompt)
{
    ChatMessage progress = answer(QStringLiteral("🎨 Đang tạo ảnh theo mô tả: \"") + prompt + QStringLiteral("\"..."));
    progress.isStreaming = true;
    return progress;
}

ChatMessage imageResult(const QString& imageModel, const QString& prompt, const QByteArray& bytes)
{
    // Neither flag is set, so requestMessages passes a finished picture on with the conversation.
    ChatMessage result = answer(QStringLiteral("🎨 Ảnh được tạo bởi AI (") + imageModel + QStringLiteral("):\n*\"")
                                + prompt + QStringLiteral("\"*"));
    result.images = QStringList{QString::fromLatin1(bytes.toBase64())};
    result.attachmentNames = QStringList{QStringLiteral("image_") + QString::number(QDateTime::currentMSecsSinceEpoch())
                                         + QStringLiteral(".png")};
    return result;
}

ChatMessage imageFailure(const QString& failure)
{
    // remove() edits in place, so it works on a copy of the failure text.
    ChatMessage record =
        answer(QStringLiteral("Không thể tạo ảnh: ") + QString(failure).remove(QStringLiteral("Exception: "))
               + QStringLiteral(".\n💡 Bạn có thể kiểm tra hoặc đổi Model Tạo ảnh trong phần Cài đặt AI."));
    record.isError = true;
    return record;
}

QString noImageDataText(const QString& imageModel)
{
    return QStringLiteral("Mô hình ") + imageModel + QStringLiteral(" không phản hồi dữ liệu ảnh.");
}

QList<core::DirectAIMessage> requestMessages(const QList<ChatMessage>& records)
{
    QList<core::DirectAIMessage> messages;
    for (const ChatMessage& record : records) {
        if (record.isStreaming || record.isError)
            continue;
        // Past this check, a record with no text and no pictures must have at least one attachment
        // name, which is what makes dereferencing attachmentNames below valid.
        if (record.content.isEmpty() && !hasAny(record.images) && !hasAny(record.attachmentNames))
            continue;
        QString content = record.content;
        if (content.isEmpty() && !hasAny(record.images))
            content = QStringLiteral("[Ảnh đính kèm: ") + record.attachmentNames->join(QStringLiteral(", ")) + u']';
        // The separating blank line is added only when text follows, so a picture sent with a
        // context and no text carries the context alone.
        if (!isBlank(record.fileContext))
            content = content.isEmpty() ? *record.fileContext : *record.fileContext + QStringLiteral("\n\n") + content;
        messages.append({
            .role = record.role,
            .content = std::move(content),
            .images = record.images,
            .attachmentNames = record.attachmentNames,
            .files = record.files,
            .fileNames = record.fileNames,
        });
    }
    return messages;
}

QString fallbackNote(const core::AIConfig& configured, const core::AIConfig& answering)
{
    return QStringLiteral("↪ Đã trả lời bằng ") + core::displayName(answering.provider) + QStringLiteral(" vì ")
           + core::displayName(configured.provider) + QStringLiteral(" không phản hồi.");
}

// The parameter hides the function of the same name. The content is exactly the received text,
// with nothing appended to an earlier partial.
ChatMessage streamingAnswer(const QString& received, const std::optional<QString>& fallbackNote)
{
    ChatMessage partial = answer(received);
    partial.isStreaming = true;
    partial.note = fallbackNote;
    return partial;
}

ChatMessage finalAnswer(const StreamEnd& end)
{
    // An error becomes an error record only if no text arrived. After partial text, the answer is
    // kept as a normal record and the error moves into its note.
    if (end.error && end.received.isEmpty()) {
        ChatMessage record = answer(QStringLiteral("❌ Lỗi kết nối AI: ") + *end.error
                                    + QStringLiteral("\n\n👉 Vui lòng kiểm tra lại **API Key**, **Endpoint** hoặc "
                                                     "**Model** trong phần Cấu hình AI."));
        record.isError = true;
        return record;
    }
    // Note lines keep a fixed order: fallback, error, stop. A stopped answer that came from
    // another provider therefore gets two lines, and with no lines the note is not set.
    QStringList lines;
    if (end.fallbackNote)
        lines.append(*end.fallbackNote);
    if (end.error)
        lines.append(QStringLiteral("⚠️ ") + *end.error);
    if (end.stopped)
        lines.append(QStringLiteral("⏹ Đã dừng theo yêu cầu."));
    ChatMessage record = answer(end.received);
    if (!lines.isEmpty())
        record.note = lines.join(u'\n');
    return record;
}

} // namespace tessaly::features::ai
