// The top of lumora: what DOS starts. Joins the arguments into one command line,
// runs the program and returns its exit code.
#pragma once

int process_entry(int argc, char** argv);
