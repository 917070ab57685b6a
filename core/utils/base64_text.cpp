#include "core/utils/base64_text.h"

#include <array>
#include <stdexcept>

namespace tessaly::core {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<qint8, 128> kValues = [] {
    std::array<qint8, 128> values{};
    values.fill(-1);
    for (qint8 i = 0; i < 64; ++i)
        values[size_t(kAlphabet[i])] = i;
    return values;
}();

[[noreturn]] void invalid()
{
    throw std::invalid_argument("invalid base64");
}

quint32 valueOf(QChar c)
{
    const char16_t u = c.unicode();
    const qint8 value = u < 128 ? kValues[u] : qint8(-1);
    if (value < 0)
        invalid();
    return quint32(value);
}

} // namespace

QChar* writeBase64(QByteArrayView bytes, QChar* out)
{
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype whole = bytes.size() / 3 * 3;
    for (qsizetype i = 0; i < whole; i += 3) {
        const quint32 group = quint32(in[i]) << 16 | quint32(in[i + 1]) << 8 | in[i + 2];
        *out++ = QLatin1Char(kAlphabet[group >> 18]);
        *out++ = QLatin1Char(kAlphabet[(group >> 12) & 63]);
        *out++ = QLatin1Char(kAlphabet[(group >> 6) & 63]);
        *out++ = QLatin1Char(kAlphabet[group & 63]);
    }
    const qsizetype left = bytes.size() - whole;
    if (left > 0) {
        const quint32 group = quint32(in[whole]) << 16 | (left == 2 ? quint32(in[whole + 1]) << 8 : 0);
        *out++ = QLatin1Char(kAlphabet[group >> 18]);
        *out++ = QLatin1Char(kAlphabet[(group >> 12) & 63]);
        *out++ = left == 2 ? QLatin1Char(kAlphabet[(group >> 6) & 63]) : QLatin1Char('=');
        *out++ = QLatin1Char('=');
    }
    return out;
}

QByteArray decodeBase64(QStringView text)
{
    if (text.size() % 4 != 0)
        invalid();
    const qsizetype padding = text.endsWith(u"==") ? 2 : text.endsWith(u'=') ? 1 : 0;
    const qsizetype whole = text.size() - (padding > 0 ? 4 : 0);
    QByteArray bytes(text.size() / 4 * 3 - padding, Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < whole; i += 4) {
        const quint32 group = valueOf(text[i]) << 18 | valueOf(text[i + 1]) << 12 | valueOf(text[i + 2]) << 6
            | valueOf(text[i + 3]);
        *out++ = char(group >> 16);
        *out++ = char(group >> 8);
        *out++ = char(group);
    }
    if (padding > 0) {
        const quint32 high = valueOf(text[whole]) << 18 | valueOf(text[whole + 1]) << 12;
        if (padding == 2) {
            if (high & 0xFFFF)
                invalid();
            *out++ = char(high >> 16);
        } else {
            const quint32 group = high | valueOf(text[whole + 2]) << 6;
            if (group & 0xFF)
                invalid();
            *out++ = char(group >> 16);
            *out++ = char(group >> 8);
        }
    }
    return bytes;
}

} // namespace tessaly::core
