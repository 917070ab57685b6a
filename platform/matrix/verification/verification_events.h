/*
 * Names the event types and method strings of device verification as compile-time constants. The
 * request code compares received events with them and builds its own ready, done and cancel
 * messages from them.
 */
#pragma once

#include <string_view>

// Event types and method names of device verification.
namespace tessaly::platform::matrix::verification::event {

inline constexpr std::string_view request = "m.key.verification.request";
inline constexpr std::string_view ready = "m.key.verification.ready";
inline constexpr std::string_view start = "m.key.verification.start";
inline constexpr std::string_view accept = "m.key.verification.accept";
inline constexpr std::string_view key = "m.key.verification.key";
inline constexpr std::string_view mac = "m.key.verification.mac";
inline constexpr std::string_view done = "m.key.verification.done";
inline constexpr std::string_view cancel = "m.key.verification.cancel";
// What carries a request in a room.
inline constexpr std::string_view roomMessage = "m.room.message";

// Every event type above except m.room.message starts with this, final dot included.
inline constexpr std::string_view prefix = "m.key.verification.";

} // namespace tessaly::platform::matrix::verification::event

namespace tessaly::platform::matrix::verification::method {

inline constexpr std::string_view sas = "m.sas.v1";
inline constexpr std::string_view qrShow = "m.qr_code.show.v1";
inline constexpr std::string_view qrScan = "m.qr_code.scan.v1";
// Both sides must list this before a QR flow is set up; a start that names it can then go there.
inline constexpr std::string_view reciprocate = "m.reciprocate.v1";

} // namespace tessaly::platform::matrix::verification::method
