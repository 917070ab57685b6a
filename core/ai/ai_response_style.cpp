/*
 * Writes the reply style into a system prompt as a tagged block and reads it back. applyTo strips
 * an old block before adding the new one, so repeated calls replace the block instead of piling up
 * copies. parse and strip share one pattern, which has to stay in step with the text applyTo
 * builds.
 */
#include "core/ai/ai_response_style.h"

#include "core/ai/ai_enum_names.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <QStringList>

namespace tessaly::core {
namespace {

// Both tables are indexed by the enum's value and searched by position, so their order must match
// the declarations of AITone and AILength.
constexpr const char* kToneNames[] = {"auto", "friendly", "professional", "formal", "casual"};
constexpr const char* kLengthNames[] = {"auto", "short", "medium", "detailed"};

const QRegularExpression& block()
{
    // Matches the tag line, one instruction line and white space up to the end of the prompt; a
    // block with further text after it is left alone. The names are matched as any word, so a
    // block with an unknown name can still be stripped, while parse reads that name as auto.
    static const QRegularExpression expression(
        QStringLiteral(R"(\n*\[veska-style tone=(\w+) length=(\w+)\]\n[^\n]*\s*$)"));
    return expression;
}

QString trimmedRight(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace

QString aiTonePhrase(AITone tone)
{
    switch (tone) {
    case AITone::friendly:
        return QStringLiteral("giọng điệu thân thiện, ấm áp, gần gũi");
    case AITone::professional:
        return QStringLiteral("giọng điệu chuyên nghiệp, lịch sự, đi thẳng vào vấn đề");
    case AITone::formal:
        return QStringLiteral("giọng điệu trang trọng, chuẩn mực như văn bản hành chính");
    case AITone::casual:
        return QStringLiteral("giọng điệu thoải mái, tự nhiên như trò chuyện đời thường");
    case AITone::auto_:
        break;
    }
    return {};
}

QString aiLengthPhrase(AILength length)
{
    switch (length) {
    case AILength::short_:
        return QStringLiteral("trả lời ngắn gọn, khoảng 2–4 câu");
    case AILength::medium:
        return QStringLiteral("trả lời vừa phải, khoảng 1–2 đoạn");
    case AILength::detailed:
        return QStringLiteral("trả lời chi tiết, đầy đủ, có thể chia mục");
    case AILength::auto_:
        break;
    }
    return {};
}

QString aiToneName(AITone tone)
{
    return QString::fromLatin1(kToneNames[int(tone)]);
}

QString aiLengthName(AILength length)
{
    return QString::fromLatin1(kLengthNames[int(length)]);
}

std::optional<AITone> aiToneFromName(const QString& name)
{
    return enumNamed<AITone>(name, kToneNames);
}

std::optional<AILength> aiLengthFromName(const QString& name)
{
    return enumNamed<AILength>(name, kLengthNames);
}

AIResponseStyle AIResponseStyle::copyWith(const Changes& changes) const
{
    // A field without a change keeps its present value.
    return {changes.tone.value_or(tone), changes.length.value_or(length)};
}

QString AIResponseStyle::applyTo(const QString& prompt) const
{
    const QString stripped = strip(prompt);
    if (tone == AITone::auto_ && length == AILength::auto_)
        return stripped;
    QStringList phrases;
    // An automatic half has no phrase and is skipped, which avoids a stray "; ". A friendly tone
    // with automatic length writes "tone=friendly length=auto" and the tone phrase alone.
    for (const QString& phrase : {aiTonePhrase(tone), aiLengthPhrase(length)}) {
        if (!phrase.isEmpty())
            phrases << phrase;
    }
    const QString styleBlock = QStringLiteral("[veska-style tone=") + aiToneName(tone) + QStringLiteral(" length=")
                               + aiLengthName(length) + QStringLiteral("]\n")
                               + QStringLiteral("Phong cách trả lời mặc định (trừ khi người dùng yêu cầu khác): ")
                               + phrases.join(QStringLiteral("; ")) + u'.';
    // A blank line sets the block off from the prompt; the pattern's leading newlines take it away
    // again. An empty prompt becomes the block alone.
    return stripped.isEmpty() ? styleBlock : stripped + QStringLiteral("\n\n") + styleBlock;
}

AIResponseStyle AIResponseStyle::parse(const QString& prompt)
{
    const QRegularExpressionMatch match = block().match(prompt);
    if (!match.hasMatch())
        return {};
    return {enumNamed<AITone>(match.captured(1), kToneNames).value_or(AITone::auto_),
            enumNamed<AILength>(match.captured(2), kLengthNames).value_or(AILength::auto_)};
}

QString AIResponseStyle::strip(const QString& prompt)
{
    QString text = prompt;
    const QRegularExpressionMatch match = block().match(text);
    // For example, "Hi", a blank line and a block come back as "Hi".
    if (match.hasMatch())
        text.remove(match.capturedStart(), match.capturedLength());
    return trimmedRight(std::move(text));
}

size_t qHash(const AIResponseStyle& style, size_t seed) noexcept
{
    // Hashes the same two fields that equality compares, so equal styles get equal hashes.
    return qHashMulti(seed, int(style.tone), int(style.length));
}

} // namespace tessaly::core
