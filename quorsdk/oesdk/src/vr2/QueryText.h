#pragma once

// Wire records that travel in a query parameter: written as JSON and sent
// as base64 text.

#include <string>

namespace jov::cloud::vr2 {

struct ViewCursorJson;
struct HaulCursorJson;
struct SiteJson;

// The record written with its wire writer and encoded as base64 JSON text;
// false when the record writes nothing or the text cannot be made.
bool WriteQueryText(const ViewCursorJson& record, std::u16string& out);
bool WriteQueryText(const HaulCursorJson& record, std::u16string& out);
bool WriteQueryText(const SiteJson& record, std::u16string& out);

} // namespace jov::cloud::vr2
