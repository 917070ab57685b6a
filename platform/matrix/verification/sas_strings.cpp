#include "platform/matrix/verification/sas_strings.h"

#include "platform/crypto/sha256.h"
#include "platform/matrix/crypto/signed_json.h"

#include <QByteArray>

#include <initializer_list>
#include <stdexcept>

namespace tessaly::platform::matrix::verification {
namespace {

constexpr std::array<SasEmoji, 64> kEmojiTable = {{
    {"🐶", "Dog"},
    {"🐱", "Cat"},
    {"🦁", "Lion"},
    {"🐎", "Horse"},
    {"🦄", "Unicorn"},
    {"🐷", "Pig"},
    {"🐘", "Elephant"},
    {"🐰", "Rabbit"},
    {"🐼", "Panda"},
    {"🐓", "Rooster"},
    {"🐧", "Penguin"},
    {"🐢", "Turtle"},
    {"🐟", "Fish"},
    {"🐙", "Octopus"},
    {"🦋", "Butterfly"},
    {"🌷", "Flower"},
    {"🌳", "Tree"},
    {"🌵", "Cactus"},
    {"🍄", "Mushroom"},
    {"🌏", "Globe"},
    {"🌙", "Moon"},
    {"☁️", "Cloud"},
    {"🔥", "Fire"},
    {"🍌", "Banana"},
    {"🍎", "Apple"},
    {"🍓", "Strawberry"},
    {"🌽", "Corn"},
    {"🍕", "Pizza"},
    {"🎂", "Cake"},
    {"❤️", "Heart"},
    {"😀", "Smiley"},
    {"🤖", "Robot"},
    {"🎩", "Hat"},
    {"👓", "Glasses"},
    {"🔧", "Spanner"},
    {"🎅", "Santa"},
    {"👍", "Thumbs Up"},
    {"☂️", "Umbrella"},
    {"⌛", "Hourglass"},
    {"⏰", "Clock"},
    {"🎁", "Gift"},
    {"💡", "Light Bulb"},
    {"📕", "Book"},
    {"✏️", "Pencil"},
    {"📎", "Paperclip"},
    {"✂️", "Scissors"},
    {"🔒", "Lock"},
    {"🔑", "Key"},
    {"🔨", "Hammer"},
    {"☎️", "Telephone"},
    {"🏁", "Flag"},
    {"🚂", "Train"},
    {"🚲", "Bicycle"},
    {"✈️", "Aeroplane"},
    {"🚀", "Rocket"},
    {"🏆", "Trophy"},
    {"⚽", "Ball"},
    {"🎸", "Guitar"},
    {"🎺", "Trumpet"},
    {"🔔", "Bell"},
    {"⚓", "Anchor"},
    {"🎧", "Headphones"},
    {"📁", "Folder"},
    {"📌", "Pin"},
}};

std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator)
{
    std::string out;
    bool first = true;
    for (const std::string_view part : parts) {
        if (!first)
            out += separator;
        out += part;
        first = false;
    }
    return out;
}

// `N` groups of `width` bits read from the front, most significant bit first.
template <std::size_t N>
std::array<int, N> bitGroups(std::span<const std::uint8_t> bytes, std::size_t width)
{
    if (bytes.size() * 8 < N * width)
        throw std::invalid_argument("too few SAS bytes");
    std::array<int, N> groups{};
    for (std::size_t group = 0; group < N; ++group) {
        for (std::size_t bit = group * width; bit < (group + 1) * width; ++bit)
            groups[group] = (groups[group] << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1);
    }
    return groups;
}

} // namespace

std::string sasInfo(const SasParty& starter, const SasParty& accepter, std::string_view transactionId)
{
    return joined({"MATRIX_KEY_VERIFICATION_SAS", starter.device.userId, starter.device.deviceId, starter.publicKey,
                   accepter.device.userId, accepter.device.deviceId, accepter.publicKey, transactionId},
                  "|");
}

std::string sasMacInfo(const SasDevice& sender, const SasDevice& receiver, std::string_view transactionId,
                       std::string_view keyId)
{
    return joined({"MATRIX_KEY_VERIFICATION_MAC", sender.userId, sender.deviceId, receiver.userId, receiver.deviceId,
                   transactionId, keyId},
                  "");
}

std::string sasKeyIdsMacInfo(const SasDevice& sender, const SasDevice& receiver, std::string_view transactionId)
{
    return sasMacInfo(sender, receiver, transactionId, "KEY_IDS");
}

std::string sasCommitment(std::string_view publicKey, const nlohmann::ordered_json& startContent)
{
    const std::string hashed = std::string(publicKey) + crypto::canonicalJson(startContent);
    return platform::crypto::sha256(QByteArrayView(hashed.data(), static_cast<qsizetype>(hashed.size())))
        .toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

std::array<int, 3> sasDecimals(std::span<const std::uint8_t> bytes)
{
    std::array<int, 3> numbers = bitGroups<3>(bytes, 13);
    for (int& number : numbers)
        number += 1000;
    return numbers;
}

std::array<int, 7> sasEmojiIndices(std::span<const std::uint8_t> bytes)
{
    return bitGroups<7>(bytes, 6);
}

std::span<const SasEmoji, 64> sasEmojiTable()
{
    return kEmojiTable;
}

} // namespace tessaly::platform::matrix::verification
