#pragma once

#include <string>

namespace jov::cloud {

// The readable message of a numeric error id; message changes only when
// the table has the id.
bool GetErrorIdText(int id, std::u16string& message);
// The readable message of a symbolic error key (exact match); message
// changes only when the table has the key.
bool GetErrorKeyText(const std::u16string& key, std::u16string& message);

} // namespace jov::cloud
