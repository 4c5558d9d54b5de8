/*
 * Hands the arguments, without the program name, to RunRescomp and returns its exit code.
 */
#include <iostream>

#include "rescomp/rescomp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return cv::rescomp::RunRescomp(args, std::cout, std::cerr);
}
