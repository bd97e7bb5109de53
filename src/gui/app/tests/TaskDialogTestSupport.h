#pragma once

// What the tests of the task, haul and baseline dialogs share: the sample
// document made current, named tasks added in one step each, the document's
// stored text and newest step, and typing into a number editor.

#include "DocumentTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/ProgressDialog.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/NumberEdit.h"

#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "utils/ProgressObserver.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hl::gui::test {

// Holds the worker thread at its nth progress report until released, so
// that a test can act on the progress dialog while the job is under way.
class WorkerLatch : public hl::utils::ProgressObserver {
public:
    explicit WorkerLatch(int report)
        : m_gui(std::this_thread::get_id())
        , m_report(report)
    {
    }
    void OnProgress(double /*fraction*/) override
    {
        if (std::this_thread::get_id() == m_gui) {
            return;
        }
        std::unique_lock lock(m_mutex);
        if (++m_reports == m_report) {
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
        }
    }
    bool IsHeld()
    {
        const std::lock_guard lock(m_mutex);
        return m_held;
    }
    void Release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    const std::thread::id m_gui;
    const int m_report;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_reports = 0;
    bool m_held = false;
    bool m_released = false;
};

// Presses Cancel in the progress dialog as soon as the latch holds the
// worker, then lets the worker go on to see the cancel.
class ProgressCanceller {
public:
    explicit ProgressCanceller(WorkerLatch& latch)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, &latch] {
            auto* progress = qobject_cast<ProgressDialog*>(QApplication::activeModalWidget());
            if (progress && latch.IsHeld()) {
                cancelled = true;
                progress->GetButtonBox()->button(QDialogButtonBox::Cancel)->click();
                latch.Release();
                m_poll.stop();
            }
        });
        m_poll.start(5);
    }

    bool cancelled = false;

private:
    QTimer m_poll;
};

class TaskDialogTest : public ::testing::Test {
protected:
    TaskDialogTest()
        : m_applicationReady((EnsureShellTestApplication(), true))
    {
    }
    void TearDown() override { RemoveTestContexts(); }

    domain::Project& Project() { return m_document.GetProject(); }
    const domain::test::SampleProject& Sample() const { return m_document.GetSample(); }

    // A task of the material on the location over the stations, with the
    // amount per station unit, named as given.
    domain::Task* AddTask(const std::string& name, domain::Material& material, domain::Location& location,
        double from, double to, double density = 1.0)
    {
        domain::Task* task = nullptr;
        m_document.Edit(QStringLiteral("Task"), [&] {
            task = domain::test::AddSampleTask(Project(), material, location, from, to, density);
            task->SetName(name);
        });
        return task;
    }

    std::string GetStoredText() { return GetArchiveText(m_document.GetDocument()); }
    std::string LastStep()
    {
        return m_document.GetDocument().GetStateManager().GetHistoryManager().GetHead().GetName();
    }

    // The project's tasks on the location, by start station.
    std::vector<domain::Task*> TasksOn(const domain::Location& location)
    {
        std::vector<domain::Task*> tasks;
        for (domain::Task* task : Project().GetTasks(true)) {
            if (task->location() == &location && !task->IsSumTask()) {
                tasks.push_back(task);
            }
        }
        std::sort(tasks.begin(), tasks.end(), [](const domain::Task* a, const domain::Task* b) {
            return a->GetStartStation().value_or(0.0) < b->GetStartStation().value_or(0.0);
        });
        return tasks;
    }

    // Types the text into the editor as the user would.
    static void Type(NumberEdit& edit, const QString& text)
    {
        QLineEdit* line = edit.findChild<QLineEdit*>();
        line->selectAll();
        line->insert(text);
    }

    static std::optional<double> NumberOf(const QVariant& cell) { return cell.value<NumberItem>().value; }

    static QVariant MakeNumber(double value, NumberItem::Type type, const QString& unit = {})
    {
        NumberItem item;
        item.value = value;
        item.type = type;
        item.unit = unit;
        return QVariant::fromValue(item);
    }

    bool m_applicationReady;
    SampleViewDocument m_document;
};

} // namespace hl::gui::test
