#include <cstdio>

int main() {
    std::fputs("serix-batch: not ready\n", stderr);
    return 1;
}
