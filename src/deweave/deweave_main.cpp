#include <cstdio>

#include "deweave/deweave_run.h"

// Runs the utility, reading the overwrite answer from standard input.
int main(int argc, char** argv) { return deweave::run_deweave(argc, argv, stdin); }
