#include "core/notifications/media_caption_extractor.h"

#include "core/utils/json_fields.h"
#include "core/utils/media_extensions.h"

#include <QRegularExpression>

namespace tessaly::core {
namespace {

// Clients that send no "filename" put the file's name in the body.
bool looksLikeFileName(const QString& text)
{
    static const QRegularExpression oneWord(QStringLiteral(R"(^\S+\.\S+$)"));
    static const QRegularExpression document(QStringLiteral(R"(\.(pdf|docx?|xlsx?|pptx?|txt|csv|zip|rar|7z)$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    return oneWord.match(text).hasMatch()
           && (mediaKindOfName(text) != MediaExtensionKind::none || document.match(text).hasMatch());
}

} // namespace

std::optional<QString> MediaCaptionExtractor::extractForDisplay(const QString& body, const QString& fileName)
{
    const QString text = body.trimmed();
    const QString name = fileName.trimmed();
    if (text.isEmpty() || (name.isEmpty() ? looksLikeFileName(text) : text == name))
        return std::nullopt;
    return text;
}

std::optional<QString> MediaCaptionExtractor::extract(const nlohmann::ordered_json& content)
{
    static const QRegularExpression lineBreaks(QStringLiteral(R"(\s*[\r\n]+\s*)"));
    constexpr qsizetype kMaxLength = 120;
    const std::optional<QString> body = extractForDisplay(json_fields::textOf(content, "body").trimmed(),
                                                          json_fields::textOf(content, "filename").trimmed());
    if (!body)
        return std::nullopt;
    QString caption = QString(*body).replace(lineBreaks, QStringLiteral(" ")).trimmed();
    if (caption.size() > kMaxLength) {
        caption.truncate(kMaxLength);
        while (!caption.isEmpty() && caption.back().isSpace())
            caption.chop(1);
        caption += QStringLiteral("…");
    }
    return caption;
}

} // namespace tessaly::core
