/*
 * Reads the data segments of a QR symbol from its raw bit stream and offers the values gathered so
 * far to a callback. The stream does not tell the symbol's version, on which the width of the
 * count fields depends, so decodeQrDataSegments starts over for each of three version classes.
 * readSegment picks the reader for the mode, and all readers advance one shared BitReader. The
 * first result the callback accepts ends the search.
 */
#include "core/security/qr_data_segments.h"

#include <array>

namespace tessaly::core {
namespace {

// Character count field lengths for versions 1-9, 10-26 and 27-40.
constexpr std::array<int, 3> numericCountBits{10, 12, 14};
constexpr std::array<int, 3> alphanumericCountBits{9, 11, 13};
constexpr std::array<int, 3> byteCountBits{8, 16, 16};
constexpr char alphanumericTable[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
// The table's characters without its terminating zero.
constexpr unsigned alphanumericSize = 45;

// Most significant bit first, from the first byte on.
class BitReader {
public:
    // Keeps a reference, so the array must outlive the reader.
    explicit BitReader(const QByteArray& bytes) : bytes_(bytes) {}

    qsizetype remaining() const { return bytes_.size() * 8 - position_; }

    // When too few bits remain, nothing is consumed.
    std::optional<unsigned> read(int count)
    {
        if (remaining() < count)
            return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++position_) {
            const auto byte = static_cast<unsigned char>(bytes_[position_ / 8]);
            value = value << 1 | ((byte >> (7 - position_ % 8)) & 1U);
        }
        return value;
    }

private:
    const QByteArray& bytes_;
    qsizetype position_ = 0;
};

// Each segment reader appends its values and answers false when the reading
// cannot go on.
bool readNumeric(BitReader& in, unsigned count, QByteArray& out)
{
    // Three digits take 10 bits, two take 7 and one takes 4. The value 7 in a group of three
    // becomes "007", and 1000 to 1023 are refused.
    const auto digits = [&](int bits, unsigned limit, int width) {
        const std::optional<unsigned> value = in.read(bits);
        if (!value || *value >= limit)
            return false;
        out += QByteArray::number(*value).rightJustified(width, '0');
        return true;
    };
    for (; count >= 3; count -= 3)
        if (!digits(10, 1000, 3))
            return false;
    if (count == 2)
        return digits(7, 100, 2);
    return count == 0 || digits(4, 10, 1);
}

bool readAlphanumeric(BitReader& in, unsigned count, QByteArray& out)
{
    for (; count >= 2; count -= 2) {
        const std::optional<unsigned> pair = in.read(11);
        // A pair is first * 45 + second: 462 is 10 * 45 + 12, giving "AC". Eleven bits reach 2047
        // but the highest pair is 2024, so the quotient needs a check; the remainder is below 45
        // by itself.
        if (!pair || *pair / alphanumericSize >= alphanumericSize)
            return false;
        out += alphanumericTable[*pair / alphanumericSize];
        out += alphanumericTable[*pair % alphanumericSize];
    }
    if (count == 0)
        return true;
    const std::optional<unsigned> single = in.read(6);
    if (!single || *single >= alphanumericSize)
        return false;
    out += alphanumericTable[*single];
    return true;
}

bool readBytes(BitReader& in, unsigned count, QByteArray& out)
{
    // Checking the whole length first keeps the reads below from coming back empty and avoids
    // appending part of a segment.
    if (count == 0 || in.remaining() < qsizetype(count) * 8)
        return false;
    for (unsigned i = 0; i < count; ++i)
        out += static_cast<char>(*in.read(8));
    return true;
}

// The designator is one, two or three bytes long; it is skipped.
bool skipEci(BitReader& in)
{
    const std::optional<unsigned> first = in.read(8);
    if (!first)
        return false;
    if ((*first & 0x80U) == 0)
        return true;
    // Leading bits 10 announce one more byte and 110 two more.
    if ((*first & 0xC0U) == 0x80U)
        return in.read(8).has_value();
    if ((*first & 0xE0U) == 0xC0U)
        return in.read(16).has_value();
    return false;
}

bool readSegment(BitReader& in, std::size_t versionClass, QByteArray& out)
{
    const auto counted = [&](const std::array<int, 3>& countBits, auto reader) {
        const std::optional<unsigned> count = in.read(countBits[versionClass]);
        return count && reader(in, *count, out);
    };
    // The caller guarantees four remaining bits, so this read has a value. With 8-bit counts, a
    // stream starting 0x45 0x34 gives mode 4 and count 0x53, or 83 bytes.
    switch (*in.read(4)) {
    case 0b0001:
        return counted(numericCountBits, readNumeric);
    case 0b0010:
        return counted(alphanumericCountBits, readAlphanumeric);
    case 0b0100:
        return counted(byteCountBits, readBytes);
    case 0b0111:
        return skipEci(in);
    default: // the terminator and every mode a payload never uses
        return false;
    }
}

} // namespace

std::optional<QByteArray> decodeQrDataSegments(
    const QByteArray& stream, const std::function<std::optional<QByteArray>(const QByteArray& values)>& candidate)
{
    for (std::size_t versionClass = 0; versionClass < numericCountBits.size(); ++versionClass) {
        BitReader in(stream);
        QByteArray values;
        while (in.remaining() >= 4) {
            if (!readSegment(in, versionClass, values))
                break;
            // Asked after each segment, since a payload can be complete before the terminator and
            // padding are reached.
            if (std::optional<QByteArray> found = candidate(values))
                return found;
        }
        // Asked once more because a numeric or alphanumeric segment that broke off may have
        // appended values first.
        if (std::optional<QByteArray> found = candidate(values))
            return found;
    }
    return std::nullopt;
}

} // namespace tessaly::core
