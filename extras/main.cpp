// The program's entry: the console takes its options and the host, hands the
// game its own options, then the game runs on it from the introduction to
// the end.
#include "console/run.h"
#include "extras/start.h"

int main(int argc, char** argv) { return con::run(argc, argv, kalmir::kProgram); }
