/*
 * Checks, without a server, the pure functions behind room creation and message copies: the
 * initial state of a new room, the cleaning of invite lists, and the texts, file names and types
 * given to copies. The expected values are spelled out in full, because state order and exact
 * wording are part of what is compared.
 */
#include "core/rooms/creation/create_room_options.h"
#include "core/rooms/messages/message_copies.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

std::vector<std::string> stateTypes(const CreateRoomOptions& options)
{
    // Keeps the order of the events; one without a type shows up as "" and so fails the
    // comparison.
    std::vector<std::string> types;
    for (const auto& event : options.initialState())
        types.push_back(event.value("type", ""));
    return types;
}

TEST(CreateRoomOptionsTest, EachKindOfRoomStartsWithItsStateInOrder)
{
    const auto group = [](bool encrypted) {
        return CreateRoomOptions::privateGroup(std::nullopt, std::nullopt, encrypted, {}, QStringLiteral("Nhóm"),
                                               std::nullopt);
    };
    // A direct room is encrypted unless this flag is cleared afterwards.
    CreateRoomOptions plainDirect = CreateRoomOptions::dm(QStringLiteral("@binh:hs"));
    plainDirect.encrypted = false;
    struct Case {
        const char* name;
        CreateRoomOptions options;
        std::vector<std::string> types;
    };
    // The order differs by kind: a plain group starts with its room type, an encrypted one ends
    // with it. A plain direct room has no initial state at all.
    const std::vector<Case> cases = {
        {"encrypted group", group(true), {"m.room.encryption", "m.room.history_visibility", "im.veska.room_type"}},
        {"plain group", group(false), {"im.veska.room_type", "m.room.history_visibility"}},
        {"direct room", CreateRoomOptions::dm(QStringLiteral("@binh:hs")),
         {"m.room.encryption", "m.room.history_visibility"}},
        {"plain direct room", plainDirect, {}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(stateTypes(row.options), row.types) << row.name;
    const auto state = group(true).initialState();
    EXPECT_EQ(state[0]["content"].value("algorithm", ""), "m.megolm.v1.aes-sha2");
    EXPECT_EQ(state[2]["content"].value("type", ""), "group");
    // The fallback "x" tells a missing state_key from the empty one that is required.
    EXPECT_EQ(state[2].value("state_key", "x"), "");
}

TEST(CreateRoomOptionsTest, InvitesKeepEachWellFormedOtherUserOnceInTheirFirstPlace)
{
    // The first "@binh:hs" is kept once trimmed, and its repeat is dropped. "chi:hs" lacks the
    // "@", "@nohost" lacks a server, and "@an:hs" is our own id, matched although that is passed
    // with a space.
    const QStringList invites = {QString(), QStringLiteral("  @binh:hs "), QStringLiteral("@binh:hs"),
                                 QStringLiteral("chi:hs"),  QStringLiteral("@an:hs"), QStringLiteral("@nohost"),
                                 QStringLiteral("@chi:hs")};
    EXPECT_EQ(cleanInvites(invites, QStringLiteral(" @an:hs")),
              QStringList({QStringLiteral("@binh:hs"), QStringLiteral("@chi:hs")}));
}

TEST(MessageCopiesTest, CopiesNameTheirSenderOrSayTinNhan)
{
    TimelineMessage named;
    named.senderName = QStringLiteral("Bình");
    named.body = QStringLiteral("Chào");
    TimelineMessage nameless;
    nameless.body = QStringLiteral("Chào");
    TimelineMessage empty;
    empty.senderName = QStringLiteral("Bình");
    EXPECT_EQ(forwardedText(named), QStringLiteral("📌 [Chuyển tiếp từ Bình]:\nChào"));
    EXPECT_EQ(forwardedText(nameless), QStringLiteral("📌 [Chuyển tiếp từ Tin nhắn]:\nChào"));
    EXPECT_EQ(savedToVaultText(named), QStringLiteral("📌 [Lưu từ Bình]:\nChào"));
    // Without a body the saved text is one closed sentence, not a header followed by nothing.
    EXPECT_EQ(savedToVaultText(empty), QStringLiteral("📌 [Đã lưu tin nhắn từ Bình]"));
    EXPECT_EQ(copyHeader(MessageCopy::forward, nameless), QStringLiteral("📌 [Chuyển tiếp từ Tin nhắn]"));
    EXPECT_EQ(copyHeader(MessageCopy::vault, named), QStringLiteral("📌 [Lưu từ Bình]"));
}

TEST(MessageCopiesTest, AMediaCopyKeepsItsOwnFileNameAndTypeOrMakesThemUp)
{
    struct Case {
        MessageType type;
        const char* name;
        const char* mimeType;
    };
    // Made-up names join the kind, the given time and an extension; a plain file gets no
    // extension. The time is too large for 32 bits.
    const Case madeUp[] = {
        {MessageType::image, "image_1700000000123.jpg", "image/jpeg"},
        {MessageType::video, "video_1700000000123.mp4", "video/mp4"},
        {MessageType::audio, "audio_1700000000123.m4a", "audio/m4a"},
        {MessageType::file, "file_1700000000123", "application/octet-stream"},
    };
    for (const Case& row : madeUp) {
        TimelineMessage message;
        message.type = row.type;
        const MediaCopyFile file = mediaCopyFile(message, 1700000000123);
        EXPECT_EQ(file.name, QString::fromUtf8(row.name));
        EXPECT_EQ(file.mimeType, QString::fromUtf8(row.mimeType));
        // A PDF name and type on all four kinds shows that the message's own values win over its
        // type.
        message.filename = QStringLiteral("báo cáo.pdf");
        message.mimetype = QStringLiteral("application/pdf");
        const MediaCopyFile own = mediaCopyFile(message, 1700000000123);
        EXPECT_EQ(own.name, QStringLiteral("báo cáo.pdf"));
        EXPECT_EQ(own.mimeType, QStringLiteral("application/pdf"));
    }
}

} // namespace
} // namespace tessaly::core
