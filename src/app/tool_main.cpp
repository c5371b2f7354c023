#include <cstdio>

int main() {
    std::fputs("usage: velmora-tool info FILE | resave IN OUT\n", stderr);
    return 2;
}
