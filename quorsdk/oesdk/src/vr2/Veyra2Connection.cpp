#include "vr2/Veyra2Connection.h"

#include "vr2/Veyra2SDK_SSO.h"

#include <memory>

namespace jov::cloud::vr2 {

bool CreateConnectionSSO(IVeyra2ConnectionSSO** out, const char* apiAddress, const char* webAddress,
                         const char* supportPageAddress, const char* credentialText)
{
    if (!out)
        return false;
    try {
        auto connection = std::make_unique<CVeyra2SDK_SSO>(apiAddress, webAddress, supportPageAddress, credentialText);
        *out = connection.release();
        return true;
    } catch (...) {
        return false;
    }
}

bool ReleaseConnection(IVeyra2ConnectionSSO** connection)
{
    if (!connection)
        return false;
    if (IVeyra2ConnectionSSO* object = *connection) {
        *connection = nullptr;
        delete object;
    }
    return true;
}

} // namespace jov::cloud::vr2
