#include "platform/matrix/crypto/olm_error.h"

#include <initializer_list>

namespace tessaly::platform::matrix::crypto {
namespace {

using Kind = OlmError::Kind;
using Recovery = OlmError::Recovery;

bool isOneOf(std::string_view code, std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names)
        if (code == name)
            return true;
    return false;
}

// A message that cannot be read: a wedged pairwise session needs a new one,
// a Megolm message needs the session from someone who has it.
Recovery messageRecovery(OlmStep step)
{
    return step == OlmStep::olmMessage ? Recovery::newSession : Recovery::requestKeys;
}

std::string describe(OlmStep step)
{
    switch (step) {
    case OlmStep::unpickle:
        return "opening a pickle";
    case OlmStep::olmMessage:
        return "reading an Olm message";
    case OlmStep::groupMessage:
        return "reading a Megolm message";
    case OlmStep::sessionKey:
        return "importing a room key";
    case OlmStep::general:
        break;
    }
    return "a libolm call";
}

} // namespace

OlmError toOlmError(std::string_view libraryCode, OlmStep step)
{
    const std::string code(libraryCode);
    const std::string message = "libolm failed " + describe(step) + ": " + code;
    const auto error = [&](Kind kind, Recovery recovery) { return OlmError(kind, recovery, code, message); };

    const bool badMessageCode = code.starts_with("BAD_MESSAGE_");
    if (code == "UNKNOWN_MESSAGE_INDEX")
        return error(Kind::unknownMessageIndex, Recovery::requestKeys);
    // While reading a message every decoding failure is the message's fault;
    // Megolm messages also carry the sender's signature.
    const bool readsMessage = step == OlmStep::olmMessage || step == OlmStep::groupMessage;
    if (readsMessage && (badMessageCode || code == "BAD_SIGNATURE" || code == "INVALID_BASE64"))
        return error(Kind::badMessage, messageRecovery(step));
    if (code == "BAD_SIGNATURE")
        return error(Kind::badSignature, Recovery::none);
    if (code == "BAD_SESSION_KEY" || (step == OlmStep::sessionKey && code == "INVALID_BASE64"))
        return error(Kind::badSessionKey, Recovery::requestKeys);
    if (isOneOf(code, {"BAD_ACCOUNT_KEY", "CORRUPTED_PICKLE", "UNKNOWN_PICKLE_VERSION", "BAD_LEGACY_ACCOUNT_PICKLE",
                       "PICKLE_EXTRA_DATA"})
        || (step == OlmStep::unpickle && code == "INVALID_BASE64"))
        return error(Kind::badPickle, Recovery::checkPickleKey);
    if (badMessageCode)
        return error(Kind::badMessage, Recovery::none);
    return error(Kind::libraryFailure, Recovery::none);
}

} // namespace tessaly::platform::matrix::crypto
