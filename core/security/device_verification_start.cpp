/*
 * Puts the failure kind into the exception's text, so timeout reads
 * "DeviceVerificationStartException(timeout)".
 */
#include "core/security/device_verification_start.h"

namespace tessaly::core {
namespace {

std::string nameOf(DeviceVerificationStartFailure failure)
{
    switch (failure) {
    case DeviceVerificationStartFailure::staleOwner:
        return "staleOwner";
    case DeviceVerificationStartFailure::timeout:
        return "timeout";
    case DeviceVerificationStartFailure::targetUnavailable:
        return "targetUnavailable";
    case DeviceVerificationStartFailure::olmUnavailable:
        return "olmUnavailable";
    // Leaves the switch for the return below, which gives every path a name without a default
    // label; compilers can then warn when a new kind is not listed.
    case DeviceVerificationStartFailure::sendFailed:
        break;
    }
    return "sendFailed";
}

} // namespace

DeviceVerificationStartException::DeviceVerificationStartException(DeviceVerificationStartFailure failure)
    : std::runtime_error("DeviceVerificationStartException(" + nameOf(failure) + ")"), failure_(failure)
{
}

} // namespace tessaly::core
