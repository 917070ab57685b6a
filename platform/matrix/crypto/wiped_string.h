#pragma once

#include <openssl/crypto.h>

#include <string>
#include <utility>

namespace tessaly::platform::matrix::crypto {

// Text that holds key material, wiped when it goes.
class WipedString {
public:
    explicit WipedString(std::string text) : text_(std::move(text)) {}
    ~WipedString() { OPENSSL_cleanse(text_.data(), text_.size()); }
    WipedString(const WipedString&) = delete;
    WipedString& operator=(const WipedString&) = delete;

    const std::string& str() const { return text_; }

private:
    std::string text_;
};

} // namespace tessaly::platform::matrix::crypto
