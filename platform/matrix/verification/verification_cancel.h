#pragma once

#include <string_view>

// The codes of m.key.verification.cancel that a SAS verification sends or
// expects.
namespace tessaly::platform::matrix::verification::cancel_code {

inline constexpr std::string_view user = "m.user";
inline constexpr std::string_view timeout = "m.timeout";
inline constexpr std::string_view unknownTransaction = "m.unknown_transaction";
inline constexpr std::string_view unknownMethod = "m.unknown_method";
inline constexpr std::string_view unexpectedMessage = "m.unexpected_message";
inline constexpr std::string_view keyMismatch = "m.key_mismatch";
inline constexpr std::string_view invalidMessage = "m.invalid_message";
inline constexpr std::string_view mismatchedCommitment = "m.mismatched_commitment";
inline constexpr std::string_view mismatchedSas = "m.mismatched_sas";
// Another device of the user answered the request.
inline constexpr std::string_view accepted = "m.accepted";

} // namespace tessaly::platform::matrix::verification::cancel_code
