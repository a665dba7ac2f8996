/*
 * Passes the instance and the command line to runProgram, whose result becomes the process exit
 * code.
 */
#include "app/entry_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    return vl::runProgram(instance, commandLine);
}
