#pragma once

// How record ids and view range keys travel in paths and query strings:
// base64 without its final run of "=", with "+" and "/" escaped so that a
// key can neither split a path nor turn into a blank in a query.

#include <string>

namespace jov::cloud::vr2 {

// Drops the final run of "=" and escapes "+" as "%2B" and "/" as "%2F".
std::string PathSafeBase64(const std::string& base64);
// The key encoding of a text (UTF-8 bytes); empty for an empty text.
std::string EncodeRdmKey(const std::string& text);

} // namespace jov::cloud::vr2
