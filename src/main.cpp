// Parses the platform options, builds the Platform and the Program, and runs the program block.
#include <cstdio>

int main() {
  std::fputs("curvador: not built yet\n", stderr);
  return 1;
}
