/*
 * Provides subscribers that store the notifications they receive, so that tests can look at them
 * afterwards. RecordingSubscriber appends under a mutex from whatever thread delivers, and a
 * stored command result also wakes a waiting test. A test first waits for the number of results it
 * expects and then takes copies through the locking getters. LogOnlySubscriber has no lock and
 * suits deliveries that do not overlap with reading.
 */
#pragma once

#include "NotificationManager/CoreEventHandling.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace oesdk_test {

// Records every notification of the kinds it implements; thread-safe.
class RecordingSubscriber : public jov::cloud::IAsyncCommandResultNotification,
                            public jov::cloud::ILogMessageNotification,
                            public jov::cloud::IFileTransferProgress
{
public:
    void OnAsyncCommandResult(const jov::cloud::AsyncCommandResult& result) override
    {
        std::lock_guard lock(m_mutex);
        results.push_back(result);
        m_changed.notify_all();
    }
    void OnLogMessage(const jov::cloud::LogMessage& message) override
    {
        std::lock_guard lock(m_mutex);
        logs.push_back(message);
    }
    void OnFileTransferProgress(const jov::cloud::FileTransferProgress& progress) override
    {
        std::lock_guard lock(m_mutex);
        progresses.push_back(progress);
    }

    // Waits until count results arrived; false after five seconds.
    bool WaitForResults(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        // The condition is tested before the first wait, so results that came earlier count, and a
        // wake-up with too few results goes on waiting.
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return results.size() >= count; });
    }

    std::vector<jov::cloud::AsyncCommandResult> Results()
    {
        std::lock_guard lock(m_mutex);
        return results;
    }
    std::vector<std::u16string> LogTexts()
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::u16string> texts;
        for (const auto& log : logs)
            texts.push_back(log.text);
        return texts;
    }

    // Reading these lists directly takes no lock, so do it only when no notification can still
    // arrive.
    std::vector<jov::cloud::AsyncCommandResult> results;
    std::vector<jov::cloud::LogMessage> logs;
    std::vector<jov::cloud::FileTransferProgress> progresses;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// A subscriber of log messages only.
class LogOnlySubscriber : public jov::cloud::ILogMessageNotification
{
public:
    void OnLogMessage(const jov::cloud::LogMessage& message) override { logs.push_back(message); }
    std::vector<jov::cloud::LogMessage> logs;
};

// Widens byte by byte without decoding UTF-8, so it is meant for ASCII text only.
inline std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

} // namespace oesdk_test
