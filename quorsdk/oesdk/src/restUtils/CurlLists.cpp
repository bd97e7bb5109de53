#include "CurlLists.h"

namespace jov::cloud {

void AppendHeader(curl_slist*& list, const char* line)
{
    if (!line)
        return;
    if (curl_slist* grown = curl_slist_append(list, line))
        list = grown;
}

void CopyHeaders(const curl_slist* from, curl_slist*& to)
{
    for (; from; from = from->next)
        AppendHeader(to, from->data);
}

void FreeHeaders(curl_slist*& list)
{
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
