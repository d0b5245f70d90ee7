// A component for the registration tests: DllRegisterServer leaves a mark in the file that
// SETUP_TEST_REGISTER_MARK names.
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) long DllRegisterServer() {
    const char* mark = std::getenv("SETUP_TEST_REGISTER_MARK");
    if (mark == nullptr) {
        return -1;
    }
    std::FILE* file = std::fopen(mark, "a");
    if (file == nullptr) {
        return -1;
    }
    std::fputs("registered\n", file);
    std::fclose(file);
    return 0;
}
