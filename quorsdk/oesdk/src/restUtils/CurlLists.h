#pragma once

#include <curl/curl.h>

namespace jov::cloud {

// The small helpers callers use for header and form lists.
void AppendHeader(curl_slist*& list, const char* line);
void CopyHeaders(const curl_slist* from, curl_slist*& to);
void FreeHeaders(curl_slist*& list);
void FreeFormList(curl_httppost*& first);

} // namespace jov::cloud
