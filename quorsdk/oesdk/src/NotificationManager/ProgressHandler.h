#pragma once

#include "CoreEventHandling.h"

#include <cstdint>
#include <string>

namespace jov::cloud {

// What a REST transfer reports while it runs.
class IProgressHandle
{
public:
    virtual ~IProgressHandle() = default;
    virtual void OnProgress(std::int64_t downloadTotal, std::int64_t downloaded,
                            std::int64_t uploadTotal, std::int64_t uploaded) = 0;
    virtual void OnStart() = 0;
    virtual void OnFinished() = 0;
    virtual void OnFailed() = 0;
    virtual std::uint32_t GetCommandNumber() = 0;
};

// Posts the progress of one file download (mode 1) or upload (mode 2) of a
// queued command, only when a counter changes.
class ProgressHandler : public IProgressHandle
{
public:
    enum Mode : int { DownloadMode = 1, UploadMode = 2 };

    ProgressHandler(int mode, std::u16string fileName, FileTransferProgressHandlers& list,
                    std::uint32_t commandNumber);

    void OnProgress(std::int64_t downloadTotal, std::int64_t downloaded,
                    std::int64_t uploadTotal, std::int64_t uploaded) override;
    void OnStart() override;
    void OnFinished() override;
    void OnFailed() override;
    std::uint32_t GetCommandNumber() override { return m_commandNumber; }

private:
    void Post(std::int32_t state, std::int64_t transferred, std::int64_t total);

    int m_mode;
    std::u16string m_fileName;
    FileTransferProgressHandlers& m_list;
    std::int64_t m_total = 0;
    std::int64_t m_transferred = 0;
    std::uint32_t m_commandNumber;
};

} // namespace jov::cloud
