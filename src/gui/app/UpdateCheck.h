#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace hl::gui {

// How the main program talks to the separate updater: the feed of the
// chosen channel, the updater's command line and the meaning of its exit
// code.
namespace update {

// What the main program does after the updater ended.
enum class Outcome {
    // Up to date, closed or declined: nothing.
    NOTHING,
    // An installer started: the program quits.
    QUIT,
    // The updater did not start, crashed or answered otherwise.
    FAILED,
};

// The updater's file, in the main program's folder.
QString GetUpdaterPath();
// The feed base followed by the channel's file: 0 "alpha.xml", 1 "beta.xml",
// 2 "rc.xml", 3 "stable.xml", any other channel nothing.
QString MakeFeedAddress(const QString& base, int channel);
// The updater's arguments for the feed and this program, "--silent" last.
QStringList MakeUpdaterArguments(const QString& feedAddress, bool silent);
// A silent check runs at most once a calendar day: not when the last check
// (invalid when none was made) is dated today or later.
bool IsSilentCheckDue(const QDateTime& lastCheck, const QDateTime& now);
Outcome GetOutcome(int exitCode);

} // namespace update

} // namespace hl::gui
