#pragma once
// The crash records in the folder "Zentrivo" of the user's cache folder,
// named after the program's version: the crash log, which receives the
// report of every fatal error (a programming error at a thread or callback
// boundary, std::terminate, a fatal signal) with the stack traces of all
// threads, the failing one first (ui/shell/thread_traces.h), as well as
// standard error, each record's first line beginning with the time (UTC)
// and the process id; and the crash-information file, which the evaluation
// service appends to on its way to a fatal stop.
//
// Fatal signals are reported on an alternate stack of the thread that set
// the records up (the GUI thread), so a stack overflow there is reported
// too; on other threads the signal is handled on their own stack. A thread
// that fails while another writes the report waits for it (3 s at most).

#include "util/error.h"

namespace ui {

// Opens both files (0600, created with their folder, 0700, when missing),
// installs the reports and hands the evaluation service its file. Runs
// once, first of all.
util::Err setupCrashRecordFiles();

// setupCrashRecordFiles, writing "failed to setup crash record files: " and
// the message to standard error when it fails; the program goes on.
void SetupCrashRecords();

// The crash-information file's descriptor, open for appending; -1 when
// none could be opened.
int CrashInfoFile();

}  // namespace ui
