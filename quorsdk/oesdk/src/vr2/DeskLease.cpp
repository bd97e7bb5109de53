/*
 * Copies a support lease record with optional members into a DeskLease, where an absent text
 * becomes empty and an absent expiry 0.
 */
#include "vr2/DeskLease.h"

#include "json/RemoteSupportJson.h"

namespace jov::cloud::vr2 {

DeskLease DeskLease::FromJson(const SupportDeskLeaseJson& lease)
{
    DeskLease out;
    out.directoryUrl = lease.rsdirectoryUrl.value_or(u"");
    out.uuid = lease.uuid.value_or(u"");
    out.credential = lease.cred.value_or(u"");
    out.secret = lease.secret.value_or(u"");
    out.expires = lease.expires.value_or(0);
    return out;
}

} // namespace jov::cloud::vr2
