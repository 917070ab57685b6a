/*
 * Vets encrypted to-device requests against the binding of the current zone and notes on that
 * binding whether the server took one. allows belongs before the request and accepted after its
 * answer, both with the same path, since they meet in checkedPaths. Both read Zone::current(), so
 * both need the binding's scope to be open. With no binding set, allows passes the request and
 * accepted records nothing.
 */
#include "core/matrix/verification_send_guard.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using UnorderedJson = nlohmann::json;

// One message with a non-empty string body is enough; entries of another shape are skipped and do
// not fail the device.
bool hasCiphertext(const UnorderedJson& deviceEntry)
{
    if (!deviceEntry.is_object())
        return false;
    const auto ciphertext = deviceEntry.find("ciphertext");
    if (ciphertext == deviceEntry.end() || !ciphertext->is_object())
        return false;
    for (const UnorderedJson& message : *ciphertext) {
        const auto body = message.is_object() ? message.find("body") : message.end();
        if (body != message.end() && body->is_string() && !body->get<std::string>().empty())
            return true;
    }
    return false;
}

} // namespace

bool VerificationSendGuard::requiresCheck(const QString& path)
{
    // The client prefix is optional and the last segment may hold no slash:
    // "/sendToDevice/m.room.encrypted/t1" matches, with or without "/_matrix/client/v3" before it.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:/_matrix/client/[^/]+)?/sendToDevice/m\\.room\\.encrypted/[^/]+$"));
    return isArmed() && pattern.match(path).hasMatch();
}

bool VerificationSendGuard::allows(const QString& path, const QString& body)
{
    if (!requiresCheck(path))
        return true;
    // requiresCheck returned true, so a binding is set and the dereference holds.
    VerificationSendBinding& binding = *Zone::current();
    if (!binding.allowSends || !binding.isCurrent || !binding.isCurrent())
        return false;
    // With exceptions off, a malformed body parses to a discarded value, which is no object and is
    // refused below.
    const UnorderedJson json = UnorderedJson::parse(body.toStdString(), nullptr, false);
    if (!json.is_object() || !json.contains("messages") || !json.at("messages").is_object())
        return false;
    const UnorderedJson& messages = json.at("messages");
    const std::string device = binding.deviceId.toStdString();
    const auto userEntry = messages.find(binding.userId.toStdString());
    const bool userListed = userEntry != messages.end() && userEntry->is_object();
    // After a resume, a body that lists the user without this device passes and stays out of
    // checkedPaths, so its acceptance leaves delivered unchanged.
    if (binding.resumed && userListed && !userEntry->contains(device))
        return true;
    binding.checkedPaths.insert(path);
    return userListed && userEntry->contains(device) && hasCiphertext(userEntry->at(device));
}

void VerificationSendGuard::accepted(const QString& path, int status)
{
    if (!path.contains(QStringLiteral("/sendToDevice/m.room.encrypted/")) || status < 200 || status > 299)
        return;
    const std::shared_ptr<VerificationSendBinding>& binding = Zone::current();
    // Before a resume a successful answer counts without a look at checkedPaths; afterwards the
    // path must have been through the check.
    if (!binding || (binding->resumed && !binding->checkedPaths.contains(path)))
        return;
    binding->delivered = true;
}

} // namespace tessaly::core
