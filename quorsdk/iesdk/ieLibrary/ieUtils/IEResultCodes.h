#pragma once

// The result codes of exports, imports and the finishing step of an import.

namespace jov::ie::result_code {

constexpr int Success = 42;
constexpr int DoneWithErrors = 7;
constexpr int TriangulationFailed = 29;
constexpr int ExternalFileMissing = 39;
constexpr int FatalDocumentError = -9990;
constexpr int EndedBeforeFirstStep = -9992;
constexpr int NoFormatOrDriver = -9993;
constexpr int Cancelled = -9996;
constexpr int Failure = -10000;

} // namespace jov::ie::result_code
