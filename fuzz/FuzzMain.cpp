// One libFuzzer program per entry: VELMORA_FUZZ_ENTRY names the function.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    VelmoraFuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return VelmoraFuzz::VELMORA_FUZZ_ENTRY(data, size);
}
