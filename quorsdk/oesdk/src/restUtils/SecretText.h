#pragma once

// Overwrites a secret the SDK holds (a password, a token, a client secret,
// a form body carrying one) before its memory is given back, so that it does
// not linger in freed memory or in a core dump.

#include <openssl/crypto.h>

#include <string>
#include <vector>

namespace jov::cloud {

template <class Char>
void ClearSecret(std::basic_string<Char>& text)
{
    if (!text.empty())
        OPENSSL_cleanse(text.data(), text.size() * sizeof(Char));
    text.clear();
}

template <class Byte>
void ClearSecret(std::vector<Byte>& bytes)
{
    if (!bytes.empty())
        OPENSSL_cleanse(bytes.data(), bytes.size() * sizeof(Byte));
    bytes.clear();
}

} // namespace jov::cloud
