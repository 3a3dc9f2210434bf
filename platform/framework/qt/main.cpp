// The program's main(): the framework's entry point.
#include <framework/qt/EntryPoint.h>

int main(int argc, char** argv) { return FrameworkMain(argc, argv); }
