#pragma once

// The whole command line on Qt is a module of its own, so that the program
// itself links no Qt and answers the common solve without loading it
// (cli/quick_solve.h); main.cpp loads the module for everything else.

// The module's one entry point, found by this name: the program's own
// arguments in, the exit status out (or the process ends in it).
extern "C" __attribute__((visibility("default"))) int hydrolark_cli_run(int argc, char** argv);
