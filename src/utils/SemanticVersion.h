#pragma once

// A version number read by the Semantic Versioning 2.0.0 rules, ordered by
// its precedence. The updater compares the feed's version with the running
// one through it.

#include <string>

namespace hl::utils {

class SemanticVersion {
public:
    // A text that is not a version leaves all three numbers at -1 and both
    // texts empty. A number too large for an int raises "FromString failed".
    explicit SemanticVersion(const std::string& text);

    int GetMajor() const { return m_major; }
    int GetMinor() const { return m_minor; }
    int GetPatch() const { return m_patch; }
    // Dot-separated identifiers without the leading "-".
    const std::string& GetPreRelease() const { return m_preRelease; }
    // Build metadata without the leading "+"; it never affects precedence.
    const std::string& GetBuild() const { return m_build; }

    // The three numbers joined by dots, without pre-release or build; an
    // unparsed text gives "-1.-1.-1".
    std::string ToShortString() const;

    // Same numbers and byte-for-byte the same pre-release; the build
    // metadata is ignored, as it is for precedence.
    friend bool operator==(const SemanticVersion& a, const SemanticVersion& b);
    // True when a has lower precedence than b.
    friend bool operator<(const SemanticVersion& a, const SemanticVersion& b);

private:
    int m_major = -1;
    int m_minor = -1;
    int m_patch = -1;
    std::string m_preRelease;
    std::string m_build;
};

} // namespace hl::utils
