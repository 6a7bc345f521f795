// One libFuzzer target; LUMORA_FUZZ_ENTRY names the entry point it runs.
#include "entries/fuzz_entries.h"

#ifdef LUMORA_FUZZ_CONFINED
void fuzz_confine();

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_confine();
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LUMORA_FUZZ_ENTRY(data, size);
    return 0;
}
