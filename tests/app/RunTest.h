// Runs the game executable and collects its exit code, standard output and error.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace apptest {

// The code stays -1 when the run has no normal exit status, so it matches no expected code.
struct RunResult {
    int code = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process id keeps test processes running side by side apart. Within one process the same name
// gives the same path and wipes what was there.
inline std::string TempDir(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("somersault-test-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(p);
    return p.string();
}

// The arguments reach the shell as written, so callers quote where needed. Calls share one "io"
// folder and must not overlap.
inline RunResult RunGame(const std::string& args) {
    std::string base = TempDir("io");
    std::filesystem::create_directories(base);
    std::string cmd = std::string(SOMERSAULT_EXE) + " " + args + " >" + base + "/out 2>" + base + "/err </dev/null";
    int status = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(base + "/out");
    r.err = ReadFile(base + "/err");
    std::filesystem::remove_all(base);
    return r;
}

}  // namespace apptest
