#pragma once

#include <QGuiApplication>

// QTextDocument needs fonts, so each fuzzer makes one offscreen application before the first
// input. It lives to the end of the process.
inline void makeFuzzApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
}
