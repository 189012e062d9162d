// An input script for the headless runner, read from a file as --script reads it.
#include <string>

#include "app/somersault/ScriptPlayer.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = (fuzz::ScratchDir("script") / "script.json").string();
    fuzz::WriteFile(file, data, size);
    somersault::ScriptPlayer script;
    std::string err = script.Load(file);
    // Every refusal names the file it refused.
    if (!err.empty() && err.rfind(file, 0) != 0) __builtin_trap();
    return 0;
}
