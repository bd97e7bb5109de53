#pragma once

#include "restUtils/DataReceivedCallback.h"

#include <cstddef>
#include <string>

namespace jov::cloud {

// A received block as text: element size 1 is UTF-8, 2 UTF-16 code units;
// any other size gives the empty text.
std::u16string StreamBlockToText(const void* data, std::size_t elementSize, std::size_t elementCount);

// A receiver of a server-sent text stream. Each chunk is decoded (a UTF-8
// sequence cut between chunks waits for its rest), offered to AcceptChunk,
// and either appended to the pending text, after which ProcessEvents takes
// what is complete, or handed to OnRejectedChunk.
class RegisterForEventsCallback : public IDataReceivedCallback
{
public:
    std::size_t OnDataReceived(const void* data, std::size_t size, std::size_t count) override;

    virtual bool AcceptChunk(const std::u16string& chunk) = 0;
    virtual void OnRejectedChunk(const std::u16string& chunk) = 0;
    virtual void ProcessEvents() = 0;

    // The same operations under their other names.
    bool AcceptText(const std::u16string& text) { return AcceptChunk(text); }
    void OnRejectedText(const std::u16string& text) { OnRejectedChunk(text); }
    void ProcessPending() { ProcessEvents(); }

protected:
    // Received text not yet taken; ProcessEvents removes what it used.
    std::u16string m_pending;

private:
    std::string m_partialUtf8;
};

} // namespace jov::cloud
