#include "CurlLists.h"

#include <openssl/crypto.h>

#include <cstring>

namespace jov::cloud {

void AppendHeader(curl_slist*& list, const char* line)
{
    if (!line)
        return;
    if (curl_slist* grown = curl_slist_append(list, line))
        list = grown;
}

bool AppendHeaderValue(curl_slist*& list, const std::string& name, const std::string& value)
{
    if (value.find_first_of("\r\n") != std::string::npos || name.find_first_of("\r\n:") != std::string::npos)
        return false;
    AppendHeader(list, (name + ": " + value).c_str());
    return true;
}

void CopyHeaders(const curl_slist* from, curl_slist*& to)
{
    for (; from; from = from->next)
        AppendHeader(to, from->data);
}

void FreeHeaders(curl_slist*& list)
{
    // Header lines carry tokens and cookies: none is left in freed memory.
    for (curl_slist* line = list; line; line = line->next)
        if (line->data)
            OPENSSL_cleanse(line->data, std::strlen(line->data));
    curl_slist_free_all(list);
    list = nullptr;
}

void FreeFormList(curl_httppost*& first)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    curl_formfree(first);
#pragma GCC diagnostic pop
    first = nullptr;
}

} // namespace jov::cloud
