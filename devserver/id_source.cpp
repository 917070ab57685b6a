#include "devserver/id_source.h"

#include <openssl/rand.h>

#include <chrono>
#include <stdexcept>

namespace tessaly::devserver {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomChars = 24;

} // namespace

std::int64_t steadyNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string IdSource::randomBytes(std::size_t count)
{
    std::string out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no randomness available");
    return out;
}

std::string IdSource::make(const std::string& prefix)
{
    if (deterministic_)
        return prefix + std::to_string(++counter_);
    const std::string bytes = randomBytes(kRandomChars);
    std::string out = prefix;
    for (char byte : bytes)
        out += kAlphabet[static_cast<unsigned char>(byte) % (sizeof(kAlphabet) - 1)];
    return out;
}

std::int64_t IdSource::nowMs()
{
    if (deterministic_)
        return fakeClock_ += 1000;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace tessaly::devserver
