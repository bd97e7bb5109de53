#pragma once

// Texts kept protected for the current user: sealed with AES-256-GCM under a
// random key that lives in a file only the user may read, in the user's
// configuration folder. A protected text reveals nothing of its content and
// is refused when it was changed.

#include <filesystem>
#include <string>
#include <string_view>

namespace hl::utils {

// The protected form of the text: "gcm1:" and base64 of nonce, cipher text
// and tag. An empty text stays empty. Makes the key file on first use.
std::string ProtectText(std::string_view plain);

// The text that ProtectText protected; empty for an empty text. A text that
// is damaged, changed or sealed under another key raises a runtime error
// "The protected text cannot be read".
std::string UnprotectText(std::string_view protectedText);

// The sealed bytes of the text (nonce, cipher text and tag) under the same
// key, bound to the associated data: opening them needs the same data. An
// empty text stays empty.
std::string ProtectBytes(std::string_view plain, std::string_view associatedData);

// The text that ProtectBytes sealed with this associated data; empty for
// empty bytes. Bytes that are damaged, changed, sealed under another key or
// bound to other data raise the runtime error "The protected text cannot be
// read".
std::string UnprotectBytes(std::string_view sealed, std::string_view associatedData);

// The folder of the key file: "$XDG_CONFIG_HOME/Quorvane" or
// "$HOME/.config/Quorvane" unless set. An empty path restores the default.
void SetProtectionKeyFolder(const std::filesystem::path& folder);
std::filesystem::path GetProtectionKeyFolder();

} // namespace hl::utils
