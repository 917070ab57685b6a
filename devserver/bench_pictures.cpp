#include "devserver/bench_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tessaly::devserver {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;

std::uint32_t crc32(const QByteArray& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

char channel(double value)
{
    return static_cast<char>(std::lround(std::clamp(value, 0.0, 255.0)));
}

} // namespace

QByteArray benchPicturePng(int variant)
{
    // Each variant its own pair of colours and stripe width.
    const double red = 60 + (variant * 53) % 180;
    const double green = 60 + (variant * 97) % 180;
    const double blue = 60 + (variant * 151) % 180;
    const int stripe = 24 + (variant % 5) * 12;
    QByteArray raw;
    raw.reserve((kWidth * 3 + 1) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        raw.append('\0'); // no filter on the row
        for (int x = 0; x < kWidth; ++x) {
            const double t = static_cast<double>(x + y) / (kWidth + kHeight);
            const double shade = ((x + 2 * y) / stripe) % 2 ? 1.0 : 0.85;
            raw.append(channel((red * (1 - t) + 230 * t) * shade));
            raw.append(channel((green * (1 - t) + 120 * t) * shade));
            raw.append(channel((blue * t + 200 * (1 - t)) * shade));
        }
    }
    QByteArray header;
    appendBigEndian(header, kWidth);
    appendBigEndian(header, kHeight);
    header.append(char(8)); // bits per channel
    header.append(char(2)); // RGB
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // qCompress gives a zlib stream after its own four-byte length.
    appendChunk(png, "IDAT", qCompress(raw, 6).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace tessaly::devserver
