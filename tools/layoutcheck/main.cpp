/*
 * Drops the program name and gives run's result as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/layoutcheck/LayoutCheck.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return layoutcheck::run(arguments, std::cout, std::cerr);
}
