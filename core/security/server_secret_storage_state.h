#pragma once

namespace tessaly::core {

// What the server says of the account's default secret-storage key.
enum class ServerSecretStorageState {
    present,
    absent,
    // No usable answer: neither may be assumed.
    unknown,
};

} // namespace tessaly::core
