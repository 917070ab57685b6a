#include "platform/matrix/crypto/olm_error.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix::crypto {
namespace {

using OlmErrorKind = OlmError::Kind;
using Recovery = OlmError::Recovery;

struct Mapping {
    const char* name;
    const char* code;
    OlmStep step;
    OlmErrorKind kind;
    Recovery recovery;
};

class OlmErrorMapping : public ::testing::TestWithParam<Mapping> {};

TEST_P(OlmErrorMapping, GivesKindAndRecovery)
{
    const Mapping& mapping = GetParam();
    const OlmError error = toOlmError(mapping.code, mapping.step);
    EXPECT_EQ(error.kind(), mapping.kind);
    EXPECT_EQ(error.recovery(), mapping.recovery);
    EXPECT_EQ(error.libraryCode(), mapping.code);
    EXPECT_NE(std::string(error.what()).find(mapping.code), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    LibolmNames, OlmErrorMapping,
    ::testing::Values(
        Mapping{"WrongPickleKey", "BAD_ACCOUNT_KEY", OlmStep::unpickle, OlmErrorKind::badPickle, Recovery::checkPickleKey},
        Mapping{"CorruptedPickle", "CORRUPTED_PICKLE", OlmStep::unpickle, OlmErrorKind::badPickle, Recovery::checkPickleKey},
        Mapping{"PickleNotBase64", "INVALID_BASE64", OlmStep::unpickle, OlmErrorKind::badPickle, Recovery::checkPickleKey},
        Mapping{"OlmMac", "BAD_MESSAGE_MAC", OlmStep::olmMessage, OlmErrorKind::badMessage, Recovery::newSession},
        Mapping{"OlmFormat", "BAD_MESSAGE_FORMAT", OlmStep::olmMessage, OlmErrorKind::badMessage, Recovery::newSession},
        Mapping{"OlmVersion", "BAD_MESSAGE_VERSION", OlmStep::olmMessage, OlmErrorKind::badMessage, Recovery::newSession},
        Mapping{"OlmUnknownOneTimeKey", "BAD_MESSAGE_KEY_ID", OlmStep::olmMessage,
                OlmErrorKind::badMessage, Recovery::newSession},
        Mapping{"OlmNotBase64", "INVALID_BASE64", OlmStep::olmMessage, OlmErrorKind::badMessage, Recovery::newSession},
        Mapping{"MegolmMac", "BAD_MESSAGE_MAC", OlmStep::groupMessage, OlmErrorKind::badMessage, Recovery::requestKeys},
        Mapping{"MegolmSignature", "BAD_SIGNATURE", OlmStep::groupMessage, OlmErrorKind::badMessage, Recovery::requestKeys},
        Mapping{"MegolmNotBase64", "INVALID_BASE64", OlmStep::groupMessage, OlmErrorKind::badMessage, Recovery::requestKeys},
        Mapping{"KeyIdOutsideAMessage", "BAD_MESSAGE_KEY_ID", OlmStep::general, OlmErrorKind::badMessage, Recovery::none},
        Mapping{"UnknownIndex", "UNKNOWN_MESSAGE_INDEX", OlmStep::groupMessage,
                OlmErrorKind::unknownMessageIndex, Recovery::requestKeys},
        Mapping{"BadRoomKey", "BAD_SESSION_KEY", OlmStep::sessionKey, OlmErrorKind::badSessionKey, Recovery::requestKeys},
        Mapping{"RoomKeyNotBase64", "INVALID_BASE64", OlmStep::sessionKey, OlmErrorKind::badSessionKey, Recovery::requestKeys},
        Mapping{"RoomKeySignature", "BAD_SIGNATURE", OlmStep::sessionKey, OlmErrorKind::badSignature, Recovery::none},
        Mapping{"NotEnoughRandom", "NOT_ENOUGH_RANDOM", OlmStep::general, OlmErrorKind::libraryFailure, Recovery::none},
        Mapping{"OtherBase64", "INVALID_BASE64", OlmStep::general, OlmErrorKind::libraryFailure, Recovery::none}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::platform::matrix::crypto
