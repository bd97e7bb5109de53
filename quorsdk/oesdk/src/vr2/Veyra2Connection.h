#pragma once

// The cloud SDK's one entry: the connection object and its release.

#include "vr2/IVeyra2ConnectionSSO.h"

namespace jov::cloud::vr2 {

// Makes a connection object from the site service's API address, its web
// address, the remote-support page address and the single sign-on's
// credential text (all copied). False, with *out unchanged, for a null out
// or a failed construction; no request is sent.
bool CreateConnectionSSO(IVeyra2ConnectionSSO** out, const char* apiAddress, const char* webAddress,
                         const char* supportPageAddress, const char* credentialText);
// Destroys the object *connection points to, when any, and nulls it; false
// only for a null argument.
bool ReleaseConnection(IVeyra2ConnectionSSO** connection);

} // namespace jov::cloud::vr2
