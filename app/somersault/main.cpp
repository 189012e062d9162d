// somersault: the game. In a window by default; --headless runs the same game without one.
#include <cstdio>
#include <string>
#include <vector>

#include "app/somersault/Options.h"
#include "app/somersault/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    somersault::Options options;
    if (std::string problem = somersault::ParseOptions(args, options); !problem.empty()) {
        // One line naming the flag and the problem; --help has the rest.
        std::fprintf(stderr, "somersault: %s (--help lists the flags)\n", problem.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(somersault::UsageText(), stdout);
        return 0;
    }
    return somersault::Run(options);
}
