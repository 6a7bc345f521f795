#include "run/process_entry.h"

int process_entry(int, char**) { return 0; }
