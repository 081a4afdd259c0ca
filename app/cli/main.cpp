/*
 * Passes the arguments after the program name, with cout and cerr, to RunOrvik.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/Orvik.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return orvik::app::cli::RunOrvik(args, std::cout, std::cerr);
}
