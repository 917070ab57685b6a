#pragma once

// Plumbing shared by the libolm holders; included from their .cpp files only.

#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/olm_handle.h"
#include "platform/matrix/crypto/pickle_key.h"

#include <olm/olm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tessaly::platform::matrix::crypto::detail {

// Bytes that are wiped when they go: random input, pickles, keys, plaintexts.
class WipedBuffer {
public:
    explicit WipedBuffer(std::size_t size);
    explicit WipedBuffer(std::string_view copyOf);
    ~WipedBuffer();
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;
    WipedBuffer(WipedBuffer&&) noexcept = default;

    std::uint8_t* data() { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    std::string str(std::size_t length) const;

private:
    std::vector<std::uint8_t> bytes_;
};

// `size` bytes from the secure random source.
WipedBuffer randomBuffer(std::size_t size);

const char* lastErrorName(const ::OlmAccount* object);
const char* lastErrorName(const ::OlmSession* object);
const char* lastErrorName(const ::OlmUtility* object);
const char* lastErrorName(const ::OlmOutboundGroupSession* object);
const char* lastErrorName(const ::OlmInboundGroupSession* object);

template <typename T>
std::size_t checked(const T* object, std::size_t result, OlmStep step = OlmStep::general)
{
    if (result == olm_error())
        throw toOlmError(lastErrorName(object), step);
    return result;
}

// Runs a call that writes at most `length` bytes and returns what it wrote.
template <typename T, typename Call>
std::string readOut(const T* object, std::size_t length, Call call, OlmStep step = OlmStep::general)
{
    WipedBuffer out(length);
    return out.str(checked(object, call(out.data(), out.size()), step));
}

template <typename T>
OlmHandle<T> allocate(std::size_t size, T* (*init)(void*), std::type_identity_t<void (*)(T*)> clear)
{
    auto memory = std::make_unique<std::uint8_t[]>(size);
    T* object = init(memory.get());
    return OlmHandle<T>(std::move(memory), object, clear);
}

template <typename T>
using PickleCall = std::size_t (*)(T*, const void*, std::size_t, void*, std::size_t);

template <typename T>
std::string pickleWith(T* object, std::size_t length, PickleCall<T> pickle, const PickleKey& key)
{
    return readOut(object, length, [&](std::uint8_t* out, std::size_t size) {
        return pickle(object, key.bytes().data(), key.bytes().size(), out, size);
    });
}

// libolm decodes the pickle in place, so it works on a wiped copy.
template <typename T>
void unpickleInto(T* object, PickleCall<T> unpickle, const std::string& pickle, const PickleKey& key)
{
    WipedBuffer in(pickle);
    checked(object, unpickle(object, key.bytes().data(), key.bytes().size(), in.data(), in.size()),
            OlmStep::unpickle);
}

} // namespace tessaly::platform::matrix::crypto::detail
