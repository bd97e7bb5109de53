#pragma once

#include <cstddef>
#include <cstdint>

namespace jov::cloud {

// Receives the chunks of a streamed GET.
class IDataReceivedCallback
{
public:
    virtual ~IDataReceivedCallback() = default;
    // The answer is ignored: every chunk counts as consumed.
    virtual std::size_t OnDataReceived(const void* data, std::size_t size, std::size_t count) = 0;
    // The queued command the transfer belongs to; 0 for none.
    virtual std::uint32_t GetCommandNumber() { return 0; }
};

} // namespace jov::cloud
