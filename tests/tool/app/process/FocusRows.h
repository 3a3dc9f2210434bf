// The refusal rows as a user at a real keyboard goes through them, for the
// user script preloaded into the program (UserScript.cpp).
#pragma once

#include <QMainWindow>
#include <QString>

namespace userscript {

// Reports each check that failed as "fail=...", and "rows=N" and
// "focus=done" at the end; the program is ended by Admin > Exit typed on
// the keyboard.
void RunFocusRows(QMainWindow* main, void (*report)(const char* name, const QString& value));

}  // namespace userscript

using userscript::RunFocusRows;
