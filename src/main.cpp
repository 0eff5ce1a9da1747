/*
 * Hands control to runProgram, whose return value becomes the process's exit status.
 */
#include "app/app.h"

int main() { return runProgram(); }
