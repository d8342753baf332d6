#include <cstdio>

int main() {
  std::puts("conquest");
  return 0;
}
