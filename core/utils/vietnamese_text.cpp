#include "core/utils/vietnamese_text.h"

namespace tessaly::core {

QString VietnameseText::fold(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text.toLower()) {
        if (c == QChar(0x0111)) { // đ
            out += 'd';
            continue;
        }
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        out += decomposed.size() > 1 && decomposed.at(0).unicode() < 0x80 ? decomposed.at(0) : c;
    }
    return out;
}

bool VietnameseText::matches(const std::optional<QString>& text, const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return true;
    if (!text)
        return false;
    return text->toLower().contains(trimmed.toLower()) || fold(*text).contains(fold(trimmed));
}

} // namespace tessaly::core
