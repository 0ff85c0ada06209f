/*
 * Parses the command line, starts the host and runs it, with exit status 2 for bad arguments, 1
 * for a failed start and otherwise the status of the run.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "jni/Host.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<HostOptions> options =
        HostOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "vantrels: %s\n%s\nvantrels --help explains each option.\n", error.c_str(),
                     HostOptions::kUsage);
        return 2;
    }
    // Answered before a host is made, so help needs no display.
    if (options->help) {
        std::printf("%s\n", HostOptions::kHelp);
        return 0;
    }
    // Installed before start(), so the handlers are already in place during start-up.
    Host::installSignalHandlers();
    Host host(std::move(*options));
    if (!host.start()) {
        std::fprintf(stderr, "vantrels: %s\n", host.getStartProblem().c_str());
        return 1;
    }
    int status = host.run();
    if (host.isHeadless()) {
        std::printf("vantrels: %s\n", host.describeRun().c_str());
    }
    return status;
}
