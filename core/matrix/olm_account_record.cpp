/*
 * Stores the Olm account together with the session counts of the crypto store, and reports what a
 * later store lacks. A record is taken from the client with of, written with toStoredText and read
 * back with fromStoredText; between then compares its counts with current ones.
 */
#include "core/matrix/olm_account_record.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"

#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// None for a missing key and for a negative, fractional or non-numeric value.
std::optional<std::size_t> countOf(const Json& record, const char* key)
{
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number_unsigned())
        return std::nullopt;
    return it->get<std::size_t>();
}

} // namespace

std::optional<CryptoStoreLoss> CryptoStoreLoss::between(const CryptoStoreCounts& kept, const CryptoStoreCounts& now)
{
    // The counts are unsigned, so each is compared before subtracting; a store that grew would
    // otherwise wrap to a huge loss. Kept 5 and 40 against 3 and 42 now gives a loss of 2 and 0.
    const CryptoStoreLoss loss{kept.olmSessions > now.olmSessions ? kept.olmSessions - now.olmSessions : 0,
                               kept.roomKeys > now.roomKeys ? kept.roomKeys - now.roomKeys : 0};
    if (loss.olmSessions == 0 && loss.roomKeys == 0)
        return std::nullopt;
    return loss;
}

QString CryptoStoreLoss::message() const
{
    return QStringLiteral("Dữ liệu mã hoá trên máy này bị mất (%1 phiên với thiết bị khác, %2 khoá phòng). "
                          "Ứng dụng đang lập phiên mới và xin lại khoá từ bản sao lưu và các thiết bị khác của bạn; "
                          "một số tin nhắn cũ có thể chưa đọc được cho đến khi khoá về.")
        .arg(olmSessions)
        .arg(roomKeys);
}

OlmAccountRecord OlmAccountRecord::fromStoredText(const QString& text)
{
    // A pickle is base64 and never starts a JSON object.
    if (!text.startsWith(u'{'))
        return {text, std::nullopt};
    // With exceptions off, broken JSON yields a discarded value, which is no object and so ends in
    // the throw below.
    const Json record = Json::parse(text.toStdString(), nullptr, false);
    const auto pickle = record.is_object() ? record.find("pickle") : record.end();
    if (!record.is_object() || pickle == record.end() || !pickle->is_string())
        throw std::invalid_argument("the stored Olm account record has no pickle");
    OlmAccountRecord out{QString::fromStdString(pickle->get<std::string>()), std::nullopt};
    const auto sessions = countOf(record, "olm_sessions");
    const auto roomKeys = countOf(record, "room_keys");
    // Counts are taken only as a pair; when either is unreadable the pickle is still returned,
    // without counts.
    if (sessions && roomKeys)
        out.counts = CryptoStoreCounts{*sessions, *roomKeys};
    return out;
}

// Without counts the bare pickle is written, which fromStoredText reads back as the same record.
QString OlmAccountRecord::toStoredText() const
{
    if (!counts)
        return pickle;
    const Json record{{"pickle", pickle.toStdString()},
                      {"olm_sessions", counts->olmSessions},
                      {"room_keys", counts->roomKeys}};
    return QString::fromStdString(record.dump());
}

std::optional<OlmAccountRecord> OlmAccountRecord::of(platform::matrix::MatrixClient& client)
{
    platform::matrix::ClientEncryption* encryption = client.encryption();
    if (!encryption)
        return std::nullopt;
    auto& store = encryption->cryptoStore();
    return OlmAccountRecord{QString::fromStdString(encryption->machine().accountPickle()),
                            CryptoStoreCounts{store.olmSessionCount(), store.inboundGroupSessionCount()}};
}

} // namespace tessaly::core
