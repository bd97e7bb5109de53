/*
 * Turns the raw counters of one transfer into progress records and hands them to the subscriber
 * list on the calling thread. The last posted counters are kept between calls, both to drop
 * repeats and to fill the closing record. The list is held by reference and must outlive the
 * handler.
 */
#include "ProgressHandler.h"

namespace jov::cloud {

ProgressHandler::ProgressHandler(int mode, std::u16string fileName, FileTransferProgressHandlers& list,
                                 std::uint32_t commandNumber)
    : m_mode(mode), m_fileName(std::move(fileName)), m_list(list), m_commandNumber(commandNumber)
{
}

void ProgressHandler::Post(std::int32_t state, std::int64_t transferred, std::int64_t total)
{
    FileTransferProgress record;
    record.state = state;
    record.fileName = m_fileName;
    record.transferred = transferred;
    record.total = total;
    record.commandNumber = m_commandNumber;
    m_list.Notify(record);
}

void ProgressHandler::OnProgress(std::int64_t downloadTotal, std::int64_t downloaded,
                                 std::int64_t uploadTotal, std::int64_t uploaded)
{
    std::int64_t total = 0;
    std::int64_t done = 0;
    if (m_mode == DownloadMode) {
        total = downloadTotal;
        done = downloaded;
    } else if (m_mode == UploadMode) {
        total = uploadTotal;
        done = uploaded;
    } else {
        Post(m_mode, 0, 0);
        return;
    }
    // Nothing is posted while the total is unknown. With 50 of 100 already posted, a second call
    // with 50 of 100 is dropped and one with 60 of 100 goes out.
    if (total == 0 || (total == m_total && done == m_transferred))
        return;
    m_total = total;
    m_transferred = done;
    Post(m_mode == DownloadMode ? FileTransferProgress::Download : FileTransferProgress::Upload, done, total);
}

void ProgressHandler::OnStart()
{
    m_total = 0;
    m_transferred = 0;
    Post(FileTransferProgress::Started, 0, 0);
}

void ProgressHandler::OnFinished()
{
    // The last counters go into the record before they are reset, so the handler can serve another
    // run.
    Post(FileTransferProgress::Finished, m_transferred, m_total);
    m_total = 0;
    m_transferred = 0;
}

void ProgressHandler::OnFailed()
{
    Post(FileTransferProgress::Failed, m_transferred, m_total);
    m_total = 0;
    m_transferred = 0;
}

} // namespace jov::cloud
