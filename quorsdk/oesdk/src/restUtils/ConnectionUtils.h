#pragma once

#include <cstdint>
#include <string>

namespace jov::cloud {

// The data region of a site, with its wire codes "ap", "eu" and "us".
enum class SiteRegion : std::int32_t { Ap = 0, Eu = 1, Us = 2 };
// The size class of a site, with its wire codes "medium" and "large".
enum class SiteSize : std::int32_t { Medium = 0, Large = 1 };

// Milliseconds since 1970 of an ISO 8601 time stamp such as
// "2021-03-04T05:06:07.250+02:00"; 0, with a failed check logged, for an
// empty or unreadable text.
std::int64_t ParseIsoTimeMs(const std::u16string& text);
// The system clock in milliseconds since 1970.
std::int64_t NowMs();
// The system clock in whole seconds since 1970.
std::int64_t CurrentTimeS();
// The operating system's machine id as upper-case hexadecimal, two digits a
// byte; false (and `out` untouched) when the system has none.
bool MachineIdHex(std::u16string& out);

// UTF-8 with every byte but letters, digits and "-._~" written "%XX".
std::string PercentEncode(const std::u16string& text);
// One segment of an object-store path: characters that cannot stand in a
// file name become "_", and so do the whole segments "." and ".." (the
// transport would otherwise fold them away, and the path sent would differ
// from the one signed); then percent-encoded.
std::string EncodePathSegment(const std::u16string& segment);
// Each segment encoded; leading slashes kept, inner runs of slashes folded
// into one, a single trailing slash kept.
std::string EncodePath(const std::u16string& path);

std::u16string SiteRegionToText(SiteRegion region);
SiteRegion SiteRegionFromText(const std::u16string& code);
std::u16string SiteSizeToText(SiteSize size);
SiteSize SiteSizeFromText(const std::u16string& code);

} // namespace jov::cloud
