#pragma once

#include <curl/curl.h>

#include <string>

namespace jov::cloud {

// The small helpers callers use for header and form lists.
void AppendHeader(curl_slist*& list, const char* line);
// Appends "name: value" with the value as given; false, and nothing
// appended, when the value holds a CR or LF that would end the line.
bool AppendHeaderValue(curl_slist*& list, const std::string& name, const std::string& value);
void CopyHeaders(const curl_slist* from, curl_slist*& to);
// Overwrites every line before freeing the list.
void FreeHeaders(curl_slist*& list);
void FreeFormList(curl_httppost*& first);

} // namespace jov::cloud
