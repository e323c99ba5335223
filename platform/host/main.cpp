#include <cstdio>

int main() {
    std::puts("orlivan: the phone is being built");
    return 0;
}
