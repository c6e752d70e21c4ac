#pragma once

// Opens the main window for this command line and runs it; the program's exit status.
extern "C" int orvedaleWindowMain(int argc, char** argv);
