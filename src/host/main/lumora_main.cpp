// lumora on Linux: the host runs the DOS program's entry on the PC model.
#include "host/host_run.h"
#include "host/main/lumora_help.h"
#include "run/process_entry.h"

namespace {
// The default extended video driver, so that -vdvesa works out of the box.
const char* const shipped_files[] = {"DVESA.VDR", nullptr};
}  // namespace

int main(int argc, char** argv) {
    static const std::string help = lumora_help();
    return host::run_on_host(argc, argv, process_entry, "lumora", help.c_str(), shipped_files);
}
