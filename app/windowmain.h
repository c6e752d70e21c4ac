#pragma once

// Opens the main window, as the command line asked, and runs it; the program's exit status.
extern "C" int orvedaleWindowMain(int argc, char** argv, bool minimized, bool monitor);
