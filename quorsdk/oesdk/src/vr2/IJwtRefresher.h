#pragma once

#include <string>

namespace jov::cloud::vr2 {

// The team token of the site-service connection, kept valid for the parts
// whose requests carry it.
class IJwtRefresher
{
public:
    virtual ~IJwtRefresher() = default;
    // Makes sure a team token valid for at least another hour is held,
    // renewing it when needed; copies it to `token` when given.
    virtual bool RefreshJwt(std::u16string* token = nullptr) = 0;
    virtual std::u16string GetJwt() = 0;
};

} // namespace jov::cloud::vr2
