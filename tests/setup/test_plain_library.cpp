// A shared object without a registration entry.
extern "C" __attribute__((visibility("default"))) int SetupTestPlainFunction() {
    return 1;
}
