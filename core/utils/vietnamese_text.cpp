/*
 * Folds accented Vietnamese letters to plain ones through a lookup table built once from a few
 * rows, and searches text both as typed and folded.
 */
#include "core/utils/vietnamese_text.h"

#include <QHash>
#include <array>
#include <string_view>

namespace tessaly::core {
namespace {

struct FoldRow {
    char16_t base;
    std::u16string_view letters;
};

// Precomposed letters only: decomposed text keeps its combining marks here.
constexpr std::array<FoldRow, 7> kFoldRows{{
    {u'a', u"àáạảãâầấậẩẫăằắặẳẵ"},
    {u'e', u"èéẹẻẽêềếệểễ"},
    {u'i', u"ìíịỉĩ"},
    {u'o', u"òóọỏõôồốộổỗơờớợởỡ"},
    {u'u', u"ùúụủũưừứựửữ"},
    {u'y', u"ỳýỵỷỹ"},
    {u'd', u"đĐ"},
}};

const QHash<char16_t, char16_t>& foldTable()
{
    static const QHash<char16_t, char16_t> table = [] {
        QHash<char16_t, char16_t> built;
        for (const FoldRow& row : kFoldRows) {
            for (const char16_t letter : row.letters)
                built.insert(letter, row.base);
        }
        return built;
    }();
    return table;
}

} // namespace

QString VietnameseText::fold(const QString& text)
{
    const auto& table = foldTable();
    // Lower case comes first, so an accented capital such as "Ạ" also finds its row. Letters are
    // then replaced one for one, which keeps the length.
    QString out = text.toLower();
    for (QChar& c : out)
        c = QChar(table.value(c.unicode(), c.unicode()));
    return out;
}

bool VietnameseText::matches(const std::optional<QString>& text, const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return true;
    if (!text)
        return false;
    // Both sides are folded, so "da" finds "Đà Nẵng" and "đà" finds "da nang".
    return text->toLower().contains(trimmed.toLower()) || fold(*text).contains(fold(trimmed));
}

} // namespace tessaly::core
