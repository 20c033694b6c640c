/*
 * Hands the command line to shell::run and returns its result as the exit status.
 */
#include "shell/application.h"

int main(int argc, char** argv) { return shell::run(argc, argv); }
