/*
 * Checks the form of an id only, by its prefix, length and characters; nothing is looked up.
 */
#include "core/utils/server_reply_id.h"

namespace tessaly::core {
namespace {

// White space as JavaScript regular expressions know it.
bool isSpace(char16_t c)
{
    switch (c) {
    case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case u' ':
    case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

} // namespace

bool isServerReplyId(const std::optional<QString>& id)
{
    // The null test must come first, as the others read the id. The size limits count the "$" too.
    if (!id || id->size() < 2 || id->size() > 4096 || !id->startsWith(u'$'))
        return false;
    // Starts after the "$" and tests UTF-16 units one by one.
    for (qsizetype i = 1; i < id->size(); ++i) {
        const char16_t c = id->at(i).unicode();
        if (c < 0x20 || c == 0x7F || isSpace(c))
            return false;
    }
    return true;
}

} // namespace tessaly::core
