#pragma once

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

#include <string>
#include <utility>

namespace tessaly::platform::matrix::crypto {

// Overwrites the string's whole buffer before it is released: a moved-from
// short string still holds its old bytes past its size.
inline void wipeString(std::string& text)
{
    text.resize(text.capacity());
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

// Wipes every string value in the JSON, however deep; its shape stays.
inline void wipeStrings(nlohmann::ordered_json& value)
{
    if (value.is_string())
        wipeString(value.get_ref<std::string&>());
    else if (value.is_structured())
        for (nlohmann::ordered_json& member : value)
            wipeStrings(member);
}

// Wipes the string when the scope ends, however it ends.
class WipeOnExit {
public:
    explicit WipeOnExit(std::string& text) : text_(text) {}
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;
    ~WipeOnExit() { wipeString(text_); }

private:
    std::string& text_;
};

// Text that holds key material, wiped when it goes.
class WipedString {
public:
    explicit WipedString(std::string text) : text_(std::move(text)) {}
    ~WipedString() { wipeString(text_); }
    WipedString(const WipedString&) = delete;
    WipedString& operator=(const WipedString&) = delete;

    const std::string& str() const { return text_; }

private:
    std::string text_;
};

} // namespace tessaly::platform::matrix::crypto
