// A library without init.
extern "C" void tick(const char *) {}
