// The libFuzzer entry of one fuzzer; ORCHARD_FUZZ_ENTRY names its target
// (see FuzzTargets.h). Built only with -DORCHARD_FUZZ=ON.

#include "tools/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ORCHARD_FUZZ_ENTRY(data, size);
}
