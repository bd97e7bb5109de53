/*
 * Numbers commands, queues them and runs them one at a time on a worker thread, posting a result
 * to the owner's subscribers for each. Enqueue only stores and wakes; Start must have created the
 * worker for anything to run. The queue mutex guards the list alone and is released before a
 * command executes or a result is posted, so subscribers may call back into the queue. The number
 * of the running command sits in an atomic, which decides whether a cancellation marks a command
 * or removes it.
 */
#include "RPCAsyncQueue.h"
#include "RPCErrors.h"

#include <boost/chrono.hpp>

#include <exception>
#include <stdexcept>

namespace jov::cloud {

CRPCAsyncQueue::CRPCAsyncQueue(CCoreEventHandling& owner) : m_owner(owner) {}

CRPCAsyncQueue::~CRPCAsyncQueue()
{
    try {
        Stop();
    } catch (...) {
        // Destroyed on its own worker: the thread cannot be joined here.
        if (m_worker)
            m_worker->detach();
    }
}

std::uint32_t CRPCAsyncQueue::Enqueue(IAsyncCommandBase* command, std::uint64_t context, bool urgent)
{
    // Ownership is taken before anything that can throw, so a failed insertion still deletes the
    // command.
    std::shared_ptr<IAsyncCommandBase> owned(command);
    std::uint32_t number = ++m_counter;
    // After 4,294,967,295 the counter wraps to 0, which stands for no command, so that number is
    // skipped.
    if (number == 0)
        number = ++m_counter;
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        Entry entry{context, number, std::move(owned)};
        if (urgent)
            m_queue.push_front(std::move(entry));
        else
            m_queue.push_back(std::move(entry));
    }
    m_wake.notify_one();
    return number;
}

bool CRPCAsyncQueue::WorkerRunning()
{
    if (!m_worker || !m_worker->joinable())
        return false;
    // The worker asking about itself is running by definition, and the join attempt below must not
    // be made on the own thread.
    if (m_worker->get_id() == boost::this_thread::get_id())
        return true;
    // A zero-length join succeeds only if the thread has already ended, and it then also releases
    // it.
    return !m_worker->try_join_for(boost::chrono::milliseconds(0));
}

void CRPCAsyncQueue::Start()
{
    if (WorkerRunning())
        return;
    // The new thread is created before the old one is touched, so a failed creation leaves the
    // member as it was.
    auto worker = std::make_unique<boost::thread>(&CRPCAsyncQueue::asyncCommandsWorker, this);
    if (m_worker && m_worker->joinable())
        m_worker->detach();
    m_worker = std::move(worker);
}

void CRPCAsyncQueue::Stop()
{
    if (!WorkerRunning())
        return;
    // The worker notices the request at its next interruption point, which may lie inside the
    // running command. Entries still queued stay there for a later Start.
    if (!m_worker->interruption_requested())
        m_worker->interrupt();
    // Joining from the worker itself throws the thread library's deadlock error.
    m_worker->join();
}

void CRPCAsyncQueue::PostResult(std::uint32_t number, bool cancelled, std::uint64_t context, bool succeeded)
{
    AsyncCommandResult result;
    result.commandNumber = number;
    result.cancelled = cancelled;
    result.context = context;
    result.succeeded = succeeded;
    // A subscriber that throws must neither keep the others from the result
    // nor end the worker.
    m_owner.CommandResults().NotifyEach(result, [this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const boost::thread_interrupted&) {
            // The interruption has to pass through to end the worker; swallowed here, the stop
            // request would be lost.
            throw;
        } catch (const std::exception& e) {
            m_owner.Log(3, "Command result subscriber failed: %s", e.what());
        } catch (...) {
            m_owner.Log(3, "Command result subscriber failed with unknown error.");
        }
    });
}

bool CRPCAsyncQueue::invokeAsync()
{
    Entry entry;
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        if (m_queue.empty())
            return false;
        entry = std::move(m_queue.front());
        m_queue.pop_front();
    }
    m_running.store(entry.number);
    // What fails while the command runs is recorded as the command's.
    const CRPCErrors::ThreadCommand threadCommand(entry.number);

    bool succeeded = false;
    bool cancelled = false;
    try {
        succeeded = entry.command->Execute();
    } catch (const boost::thread_interrupted&) {
        m_owner.Log(3, "invokeAsync terminated by thread interruption.");
        PostResult(entry.number, false, entry.context, false);
        m_running.store(0);
        throw;
    } catch (const std::runtime_error& e) {
        const char* what = e.what();
        m_owner.Log(3, "invokeAsync failed with run_time error: %s", what ? what : "(null)");
    } catch (...) {
        m_owner.Log(3, "invokeAsync failed with unknown error.");
    }
    // The mark is consulted only after a failure: a command that succeeds despite a cancel request
    // is reported as succeeded. It must be read before ClearCommandCancel removes it.
    if (!succeeded)
        cancelled = m_owner.IsCommandCancelled(entry.number);

    PostResult(entry.number, cancelled, entry.context, succeeded);
    m_owner.ClearCommandCancel(entry.number);
    m_running.store(0);
    entry.command.reset();
    return true;
}

int CRPCAsyncQueue::asyncCommandsWorker(CRPCAsyncQueue* queue)
{
    if (!queue)
        return 1;
    try {
        for (;;) {
            // The wait below is reached only with an empty queue, so this point lets a busy worker
            // be stopped between two commands.
            boost::this_thread::interruption_point();
            if (queue->invokeAsync())
                continue;
            boost::unique_lock<boost::mutex> lock(queue->m_mutex);
            // Woken at once by Enqueue; the time-out only bounds a missed wake.
            queue->m_wake.wait_for(lock, boost::chrono::milliseconds(500),
                                   [queue] { return !queue->m_queue.empty(); });
        }
    } catch (const boost::thread_interrupted&) {
        queue->m_owner.Log(0, "CRPCAsyncQueue::asyncCommandsWorker thread interrupted.");
        return 0;
    } catch (...) {
        try {
            queue->m_owner.Log(3, "CRPCAsyncQueue::asyncCommandsWorker thread terminated abnormally.");
        } catch (...) {
        }
        return 2;
    }
}

bool CRPCAsyncQueue::CancelCommand(std::uint32_t number)
{
    // A running command is only marked here; its result follows from invokeAsync once it returns.
    // Zero is excluded because it equals the idle value of the running number.
    if (number != 0 && number == m_running.load()) {
        m_owner.MarkCommandCancelled(number);
        return true;
    }
    Entry entry;
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        auto it = m_queue.begin();
        while (it != m_queue.end() && it->number != number)
            ++it;
        if (it == m_queue.end())
            return false;
        entry = std::move(*it);
        m_queue.erase(it);
    }
    entry.command.reset();
    PostResult(entry.number, true, entry.context, false);
    return true;
}

void CRPCAsyncQueue::CancelAll()
{
    std::list<Entry> taken;
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        // Emptying the queue in one swap lets the results go out without the lock, and commands
        // queued from now on are not affected.
        taken.swap(m_queue);
    }
    if (const std::uint32_t running = m_running.load())
        CancelCommand(running);
    for (auto& entry : taken) {
        PostResult(entry.number, false, entry.context, false);
        entry.command.reset();
    }
}

int CRPCAsyncQueue::GetCommandState(std::uint32_t number)
{
    const std::uint32_t running = m_running.load();
    if (number == running)
        return Running;
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        for (const auto& entry : m_queue)
            if (entry.number == number)
                return Queued;
    }
    // The second comparison handles wrapped numbers. With 5 running, 8 gives 1008 against 1005 and
    // is ahead, while 4,294,967,290 wraps to 994 and counts as done.
    if (running != 0 && number >= running &&
        static_cast<std::uint32_t>(number + 1000u) >= static_cast<std::uint32_t>(running + 1000u))
        return Ahead;
    return Done;
}

} // namespace jov::cloud
