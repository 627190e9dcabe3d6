#pragma once
// Start-up and shut-down of orvane, in steps a caller can also run apart
// (a benchmark starts up, waits for the first paint and tears down without
// the event loop). RunProgram runs them all, in this order:
//
//   PrepareProgram();                       // tables, crash records
//   StartedProgram p = StartProgram();      // toolkit, windows of the run
//   OpenFirstDocument(p, arguments);        // the per-document context
//   ShowMainWindow(p);
//   qt::Main();
//   EndProgram(p);                          // root scope, shell questions
//   qt::Dispose();

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "qt/pkg.h"
#include "ui/forms/shell_ui.h"
#include "ui/shell/document_context.h"
#include "ui/windows/mainwindow.h"

namespace ui {

// What start-up made for the whole run.
struct StartedProgram {
  // Everything below lives in it until EndProgram.
  qt::CreatedPkg Root;
  // The shell's questions through the toolkit, set as the shell's ShellUi.
  std::unique_ptr<ShellUi> Questions;
  // What every per-document context binds to; its MainWindow is the main
  // window, its Worksheet the main window's central widget.
  ProgramContext Program;
  // The main window's menu actions, connected.
  MainWindowActions Actions;
};

// Before anything else, once per process: the tables every later step
// reads, then the crash records.
void PrepareProgram();

// Starts the toolkit (once per process) on the calling thread, which stays
// the GUI thread, and builds in the root scope the preferences and their
// binding, the shared display style, the first-start disclaimer, the main
// window with its actions, the option windows, the application-wide
// shortcuts, the Help windows and the one quit stream.
StartedProgram StartProgram();

// The first document: with exactly one argument (the arguments after the
// program's name) the document at that path, otherwise (and when opening
// it failed, which has been shown) a new one; its per-document context is
// built now and again for every later value of the switching State.
void OpenFirstDocument(const StartedProgram& started, std::span<const std::string> arguments);

void ShowMainWindow(const StartedProgram& started);

// Disposes the root scope (every window and document context of the run)
// and unsets the shell's ShellUi; the toolkit keeps running.
void EndProgram(StartedProgram& started);

// The arguments after the program's name. The toolkit never sees them: it
// is started with the program's path alone, so no argument ("-style",
// "-platform", ...) changes the program.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The whole run, from the tables to the toolkit's disposal; 0 once the
// event loop has ended.
int RunProgram(std::span<const std::string> arguments);

}  // namespace ui
