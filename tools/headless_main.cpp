// vizorurovo-headless: see headless_driver/driver.h.
#include <iostream>
#include <string>
#include <vector>

#include "headless_driver/driver.h"

// Drops the program name, hands the remaining arguments to runDriver and returns its result as
// exit code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int code = runDriver(args, std::cout);
    std::cout.flush();
    return code;
}
